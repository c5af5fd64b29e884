#pragma once

#include <memory>
#include <string>

#include "platform/core/Object.h"

namespace vornel {
class SceneObject;
}

namespace vornel::ui {

class DisplayContainer;
class UiObject;

// A native display node. Toolkit objects each have one (UiObject::GetDisplayObject); native nodes such as a model
// holder have no toolkit object until a graph hosts them. A node is hosted by an engine scene object, `gameObject`,
// made on first use: its parent is the host of the node's container, so the hosts mirror the display tree, and a
// node outside any container is hosted under the stage's host. The stage's host is kept across scene loads, so the
// whole tree survives them. A host that the engine destroyed (an engine that ended) is made again on next use.
class DisplayObject : public Object {
public:
    explicit DisplayObject(std::string name = {});
    ~DisplayObject() override;
    const TypeInfo* Type() const override;

    // The host takes the node's name.
    const std::string& Name() const { return name_; }
    void SetName(const std::string& name);
    std::shared_ptr<DisplayContainer> Parent() const { return parent_.lock(); }
    void RemoveFromParent();
    // The toolkit object the node stands for; none for a native node no graph hosts.
    std::shared_ptr<UiObject> Owner() const;
    void SetOwner(const std::shared_ptr<UiObject>& owner);

    std::shared_ptr<SceneObject> GameObject();
    // Whether the host exists now (it is made on first use).
    bool HasGameObject() const;

    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }

    bool IsDisposed() const { return IsDestroyed(); }
    // Leaves its container and destroys its host (a model holder lets its target go first).
    virtual void Dispose();

protected:
    friend class DisplayContainer;
    // The host's parent moves with the node.
    void Reparent();
    // Makes the host (the base: below its container's host, or the stage's).
    virtual std::shared_ptr<SceneObject> MakeHost();
    std::shared_ptr<SceneObject> host_;

private:
    std::string name_;
    std::weak_ptr<DisplayContainer> parent_;
    Ref<UiObject> owner_;
    bool visible_ = true;
};

}  // namespace vornel::ui
