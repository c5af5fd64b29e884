#pragma once

#include <memory>
#include <string>

#include "platform/core/Object.h"
#include "platform/framework/FrameworkComponent.h"

namespace vornel::game {

// One slot of the service registry: a checked reference to the component of a named type.
// The entry's type may be incomplete where it is declared; Lock() needs it complete where it is used.
template <class T>
class RegistryEntry {
public:
    explicit RegistryEntry(const char* typeName) : typeName_(typeName) {}

    const char* TypeName() const { return typeName_; }
    std::shared_ptr<T> Lock() const { return std::dynamic_pointer_cast<T>(ref_.Lock()); }
    std::shared_ptr<fw::FrameworkComponent> Raw() const { return ref_.Lock(); }
    explicit operator bool() const { return !ref_.IsNull(); }

    void Fill(const std::shared_ptr<fw::FrameworkComponent>& component) { ref_ = component; }
    void Reset() { ref_.Reset(); }

private:
    const char* typeName_;
    Ref<fw::FrameworkComponent> ref_;
};

}  // namespace vornel::game
