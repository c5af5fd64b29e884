#pragma once

#include <string>
#include <utility>

#include "platform/core/Any.h"
#include "platform/core/Object.h"

namespace vornel::game {

// The load request of a Lua-driven scene: the script module its scene logic runs and the data handed to it.
class SceneLuaData : public Object {
public:
    explicit SceneLuaData(std::string module) : fn(std::move(module)) {}
    SceneLuaData(std::string module, Any data) : fn(std::move(module)), userData(std::move(data)) {}
    const TypeInfo* Type() const override;

    std::string fn;
    Any userData;
};

}  // namespace vornel::game
