/*
 * Describes ProcedureLaunch to the type registry under its own name and answers Type() from there,
 * so the description has to be registered before Type() can find it.
 */
#include "platform/core/TypeBuilder.h"
#include "src/app/boot/launch/ProcedureLaunch.h"

namespace vornel::game {

const TypeInfo* ProcedureLaunch::Type() const { return TypeRegistry::Instance().Find<ProcedureLaunch>(); }

void ReflectProcedureLaunch() {
    // The entries from x to is_init_screen are static and belong to the class, while IsInit and
    // IsUIOpen belong to one procedure.
    TypeBuilder<ProcedureLaunch>("ProcedureLaunch")
        .Base<ProcedureBase>()
        .Constructor<>()
        .Field("IsInit", &ProcedureLaunch::IsInit)
        .Field("IsUIOpen", &ProcedureLaunch::IsUIOpen)
        .StaticField("x", &ProcedureLaunch::x)
        .StaticField("y", &ProcedureLaunch::y)
        .StaticField("height", &ProcedureLaunch::height)
        .StaticField("width", &ProcedureLaunch::width)
        .StaticField("is_init_screen", &ProcedureLaunch::is_init_screen)
        .Method("SDKInit", &ProcedureLaunch::SDKInit);
}

}  // namespace vornel::game
