#pragma once

#include <memory>
#include <utility>

#include "platform/core/Any.h"
#include "platform/core/Object.h"

namespace vornel::ui {
class UiGraph;
}

namespace vornel::game {

// The user data of an entity a form shows into a UI graph element: the element that will hold the model and
// the script's own data, handed back to "OnAttachEntity".
class GoWarperData : public Object {
public:
    GoWarperData(std::shared_ptr<ui::UiGraph> graph, Any data) : ui(std::move(graph)), userData(std::move(data)) {}
    const TypeInfo* Type() const override;

    std::shared_ptr<ui::UiGraph> ui;
    Any userData;
};

}  // namespace vornel::game
