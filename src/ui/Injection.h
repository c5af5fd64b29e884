#pragma once

#include <string>
#include <utility>

#include "platform/core/Object.h"

namespace vornel::game {

// One child variable of a window: the Lua variable that receives the child and the child's path below the
// window, child names separated by ".".
class Injection : public Object {
public:
    Injection() = default;
    Injection(std::string variableName, std::string componentName)
        : VariableName(std::move(variableName)), ComponentName(std::move(componentName)) {}
    const TypeInfo* Type() const override;

    std::string VariableName;
    std::string ComponentName;
};

}  // namespace vornel::game
