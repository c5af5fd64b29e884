#include "platform/core/TypeBuilder.h"
#include "platform/luabind/Handler.h"
#include "src/hotupdate/version/WebRequestEvent.h"
#include "src/hotupdate/version/WebRequestEventRegister.h"

namespace vornel::game {

const TypeInfo* WebRequestEvent::Type() const { return TypeRegistry::Instance().Find<WebRequestEvent>(); }
const TypeInfo* WebRequestEventRegister::Type() const {
    return TypeRegistry::Instance().Find<WebRequestEventRegister>();
}

void ReflectWebRequestEvent() {
    using E = WebRequestEvent;
    TypeBuilder<E>("WebRequestEvent")
        .Constructor<>()
        .Field("OnStart", &E::OnStart)
        .Field("OnSuccess", &E::OnSuccess)
        .Field("OnFailure", &E::OnFailure);
}

void ReflectWebRequestEventRegister() {
    TypeBuilder<WebRequestEventRegister>("WebRequestEventRegister").Base<fw::FrameworkComponent>().Constructor<>();
}

}  // namespace vornel::game
