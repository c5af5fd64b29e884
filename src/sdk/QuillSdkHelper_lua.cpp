/*
 * Registers the SDK bridge for Lua: GetInstance to reach it, methods to send requests and take
 * answers, and the stored callbacks as fields. Type gives the bridge its entry in the registry.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/luabind/Handler.h"
#include "src/sdk/QuillSdkHelper.h"

namespace vornel::game {

const TypeInfo* QuillSdkHelper::Type() const { return TypeRegistry::Instance().Find<QuillSdkHelper>(); }

void ReflectQuillSdkHelper() {
    using Q = QuillSdkHelper;
    // The names are strings of their own, so renaming a C++ method does not change what scripts
    // call. The callback fields give scripts direct access to a slot without sending a request,
    // while CallSdk is not registered.
    TypeBuilder<Q>("QuillSdkHelper")
        .Base<Component>()
        .Constructor<>()
        .Static("GetInstance", &Q::GetInstance)
        .Method("Init", &Q::Init)
        .Method("Login", &Q::Login)
        .Method("Logout", &Q::Logout)
        .Method("Exit", &Q::Exit)
        .Method("Execute", &Q::Execute)
        .Method("SetUserData", &Q::SetUserData)
        .Method("SetUserProperty", &Q::SetUserProperty)
        .Method("TrackingData", &Q::TrackingData)
        .Method("SetNotifyListener", &Q::SetNotifyListener)
        .Method("handleResult", &Q::handleResult)
        .Field("playerClass", &Q::playerClass, false)
        .Field("currentActivity", &Q::currentActivity, false)
        .Field("_initAction", &Q::_initAction)
        .Field("_loginAction", &Q::_loginAction)
        .Field("_logoutAction", &Q::_logoutAction)
        .Field("_executeAction", &Q::_executeAction)
        .Field("_exitAction", &Q::_exitAction)
        .Field("_notifyAction", &Q::_notifyAction);
}

}  // namespace vornel::game
