#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "src/ui/Injection.h"

namespace vornel::game {

// The injection entry of one window: when a form creates the window named ComponentName, the Lua variable
// WindowName receives the window and each of `injections` its child.
class UIInjection : public Object {
public:
    UIInjection() = default;
    UIInjection(std::string windowName, std::string componentName, std::vector<std::shared_ptr<Injection>> items)
        : WindowName(std::move(windowName)), ComponentName(std::move(componentName)), injections(std::move(items)) {}
    const TypeInfo* Type() const override;

    std::string WindowName;
    std::string ComponentName;
    std::vector<std::shared_ptr<Injection>> injections;

    // A table written as JSON text, the form templates' way of authoring it:
    //   [{"WindowName": "main", "ComponentName": "Main",
    //     "injections": [{"VariableName": "title", "ComponentName": "frame.title"}]}]
    // Throws std::invalid_argument naming the entry and the member for text of another shape.
    static std::vector<std::shared_ptr<UIInjection>> ParseTable(const std::string& json);
    static std::string WriteTable(const std::vector<std::shared_ptr<UIInjection>>& table);
};

}  // namespace vornel::game
