/*
 * Forwards calls on Java object handles to whichever bridge is installed, passing the handle
 * itself as the target. The bridge sits in one process-wide slot, created lazily with the
 * do-nothing base class.
 */
#include "platform/engine/JavaBridge.h"

#include <mutex>

#include "platform/core/Type.h"

namespace vornel {
namespace {

// The mutex guards which bridge is installed, not the calls made on it.
struct BridgeSlot {
    std::mutex mutex;
    std::shared_ptr<JavaBridge> bridge;
};

BridgeSlot& Slot() {
    static BridgeSlot slot;
    return slot;
}

}  // namespace

const TypeInfo* JavaObject::Type() const { return TypeRegistry::Instance().Find<JavaObject>(); }

Any JavaObject::Call(const std::string& method, std::vector<Any> args) {
    return JavaBridge::Current()->Call(SharedAs<JavaObject>(), method, std::move(args));
}

std::shared_ptr<JavaObject> JavaObject::CallObject(const std::string& method, std::vector<Any> args) {
    return Call(method, std::move(args)).As<JavaObject>();
}

float JavaObject::GetFloat(const std::string& field) {
    return JavaBridge::Current()->GetFloatField(SharedAs<JavaObject>(), field);
}

void JavaObject::SetFloat(const std::string& field, float value) {
    JavaBridge::Current()->SetFloatField(SharedAs<JavaObject>(), field, value);
}

std::shared_ptr<JavaObject> JavaBridge::GetStaticObject(const std::string&, const std::string&) { return nullptr; }
Any JavaBridge::CallStatic(const std::string&, const std::string&, std::vector<Any>) { return {}; }
Any JavaBridge::Call(const std::shared_ptr<JavaObject>&, const std::string&, std::vector<Any>) { return {}; }
float JavaBridge::GetFloatField(const std::shared_ptr<JavaObject>&, const std::string&) { return 0; }
void JavaBridge::SetFloatField(const std::shared_ptr<JavaObject>&, const std::string&, float) {}
void JavaBridge::RunOnUiThread(const std::shared_ptr<JavaObject>&, std::function<void()>) {}

std::shared_ptr<JavaBridge> JavaBridge::Current() {
    // The lock makes check and creation one step, so two threads cannot each install a default
    // bridge. The caller gets a shared pointer of its own, so a bridge replaced in the middle of a
    // call lives until that call ends.
    std::lock_guard lock(Slot().mutex);
    if (!Slot().bridge) Slot().bridge = std::make_shared<JavaBridge>();
    return Slot().bridge;
}

void JavaBridge::SetCurrent(std::shared_ptr<JavaBridge> bridge) {
    std::lock_guard lock(Slot().mutex);
    // Null simply empties the slot; the next Current() then makes a new default bridge.
    Slot().bridge = std::move(bridge);
}

}  // namespace vornel
