#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/JavaBridge.h"

namespace vornel::game {

// The desktop stand-in of the publisher SDK's Java side. The player class's "currentActivity" is an activity
// handle; every call on it is written to the engine log as "SDK: <method>(<arg>, <arg>)". "Init", "Login",
// "Logout", "Exit" and "Execute" are answered with result code 0 by the native message "handleResult" to
// "[QuillSDK]", which the engine delivers at the start of the next frame; the other calls have no answer.
// Everything else behaves like the desktop bridge (none and null handles).
class SimulatedSdkBridge : public JavaBridge {
public:
    SimulatedSdkBridge();

    // Makes a new simulated bridge the current one.
    static void Install();

    std::shared_ptr<JavaObject> GetStaticObject(const std::string& className, const std::string& field) override;
    Any Call(const std::shared_ptr<JavaObject>& target, const std::string& method, std::vector<Any> args) override;

private:
    // The answer text for a call, or "" for calls without an answer.
    std::string AnswerFor(const std::string& method, const std::vector<Any>& args);

    std::shared_ptr<JavaObject> activity_;
    std::int32_t logins_ = 0;
};

}  // namespace vornel::game
