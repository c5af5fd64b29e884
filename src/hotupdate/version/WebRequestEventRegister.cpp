/*
 * Hands web-request events to the callbacks stored in the request's own user data. Start
 * subscribes three handlers, and each uses RequestEventOf to recover the WebRequestEvent before
 * calling the matching member.
 */
#include "src/hotupdate/version/WebRequestEventRegister.h"

#include "platform/framework/ComponentRegistry.h"
#include "platform/framework/EventComponent.h"
#include "platform/framework/webrequest/WebRequestFailureEventArgs.h"
#include "platform/framework/webrequest/WebRequestStartEventArgs.h"
#include "platform/framework/webrequest/WebRequestSuccessEventArgs.h"
#include "src/hotupdate/version/WebRequestEvent.h"

namespace vornel::game {

namespace {

// Returns null for an event of another type or for user data that is not a WebRequestEvent. A
// non-null result means args is set too, so the handlers test only the result. The returned
// pointer keeps the object alive while its callback runs.
template <class E>
std::shared_ptr<WebRequestEvent> RequestEventOf(const std::shared_ptr<fw::GameEventArgs>& e, const E*& args) {
    args = dynamic_cast<const E*>(e.get());
    if (!args || args->UserData.GetKind() != Any::Kind::Object) return nullptr;
    return std::dynamic_pointer_cast<WebRequestEvent>(args->UserData.AsObject());
}

void OnSuccess(const std::shared_ptr<Object>&, const std::shared_ptr<fw::GameEventArgs>& e) {
    const fw::WebRequestSuccessEventArgs* args = nullptr;
    if (auto request = RequestEventOf(e, args); request && request->OnSuccess)
        request->OnSuccess(args->SerialId, args->GetWebResponseBytes());
}

void OnFailure(const std::shared_ptr<Object>&, const std::shared_ptr<fw::GameEventArgs>& e) {
    const fw::WebRequestFailureEventArgs* args = nullptr;
    if (auto request = RequestEventOf(e, args); request && request->OnFailure)
        request->OnFailure(args->SerialId, args->ErrorMessage);
}

void OnStart(const std::shared_ptr<Object>&, const std::shared_ptr<fw::GameEventArgs>& e) {
    const fw::WebRequestStartEventArgs* args = nullptr;
    if (auto request = RequestEventOf(e, args); request && request->OnStart) request->OnStart(args->SerialId);
}

}  // namespace

void WebRequestEventRegister::Start() {
    auto events = fw::ComponentRegistry::Get<fw::EventComponent>();
    // The flag stops a second Start from subscribing again, which could run each callback twice.
    // When the event component is missing it stays false, so a later Start can still subscribe.
    if (!events || subscribed_) return;
    subscribed_ = true;
    events->Subscribe(fw::WebRequestSuccessEventArgs::EventId(), OnSuccess);
    events->Subscribe(fw::WebRequestFailureEventArgs::EventId(), OnFailure);
    events->Subscribe(fw::WebRequestStartEventArgs::EventId(), OnStart);
}

}  // namespace vornel::game
