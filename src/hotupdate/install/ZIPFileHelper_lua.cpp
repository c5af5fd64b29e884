/*
 * Makes ZIPFileHelper available through the reflection registry as a component, with its fields,
 * running state and UnZIP.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/luabind/Handler.h"
#include "src/hotupdate/install/ZIPFileHelper.h"

namespace vornel::game {

const TypeInfo* ZIPFileHelper::Type() const { return TypeRegistry::Instance().Find<ZIPFileHelper>(); }

void ReflectZIPFileHelper() {
    using Z = ZIPFileHelper;
    // The options field is not listed, so entry limits can only be set from C++. IsRunning is
    // registered as a property, so it is read like a value, not called.
    TypeBuilder<Z>("ZIPFileHelper")
        .Base<Component>()
        .Constructor<>()
        .StaticProperty("m_size", +[] { return Z::m_size; })
        .Field("sourcesPath", &Z::sourcesPath)
        .Field("targetPath", &Z::targetPath)
        .Field("m_data", &Z::m_data)
        .Field("_callback", &Z::_callback)
        .Field("_completeCallback", &Z::_completeCallback)
        .Field("totalCount", &Z::totalCount)
        .Field("doneCount", &Z::doneCount)
        .Field("indicatorStep", &Z::indicatorStep)
        .Property("IsRunning", &Z::IsRunning)
        .Method("UnZIP", &Z::UnZIP);
}

}  // namespace vornel::game
