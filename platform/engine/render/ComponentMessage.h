#pragma once

#include <functional>
#include <span>
#include <string>

#include "platform/core/Any.h"

namespace vornel {

class Component;
class SceneObject;

// Engine messages by name (trigger contacts, animation events, visibility) to every active and enabled component
// of an object. Each component is first offered to `native` (a C++ interface of the message); when that returns
// false, the component's reflected method `method` is called if it has an overload taking exactly the given
// arguments, or, with `allowFewer`, one taking none. Exceptions are logged; returns how many components were told.
using NativeMessage = std::function<bool(Component&)>;
int SendComponentMessage(SceneObject& object, const std::string& method, std::span<const Any> args,
                         const NativeMessage& native = {}, bool allowFewer = false);

// Whether the component's reflected type has a method `method` taking `argCount` arguments.
bool HasComponentMessage(const Component& component, const std::string& method, std::size_t argCount);

}  // namespace vornel
