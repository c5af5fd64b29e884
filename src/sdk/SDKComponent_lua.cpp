/*
 * Registers the tracker for Lua: the callback slots, the anchor address and the event table as
 * fields, and the calls that report an event or build a command. Type gives the component its
 * entry in the registry.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/luabind/ContainerConvert.h"
#include "platform/luabind/Handler.h"
#include "src/sdk/SDKComponent.h"

namespace vornel::game {

const TypeInfo* SDKComponent::Type() const { return TypeRegistry::Instance().Find<SDKComponent>(); }

void ReflectSDKComponent() {
    using S = SDKComponent;
    // reported goes through Reported(), so a script gets a copy, and changing that copy does not
    // let a Percent event be sent again.
    TypeBuilder<S>("SDKComponent")
        .Base<fw::FrameworkComponent>()
        .Constructor<>()
        .Field("_anchorUrl", &S::_anchorUrl)
        .Field("IsOpenSDK", &S::IsOpenSDK)
        .Field("m_InitCallback", &S::m_InitCallback)
        .Field("m_LoginCallback", &S::m_LoginCallback)
        .Field("m_ShareCallback", &S::m_ShareCallback)
        .Field("m_LinkCallback", &S::m_LinkCallback)
        .Field("m_LogoutCallback", &S::m_LogoutCallback)
        .Field("evtDictionary", &S::evtDictionary, false)
        .Property("reported", &S::Reported)
        .Method("TrackMyEvent", &S::TrackMyEvent)
        .Method("Initialized", &S::Initialized)
        .Static("TrackingCommand", &S::TrackingCommand);
}

}  // namespace vornel::game
