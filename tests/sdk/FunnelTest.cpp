/*
 * Tests how reported event names become tracking commands sent through the SDK helper.
 * TrackMyEvent looks a name up in a table, falls back to the extra code passed in, and either
 * sends a JSON command through Execute or logs an error. Names with "Percent" are sent once, and
 * `reported` holds that memory between calls. The remaining tests cover the platforms that report,
 * the text of the command, the bridge object behind it and the address built from the anchor
 * setting.
 */
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <rapidjson/document.h>

#include "src/sdk/QuillSdkHelper.h"
#include "src/sdk/SDKComponent.h"
#include "tests/sdk/SdkTestSupport.h"

namespace vornel::game::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

class FunnelTest : public SdkFixture {
protected:
    void SetUp() override {
        SdkFixture::SetUp();
        sdk = root->AddComponent<SDKComponent>();
    }

    // Builds the expected bridge entry by hand, so the key order is checked as well. Nothing is
    // escaped here, so it fits just plain names; special characters have their own test below.
    static std::string Command(const std::string& eventId, const std::string& nickname) {
        return "Execute({\"eventid\":\"" + eventId + "\",\"nickname\":\"" + nickname + "\",\"method\":\"Loudou\"})";
    }

    std::shared_ptr<SDKComponent> sdk;
};

// `sent` and `errors` are compared in full and in order, so an extra command or log line fails the
// case.
struct FunnelCase {
    const char* label;
    std::vector<std::pair<std::string, std::string>> reports;  // event name, ext
    std::vector<std::string> sent;                             // the bridge's calls
    std::vector<std::string> errors;
};

TEST_F(FunnelTest, ReportsBecomeTrackingCommands) {
    const std::string down10 = "GAME_CLIENT_UPDATE_BEGIN_DOWN_10_Percent";
    // Traced for the repeated download event: the first report finds its value in the table, sends
    // it and remembers the name; the second finds the name remembered and sends nothing. A Percent
    // name without any code is not remembered, so it is logged on both reports.
    const std::vector<FunnelCase> cases{
        {"a table name sends the table's value",
         {{"GAME_CLIENT_LAUNCH", ""}},
         {Command("110000::GAME_CLIENT_LAUNCH", "GAME_CLIENT_LAUNCH")},
         {}},
        {"the value's text need not be the name",
         {{"GAME_CLIENT_INIT_ERROR", ""}, {"GAME_CLIENT_UPDATE_DOWNLOAD_PATCH_FILE_50_Percent", ""}},
         {Command("211002::GAME_CLIENT_INIT_ERR", "GAME_CLIENT_INIT_ERROR"),
          Command("310010::GAME_CLIENT_UPDATE_DOWNLOAD_PATCH_FILE_50",
                  "GAME_CLIENT_UPDATE_DOWNLOAD_PATCH_FILE_50_Percent")},
         {}},
        {"a Percent event is sent once",
         {{down10, ""}, {down10, ""}},
         {Command("312001::GAME_CLIENT_UPDATE_BEGIN_DOWN_10", down10)},
         {}},
        {"other events are sent every time",
         {{"GAME_CLIENT_UPDATE_END_DOWN", ""}, {"GAME_CLIENT_UPDATE_END_DOWN", ""}},
         {Command("312010::GAME_CLIENT_UPDATE_END_DOWN", "GAME_CLIENT_UPDATE_END_DOWN"),
          Command("312010::GAME_CLIENT_UPDATE_END_DOWN", "GAME_CLIENT_UPDATE_END_DOWN")},
         {}},
        {"the table's value wins over the extra code",
         {{"GAME_SERVER_LOGIN", "1::OTHER"}},
         {Command("420000::GAME_SERVER_LOGIN", "GAME_SERVER_LOGIN")},
         {}},
        {"an unknown name sends its extra code",
         {{"MY_EVENT", "999001::MY_EVENT_CODE"}},
         {Command("999001::MY_EVENT_CODE", "MY_EVENT")},
         {}},
        {"an unknown name without a code is logged and not sent",
         {{"MY_EVENT", ""}},
         {},
         {"null loudou event MY_EVENT"}},
        {"an unknown Percent name with a code is sent once",
         {{"MY_70_Percent", "5::X"}, {"MY_70_Percent", "5::X"}},
         {Command("5::X", "MY_70_Percent")},
         {}},
        {"a name without a code is logged each time, Percent or not",
         {{"MY_Percent", ""}, {"MY_Percent", ""}},
         {},
         {"null loudou event MY_Percent", "null loudou event MY_Percent"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The names already sent outlive a single case, so without this a Percent event sent
        // earlier would be suppressed in a later one.
        sdk->reported.clear();
        bridge->calls.clear();
        logs.clear();
        for (const auto& [name, ext] : c.reports) sdk->TrackMyEvent(name, ext);
        EXPECT_THAT(bridge->calls, ElementsAreArray(c.sent));
        EXPECT_THAT(Messages(LogType::Error), ElementsAreArray(c.errors));
    }
}

TEST_F(FunnelTest, OnlyAndroidAndIPhoneReport) {
    // The flag says whether the platform reports at all.
    const std::vector<std::pair<RuntimePlatform, bool>> platforms{
        {RuntimePlatform::Android, true},        {RuntimePlatform::IPhonePlayer, true},
        {RuntimePlatform::LinuxPlayer, false},   {RuntimePlatform::LinuxEditor, false},
        {RuntimePlatform::WindowsPlayer, false}, {RuntimePlatform::WindowsEditor, false},
        {RuntimePlatform::OSXPlayer, false},     {RuntimePlatform::OSXEditor, false},
    };
    for (const auto& [platform, reports] : platforms) {
        SCOPED_TRACE(Application::PlatformName(platform));
        Application::SetPlatform(platform);
        // The same Percent event is used on each platform. If the Android pass left its name here,
        // the iPhone pass would send nothing.
        sdk->reported.clear();
        bridge->calls.clear();
        logs.clear();
        // The first name is in the table and gives one call and one remembered name; the second
        // has neither a table entry nor a code and gives one error. Together they show that the
        // other platforms stop before both the sending and the logging.
        sdk->TrackMyEvent("GAME_CLIENT_UPDATE_BEGIN_DOWN_20_Percent", "");
        sdk->TrackMyEvent("NOT_IN_THE_TABLE", "");
        EXPECT_EQ(bridge->calls.size(), reports ? 1u : 0u);
        EXPECT_EQ(sdk->reported.size(), reports ? 1u : 0u);
        EXPECT_EQ(Messages(LogType::Error).size(), reports ? 1u : 0u);
        // This covers logs of every level, not just the errors counted above.
        if (!reports) {
            EXPECT_THAT(logs, IsEmpty());
        }
    }
}

TEST_F(FunnelTest, TheCommandIsJsonInKeyOrder) {
    EXPECT_EQ(SDKComponent::TrackingCommand("110000::GAME_CLIENT_LAUNCH", "GAME_CLIENT_LAUNCH"),
              R"({"eventid":"110000::GAME_CLIENT_LAUNCH","nickname":"GAME_CLIENT_LAUNCH","method":"Loudou"})");
    // Caller texts are escaped, so the command stays one readable JSON object.
    std::string odd = "a\"b\\c\n登录";
    // The text is parsed back instead of compared, so the test depends on the values surviving and
    // not on the way the characters are escaped.
    rapidjson::Document doc;
    auto text = SDKComponent::TrackingCommand(odd, odd);
    doc.Parse(text.c_str());
    ASSERT_TRUE(doc.IsObject()) << text;
    EXPECT_EQ(std::string(doc["eventid"].GetString()), odd);
    EXPECT_EQ(std::string(doc["nickname"].GetString()), odd);
}

TEST_F(FunnelTest, CommandsGoThroughTheBridgeObjectKeptAcrossScenes) {
    sdk->TrackMyEvent("GAME_CLIENT_LAUNCH", "");
    auto object = SceneObject::Find(QuillSdkHelper::kObjectName);
    ASSERT_NE(object, nullptr);
    // The object belongs to the engine's kept scene, which is why unloading an ordinary scene does
    // not take the bridge away.
    EXPECT_EQ(object->GetScene(), engine->Scenes().KeptScene());
    EXPECT_EQ(object->GetComponent<QuillSdkHelper>(), QuillSdkHelper::GetInstance());
    // The command's answer is ignored: answering it calls nothing the game sees.
    auto helper = QuillSdkHelper::GetInstance();
    // A callback must be stored although its result is unused. It is called directly here, in
    // place of an answer from the native side.
    ASSERT_TRUE(static_cast<bool>(helper->_executeAction));
    helper->_executeAction(0, "{}");
    sdk->TrackMyEvent("GAME_CLIENT_INIT_START", "");
    EXPECT_EQ(QuillSdkHelper::GetInstance(), helper);
    // Two reports make two calls, so running the answer callback added none.
    EXPECT_EQ(bridge->calls.size(), 2u);
}

TEST_F(FunnelTest, InitializedStoresTheCallback) {
    bool got = false;
    sdk->Initialized([&](bool ok) { got = ok; });
    // Initialized is expected to store the callback, not to run it, so the test calls the member
    // itself to prove it is the one passed in.
    ASSERT_TRUE(static_cast<bool>(sdk->m_InitCallback));
    sdk->m_InitCallback(true);
    EXPECT_TRUE(got);
    EXPECT_TRUE(sdk->IsOpenSDK);
    EXPECT_EQ(sdk->_anchorUrl, "http://127.0.0.1/OrloLoginServer/login/anchor/lua");
}

// Needs no engine or fixture, since AnchorUrl is static and works on the text alone.
TEST(SdkAnchor, TheAnchorAddressComesFromTheLoginAnchorSetting) {
    const std::pair<std::string, std::string> cases[] = {
        {"127.0.0.1", "http://127.0.0.1/OrloLoginServer/login/anchor/lua"},
        {"login.example:8080", "http://login.example:8080/OrloLoginServer/login/anchor/lua"},
        {"https://login.example/", "https://login.example/OrloLoginServer/login/anchor/lua"},
    };
    for (const auto& [anchor, url] : cases) EXPECT_EQ(SDKComponent::AnchorUrl(anchor), url) << anchor;
}

}  // namespace
}  // namespace vornel::game::test
