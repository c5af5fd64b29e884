#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Any.h"
#include "platform/framework/EventIdOf.h"
#include "platform/framework/GameEventArgs.h"

namespace vornel::fw {

// A form could not be opened: its template did not load, is not an object template, or carries no form logic.
class OpenUIFormFailureEventArgs final : public GameEventArgs {
public:
    static int EventId() { return EventIdOf<OpenUIFormFailureEventArgs>(); }
    int Id() const override { return EventId(); }
    const TypeInfo* Type() const override;

    std::shared_ptr<OpenUIFormFailureEventArgs> Fill(std::int32_t serialId, const std::string& uiFormAssetName,
                                                     const std::string& uiGroupName, bool pauseCoveredUIForm,
                                                     const std::string& errorMessage, const Any& userData);
    void Clear() override;

    std::int32_t SerialId = 0;
    std::string UIFormAssetName;
    std::string UIGroupName;
    bool PauseCoveredUIForm = false;
    std::string ErrorMessage;
    Any UserData;
};

}  // namespace vornel::fw
