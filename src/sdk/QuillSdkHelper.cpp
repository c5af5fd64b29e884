/*
 * Carries requests from the game to the Java activity and brings the answers back to the callers.
 * A request with an answer first stores its callback in the slot of its kind and then calls the
 * Java method of the same name. The answer comes later as JSON text to handleResult, which picks
 * the slot by requestCode. Slots are not cleared after an answer, so a later answer of the same
 * kind runs the same callback again.
 */
#include "src/sdk/QuillSdkHelper.h"

#include <exception>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/framework/FrameworkLog.h"
#include "src/app/ClientApp.h"
#include "src/sdk/QuillResultMsg.h"
#include "src/sdk/RequestCode.h"

namespace vornel::game {

Ref<QuillSdkHelper> QuillSdkHelper::_instance;
Ref<SceneObject> QuillSdkHelper::_instanceObject;

QuillSdkHelper::QuillSdkHelper()
    : playerClass(ClientApp::kPlayerClass),
      currentActivity(JavaBridge::Current()->GetStaticObject(ClientApp::kPlayerClass, "currentActivity")) {}

std::shared_ptr<QuillSdkHelper> QuillSdkHelper::GetInstance() {
    // The reference is locked on each call, so a bridge that no longer exists gives nothing here,
    // and a new one is made if an engine runs.
    if (auto instance = _instance.Lock()) return instance;
    if (!Engine::Current()) return nullptr;
    auto object = SceneObject::Create(kObjectName);
    SceneObject::KeepAcrossScenes(object);
    auto instance = object->AddComponent<QuillSdkHelper>();
    _instanceObject = object;
    _instance = instance;
    return instance;
}

void QuillSdkHelper::CallSdk(const std::string& method, std::vector<Any> args) {
    // Without an activity the request ends here: its callback stays stored, but no Java method
    // runs to answer it.
    if (!currentActivity) return;
    JavaBridge::Current()->Call(currentActivity, method, std::move(args));
}

void QuillSdkHelper::Init(ResultAction action) {
    // Stored before the call, so that even an answer that comes at once finds the new callback.
    // The other requests with an answer keep the same order.
    _initAction = std::move(action);
    CallSdk("Init", {});
}

void QuillSdkHelper::Login(LoginAction action) {
    _loginAction = std::move(action);
    CallSdk("Login", {});
}

void QuillSdkHelper::Logout(ResultAction action) {
    _logoutAction = std::move(action);
    CallSdk("Logout", {});
}

void QuillSdkHelper::Exit(ResultAction action) {
    _exitAction = std::move(action);
    CallSdk("Exit", {});
}

void QuillSdkHelper::Execute(const std::string& value, ExecuteAction action) {
    _executeAction = std::move(action);
    CallSdk("Execute", {Any(value)});
}

void QuillSdkHelper::SetUserData(const std::string& data) { CallSdk("SetUserData", {Any(data)}); }

void QuillSdkHelper::SetUserProperty(const std::string& key, const std::string& value) {
    CallSdk("SetUserProperty", {Any(key), Any(value)});
}

void QuillSdkHelper::TrackingData(const std::string& value) { CallSdk("TrackingData", {Any(value)}); }

// Sends nothing to Java; it only sets the slot that answers of kind Notify go to.
void QuillSdkHelper::SetNotifyListener(NotifyAction notify) { _notifyAction = std::move(notify); }

namespace {

// Reads a record from JSON text; logs the failure and gives null when the text cannot be read.
template <class Record>
std::shared_ptr<Record> ReadOrLog(const std::string& json) {
    try {
        return Record::FromJson(json);
    } catch (const std::exception& e) {
        fw::FrameworkLog::Error(std::string("Json转换错误: ") + e.what());
        return nullptr;
    }
}

}  // namespace

// An answer with requestCode 1 and data {"uid":"7","token":"t"} is read in two stages: first the
// envelope, then data as an account. The login callback gets ResultCode together with that
// account.
void QuillSdkHelper::handleResult(const std::string& json) {
    auto message = ReadOrLog<QuillResultMsg>(json);
    if (!message) return;
    fw::FrameworkLog::Error("message.requestCode: " + RequestCodeName(message->requestCode));
    // Callbacks are copied before the call: one may make a new request, which replaces the stored one.
    switch (static_cast<RequestCode>(message->requestCode)) {
        case RequestCode::Init:
            if (auto action = _initAction) action(message->ResultCode);
            break;
        // ResultCode is passed on without being judged, and empty data still reaches the callback,
        // as an account with blank uid and token.
        case RequestCode::Login:
            // The data is a JSON text of its own; when it cannot be read the answer is dropped.
            if (auto action = _loginAction)
                if (auto account = ReadOrLog<QuillAccountInfo>(message->data)) action(message->ResultCode, account);
            break;
        case RequestCode::Exit:
            if (auto action = _exitAction) action(message->ResultCode);
            break;
        case RequestCode::Execute:
            if (auto action = _executeAction) action(message->ResultCode, message->data);
            break;
        case RequestCode::LogOut:
            if (auto action = _logoutAction) action(message->ResultCode);
            break;
        case RequestCode::Notify:
            if (auto action = _notifyAction)
                if (auto notify = ReadOrLog<NotifyInfo>(message->data)) action(notify);
            break;
        // A number outside the enum matches no case and is dropped without a callback, just like
        // TrackingData.
        case RequestCode::TrackingData: break;
    }
}

}  // namespace vornel::game
