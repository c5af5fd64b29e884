#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Any.h"
#include "platform/framework/EventIdOf.h"
#include "platform/framework/GameEventArgs.h"

namespace vornel::fw {

class UIGroup;

// A form has closed: the serial id it had, its asset, the group it was in and the close's user data.
class CloseUIFormCompleteEventArgs final : public GameEventArgs {
public:
    static int EventId() { return EventIdOf<CloseUIFormCompleteEventArgs>(); }
    int Id() const override { return EventId(); }
    const TypeInfo* Type() const override;

    std::shared_ptr<CloseUIFormCompleteEventArgs> Fill(std::int32_t serialId, const std::string& uiFormAssetName,
                                                       const std::shared_ptr<fw::UIGroup>& uiGroup, const Any& userData);
    void Clear() override;

    std::int32_t SerialId = 0;
    std::string UIFormAssetName;
    std::shared_ptr<fw::UIGroup> UIGroup;
    Any UserData;
};

}  // namespace vornel::fw
