/*
 * Lets scripts read an event and influence what follows it. Of the properties only data can be
 * written; the sender, initiator and touch details have getters alone.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/uikit/UiEventContext.h"
#include "platform/uikit/UiObject.h"

namespace vornel::ui {

void ReflectUiEventContext() {
    using C = UiEventContext;
    TypeBuilder<C>("UiEventContext")
        .Constructor<>()
        .Property("type", &C::EventType)
        .Property("sender", &C::Sender)
        .Property("initiator", &C::Initiator)
        .Property("data", &C::Data, &C::SetData)
        .Property("touchId", &C::TouchId)
        .Property("position", &C::Position)
        .Property("isPropagationStopped", &C::IsPropagationStopped)
        .Property("isDefaultPrevented", &C::IsDefaultPrevented)
        .Method("StopPropagation", &C::StopPropagation)
        .Method("PreventDefault", &C::PreventDefault);
}

}  // namespace vornel::ui
