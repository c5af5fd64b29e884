#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/DisplayObject.h"

namespace vornel::ui {

// A display node with ordered child nodes. A component's container holds its children's nodes in drawing order,
// and code may add or remove native nodes directly.
class DisplayContainer : public DisplayObject {
public:
    explicit DisplayContainer(std::string name = {});
    ~DisplayContainer() override;
    const TypeInfo* Type() const override;

    int NumChildren() const { return static_cast<int>(children_.size()); }
    const std::vector<std::shared_ptr<DisplayObject>>& Children() const { return children_; }
    // None when the index is out of range.
    std::shared_ptr<DisplayObject> GetChildAt(int index) const;
    // -1 when it is not a child.
    int GetChildIndex(const std::shared_ptr<DisplayObject>& child) const;
    bool Contains(const std::shared_ptr<DisplayObject>& child) const { return GetChildIndex(child) >= 0; }
    // A node in another container moves; the container itself or one of its ancestors is refused (none).
    std::shared_ptr<DisplayObject> AddChild(const std::shared_ptr<DisplayObject>& child);
    // An index past the end appends; a negative one inserts first.
    std::shared_ptr<DisplayObject> AddChildAt(const std::shared_ptr<DisplayObject>& child, int index);
    // None when it is not a child.
    std::shared_ptr<DisplayObject> RemoveChild(const std::shared_ptr<DisplayObject>& child);
    std::shared_ptr<DisplayObject> RemoveChildAt(int index);

    // Leaves its parent and lets its children go (they are not disposed: their owners dispose them).
    void Dispose() override;

private:
    std::vector<std::shared_ptr<DisplayObject>> children_;
};

}  // namespace vornel::ui
