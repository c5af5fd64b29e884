#pragma once

#include <memory>
#include <string>

#include "platform/core/Any.h"
#include "platform/core/Object.h"
#include "platform/engine/Component.h"

namespace vornel {
class Transform;
}

namespace vornel::fw {

class UIForm;

// Base of every form logic: the component on a form template's root object that the UI manager drives.
// Subclasses override the hooks and call the base version first. The manager calls them in this order
// (see UIComponent for the order within a group):
//   OnInit(userData)                  once per instance, at its first open, before OnOpen
//   OnOpen(userData)                  at every open (Available becomes true, the object visible)
//   OnDepthChanged(groupDepth, depth) when the group's depth or the form's place in its group changed
//   OnResume / OnPause                the form stops or starts being paused (OnPause hides it, OnResume
//                                     shows it again)
//   OnReveal / OnCover                the form becomes the group's top form or stops being it
//   OnRefocus(userData)               after the form was brought back to the top of its group
//   OnUpdate(elapse, realElapse)      every frame while open and not paused
//   OnClose(isShutdown, userData)     at every close (the object is hidden, Available becomes false)
//   OnRecycle()                       in the frame after the close, when the instance goes back to the pool
class UIFormLogic : public Component {
public:
    const TypeInfo* Type() const override;

    // The form component of the same object; set at OnInit, null before.
    std::shared_ptr<UIForm> GetUIForm() const { return uiForm_.Lock(); }
    // The name of the form's object.
    std::string Name() const { return Component::Name(); }
    // True from OnOpen until OnClose.
    bool Available() const { return available_; }
    bool Visible() const { return available_ && visible_; }
    // Shows or hides the form (InternalSetVisible); a form that is not open only logs a warning.
    void SetVisible(bool visible);
    // The object's transform, taken at OnInit.
    std::shared_ptr<Transform> CachedTransform() const;

protected:
    friend class UIForm;

    virtual void OnInit(const Any& userData);
    virtual void OnRecycle() {}
    virtual void OnOpen(const Any& userData);
    virtual void OnClose(bool isShutdown, const Any& userData);
    virtual void OnPause();
    virtual void OnResume();
    virtual void OnCover() {}
    virtual void OnReveal() {}
    virtual void OnRefocus(const Any& /*userData*/) {}
    virtual void OnUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}
    virtual void OnDepthChanged(int /*uiGroupDepth*/, int /*depthInUIGroup*/) {}

    // Makes the form visible or not; the base activates or deactivates the form's object.
    virtual void InternalSetVisible(bool visible);

private:
    Ref<UIForm> uiForm_;
    std::weak_ptr<Transform> cachedTransform_;
    bool available_ = false;
    bool visible_ = false;
};

}  // namespace vornel::fw
