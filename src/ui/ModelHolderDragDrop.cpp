/*
 * Runs a drag of a model as a small state machine whose state is the agent's parent: on the root
 * means dragging, off it means idle. StartDrag and StartDragEx both go through Begin, which stores
 * the payload and attaches the agent; a release arrives in OnDragEnd, which detaches it and
 * delivers the payload, while Cancel detaches it without a delivery.
 */
#include "src/ui/ModelHolderDragDrop.h"

#include <limits>
#include <utility>

#include "platform/uikit/DisplayObject.h"
#include "platform/uikit/ModelHolder.h"
#include "platform/uikit/Stage.h"
#include "platform/uikit/UiGraph.h"
#include "platform/uikit/UiRoot.h"
#include "src/ui/UiKitExtension.h"

namespace vornel::game {

std::shared_ptr<ModelHolderDragDrop> ModelHolderDragDrop::_inst;

ModelHolderDragDrop::ModelHolderDragDrop() : _agent(std::make_shared<ui::UiGraph>(kAgentName)) {
    _agent->GetDisplayObject()->SetName(kAgentName);
    _agent->SetHome(ui::UiRoot::Instance());
    _agent->SetTouchable(false);
    _agent->SetDraggable(true);
    _agent->SetSize(100, 100);
    _agent->SetPivot(0, 0.5f, true);
    _agent->SetSortingOrder(std::numeric_limits<std::int32_t>::max());
}

std::shared_ptr<ModelHolderDragDrop> ModelHolderDragDrop::inst() {
    if (!_inst) {
        _inst = std::make_shared<ModelHolderDragDrop>();
        // The listener lives in the agent, which the instance owns, so a strong pointer here would
        // form a cycle. It is added after construction because no shared pointer to the object
        // exists inside its constructor.
        std::weak_ptr<ModelHolderDragDrop> weak = _inst;
        _inst->_agent->OnDragEnd().Add([weak] {
            if (auto self = weak.lock()) self->OnDragEnd();
        });
    }
    return _inst;
}

bool ModelHolderDragDrop::dragging() const { return _agent->Parent() != nullptr; }

void ModelHolderDragDrop::StartDrag(const std::shared_ptr<ui::ModelHolder>& source, const Any& sourceData,
                                    int touchPointID) {
    if (dragging()) return;
    // A null source clears the agent's model, but the drag still starts.
    UiKitExtension::SetModelHolderTarget(_agent, IsNull(source) ? nullptr : source->GameObject());
    Begin(sourceData, touchPointID);
}

void ModelHolderDragDrop::StartDragEx(const Any& sourceData, int touchPointID) {
    // The caller has put the model on the agent before this check, so a plain return would leave
    // it there.
    if (ui::Stage::Instance()->TouchCount() == 0 || dragging()) {
        UiKitExtension::SetModelHolderTarget(_agent, nullptr);
        return;
    }
    Begin(sourceData, touchPointID);
}

void ModelHolderDragDrop::Begin(const Any& sourceData, int touchPointID) {
    _sourceData = sourceData;
    auto root = ui::UiRoot::Instance();
    // The root may have been made again since the agent was (a reset between runs).
    _agent->SetHome(root);
    root->AddChild(_agent);
    // The touch position is in stage coordinates and is converted to the root's, since the agent
    // is the root's child.
    _agent->SetXY(root->GlobalToLocal(ui::Stage::Instance()->GetTouchPosition(touchPointID)));
    _agent->StartDrag(touchPointID);
}

void ModelHolderDragDrop::Cancel() {
    if (!dragging()) return;
    _agent->StopDrag();
    _agent->RemoveFromParent();
    _sourceData = Any();
}

void ModelHolderDragDrop::OnDragEnd() {
    if (!dragging()) return;
    UiKitExtension::SetModelHolderTarget(_agent, nullptr);
    // The agent leaves the root and the payload is taken out before delivery, so a drop listener
    // can start a new drag without its payload being cleared afterwards.
    _agent->RemoveFromParent();
    Any payload = std::exchange(_sourceData, Any());
    ui::UiRoot::Instance()->DeliverDrop(payload);
}

}  // namespace vornel::game
