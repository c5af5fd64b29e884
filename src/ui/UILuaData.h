#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/core/Any.h"
#include "platform/core/Object.h"

namespace vornel::game {

// The open request of a Lua-driven UI form: the script module to run and the data handed to it. The form fills
// in its asset path and group when it initialises and at every open; ChangeUI links the request of the form it
// replaced, which BackUI reopens.
class UILuaData : public Object {
public:
    explicit UILuaData(std::string module) : fn(std::move(module)) {}
    UILuaData(std::string module, Any data) : fn(std::move(module)), userData(std::move(data)) {}
    const TypeInfo* Type() const override;

    std::shared_ptr<UILuaData> LastLuaData;
    std::string fn;
    Any userData;
    std::string UIFormAssetName;
    std::string GroupName;
};

}  // namespace vornel::game
