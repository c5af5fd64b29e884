#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace vornel::ui {

class UiContainer;

// A node of the UI toolkit's display tree. Disposing detaches it and ends its use.
class UiObject : public Object {
public:
    explicit UiObject(std::string name = {}) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    UiContainer* Parent() const { return parent_; }

    bool IsDisposed() const { return IsDestroyed(); }
    virtual void Dispose();

private:
    friend class UiContainer;
    std::string name_;
    UiContainer* parent_ = nullptr;
};

// A UI object with ordered children.
class UiContainer : public UiObject {
public:
    using UiObject::UiObject;
    ~UiContainer() override;

    int NumChildren() const { return static_cast<int>(children_.size()); }
    std::shared_ptr<UiObject> GetChildAt(int index) const;
    void AddChild(const std::shared_ptr<UiObject>& child);
    void RemoveChild(const std::shared_ptr<UiObject>& child, bool dispose = false);
    // Removes the children from `beginIndex` to `endIndex` inclusive; an end below 0 or past the
    // last child means the last child.
    void RemoveChildren(int beginIndex = 0, int endIndex = -1, bool dispose = false);
    void Dispose() override;

private:
    std::vector<std::shared_ptr<UiObject>> children_;
};

}  // namespace vornel::ui
