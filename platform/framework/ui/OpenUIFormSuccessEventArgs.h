#pragma once

#include <memory>

#include "platform/core/Any.h"
#include "platform/framework/EventIdOf.h"
#include "platform/framework/GameEventArgs.h"

namespace vornel::fw {

class UIForm;

// A form has opened: its form, the seconds its template took to load (0 for an instance from the pool) and
// the open's user data.
class OpenUIFormSuccessEventArgs final : public GameEventArgs {
public:
    static int EventId() { return EventIdOf<OpenUIFormSuccessEventArgs>(); }
    int Id() const override { return EventId(); }
    const TypeInfo* Type() const override;

    std::shared_ptr<OpenUIFormSuccessEventArgs> Fill(const std::shared_ptr<fw::UIForm>& uiForm, float duration,
                                                     const Any& userData);
    void Clear() override;

    std::shared_ptr<fw::UIForm> UIForm;
    float Duration = 0;
    Any UserData;
};

}  // namespace vornel::fw
