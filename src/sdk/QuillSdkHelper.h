#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/JavaBridge.h"
#include "src/sdk/NotifyInfo.h"
#include "src/sdk/QuillAccountInfo.h"

namespace vornel::game {

// The bridge to the publisher SDK's Java side. Calls go by method name to the current Android activity and
// return at once; the SDK answers later by the engine's native message "handleResult" to the object
// "[QuillSDK]", which dispatches the answer to the callback stored for its request kind. Each request with an
// answer replaces the callback of the previous request of its kind. Main thread only.
class QuillSdkHelper : public Component {
public:
    using ResultAction = std::function<void(std::int32_t)>;
    using LoginAction = std::function<void(std::int32_t, std::shared_ptr<QuillAccountInfo>)>;
    using ExecuteAction = std::function<void(std::int32_t, std::string)>;
    using NotifyAction = std::function<void(std::shared_ptr<NotifyInfo>)>;

    static constexpr const char* kObjectName = "[QuillSDK]";

    QuillSdkHelper();
    const TypeInfo* Type() const override;

    // The single bridge; on first use (and again once its object was destroyed with its engine) a scene object
    // "[QuillSDK]" kept across scenes is made and the bridge is added to it. Null when no engine runs.
    static std::shared_ptr<QuillSdkHelper> GetInstance();

    void Init(ResultAction action);
    void Login(LoginAction action);
    void Logout(ResultAction action);
    void Exit(ResultAction action);
    void Execute(const std::string& value, ExecuteAction action);
    void SetUserData(const std::string& data);
    void SetUserProperty(const std::string& key, const std::string& value);
    void TrackingData(const std::string& value);
    void SetNotifyListener(NotifyAction notify);

    // An answer of the SDK: {"requestCode":..,"ResultCode":..,"data":".."}.
    void handleResult(const std::string& json);

    // The activity's Java class and the activity taken from it when the bridge was made (null on desktop:
    // calls are then skipped).
    std::string playerClass;
    std::shared_ptr<JavaObject> currentActivity;

    ResultAction _initAction;
    LoginAction _loginAction;
    ResultAction _logoutAction;
    ExecuteAction _executeAction;
    ResultAction _exitAction;
    NotifyAction _notifyAction;

private:
    static Ref<QuillSdkHelper> _instance;
    static Ref<SceneObject> _instanceObject;

    void CallSdk(const std::string& method, std::vector<Any> args);
};

}  // namespace vornel::game
