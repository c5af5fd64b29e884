/*
 * Registers UserData and SerialNumber with the reflection registry and answers their Type() by a
 * lookup there, so the two Reflect functions have to run before Type() can find its entry.
 */
#include "platform/core/TypeBuilder.h"
#include "src/app/SerialNumber.h"
#include "src/app/UserData.h"

namespace vornel::game {

const TypeInfo* UserData::Type() const { return TypeRegistry::Instance().Find<UserData>(); }
const TypeInfo* SerialNumber::Type() const { return TypeRegistry::Instance().Find<SerialNumber>(); }

void ReflectUserData() {
    TypeBuilder<UserData>("UserData").Constructor<>().Field("id", &UserData::id).Field("value", &UserData::value);
}

void ReflectSerialNumber() {
    TypeBuilder<SerialNumber>("SerialNumber").Base<Component>().Constructor<>().Field("ID", &SerialNumber::ID);
}

}  // namespace vornel::game
