#pragma once

#include <memory>
#include <string>

#include "platform/core/Any.h"
#include "platform/core/Object.h"
#include "platform/core/Vector2.h"

namespace vornel::ui {

class UiObject;

// What a listener is told about one event: its type ("onClick", "onDrop", ...), the object whose listeners run
// (`sender`), the object the touch hit (`initiator`), the event's data (a drop's payload, a clicked list item),
// and for touch events the touch id and its position in stage coordinates (screen pixels, origin top-left, y
// down). A listener can stop the event from going further up (StopPropagation) or veto what the toolkit would
// do next (PreventDefault: a drag does not start).
class UiEventContext : public Object {
public:
    UiEventContext() = default;
    UiEventContext(std::string type, const std::shared_ptr<UiObject>& sender, Any data = {});
    const TypeInfo* Type() const override;

    const std::string& EventType() const { return type_; }
    void SetEventType(std::string type) { type_ = std::move(type); }
    std::shared_ptr<UiObject> Sender() const;
    void SetSender(const std::shared_ptr<UiObject>& sender);
    std::shared_ptr<UiObject> Initiator() const;
    void SetInitiator(const std::shared_ptr<UiObject>& initiator);
    const Any& Data() const { return data_; }
    void SetData(Any data) { data_ = std::move(data); }

    // -1 when the event does not come from a touch (the mouse is touch 0).
    int TouchId() const { return touchId_; }
    void SetTouchId(int id) { touchId_ = id; }
    const Vector2& Position() const { return position_; }
    void SetPosition(const Vector2& position) { position_ = position; }

    void StopPropagation() { propagationStopped_ = true; }
    bool IsPropagationStopped() const { return propagationStopped_; }
    void PreventDefault() { defaultPrevented_ = true; }
    bool IsDefaultPrevented() const { return defaultPrevented_; }

private:
    std::string type_;
    Ref<UiObject> sender_;
    Ref<UiObject> initiator_;
    Any data_;
    int touchId_ = -1;
    Vector2 position_;
    bool propagationStopped_ = false;
    bool defaultPrevented_ = false;
};

}  // namespace vornel::ui
