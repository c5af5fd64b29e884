/*
 * Describes the tree component to the reflection registry, which is how scripts reach it. Members
 * with one plain signature go through TypeBuilder, while names with several argument lists are
 * added to the same TypeInfo through lambdas. Event handlers arrive as an untyped value plus an
 * argument count, and RegisterScripted turns that pair into the matching EventHandler type for
 * both adding and removing.
 */
#include "platform/behavior/BehaviorComponent.h"
#include "platform/behavior/TreeAsset.h"
#include "platform/engine/ReflectionHelpers.h"
#include "platform/luabind/ContainerConvert.h"
#include "platform/luabind/Handler.h"

namespace vornel::bt {

namespace {

using C = BehaviorComponent;
using Ptr = std::shared_ptr<SharedVariable>;
using LuaEndHandler = lua::Handler<void(std::shared_ptr<BehaviorComponent>)>;

// Scripts name the argument count explicitly: a Lua function does not tell how many it takes.
bool RegisterScripted(C& c, const std::string& name, const Any& fn, int count, bool add) {
    // The count picks the handler type, and the flag only decides between adding and removing. The
    // wrapper is built anew on each call, so removal relies on EventCallback comparing the Lua
    // functions inside. A handler registered with count 2 must also be removed with count 2,
    // because count 1 builds an EventHandler1, which is a different type.
    switch (count) {
        case 0: {
            EventHandler0 h(AnyConvert<lua::Handler<void()>>::From(fn));
            return add ? c.RegisterEvent(name, h) : c.UnregisterEvent(name, h);
        }
        case 1: {
            EventHandler1 h(AnyConvert<lua::Handler<void(Any)>>::From(fn));
            return add ? c.RegisterEvent(name, h) : c.UnregisterEvent(name, h);
        }
        case 2: {
            EventHandler2 h(AnyConvert<lua::Handler<void(Any, Any)>>::From(fn));
            return add ? c.RegisterEvent(name, h) : c.UnregisterEvent(name, h);
        }
        case 3: {
            EventHandler3 h(AnyConvert<lua::Handler<void(Any, Any, Any)>>::From(fn));
            return add ? c.RegisterEvent(name, h) : c.UnregisterEvent(name, h);
        }
        // Negative counts land here as well as counts above 3, and the throw comes before the
        // component is touched.
        default: throw AnyError("an event handler takes 0 to 3 arguments, not " + std::to_string(count));
    }
}

}  // namespace

void ReflectBehaviorComponent() {
    auto b = TypeBuilder<C>("BehaviorComponent");
    // ExecutionStatus is given a getter alone, so it cannot be assigned through reflection. The
    // asset is reachable both as a property and through the SetAsset and GetAsset methods.
    b.Base<Component>()
        .Constructor<>()
        .Property("Asset", &C::GetAsset, &C::SetAsset)
        .Property("BehaviorName", &C::BehaviorName, &C::SetBehaviorName)
        .Property("Group", &C::Group, &C::SetGroup)
        .Property("StartWhenEnabled", &C::StartWhenEnabled, &C::SetStartWhenEnabled)
        .Property("RestartWhenComplete", &C::RestartWhenComplete, &C::SetRestartWhenComplete)
        .Property("ExecutionStatus", &C::ExecutionStatus)
        .Method("SetAsset", &C::SetAsset)
        .Method("GetAsset", &C::GetAsset)
        .Method("EnableBehavior", &C::EnableBehavior)
        .Method("IsRunning", &C::IsRunning)
        .Method("IsPaused", &C::IsPaused)
        .Method("GetAllVariables", &C::GetAllVariables);
    // The entries below extend the type that the builder has just described. Each lambda fixes one
    // argument list, so a name can be entered several times, as DisableBehavior is with and
    // without its pause flag.
    TypeInfo& info = b.Info();
    reflection::Method<C, void>(info, "DisableBehavior", [](C& c) { c.DisableBehavior(); });
    reflection::Method<C, void, bool>(info, "DisableBehavior", [](C& c, bool pause) { c.DisableBehavior(pause); });
    reflection::Method<C, Ptr, std::string>(info, "GetVariable",
                                           [](C& c, const std::string& name) { return c.GetVariable(name); });
    reflection::Method<C, bool, std::string, Ptr>(
        info, "SetVariable", [](C& c, const std::string& name, const Ptr& v) { return c.SetVariable(name, v); });
    reflection::Method<C, bool, std::string, Any>(
        info, "SetVariableValue", [](C& c, const std::string& name, const Any& v) { return c.SetVariableValue(name, v); });

    // RegisterEvent(name, fn) takes a one-argument handler; RegisterEvent(name, fn, n) one with n arguments.
    reflection::Method<C, bool, std::string, Any>(info, "RegisterEvent", [](C& c, const std::string& n, const Any& fn) {
        return RegisterScripted(c, n, fn, 1, true);
    });
    reflection::Method<C, bool, std::string, Any, int>(
        info, "RegisterEvent",
        [](C& c, const std::string& n, const Any& fn, int count) { return RegisterScripted(c, n, fn, count, true); });
    // The default count here has to stay equal to the one in the short RegisterEvent form, or a
    // handler added without a count could not be removed without one.
    reflection::Method<C, bool, std::string, Any>(info, "UnregisterEvent", [](C& c, const std::string& n, const Any& fn) {
        return RegisterScripted(c, n, fn, 1, false);
    });
    reflection::Method<C, bool, std::string, Any, int>(
        info, "UnregisterEvent",
        [](C& c, const std::string& n, const Any& fn, int count) { return RegisterScripted(c, n, fn, count, false); });

    // There is one SendEvent entry for each payload size from 0 to 3, the same range that
    // RegisterScripted accepts for handlers.
    reflection::Method<C, void, std::string>(info, "SendEvent", [](C& c, const std::string& n) { c.SendEvent(n); });
    reflection::Method<C, void, std::string, Any>(
        info, "SendEvent", [](C& c, const std::string& n, const Any& a) { c.SendEvent(n, a); });
    reflection::Method<C, void, std::string, Any, Any>(
        info, "SendEvent", [](C& c, const std::string& n, const Any& a, const Any& b) { c.SendEvent(n, a, b); });
    reflection::Method<C, void, std::string, Any, Any, Any>(
        info, "SendEvent",
        [](C& c, const std::string& n, const Any& a, const Any& b, const Any& d) { c.SendEvent(n, a, b, d); });

    // An end handler has a single signature, taking the component, so it is converted by its
    // declared type and needs no count.
    reflection::Method<C, bool, LuaEndHandler>(info, "AddOnBehaviorEnd", [](C& c, const LuaEndHandler& h) {
        return c.AddOnBehaviorEnd(C::EndHandler(h));
    });
    // The EndHandler built here is a new object, so a script must pass the same function it added
    // for the two to match.
    reflection::Method<C, bool, LuaEndHandler>(info, "RemoveOnBehaviorEnd", [](C& c, const LuaEndHandler& h) {
        return c.RemoveOnBehaviorEnd(C::EndHandler(h));
    });
}

}  // namespace vornel::bt
