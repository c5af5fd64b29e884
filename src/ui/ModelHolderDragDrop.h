#pragma once

#include <memory>

#include "platform/core/Any.h"
#include "platform/core/Object.h"

namespace vornel::ui {
class ModelHolder;
class UiGraph;
}  // namespace vornel::ui

namespace vornel::game {

// Drags a 3D model across the screen: the drag agent is a graph on the toolkit's root that shows the model and
// follows the touch; when it is released the payload goes to the nearest component with drop listeners under the
// touch (from the touch target up through its parents), and is dropped silently when there is none. One instance
// for the process, made on first use of `inst`. Main thread only.
class ModelHolderDragDrop : public Object {
public:
    static constexpr const char* kAgentName = "DragDropAgent";

    ModelHolderDragDrop();
    const TypeInfo* Type() const override;

    static std::shared_ptr<ModelHolderDragDrop> inst();

    // The agent: a graph of 100 x 100, pivot (0, 0.5) as anchor, drawn above everything, not touchable.
    std::shared_ptr<ui::UiGraph> dragAgent() const { return _agent; }
    // True while the agent is on the root.
    bool dragging() const;

    // Shows the scene object that hosts `source` on the agent and drags the agent with the touch, starting at the
    // touch's position. Ignored while a drag runs.
    void StartDrag(const std::shared_ptr<ui::ModelHolder>& source, const Any& sourceData, int touchPointID = -1);
    // The same with the model the caller put on the agent (dragAgent) beforehand; without a touch down, or while a
    // drag runs, the agent's model is let go instead.
    void StartDragEx(const Any& sourceData, int touchPointID = -1);
    // Ends a drag without a drop.
    void Cancel();

private:
    void Begin(const Any& sourceData, int touchPointID);
    void OnDragEnd();

    std::shared_ptr<ui::UiGraph> _agent;
    Any _sourceData;
    static std::shared_ptr<ModelHolderDragDrop> _inst;
};

}  // namespace vornel::game
