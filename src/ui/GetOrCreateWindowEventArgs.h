#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Any.h"
#include "platform/framework/EventIdOf.h"
#include "platform/framework/GameEventArgs.h"

namespace vornel::ui {
class UiObject;
}

namespace vornel::game {

// A form has fetched or created one of its windows (UILogic.GetOrCreateWindow).
class GetOrCreateWindowEventArgs final : public fw::GameEventArgs {
public:
    static int EventId() { return fw::EventIdOf<GetOrCreateWindowEventArgs>(); }
    int Id() const override { return EventId(); }
    const TypeInfo* Type() const override;

    std::shared_ptr<GetOrCreateWindowEventArgs> Fill(const std::string& uiAssetName, const std::string& windowName,
                                                     const std::shared_ptr<ui::UiObject>& window, std::int32_t serialId,
                                                     const std::string& groupname, const Any& userData);
    // Empties the asset name and drops the window and the user data.
    void Clear() override;

    std::int32_t SerialId = 0;
    std::string GroupName;
    // The form object's name.
    std::string UIAssetName;
    std::string WindowName;
    std::shared_ptr<ui::UiObject> Window;
    // The form's UILuaData.
    Any UserData;
};

}  // namespace vornel::game
