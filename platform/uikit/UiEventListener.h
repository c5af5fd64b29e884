#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Any.h"
#include "platform/core/Object.h"

namespace vornel::ui {

class UiEventContext;
class UiObject;

// The listeners of one event of one toolkit object (or controller), called in the order they were added.
//
// Identity: Add returns an id that Remove(id) takes; Remove(callback) finds a callback that holds the same Lua
// function (two handlers of one Lua function are equal), so scripts remove what they added. C++ callables have no
// equality: remove them by id. Listeners may add, remove or replace listeners while they are being called: a
// listener removed during a call is not called afterwards, one added during a call first runs at the next call.
// An exception from a listener reaches the caller of Call (the toolkit's input logs it and goes on).
class UiEventListener : public Object {
public:
    using Callback = std::function<void(const std::shared_ptr<UiEventContext>&)>;
    using Callback0 = std::function<void()>;

    // `owner` is the object the listeners belong to (the context's sender); it may be none.
    explicit UiEventListener(std::string type, const std::shared_ptr<UiObject>& owner = nullptr);
    const TypeInfo* Type() const override;

    const std::string& EventType() const { return type_; }
    std::shared_ptr<UiObject> Owner() const;

    // An empty callback is not added (returns 0). Ids are positive and never reused by one listener list.
    std::int64_t Add(Callback callback);
    std::int64_t Add(Callback0 callback);
    // False when nothing matched.
    bool Remove(const Callback& callback);
    bool Remove(std::int64_t id);
    // The only-listener rule: every listener goes and `callback` becomes the only one (none for an empty one).
    std::int64_t Set(Callback callback);
    std::int64_t Set(Callback0 callback);
    void Clear();
    bool IsEmpty() const { return entries_.empty(); }
    int Count() const { return static_cast<int>(entries_.size()); }

    // Calls every listener with a new context of this event (sender: the owner) and returns it.
    std::shared_ptr<UiEventContext> Call(const Any& data = {});
    // Calls every listener with the given context, its sender set to the owner first.
    void Call(const std::shared_ptr<UiEventContext>& context);

private:
    struct Entry {
        std::int64_t id = 0;
        Callback callback;
    };

    std::string type_;
    Ref<UiObject> owner_;
    std::vector<Entry> entries_;
    std::int64_t lastId_ = 0;
};

}  // namespace vornel::ui
