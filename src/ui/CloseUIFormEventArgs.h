#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Any.h"
#include "platform/framework/EventIdOf.h"
#include "platform/framework/GameEventArgs.h"

namespace vornel::game {

// A Lua-driven form has closed (fired at the end of its close).
class CloseUIFormEventArgs final : public fw::GameEventArgs {
public:
    static int EventId() { return fw::EventIdOf<CloseUIFormEventArgs>(); }
    int Id() const override { return EventId(); }
    const TypeInfo* Type() const override;

    std::shared_ptr<CloseUIFormEventArgs> Fill(const std::string& uiAssetName, std::int32_t serialId,
                                               const std::string& groupname, const Any& userData);
    // Empties the asset name and drops the user data.
    void Clear() override;

    std::int32_t SerialId = 0;
    std::string GroupName;
    // The form object's name: the form asset's file name without extension.
    std::string UIAssetName;
    // The form's UILuaData.
    Any UserData;
};

}  // namespace vornel::game
