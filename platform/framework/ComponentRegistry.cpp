/*
 * Keeps one process-wide list of weak references to components, in registration order. Register
 * and Unregister change the list, while the lookups, Count and ShutdownAll work on the strong
 * pointers that All copies out of it. Callers therefore never iterate the list itself, and a
 * component may come or go while they loop.
 */
#include "platform/framework/ComponentRegistry.h"

#include <algorithm>
#include <exception>

#include "platform/core/Type.h"
#include "platform/framework/FrameworkLog.h"

namespace vornel::fw {

namespace {

struct Entry {
    // Used only for comparing identity; the object is reached through the weak pointer.
    const FrameworkComponent* address;
    std::weak_ptr<FrameworkComponent> component;
};

std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

// Forgets entries whose component is gone.
void Prune() {
    auto& entries = Entries();
    entries.erase(std::remove_if(entries.begin(), entries.end(), [](const Entry& e) { return e.component.expired(); }),
                  entries.end());
}

}  // namespace

void ComponentRegistry::Register(FrameworkComponent& component) {
    // An object no shared pointer owns yields an empty weak pointer, so the lock and the cast both
    // give null.
    auto owned = std::dynamic_pointer_cast<FrameworkComponent>(component.weak_from_this().lock());
    if (!owned) {
        FrameworkLog::Warning("Component is not owned by a shared pointer; it is not registered.");
        return;
    }
    // Must come before the address check: a new component can be allocated where a destroyed one
    // was, and the stale entry would make it look already registered.
    Prune();
    auto& entries = Entries();
    for (const auto& e : entries)
        if (e.address == &component) return;
    entries.push_back(Entry{&component, owned});
}

void ComponentRegistry::Unregister(FrameworkComponent& component) {
    auto& entries = Entries();
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const Entry& e) { return e.address == &component || e.component.expired(); }),
                  entries.end());
}

std::shared_ptr<FrameworkComponent> ComponentRegistry::Get(const std::string& typeName) {
    const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
    return type ? Get(*type) : nullptr;
}

std::shared_ptr<FrameworkComponent> ComponentRegistry::Get(const TypeInfo& type) {
    // Registration order decides between several matches, and a component whose Type() is null is
    // passed over.
    for (const auto& c : All())
        if (const TypeInfo* t = c->Type(); t && t->IsA(type)) return c;
    return nullptr;
}

std::vector<std::shared_ptr<FrameworkComponent>> ComponentRegistry::All() {
    std::vector<std::shared_ptr<FrameworkComponent>> out;
    for (const auto& e : Entries())
        if (auto c = e.component.lock(); !IsNull(c)) out.push_back(std::move(c));
    return out;
}

int ComponentRegistry::Count() { return static_cast<int>(All().size()); }

void ComponentRegistry::ShutdownAll(ShutdownType shutdownType) {
    // The copy keeps each component alive until the loop ends, even if a hook destroys it. One
    // registered by a hook is not part of this pass, and one unregistered by a hook still gets its
    // call.
    auto components = All();
    std::exception_ptr first;
    for (auto it = components.rbegin(); it != components.rend(); ++it) {
        try {
            (*it)->OnShutdown(shutdownType);
        } catch (...) {
            // With A, B and C registered, the calls go C, B, A; if C and A both throw, C's
            // exception is the one passed on.
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

}  // namespace vornel::fw
