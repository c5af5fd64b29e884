/*
 * Checks how the SDK helper turns JSON answers into callbacks. Requests store a callback and call
 * the activity by name, which the test bridge records in `calls`; answers are then fed to
 * handleResult by hand or sent as a native message, and the callbacks write into `heard`. The
 * answer's requestCode picks the callback. Error-level log lines are checked alongside, because
 * both normal dispatch and conversion errors write there.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "src/sdk/QuillSdkHelper.h"
#include "tests/sdk/SdkTestSupport.h"

namespace vornel::game::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// A bridge with every callback recording into `heard`.
class AnswerDispatchTest : public SdkFixture {
protected:
    void SetUp() override {
        SdkFixture::SetUp();
        // The helper lives on an engine object, so it can be fetched only after the base setup has
        // made the engine.
        helper = QuillSdkHelper::GetInstance();
        ASSERT_NE(helper, nullptr);
    }

    // Storing a callback means making the request, so this also adds five entries to the bridge's
    // calls. The notify listener is merely set and adds none.
    void ListenToAll() {
        helper->Init([this](std::int32_t r) { heard.push_back("init " + std::to_string(r)); });
        // The account is dereferenced without a check, so a login answer must bring an object even
        // when its data is empty. The brackets make empty texts visible, as in "login -3 [] []".
        helper->Login([this](std::int32_t r, std::shared_ptr<QuillAccountInfo> a) {
            heard.push_back("login " + std::to_string(r) + " [" + a->uid + "] [" + a->token + "]");
        });
        helper->Logout([this](std::int32_t r) { heard.push_back("logout " + std::to_string(r)); });
        helper->Exit([this](std::int32_t r) { heard.push_back("exit " + std::to_string(r)); });
        helper->Execute("cmd", [this](std::int32_t r, std::string d) {
            heard.push_back("execute " + std::to_string(r) + " [" + d + "]");
        });
        helper->SetNotifyListener([this](std::shared_ptr<NotifyInfo> n) {
            heard.push_back("notify [" + n->notify + "] [" + n->resultData + "]");
        });
    }

    std::shared_ptr<QuillSdkHelper> helper;
    std::vector<std::string> heard;
};

TEST_F(AnswerDispatchTest, OperationsCallTheActivityByName) {
    ListenToAll();
    helper->SetUserData("{\"level\":3}");
    helper->SetUserProperty("vip", "2");
    helper->TrackingData("t");
    EXPECT_EQ(helper->playerClass, ClientApp::kPlayerClass);
    EXPECT_EQ(helper->currentActivity, bridge->activity);
    // The list is in call order, and the five requests of ListenToAll come first.
    EXPECT_THAT(bridge->calls, ElementsAre("Init()", "Login()", "Logout()", "Exit()", "Execute(cmd)",
                                           "SetUserData({\"level\":3})", "SetUserProperty(vip, 2)", "TrackingData(t)"));
    EXPECT_THAT(heard, IsEmpty());  // answers come later, through handleResult
}

// One answer with the callbacks and the log lines it must cause. `errors` is filled for successful
// answers too, since each readable answer logs its kind at error level.
struct AnswerCase {
    const char* json;
    std::vector<std::string> heard;
    std::vector<std::string> errors;  // error-level log lines
};

TEST_F(AnswerDispatchTest, AnswersReachTheCallbackOfTheirKind) {
    ListenToAll();
    // For login and notify, `data` is itself JSON text inside a string, hence the doubled quoting.
    // A key missing there gives an empty text: "u2" without a token becomes "login 0 [u2] []".
    // Code 3 is named in the log but reaches no callback, and the unknown 42 is logged as its
    // number.
    const std::vector<AnswerCase> cases{
        {R"({"requestCode":0,"ResultCode":7,"data":""})", {"init 7"}, {"message.requestCode: Init"}},
        {R"({"requestCode":1,"ResultCode":0,"data":"{\"uid\":\"u1\",\"token\":\"t1\"}"})",
         {"login 0 [u1] [t1]"},
         {"message.requestCode: Login"}},
        {R"({"requestCode":1,"ResultCode":0,"data":"{\"uid\":\"u2\"}"})",
         {"login 0 [u2] []"},
         {"message.requestCode: Login"}},
        {R"({"requestCode":1,"ResultCode":-3,"data":""})", {"login -3 [] []"}, {"message.requestCode: Login"}},
        {R"({"requestCode":4,"ResultCode":1})", {"exit 1"}, {"message.requestCode: Exit"}},
        {R"({"requestCode":5,"ResultCode":0,"data":"plain text"})",
         {"execute 0 [plain text]"},
         {"message.requestCode: Execute"}},
        {R"({"requestCode":6,"ResultCode":2,"data":"x"})", {"logout 2"}, {"message.requestCode: LogOut"}},
        {R"({"requestCode":7,"ResultCode":0,"data":"{\"notify\":\"kick\",\"resultData\":\"r\"}"})",
         {"notify [kick] [r]"},
         {"message.requestCode: Notify"}},
        {R"({"requestCode":3,"ResultCode":0,"data":"x"})", {}, {"message.requestCode: TrackingData"}},
        {R"({"requestCode":42,"ResultCode":0})", {}, {"message.requestCode: 42"}},
        {R"({"ResultCode":5,"extra":[1,2]})", {"init 5"}, {"message.requestCode: Init"}},  // missing keys keep 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // Both records are emptied for each case, while the callbacks stay registered for the
        // whole table.
        heard.clear();
        logs.clear();
        helper->handleResult(c.json);
        EXPECT_THAT(heard, ElementsAreArray(c.heard));
        EXPECT_THAT(Messages(LogType::Error), ElementsAreArray(c.errors));
    }
}

TEST_F(AnswerDispatchTest, UnreadableAnswersAreLoggedAndDropped) {
    ListenToAll();
    // The first three are not JSON objects. The others have a member of the wrong type: a code
    // given as text, a fractional result, data given as an object, and 99999999999, which does not
    // fit a 32-bit integer.
    const std::vector<std::string> unreadable{
        "not json",
        "",
        "[1,2]",
        R"({"requestCode":"1","ResultCode":0})",
        R"({"requestCode":0,"ResultCode":0.5})",
        R"({"requestCode":5,"ResultCode":0,"data":{"a":1}})",
        R"({"requestCode":0,"ResultCode":99999999999})",
    };
    for (const auto& json : unreadable) {
        SCOPED_TRACE(json);
        logs.clear();
        helper->handleResult(json);
        auto errors = Messages(LogType::Error);
        // A single line means that the kind was not logged, so the answer was dropped before its
        // requestCode was used.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_THAT(errors[0], StartsWith("Json转换错误: "));
        // Some detail must follow the fixed prefix.
        EXPECT_GT(errors[0].size(), std::string("Json转换错误: ").size());
    }
    EXPECT_THAT(heard, IsEmpty());
}

TEST_F(AnswerDispatchTest, UnreadableDataDropsTheAnswerAfterNamingIt) {
    ListenToAll();
    // The outer object is readable in both answers, so the kind is logged first. The inner text
    // then fails, once because uid is a number and once because it is not JSON. Two lines for each
    // answer make the four expected below.
    helper->handleResult(R"({"requestCode":1,"ResultCode":0,"data":"{\"uid\":5}"})");
    helper->handleResult(R"({"requestCode":7,"ResultCode":0,"data":"<xml/>"})");
    EXPECT_THAT(heard, IsEmpty());
    auto errors = Messages(LogType::Error);
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0], "message.requestCode: Login");
    EXPECT_THAT(errors[1], StartsWith("Json转换错误: "));
    EXPECT_EQ(errors[2], "message.requestCode: Notify");
    EXPECT_THAT(errors[3], StartsWith("Json转换错误: "));
}

TEST_F(AnswerDispatchTest, AnswersWithoutACallbackAreSkipped) {
    // Nothing was registered in this test, so each of these kinds finds an empty callback. Calling
    // one would throw, which the check for exception logs would show.
    for (int code : {0, 1, 4, 5, 6, 7})
        helper->handleResult("{\"requestCode\":" + std::to_string(code) + ",\"ResultCode\":0,\"data\":\"\"}");
    // Six codes give six lines, one kind each. Empty data for login and notify therefore adds no
    // conversion error.
    EXPECT_EQ(Messages(LogType::Error).size(), 6u);
    EXPECT_THAT(Messages(LogType::Exception), IsEmpty());
}

TEST_F(AnswerDispatchTest, ANewRequestReplacesThePendingCallback) {
    helper->Login([this](std::int32_t, std::shared_ptr<QuillAccountInfo>) { heard.push_back("first"); });
    helper->Login([this](std::int32_t, std::shared_ptr<QuillAccountInfo>) { heard.push_back("second"); });
    helper->Execute("a", [this](std::int32_t, std::string) { heard.push_back("execute a"); });
    helper->Execute("b", [this](std::int32_t, std::string) { heard.push_back("execute b"); });
    // The callback of the replaced login is dropped without being called, so one answer yields
    // just "second".
    helper->handleResult(R"({"requestCode":1,"ResultCode":0,"data":""})");
    helper->handleResult(R"({"requestCode":5,"ResultCode":0,"data":""})");
    // The callback stays for later answers of its kind.
    helper->handleResult(R"({"requestCode":5,"ResultCode":0,"data":""})");
    EXPECT_THAT(heard, ElementsAre("second", "execute b", "execute b"));
}

TEST_F(AnswerDispatchTest, ACallbackMayMakeTheNextRequest) {
    // The inner Init replaces the stored callback while the outer one is still running. The first
    // answer must therefore reach only the outer callback, and the second answer the new one.
    helper->Init([this](std::int32_t) {
        heard.push_back("first");
        helper->Init([this](std::int32_t) { heard.push_back("second"); });
    });
    helper->handleResult(R"({"requestCode":0,"ResultCode":0})");
    helper->handleResult(R"({"requestCode":0,"ResultCode":0})");
    EXPECT_THAT(heard, ElementsAre("first", "second"));
    EXPECT_EQ(bridge->calls.size(), 2u);
}

TEST_F(AnswerDispatchTest, AnswersArriveAsNativeMessagesInTheNextFrame) {
    ListenToAll();
    // The message finds its target by object name and method name, so renaming either breaks the
    // path from the native side. Nothing is heard until a frame is stepped.
    Engine::SendNativeMessage(QuillSdkHelper::kObjectName, "handleResult", R"({"requestCode":0,"ResultCode":0})");
    EXPECT_THAT(heard, IsEmpty());
    Step();
    EXPECT_THAT(heard, ElementsAre("init 0"));
}

TEST_F(AnswerDispatchTest, TheBridgeOutlivesSceneChangesAndIsRemadeWithTheNextEngine) {
    auto first = helper;
    // A second scene is created first so that one remains when scene 0, the one the test started
    // with, is unloaded.
    engine->Scenes().CreateScene("Other");
    engine->Scenes().UnloadScene(engine->Scenes().GetSceneAt(0));
    EXPECT_EQ(QuillSdkHelper::GetInstance(), first);
    // `first` still holds the old helper here, so the new one cannot get the same address and the
    // comparison below is meaningful.
    engine.reset();
    EXPECT_EQ(QuillSdkHelper::GetInstance(), nullptr);  // no engine
    engine = std::make_unique<Engine>();
    auto second = QuillSdkHelper::GetInstance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_NE(SceneObject::Find(QuillSdkHelper::kObjectName), nullptr);
}

TEST_F(AnswerDispatchTest, WithoutAnActivityCallsAreSkipped) {
    JavaBridge::SetCurrent(nullptr);  // the desktop bridge has no activity
    // The helper made in SetUp already has its activity. Only a new engine, built after the bridge
    // was taken away, gives a helper without one.
    engine.reset();
    engine = std::make_unique<Engine>();
    auto desktop = QuillSdkHelper::GetInstance();
    EXPECT_EQ(desktop->currentActivity, nullptr);
    desktop->Init([this](std::int32_t) { heard.push_back("init"); });
    desktop->SetUserData("x");
    // The old test bridge is still reachable through `bridge`, so this also shows that no call
    // went to it.
    EXPECT_THAT(bridge->calls, IsEmpty());
}

}  // namespace
}  // namespace vornel::game::test
