#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Any.h"
#include "platform/framework/EventIdOf.h"
#include "platform/framework/GameEventArgs.h"

namespace vornel::game {

// An open request has been handed to the UI manager (UIExtension.OpenUI); the form may open later.
class OpenUIFormStartEventArgs final : public fw::GameEventArgs {
public:
    static int EventId() { return fw::EventIdOf<OpenUIFormStartEventArgs>(); }
    int Id() const override { return EventId(); }
    const TypeInfo* Type() const override;

    std::shared_ptr<OpenUIFormStartEventArgs> Fill(std::int32_t serialId, const std::string& uiAssetName,
                                                   const Any& userData);
    void Clear() override;

    std::int32_t SerialId = -1;
    // The form's full asset path.
    std::string UIAssetName;
    // The open's UILuaData.
    Any UserData;
};

}  // namespace vornel::game
