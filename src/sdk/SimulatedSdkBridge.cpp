/*
 * Plays the publisher SDK for a run without Java. GetStaticObject hands out one activity object;
 * Call recognises that same object, logs the call and lets AnswerFor pick a reply by method name.
 * The reply is JSON built by Answer and Fields, and Call sends it to the SDK helper as a native
 * message, so a caller gets the result through handleResult and not as a return value.
 */
#include "src/sdk/SimulatedSdkBridge.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "src/app/ClientApp.h"
#include "src/sdk/QuillSdkHelper.h"
#include "src/sdk/RequestCode.h"

namespace vornel::game {
namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

void WriteString(Writer& w, const std::string& s) { w.String(s.data(), static_cast<rapidjson::SizeType>(s.size())); }

std::string Answer(RequestCode code, const std::string& data) {
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartObject();
    w.Key("requestCode");
    w.Int(static_cast<int>(code));
    w.Key("ResultCode");
    w.Int(0);
    w.Key("data");
    // The data is written as a JSON string even when it holds an object made by Fields, so its
    // quotes are escaped and a reader has to parse it a second time.
    WriteString(w, data);
    w.EndObject();
    return buffer.GetString();
}

// A JSON object of string fields, in the given order.
std::string Fields(const std::vector<std::pair<std::string, std::string>>& fields) {
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartObject();
    for (const auto& [key, value] : fields) {
        WriteString(w, key);
        WriteString(w, value);
    }
    w.EndObject();
    return buffer.GetString();
}

}  // namespace

SimulatedSdkBridge::SimulatedSdkBridge() : activity_(std::make_shared<JavaObject>(ClientApp::kPlayerClass)) {}

// A new bridge brings a new activity and a login count of zero, so a handle taken from an earlier
// bridge no longer matches.
void SimulatedSdkBridge::Install() { JavaBridge::SetCurrent(std::make_shared<SimulatedSdkBridge>()); }

std::shared_ptr<JavaObject> SimulatedSdkBridge::GetStaticObject(const std::string& className,
                                                                const std::string& field) {
    if (className == ClientApp::kPlayerClass && field == "currentActivity") return activity_;
    return JavaBridge::GetStaticObject(className, field);
}

Any SimulatedSdkBridge::Call(const std::shared_ptr<JavaObject>& target, const std::string& method,
                             std::vector<Any> args) {
    // Handles match by identity: another JavaObject of the same class still goes to the base
    // bridge.
    if (!target || target != activity_) return JavaBridge::Call(target, method, std::move(args));
    std::string line = "SDK: " + method + "(";
    for (std::size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + args[i].ToString();
    EngineLog::Log(line + ")");
    std::string answer = AnswerFor(method, args);
    // Even a reply with empty data has its JSON envelope, so an empty text can only mean that the
    // method has no answer.
    if (!answer.empty()) Engine::SendNativeMessage(QuillSdkHelper::kObjectName, "handleResult", answer);
    return {};
}

std::string SimulatedSdkBridge::AnswerFor(const std::string& method, const std::vector<Any>& args) {
    if (method == "Init") return Answer(RequestCode::Init, "");
    if (method == "Logout") return Answer(RequestCode::LogOut, "");
    if (method == "Exit") return Answer(RequestCode::Exit, "");
    if (method == "Login") {
        // Counted before use: the first login gets sim-token-1 and the second sim-token-2, while
        // the uid depends on the device alone.
        ++logins_;
        return Answer(RequestCode::Login, Fields({{"uid", "sim-" + Device::UniqueIdentifier()},
                                                  {"token", "sim-token-" + std::to_string(logins_)}}));
    }
    if (method == "Execute") {
        // Only the first argument is echoed; a call without arguments echoes an empty request.
        std::string request = args.empty() ? std::string() : args.front().ToString();
        return Answer(RequestCode::Execute, Fields({{"result", "ok"}, {"request", request}}));
    }
    return "";
}

}  // namespace vornel::game
