/*
 * Stores the listeners of one event and calls them in the order they were added. Each entry gets
 * an id from a growing counter, which serves both removal and the check, during a call, that a
 * listener is still there.
 */
#include "platform/uikit/UiEventListener.h"

#include "platform/core/Type.h"
#include "platform/luabind/Handler.h"
#include "platform/uikit/UiEventContext.h"
#include "platform/uikit/UiObject.h"

namespace vornel::ui {
namespace {

using Callback = UiEventListener::Callback;
using LuaCallback = lua::Handler<void(const std::shared_ptr<UiEventContext>&)>;
using LuaCallback0 = lua::Handler<void()>;

// Two callbacks are the same listener when they run the same Lua function.
bool SameLuaFunction(const Callback& a, const Callback& b) {
    // target gives null when the function holds another type, so a plain C++ callable never
    // matches, not even itself.
    const auto* ha = a.target<LuaCallback>();
    const auto* hb = b.target<LuaCallback>();
    return ha && hb && *ha == *hb;
}

}  // namespace

UiEventListener::UiEventListener(std::string type, const std::shared_ptr<UiObject>& owner)
    : type_(std::move(type)), owner_(owner) {}

std::shared_ptr<UiObject> UiEventListener::Owner() const { return owner_.Lock(); }

const TypeInfo* UiEventListener::Type() const { return TypeRegistry::Instance().Find<UiEventListener>(); }

std::int64_t UiEventListener::Add(Callback callback) {
    if (!callback) return 0;
    // The counter is raised first, so ids start at 1 and 0 can stand for "not added".
    entries_.push_back({++lastId_, std::move(callback)});
    return lastId_;
}

std::int64_t UiEventListener::Add(Callback0 callback) {
    if (!callback) return 0;
    // The wrapper drops the context, so both callback forms share one list, one order and one id
    // sequence.
    return Add(Callback([f = std::move(callback)](const std::shared_ptr<UiEventContext>&) { f(); }));
}

bool UiEventListener::Remove(const Callback& callback) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (!SameLuaFunction(it->callback, callback)) continue;
        // Only the first match goes: a function added twice needs two calls. Returning at once
        // avoids using the iterator that erase made invalid.
        entries_.erase(it);
        return true;
    }
    return false;
}

bool UiEventListener::Remove(std::int64_t id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->id != id) continue;
        entries_.erase(it);
        return true;
    }
    return false;
}

std::int64_t UiEventListener::Set(Callback callback) {
    // Clearing comes first, so an empty callback leaves no listeners and returns 0.
    Clear();
    return Add(std::move(callback));
}

std::int64_t UiEventListener::Set(Callback0 callback) {
    Clear();
    return Add(std::move(callback));
}

// lastId_ is kept, so a listener added later cannot be mistaken for a removed one by a running
// Call.
void UiEventListener::Clear() { entries_.clear(); }

std::shared_ptr<UiEventContext> UiEventListener::Call(const Any& data) {
    // A context is returned even when nobody listens, so the caller can always check its flags.
    auto context = std::make_shared<UiEventContext>(type_, owner_.Lock(), data);
    Call(context);
    return context;
}

void UiEventListener::Call(const std::shared_ptr<UiEventContext>& context) {
    if (entries_.empty() || !context) return;
    context->SetSender(owner_.Lock());
    // A copy, so listeners can change the list; an entry removed meanwhile is skipped.
    const auto entries = entries_;
    // If listeners 1, 2 and 3 exist and 1 removes 2 and adds 4, then 3 still runs and 4 waits for
    // the next call. StopPropagation is not checked here, so it does not hold back the rest of
    // this list.
    for (const auto& e : entries) {
        bool present = false;
        for (const auto& current : entries_) present = present || current.id == e.id;
        if (!present) continue;
        e.callback(context);
    }
}

}  // namespace vornel::ui
