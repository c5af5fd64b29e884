/*
 * Registers SceneLuaData with its two constructors, with and without user data, and its two
 * fields; Type() looks the registration up.
 */
#include "platform/core/TypeBuilder.h"
#include "src/scene/SceneLuaData.h"

namespace vornel::game {

const TypeInfo* SceneLuaData::Type() const { return TypeRegistry::Instance().Find<SceneLuaData>(); }

void ReflectSceneLuaData() {
    using D = SceneLuaData;
    TypeBuilder<D>("SceneLuaData")
        .Constructor<std::string>()
        .Constructor<std::string, Any>()
        .Field("fn", &D::fn)
        .Field("userData", &D::userData);
}

}  // namespace vornel::game
