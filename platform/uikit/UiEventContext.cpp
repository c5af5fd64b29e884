/*
 * Implements the parts of the event context that handle object references or the type registry.
 * Sender and initiator are kept as Ref members and turned into shared pointers on each read.
 */
#include "platform/uikit/UiEventContext.h"

#include "platform/core/Type.h"
#include "platform/uikit/UiObject.h"

namespace vornel::ui {

// The initiator stays unset and the touch id stays -1 until their setters are called.
UiEventContext::UiEventContext(std::string type, const std::shared_ptr<UiObject>& sender, Any data)
    : type_(std::move(type)), sender_(sender), data_(std::move(data)) {}

std::shared_ptr<UiObject> UiEventContext::Sender() const { return sender_.Lock(); }
void UiEventContext::SetSender(const std::shared_ptr<UiObject>& sender) { sender_ = sender; }
std::shared_ptr<UiObject> UiEventContext::Initiator() const { return initiator_.Lock(); }
void UiEventContext::SetInitiator(const std::shared_ptr<UiObject>& initiator) { initiator_ = initiator; }

const TypeInfo* UiEventContext::Type() const { return TypeRegistry::Instance().Find<UiEventContext>(); }

}  // namespace vornel::ui
