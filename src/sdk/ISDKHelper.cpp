/*
 * Adapts a Lua table to ISDKHelper: the constructor looks members up by name and fills a slot only
 * where the table has a function.
 */
#include "src/sdk/ISDKHelper.h"

#include "platform/engine/SceneObject.h"

namespace vornel::game {

ISDKHelper::ISDKHelper(const lua::LuaTable& implementation) {
    auto name = implementation.Get("SDKName");
    // Any other kind leaves SDKName empty.
    if (name.GetKind() == Any::Kind::String) SDKName = name.AsString();
    auto method = [&](const char* member) { return implementation.GetFunction(member); };
    // Only an alias here, but the lambdas capture it by copy and so do not depend on the
    // constructor's argument afterwards.
    const auto& self = implementation;
    if (auto f = method("Initialized"); !f.IsNil())
        Initialized = [self, f](std::shared_ptr<SceneObject> owner, Any callback) { f(self, owner, callback); };
    if (auto f = method("Login"); !f.IsNil())
        Login = [self, f](Any userdata, Any action) { f(self, userdata, action); };
    if (auto f = method("Logout"); !f.IsNil())
        Logout = [self, f](Any userdata, Any action) { f(self, userdata, action); };
    if (auto f = method("Call"); !f.IsNil())
        Call = [self, f](Any args) {
            // Lua may return any number of values: 1, 2 yields 1, and no result yields an empty
            // Any.
            auto results = f(self, args);
            return results.empty() ? Any() : results.front();
        };
    if (auto f = method("CallBack"); !f.IsNil()) CallBack = [self, f](Any args) { f(self, args); };
    if (auto f = method("Exit"); !f.IsNil()) Exit = [self, f] { f(self); };
}

}  // namespace vornel::game
