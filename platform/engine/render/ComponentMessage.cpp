/*
 * Delivers a named message to an object's components, trying a C++ handler before the reflected
 * method of that name. Both routes run through CallHook, and both count towards the returned
 * total. HasComponentMessage shares the overload lookup but insists on the exact argument count,
 * so it can answer no where a send with allowFewer still delivers.
 */
#include "platform/engine/render/ComponentMessage.h"

#include <memory>
#include <vector>

#include "platform/core/Type.h"
#include "platform/engine/Component.h"
#include "platform/engine/HookCall.h"
#include "platform/engine/SceneObject.h"

namespace vornel {
namespace {

// Compares argument counts, not types; the first overload of the right size wins. The result
// points into the type's own overload list, so callers must not keep it beyond the type.
const Overload* FindOverload(const Component& component, const std::string& method, std::size_t argCount,
                             bool allowFewer) {
    const TypeInfo* type = component.Type();
    const MethodInfo* info = type ? type->FindMethod(method) : nullptr;
    if (!info || info->isStatic) return nullptr;
    const Overload* fewer = nullptr;
    for (const auto& o : info->overloads) {
        if (o.params.size() == argCount) return &o;
        // Remembered, not returned, because an exact match may still follow. With one argument and
        // overloads taking none and two, this one is chosen.
        if (allowFewer && o.params.empty()) fewer = &o;
    }
    return fewer;
}

}  // namespace

bool HasComponentMessage(const Component& component, const std::string& method, std::size_t argCount) {
    return FindOverload(component, method, argCount, false) != nullptr;
}

int SendComponentMessage(SceneObject& object, const std::string& method, std::span<const Any> args,
                         const NativeMessage& native, bool allowFewer) {
    int delivered = 0;
    // Iterates over a copy, so a handler may add or remove components without upsetting the loop.
    for (const auto& c : std::vector(object.Components())) {
        if (IsNull(c) || !c->IsActiveAndEnabled()) continue;
        bool handled = false;
        if (native) {
            CallHook(*c, [&](Component& target) { handled = native(target); });
            if (handled) {
                ++delivered;
                continue;
            }
        }
        const Overload* overload = FindOverload(*c, method, args.size(), allowFewer);
        if (!overload) continue;
        // Counted before the call, so a component whose method throws still counts as told.
        ++delivered;
        CallHook(*c, [&](Component& target) {
            std::vector<Any> call;
            // An overload without parameters gets an empty list, even when the message carries
            // arguments.
            if (!overload->params.empty()) call.assign(args.begin(), args.end());
            overload->invoke(static_cast<Object*>(&target), call);
        });
    }
    return delivered;
}

}  // namespace vornel
