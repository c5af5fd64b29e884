#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Any.h"
#include "platform/framework/FrameworkComponent.h"
#include "platform/framework/resource/AssetInstancePool.h"

namespace vornel {
class SceneObject;
}

namespace vornel::fw {

class EventComponent;
class ResourceComponent;
class UIForm;
class UIGroup;

// The framework's UI manager: named UI groups with depths, and forms opened into them from object templates.
//
// Open. OpenUIForm returns a new serial id (1, 2, ...) at once. When the pool holds an unused instance of the
// asset, the form opens during the call; otherwise the template loads through the resource manager and the
// form opens in a later frame, when it has arrived: the instance is created below the group's holder object,
// a UIForm component is put on its root, and the root's UIFormLogic runs OnInit, then OnOpen, then the group
// refreshes (UIGroup describes the hook order). Every open fires OpenUIFormSuccessEventArgs; a template that
// does not load, is not an object template or has no UIFormLogic on its root fires OpenUIFormFailureEventArgs
// (the message names the asset) and is released. A group that does not exist is the caller's error
// (FrameworkException naming the group).
//
// Close. CloseUIForm takes the form out of its group (OnCover and OnPause when due), runs OnClose, refreshes
// the group and fires CloseUIFormCompleteEventArgs. In the next frame the instance runs OnRecycle, is
// deactivated, placed below the manager's instance root and returned to the pool, where the next open of the
// same asset reuses it (OnInit runs once per instance). Closing a form that is still loading cancels it: no
// event, and its template is released when it arrives. Closing what is neither open nor loading throws.
//
// Each frame (Update): recycling of the forms closed in the previous frame; the pool's auto-release (every
// InstanceAutoReleaseInterval seconds of real time, see AssetInstancePool); OnUpdate(Time::DeltaTime(),
// Time::UnscaledDeltaTime()) for the open forms of every group, from the top down to the first paused one.
//
// Instances live below the root object "UI Form Instances", kept across scenes, which holds one object
// "UI Group - <name>" per group. Shutting down (or destroying the component) closes every open form with
// isShutdown true and without events, cancels the loads and destroys every instance. Events go to the event
// component of the registry with this component as sender; without one nothing is raised (a warning is logged
// once). Main thread only.
class UIComponent : public FrameworkComponent {
public:
    static constexpr float kDefaultInstanceAutoReleaseInterval = 60;
    static constexpr int kDefaultInstanceCapacity = 16;
    static constexpr float kDefaultInstanceExpireTime = 60;
    static constexpr const char* kInstanceRootName = "UI Form Instances";

    UIComponent();
    ~UIComponent() override;
    const TypeInfo* Type() const override;

    // Pool settings; a negative or non-finite value throws FrameworkException. Changing the capacity or the
    // expire time releases at once what the new value allows.
    float InstanceAutoReleaseInterval() const { return instanceAutoReleaseInterval_; }
    void SetInstanceAutoReleaseInterval(float seconds);
    int InstanceCapacity() const { return pool_.Capacity(); }
    void SetInstanceCapacity(int capacity);
    float InstanceExpireTime() const { return pool_.ExpireTime(); }
    void SetInstanceExpireTime(float seconds);
    // Instances the pool holds, open or not, and those of them that are not in use.
    int InstanceCount() const { return pool_.Count(); }
    int UnusedInstanceCount() const { return pool_.UnusedCount(); }

    // Groups, in the order they were added.
    int UIGroupCount() const { return static_cast<int>(groups_.size()); }
    bool HasUIGroup(const std::string& uiGroupName) const;
    std::shared_ptr<UIGroup> GetUIGroup(const std::string& uiGroupName) const;
    std::vector<std::shared_ptr<UIGroup>> GetAllUIGroups() const;
    // False (nothing changes) for an empty name or one that exists.
    bool AddUIGroup(const std::string& uiGroupName, int uiGroupDepth = 0);

    // Opens a form of the template asset into the group; returns its serial id. Priority is the caller's load
    // priority: templates load in request order, so it changes nothing. Throws FrameworkException for an empty
    // asset name, a group that does not exist, no resource manager when the template must load, or a shut-down
    // manager.
    std::int32_t OpenUIForm(const std::string& uiFormAssetName, const std::string& uiGroupName);
    std::int32_t OpenUIForm(const std::string& uiFormAssetName, const std::string& uiGroupName, const Any& userData);
    std::int32_t OpenUIForm(const std::string& uiFormAssetName, const std::string& uiGroupName, std::int32_t priority,
                            bool pauseCoveredUIForm, const Any& userData);

    // Closes an open form, or cancels a loading one. Throws FrameworkException for an id that is neither.
    void CloseUIForm(std::int32_t serialId);
    void CloseUIForm(std::int32_t serialId, const Any& userData);
    // Closes an open form. Throws FrameworkException for a null form or one that is not open.
    void CloseUIForm(const std::shared_ptr<UIForm>& uiForm);
    void CloseUIForm(const std::shared_ptr<UIForm>& uiForm, const Any& userData);
    void CloseAllLoadedUIForms();
    void CloseAllLoadedUIForms(const Any& userData);
    void CloseAllLoadingUIForms();

    // Open forms (loading ones are not).
    bool HasUIForm(std::int32_t serialId) const;
    bool HasUIForm(const std::string& uiFormAssetName) const;
    std::shared_ptr<UIForm> GetUIForm(std::int32_t serialId) const;
    std::shared_ptr<UIForm> GetUIForm(const std::string& uiFormAssetName) const;
    std::vector<std::shared_ptr<UIForm>> GetUIForms(const std::string& uiFormAssetName) const;
    // Group by group in the order the groups were added, each from the top down.
    std::vector<std::shared_ptr<UIForm>> GetAllLoadedUIForms() const;
    // In increasing order.
    std::vector<std::int32_t> GetAllLoadingUIFormSerialIds() const;
    bool IsLoadingUIForm(std::int32_t serialId) const;
    bool IsLoadingUIForm(const std::string& uiFormAssetName) const;
    // Whether the form is open in one of the groups.
    bool IsValidUIForm(const std::shared_ptr<UIForm>& uiForm) const;

    // Moves an open form to the top of its group, refreshes the group, then runs OnRefocus. Throws
    // FrameworkException for a form that is not open.
    void RefocusUIForm(const std::shared_ptr<UIForm>& uiForm);
    void RefocusUIForm(const std::shared_ptr<UIForm>& uiForm, const Any& userData);

    void Update() override;
    void OnShutdown(ShutdownType shutdownType) override;
    void OnDestroy() override;

private:
    struct Loading {
        std::string uiFormAssetName;
        std::string uiGroupName;
        bool pauseCoveredUIForm = false;
        Any userData;
    };

    std::shared_ptr<SceneObject> InstanceRoot();
    void LoadSucceeded(std::int32_t serialId, const std::shared_ptr<Object>& asset, float duration,
                       const std::weak_ptr<ResourceComponent>& resource);
    void LoadFailed(std::int32_t serialId, const std::string& errorMessage);
    void OpenInstance(std::int32_t serialId, const std::string& uiFormAssetName, const std::shared_ptr<UIGroup>& group,
                      const std::shared_ptr<SceneObject>& instance, bool pauseCoveredUIForm, bool isNewInstance,
                      float duration, const Any& userData);
    std::shared_ptr<SceneObject> HolderOf(UIGroup& group);
    void FireOpenFailure(std::int32_t serialId, const Loading& loading, const std::string& errorMessage);
    // The registry's event component; null (with one warning) when there is none.
    std::shared_ptr<EventComponent> Events();
    void Recycle();
    void Shutdown();

    std::vector<std::shared_ptr<UIGroup>> groups_;
    std::map<std::int32_t, Loading> loading_;
    std::vector<std::shared_ptr<UIForm>> recycleQueue_;
    AssetInstancePool pool_;
    std::shared_ptr<SceneObject> instanceRoot_;
    std::int32_t serial_ = 0;
    float instanceAutoReleaseInterval_ = kDefaultInstanceAutoReleaseInterval;
    float autoReleaseTime_ = 0;
    bool shutDown_ = false;
    bool warnedNoEventComponent_ = false;
};

}  // namespace vornel::fw
