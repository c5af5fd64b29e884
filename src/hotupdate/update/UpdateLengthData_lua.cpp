/*
 * Registers UpdateLengthData, built from a file name; m_Name is private and therefore exposed
 * through its getter, while Length is a plain field.
 */
#include "platform/core/TypeBuilder.h"
#include "src/hotupdate/update/UpdateLengthData.h"

namespace vornel::game {

const TypeInfo* UpdateLengthData::Type() const { return TypeRegistry::Instance().Find<UpdateLengthData>(); }

void ReflectUpdateLengthData() {
    using U = UpdateLengthData;
    TypeBuilder<U>("UpdateLengthData")
        .Constructor<std::string>()
        .Property("m_Name", &U::Name)
        .Field("Length", &U::Length);
}

}  // namespace vornel::game
