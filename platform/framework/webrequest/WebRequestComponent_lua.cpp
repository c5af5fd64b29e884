#include "platform/core/TypeBuilder.h"
#include "platform/framework/webrequest/WebForm.h"
#include "platform/framework/webrequest/WebRequestComponent.h"

namespace vornel::fw {

void ReflectWebRequestComponent() {
    using W = WebRequestComponent;
    using Uri = const std::string&;
    using UserData = const Any&;
    // From Lua the overloads differ by the second argument: a string is raw bytes, a WebForm a
    // form; with nil the first registered (raw bytes) is taken.
    TypeBuilder<W>("WebRequestComponent")
        .Base<FrameworkComponent>()
        .Constructor<>()
        .Method("AddWebRequest", static_cast<std::int32_t (W::*)(Uri, UserData)>(&W::AddWebRequest))
        .Method("AddWebRequest", static_cast<std::int32_t (W::*)(Uri, const Bytes&, UserData)>(&W::AddWebRequest))
        .Method("AddWebRequest", static_cast<std::int32_t (W::*)(Uri, const std::shared_ptr<WebForm>&, UserData)>(
                                     &W::AddWebRequest))
        .Method("RemoveWebRequest", &W::RemoveWebRequest)
        .Method("RemoveAllWebRequests", &W::RemoveAllWebRequests)
        .Method("HasWebRequest", &W::HasWebRequest)
        .Property("TotalAgentCount", &W::TotalAgentCount)
        .Property("WaitingTaskCount", &W::WaitingTaskCount)
        .Property("WorkingTaskCount", &W::WorkingTaskCount)
        .Property("Timeout", &W::Timeout, &W::SetTimeout)
        .Property("MaxResponseBytes", &W::MaxResponseBytes, &W::SetMaxResponseBytes);
}

}  // namespace vornel::fw
