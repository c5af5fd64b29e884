/*
 * Registers SettingComponent with the reflection system under the names scripts use, including its
 * base type and default constructor. FilePath, GetAllSettingNames and Store are not registered
 * here.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/SettingComponent.h"

namespace vornel::fw {

void ReflectSettingComponent() {
    using S = SettingComponent;
    using Name = const std::string&;
    // The casts pick one overload of each getter, since the bare address of an overloaded method
    // is ambiguous. The parameter types must match the declaration exactly, hence the reference
    // alias Name. Both forms share one registered name, so the argument count tells them apart.
    TypeBuilder<S>("SettingComponent")
        .Base<FrameworkComponent>()
        .Constructor<>()
        .Method("Load", &S::Load)
        .Method("Save", &S::Save)
        .Property("Count", &S::Count)
        .Method("HasSetting", &S::HasSetting)
        .Method("RemoveSetting", &S::RemoveSetting)
        .Method("RemoveAllSettings", &S::RemoveAllSettings)
        .Method("GetBool", static_cast<bool (S::*)(Name) const>(&S::GetBool))
        .Method("GetBool", static_cast<bool (S::*)(Name, bool) const>(&S::GetBool))
        .Method("SetBool", &S::SetBool)
        .Method("GetInt", static_cast<int (S::*)(Name) const>(&S::GetInt))
        .Method("GetInt", static_cast<int (S::*)(Name, int) const>(&S::GetInt))
        .Method("SetInt", &S::SetInt)
        .Method("GetFloat", static_cast<float (S::*)(Name) const>(&S::GetFloat))
        .Method("GetFloat", static_cast<float (S::*)(Name, float) const>(&S::GetFloat))
        .Method("SetFloat", &S::SetFloat)
        .Method("GetString", static_cast<std::string (S::*)(Name) const>(&S::GetString))
        .Method("GetString", static_cast<std::string (S::*)(Name, Name) const>(&S::GetString))
        .Method("SetString", &S::SetString);
}

}  // namespace vornel::fw
