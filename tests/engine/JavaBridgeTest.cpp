/*
 * Checks the replaceable bridge through which engine code reaches Java objects. The default
 * desktop bridge answers with nothing, while a fake one, installed as the current bridge, hands
 * out object handles, records calls and holds UI-thread work until the test runs it. Calls made on
 * a handle reach the fake too, so the test can follow a whole chain from the activity down to one
 * float field.
 */
#include <gmock/gmock.h>

#include "platform/engine/JavaBridge.h"
#include "tests/engine/EngineTestSupport.h"

namespace vornel::test {
namespace {

// Answers like an activity whose window attributes hold a brightness, and queues UI-thread work.
class FakeBridge : public JavaBridge {
public:
    // The same activity is returned for any class and field; the names only show up in the
    // recorded calls.
    std::shared_ptr<JavaObject> GetStaticObject(const std::string& className, const std::string& field) override {
        calls.push_back("static " + className + "." + field);
        return activity;
    }
    // The target supplies the class name for the record, so it must not be null. Methods other
    // than the two below return an empty Any.
    Any Call(const std::shared_ptr<JavaObject>& target, const std::string& method, std::vector<Any> args) override {
        calls.push_back(target->ClassName() + "." + method + "/" + std::to_string(args.size()));
        if (method == "getWindow") return Any(window);
        if (method == "getAttributes") return Any(attributes);
        return {};
    }
    // One stored value stands for every float field, whatever object or name is given. Field
    // access is not added to calls.
    float GetFloatField(const std::shared_ptr<JavaObject>&, const std::string&) override { return brightness; }
    void SetFloatField(const std::shared_ptr<JavaObject>&, const std::string&, float value) override {
        brightness = value;
    }
    // Keeps the work without running it, so a test decides when the UI thread gets its turn.
    void RunOnUiThread(const std::shared_ptr<JavaObject>&, std::function<void()> work) override {
        posted.push_back(std::move(work));
    }

    std::shared_ptr<JavaObject> activity = std::make_shared<JavaObject>("Activity");
    std::shared_ptr<JavaObject> window = std::make_shared<JavaObject>("Window");
    std::shared_ptr<JavaObject> attributes = std::make_shared<JavaObject>("LayoutParams");
    float brightness = 0.7f;
    std::vector<std::string> calls;
    std::vector<std::function<void()>> posted;
};

class JavaBridgeTest : public EngineTest {
protected:
    // The current bridge is static state. Resetting it here covers tests that stop at a failed
    // assertion before they reset it themselves.
    void TearDown() override {
        JavaBridge::SetCurrent(nullptr);
        EngineTest::TearDown();
    }
};

TEST_F(JavaBridgeTest, TheDesktopBridgeDoesNothing) {
    auto bridge = JavaBridge::Current();
    EXPECT_EQ(bridge->GetStaticObject("com.example.Player", "currentActivity"), nullptr);
    EXPECT_TRUE(bridge->CallStatic("com.example.Sdk", "init", {Any(1)}).IsNone());
    bool ran = false;
    // The desktop bridge drops the work instead of running it inline, so ran stays false.
    bridge->RunOnUiThread(nullptr, [&] { ran = true; });
    EXPECT_FALSE(ran);
}

TEST_F(JavaBridgeTest, AnInstalledFakeAnswersThroughHandles) {
    auto fake = std::make_shared<FakeBridge>();
    JavaBridge::SetCurrent(fake);
    auto activity = JavaBridge::Current()->GetStaticObject("com.example.Player", "currentActivity");
    ASSERT_EQ(activity, fake->activity);
    float before = -1;
    JavaBridge::Current()->RunOnUiThread(activity, [&] {
        // Each step is a call on the handle returned by the one before: getWindow on the activity,
        // then getAttributes on the window.
        auto attributes = activity->CallObject("getWindow")->CallObject("getAttributes");
        before = attributes->GetFloat("screenBrightness");
        attributes->SetFloat("screenBrightness", 0.3f);
    });
    EXPECT_EQ(before, -1.0f);  // posted, not run yet
    ASSERT_EQ(fake->posted.size(), 1u);
    // Plays the UI thread. Only now does the lambda read 0.7 and write 0.3.
    fake->posted.front()();
    EXPECT_EQ(before, 0.7f);
    EXPECT_EQ(fake->brightness, 0.3f);
    // Three entries: the static field and the two method calls. The float read and write leave no
    // trace here.
    EXPECT_THAT(fake->calls, ::testing::ElementsAre("static com.example.Player.currentActivity", "Activity.getWindow/0",
                                                    "Window.getAttributes/0"));

    JavaBridge::SetCurrent(nullptr);
    EXPECT_NE(JavaBridge::Current(), fake);
}

}  // namespace
}  // namespace vornel::test
