/*
 * Runs Lua snippets against the SDK classes and checks both directions of the binding. Scripts
 * call into the component, the helper singleton and the probe; C++ then plays the Java side by
 * feeding in JSON results or firing a stored callback, which runs the Lua closures. Those closures
 * leave their findings in Lua globals, so a second script can read them back. Calls to Java end in
 * a recording bridge, whose list shows what a script really sent.
 */
#include <memory>
#include <string>

#include <gmock/gmock.h>

#include "platform/engine/JavaBridge.h"
#include "src/sdk/PingSpeed.h"
#include "src/sdk/QuillSdkHelper.h"
#include "src/sdk/SDKComponent.h"
#include "src/sdk/SdkTypes.h"
#include "tests/lua/LuaHostFixture.h"
#include "tests/sdk/SdkTestSupport.h"

namespace vornel::game::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The Lua host with the SDK's components on the start object and a recording bridge.
class LuaSdkTest : public LuaHostFixture {
protected:
    // The bridge is made current before the SDK components are added, so whatever they send from
    // then on is recorded. The component pointers are kept so that tests can reach the C++ side of
    // what a script touched.
    void AddComponents() override {
        RegisterSdkTypes();  // before the host makes the machine, so Lua sees the types
        bridge = std::make_shared<RecordingBridge>();
        JavaBridge::SetCurrent(bridge);
        sdk = root->AddComponent<SDKComponent>();
        probe = root->AddComponent<PingSpeed>();
        LuaHostFixture::AddComponents();
    }
    void TearDown() override {
        // The host shuts down while the bridge is still current; only then is the bridge taken
        // away.
        LuaHostFixture::TearDown();
        JavaBridge::SetCurrent(nullptr);
    }

    std::shared_ptr<RecordingBridge> bridge;
    std::shared_ptr<SDKComponent> sdk;
    std::shared_ptr<PingSpeed> probe;
};

TEST_F(LuaSdkTest, ScriptsReportFunnelEventsAndReadTheTable) {
    Application::SetPlatform(RuntimePlatform::Android);
    auto r = Run(R"(
        local sdk = ClientApp.SDK
        sdk:TrackMyEvent("GAME_CLIENT_LOGIN_SUCCESS", "")
        sdk:TrackMyEvent("GAME_CLIENT_UPDATE_BEGIN_DOWN_30_Percent", "")
        sdk:TrackMyEvent("GAME_CLIENT_UPDATE_BEGIN_DOWN_30_Percent", "")
        return sdk.evtDictionary["GAME_SERVER_LOGIN"],
               sdk.reported:Contains("GAME_CLIENT_UPDATE_BEGIN_DOWN_30_Percent"), sdk.IsOpenSDK, sdk._anchorUrl
    )");
    EXPECT_EQ(r[0].AsString(), "420000::GAME_SERVER_LOGIN");
    EXPECT_TRUE(r[1].AsBool());
    EXPECT_TRUE(r[2].AsBool());
    EXPECT_EQ(r[3].AsString(), "http://127.0.0.1/OrloLoginServer/login/anchor/lua");
    // Three events were reported but two calls arrive: the repeated 30 percent event is already in
    // the reported set and is not sent again.
    EXPECT_EQ(bridge->calls.size(), 2u);
    // Scripts may read the table but not replace it; the assignment raises an error that names the
    // member.
    EXPECT_THAT(ErrorOf(R"(ClientApp.SDK.evtDictionary = {})"), HasSubstr("evtDictionary"));
}

TEST_F(LuaSdkTest, ScriptsDriveLoginAndReceiveTheAccount) {
    // login, notified and initOk are Lua globals on purpose: they must outlive this chunk to be
    // read by the second one.
    Run(R"(
        local sdk = QuillSdkHelper.GetInstance()
        sdk:Login(function(code, info) login = { code = code, uid = info.uid, token = info.token } end)
        sdk:SetNotifyListener(function(n) notified = n.notify .. "/" .. n.resultData end)
        sdk:SetUserProperty("k", GameUserInfoType.LEVEL_UP)
        ClientApp.SDK:Initialized(function(ok) initOk = ok end)
    )");
    // Setting the listener and the init callback sends nothing to Java; both are only stored on
    // this side.
    EXPECT_THAT(bridge->calls, ElementsAre("Login()", "SetUserProperty(k, LEVEL_UP)"));
    auto helper = QuillSdkHelper::GetInstance();
    // The data field is JSON inside a JSON string, hence the escaped quotes, and is decoded a
    // second time. The requestCode picks the receiver: 1 goes to the login callback, 7 to the
    // notify listener.
    helper->handleResult(R"({"requestCode":1,"ResultCode":0,"data":"{\"uid\":\"u9\"}"})");
    helper->handleResult(R"({"requestCode":7,"ResultCode":0,"data":"{\"notify\":\"a\",\"resultData\":\"b\"}"})");
    sdk->m_InitCallback(true);
    auto r = Run("return login.code, login.uid, login.token, notified, initOk, RequestCode.Login, RequestCode.Notify");
    EXPECT_EQ(r[0].AsInt(), 0);
    EXPECT_EQ(r[1].AsString(), "u9");
    // The payload carries no token, and the script sees an empty string rather than nil.
    EXPECT_EQ(r[2].AsString(), "");
    EXPECT_EQ(r[3].AsString(), "a/b");
    EXPECT_TRUE(r[4].AsBool());
    EXPECT_EQ(r[5].AsInt(), 1);
    EXPECT_EQ(r[6].AsInt(), 7);
}

TEST_F(LuaSdkTest, AnErrorInALuaCallbackReachesTheMessageDelivery) {
    Run(R"(QuillSdkHelper.GetInstance():Init(function(code) error("init failed " .. code) end))");
    // Sent through the engine's queue instead of calling handleResult directly, so the Lua error
    // has to travel out of the callback and through the C++ handler to the delivery in Step, which
    // logs it.
    Engine::SendNativeMessage(QuillSdkHelper::kObjectName, "handleResult", R"({"requestCode":0,"ResultCode":3})");
    Step();
    EXPECT_TRUE(LoggedContaining(LogType::Exception, "init failed 3"));
}

TEST_F(LuaSdkTest, RecordsAndTheProbeAreVisible) {
    auto r = Run(R"(
        local m = SDKMessage()
        m.requestCode, m.resultCode, m.resultData = 5, 1, "x"
        local info = QuillAccountInfo()
        local p = ClientApp.Ping
        p.ip = "192.0.2.1"
        local started = p.count
        p.m_PingInterval = 2
        local msg = QuillResultMsg()
        return m.resultData, info.uid, info.token, started, p.ip, p.Time, p.MinTime, msg.data,
               GameUserInfoType.CREATE_ROLE, GameUserInfoType.EXIT_GAME, Ping.FallbackPort
    )");
    EXPECT_EQ(r[0].AsString(), "x");
    EXPECT_EQ(r[1].AsString(), "");
    EXPECT_EQ(r[2].AsString(), "");
    // Assigning ip from Lua runs the C++ setter, which starts a ping at once, so count is already
    // 1 when the script reads it.
    EXPECT_EQ(r[3].AsInt(), 1);
    EXPECT_EQ(r[4].AsString(), "192.0.2.1");
    EXPECT_EQ(r[5].AsInt(), 0);
    EXPECT_EQ(r[6].AsInt(), -1);
    EXPECT_EQ(r[7].AsString(), "");
    EXPECT_EQ(r[8].AsString(), "CREATE_ROLE");
    EXPECT_EQ(r[9].AsString(), "EXIT_GAME");
    EXPECT_EQ(r[10].AsInt(), 80);
    EXPECT_EQ(probe->m_PingInterval, 2.0f);
    probe->SetIp("");  // ends the probe's use of the network
}

TEST_F(LuaSdkTest, ATableImplementsTheHelperInterface) {
    // The table's functions are declared with a colon and so expect self, yet h.Login is called
    // with a dot. The wrapper passes the table itself as self, which is why 7 lands in userdata
    // and then in impl.user.
    auto r = Run(R"(
        local impl = { SDKName = "other" }
        function impl:Login(userdata, action) self.user = userdata; action(true) end
        function impl:Call(args) return "called " .. args end
        local h = ISDKHelper(impl)
        local done
        h.Login(7, function(ok) done = ok end)
        local empty = ISDKHelper()
        empty.Exit = function() exited = true end
        empty.Exit()
        return h.SDKName, impl.user, done, h.Call("x"), h.Logout == nil, exited
    )");
    EXPECT_EQ(r[0].AsString(), "other");
    EXPECT_EQ(r[1].AsInt(), 7);
    EXPECT_TRUE(r[2].AsBool());
    EXPECT_EQ(r[3].AsString(), "called x");
    // A member that the table lacks reads as nil, so scripts can test for it before calling.
    EXPECT_TRUE(r[4].AsBool());
    EXPECT_TRUE(r[5].AsBool());
}

}  // namespace
}  // namespace vornel::game::test
