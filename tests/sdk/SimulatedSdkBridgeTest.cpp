/*
 * Checks the simulated SDK bridge by what it writes to the log and what it sends back to the
 * helper's callbacks. Requests made through the helper or the component produce "SDK: " log lines,
 * and answers come back once the engine has stepped a frame. The tests therefore make their calls,
 * step, and then compare log lines and callback results.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <rapidjson/document.h>

#include "platform/engine/Device.h"
#include "src/sdk/QuillSdkHelper.h"
#include "src/sdk/SDKComponent.h"
#include "src/sdk/SimulatedSdkBridge.h"
#include "tests/sdk/SdkTestSupport.h"

namespace vornel::game::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

class SimulatedSdkBridgeTest : public SdkFixture {
protected:
    void SetUp() override {
        SdkFixture::SetUp();
        // Installed before the helper is fetched, so the helper is obtained with the simulated
        // bridge already current.
        SimulatedSdkBridge::Install();
        helper = QuillSdkHelper::GetInstance();
    }

    std::vector<std::string> SdkLines() const {
        std::vector<std::string> out;
        // With position 0, rfind can match only at the start of a line, so lines that merely
        // contain the prefix are left out.
        for (const auto& m : Messages(LogType::Log))
            if (m.rfind("SDK: ", 0) == 0) out.push_back(m);
        return out;
    }

    std::shared_ptr<QuillSdkHelper> helper;
};

TEST_F(SimulatedSdkBridgeTest, InstallMakesItTheCurrentBridge) {
    auto current = JavaBridge::Current();
    EXPECT_NE(std::dynamic_pointer_cast<SimulatedSdkBridge>(current), nullptr);
    ASSERT_NE(helper->currentActivity, nullptr);
    // The field name is the one the helper uses, but the class is different, so the bridge must
    // look at both.
    EXPECT_EQ(current->GetStaticObject("com.example.Other", "currentActivity"), nullptr);
    // Calls on other handles behave like the desktop bridge.
    auto other = std::make_shared<JavaObject>("Window");
    EXPECT_TRUE(current->Call(other, "getAttributes", {}).IsNone());
    EXPECT_TRUE(current->CallStatic(ClientApp::kPlayerClass, "anything", {}).IsNone());
    EXPECT_THAT(SdkLines(), IsEmpty());
}

TEST_F(SimulatedSdkBridgeTest, TrackingReachesTheLog) {
    auto sdk = root->AddComponent<SDKComponent>();
    sdk->TrackMyEvent("GAME_CLIENT_LAUNCH", "");
    // The text is compared exactly, so the order of the JSON keys counts as well as the prefix on
    // the event id.
    EXPECT_THAT(SdkLines(), ElementsAre("SDK: Execute({\"eventid\":\"110000::GAME_CLIENT_LAUNCH\","
                                        "\"nickname\":\"GAME_CLIENT_LAUNCH\",\"method\":\"Loudou\"})"));
    Step();
    // The answer to Execute appears under the Error log type, so this entry is the expected result
    // here.
    EXPECT_TRUE(Logged(LogType::Error, "message.requestCode: Execute"));
}

TEST_F(SimulatedSdkBridgeTest, RequestsAreAnsweredInTheNextFrame) {
    std::vector<std::string> heard;
    helper->Init([&](std::int32_t r) { heard.push_back("init " + std::to_string(r)); });
    helper->Logout([&](std::int32_t r) { heard.push_back("logout " + std::to_string(r)); });
    helper->Exit([&](std::int32_t r) { heard.push_back("exit " + std::to_string(r)); });
    std::string uid, token, executed;
    helper->Login([&](std::int32_t r, std::shared_ptr<QuillAccountInfo> a) {
        heard.push_back("login " + std::to_string(r));
        uid = a->uid;
        token = a->token;
    });
    helper->Execute("{\"q\":1}", [&](std::int32_t r, std::string data) {
        heard.push_back("execute " + std::to_string(r));
        executed = data;
    });
    // No callback may run inside the call that made the request.
    EXPECT_THAT(heard, IsEmpty());
    Step();
    EXPECT_THAT(heard, ElementsAre("init 0", "logout 0", "exit 0", "login 0", "execute 0"));
    EXPECT_EQ(uid, "sim-" + Device::UniqueIdentifier());
    EXPECT_FALSE(token.empty());
    rapidjson::Document doc;
    doc.Parse(executed.c_str());
    // Must hold before HasMember, which rapidjson allows only on an object.
    ASSERT_TRUE(doc.IsObject()) << executed;
    ASSERT_TRUE(doc.HasMember("request"));
    // The request comes back as a string value holding the original text, not as a nested object.
    EXPECT_EQ(std::string(doc["request"].GetString()), "{\"q\":1}");
    EXPECT_THAT(SdkLines(), ElementsAre("SDK: Init()", "SDK: Logout()", "SDK: Exit()", "SDK: Login()",
                                        "SDK: Execute({\"q\":1})"));
}

TEST_F(SimulatedSdkBridgeTest, ReportsAreLoggedAndNotAnswered) {
    helper->SetUserData("{\"role\":\"r1\"}");
    helper->SetUserProperty("vip", "3");
    helper->TrackingData("{\"t\":2}");
    // Answers arrive in the next frame, so two steps would show one if it were sent.
    Step(2);
    EXPECT_THAT(SdkLines(), ElementsAre("SDK: SetUserData({\"role\":\"r1\"})", "SDK: SetUserProperty(vip, 3)",
                                        "SDK: TrackingData({\"t\":2})"));
    // Other errors are allowed; only entries with the prefix of an answer would break the rule.
    for (const auto& e : Messages(LogType::Error)) EXPECT_THAT(e, Not(StartsWith("message.requestCode")));
}

TEST_F(SimulatedSdkBridgeTest, TheBrightnessPathStillWorks) {
    auto app = root->AddComponent<ClientApp>();
    app->SetApplicationBrightnessTo(0.5f);  // posted work is dropped, as on the desktop bridge
    Step();
    EXPECT_EQ(app->SystemScreenBrightness, -0.1f);
    EXPECT_THAT(SdkLines(), IsEmpty());
}

}  // namespace
}  // namespace vornel::game::test
