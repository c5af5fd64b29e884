#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/framework/FrameworkComponent.h"
#include "platform/framework/ShutdownType.h"

namespace vornel {
class TypeInfo;
}

namespace vornel::fw {

// The framework components that exist now, in registration order. It holds them weakly: their
// objects own them. Main thread only.
class ComponentRegistry {
public:
    // Adds the component once; a component not owned by a shared pointer is refused with a warning.
    static void Register(FrameworkComponent& component);
    static void Unregister(FrameworkComponent& component);

    // The first registered, live component that is a T (its class or a subclass); null when none.
    template <class T>
    static std::shared_ptr<T> Get() {
        for (const auto& c : All())
            if (auto t = std::dynamic_pointer_cast<T>(c)) return t;
        return nullptr;
    }
    // The first whose reflected type is, or derives from, the named type; null when none or unknown.
    static std::shared_ptr<FrameworkComponent> Get(const std::string& typeName);
    static std::shared_ptr<FrameworkComponent> Get(const TypeInfo& type);

    // Live components in registration order.
    static std::vector<std::shared_ptr<FrameworkComponent>> All();
    static int Count();

    // Calls OnShutdown of every live component, in reverse registration order. Every component is
    // shut down even when one throws; the first exception passes on afterwards.
    static void ShutdownAll(ShutdownType shutdownType);
};

}  // namespace vornel::fw
