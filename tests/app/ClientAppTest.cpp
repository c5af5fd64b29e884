/*
 * Exercises the entry component of the app: display scaling, screen brightness through the Java
 * bridge, the static registry filled at start, the escape key, and cleanup on destruction and
 * quit. Most tests add the component to a fresh object and step the engine once so that its start
 * logic runs, then read the statics of ClientApp. Brightness goes through a fake bridge that
 * queues its work, which lets a test look at the state before and after the UI thread would have
 * run.
 */
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/FileUtil.h"
#include "platform/engine/Input.h"
#include "platform/engine/JavaBridge.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SceneObject.h"
#include "platform/framework/EventComponent.h"
#include "platform/framework/SettingComponent.h"
#include "platform/uikit/UiRoot.h"
#include "src/app/QualitySettingComponent.h"
#include "src/app/TimerComponent.h"
#include "src/scene/SceneExtension.h"
#include "tests/app/AppFixture.h"

namespace vornel::game::test {
namespace {

using ClientAppTest = AppFixture;

// One display size and the outcome expected for it. Only whether computedW is 0 matters to the
// test; the width actually requested is one pixel more than computed on a first call, as in 1920
// and 1921.
struct ScaleCase {
    int width, height;
    int computedW, computedH;  // 0 when the display keeps its resolution
    int requestedW;
};

TEST_F(ClientAppTest, DesignContentScaleByDisplay) {
    // 3200x1440 shrinks by 0.75 to 2400x1080, so the longer side may stay above 1920. 2732x2048 is
    // fitted by width: 2048 * 1920 / 2732 is 1439.3, cut to 1439. The last three sizes make no
    // request.
    const std::vector<ScaleCase> cases{
        {2560, 1440, 1920, 1080, 1921}, {3200, 1440, 2400, 1080, 2401}, {2732, 2048, 1920, 1439, 1921},
        {1440, 900, 1280, 800, 1281},   {1920, 1080, 0, 0, 0},          {2400, 1080, 0, 0, 0},
        {1280, 720, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // The statics are cleared for each case, because an earlier result affects the width of
        // the next request, as the next test shows.
        ClientApp::scaleWidth = 0;
        ClientApp::scaleHeight = 0;
        Screen::SetResolution(c.width, c.height);
        // Counted after SetResolution, so only requests made by the scaling call itself can change
        // the number.
        const int requestsBefore = Screen::ResolutionRequestCount();
        ClientApp::setDesignContentScale();
        if (c.computedW == 0) {
            EXPECT_EQ(ClientApp::scaleWidth, 0);
            EXPECT_EQ(ClientApp::scaleHeight, 0);
            EXPECT_EQ(Screen::ResolutionRequestCount(), requestsBefore);
            continue;
        }
        EXPECT_EQ(ClientApp::scaleWidth, c.requestedW);
        EXPECT_EQ(ClientApp::scaleHeight, c.computedH);
        EXPECT_EQ(Screen::LastResolutionRequest().width, c.requestedW);
        EXPECT_EQ(Screen::LastResolutionRequest().height, c.computedH);
    }
}

// Repeated calls on the same display alternate between the computed width and one pixel more, so
// two requests in a row are never equal here. The height stays the same.
TEST_F(ClientAppTest, RepeatedDesignContentScaleFlipsTheWidth) {
    Screen::SetResolution(2560, 1440);
    ClientApp::setDesignContentScale();
    EXPECT_EQ(Screen::LastResolutionRequest().width, 1921);
    ClientApp::setDesignContentScale();
    EXPECT_EQ(Screen::LastResolutionRequest().width, 1920);
    EXPECT_EQ(Screen::LastResolutionRequest().height, 1080);
    ClientApp::setDesignContentScale();
    EXPECT_EQ(Screen::LastResolutionRequest().width, 1921);
}

// Records the Java calls and runs posted work when asked, as the UI thread would later.
class FakeBridge : public JavaBridge {
public:
    std::shared_ptr<JavaObject> GetStaticObject(const std::string& cls, const std::string& field) override {
        calls.push_back("static " + cls + "." + field);
        return std::make_shared<JavaObject>("Activity");
    }
    // The returned objects carry a class name, and later calls are recorded under the name of
    // their target. That is how the journal comes to hold "Window.setAttributes".
    Any Call(const std::shared_ptr<JavaObject>& target, const std::string& method, std::vector<Any>) override {
        calls.push_back(target->ClassName() + "." + method);
        if (method == "getWindow") return Any(std::make_shared<JavaObject>("Window"));
        if (method == "getAttributes") return Any(std::make_shared<JavaObject>("Attributes"));
        return {};
    }
    float GetFloatField(const std::shared_ptr<JavaObject>&, const std::string& field) override {
        calls.push_back("get " + field);
        return brightness;
    }
    void SetFloatField(const std::shared_ptr<JavaObject>&, const std::string& field, float value) override {
        calls.push_back("set " + field);
        // The value is kept, so a later read gives what was last set and not the original
        // brightness.
        brightness = value;
    }
    void RunOnUiThread(const std::shared_ptr<JavaObject>&, std::function<void()> work) override {
        posted.push_back(std::move(work));
    }
    void RunPosted() {
        // The queue is moved out before it runs. Work that posts more work then adds to the next
        // round and does not disturb the vector being walked.
        auto work = std::move(posted);
        posted.clear();
        for (auto& w : work) w();
    }

    float brightness = 0.4f;
    std::vector<std::string> calls;
    std::vector<std::function<void()>> posted;
};

TEST_F(ClientAppTest, BrightnessOnlyOnAndroidAndCapturedOnce) {
    auto bridge = std::make_shared<FakeBridge>();
    JavaBridge::SetCurrent(bridge);
    auto obj = SceneObject::Create("app");
    auto app = obj->AddComponent<ClientApp>();

    // On another platform the call does nothing: the bridge sees no traffic and the stored system
    // brightness keeps its start value of -0.1.
    Application::SetPlatform(RuntimePlatform::LinuxPlayer);
    app->SetApplicationBrightnessTo(0.8f);
    EXPECT_TRUE(bridge->calls.empty());
    EXPECT_FLOAT_EQ(app->SystemScreenBrightness, -0.1f);

    Application::SetPlatform(RuntimePlatform::Android);
    app->SetApplicationBrightnessTo(0.8f);
    app->SetApplicationBrightnessTo(0.2f);
    // Posted to the UI thread: nothing has changed yet.
    EXPECT_FLOAT_EQ(app->SystemScreenBrightness, -0.1f);
    // The first job reads 0.4 as the system value and sets 0.8; the second sets 0.2 without
    // reading. A second read would have stored 0.8 as the system brightness, which is why just one
    // "get" may appear.
    bridge->RunPosted();
    EXPECT_FLOAT_EQ(app->SystemScreenBrightness, 0.4f);
    EXPECT_FLOAT_EQ(bridge->brightness, 0.2f);
    EXPECT_EQ(bridge->calls.front(), std::string("static ") + ClientApp::kPlayerClass + ".currentActivity");
    EXPECT_EQ(std::count(bridge->calls.begin(), bridge->calls.end(), "get screenBrightness"), 1);
    EXPECT_EQ(std::count(bridge->calls.begin(), bridge->calls.end(), "Window.setAttributes"), 2);
    // The current bridge is process-wide, so the fake is taken out again before the next test.
    JavaBridge::SetCurrent(nullptr);
}

TEST_F(ClientAppTest, StartFillsRegistryAndProcessValues) {
    auto root = SceneObject::Create("root");
    auto events = root->AddComponent<fw::EventComponent>();
    auto timer = root->AddComponent<TimerComponent>();
    root->AddComponent<ClientApp>();
    // Emptied first so that the path checked below can only come from the start step.
    SceneExtension::ActiveScenePath.clear();
    Application::SetPlatform(RuntimePlatform::Android);
    engine_->Step(0.02f);

    EXPECT_EQ(ClientApp::Event.Lock(), events);
    EXPECT_EQ(ClientApp::Timer.Lock(), timer);
    // No such components were added to the object, so these entries stay empty while Event and
    // Timer are found.
    EXPECT_FALSE(ClientApp::Lua);
    EXPECT_FALSE(ClientApp::Setting);
    EXPECT_EQ(ClientApp::runPlatform, "Android");
    EXPECT_EQ(SceneExtension::ActiveScenePath, "Assets/Game/Start.scn");
    EXPECT_EQ(ui::UiRoot::DefaultFont(), "SOURCEHANSANSCN-MEDIUM");
    // No built-in "loading_model": the placeholder stays none.
    EXPECT_EQ(ClientApp::LoadingModel, nullptr);
    EXPECT_EQ(ClientApp::baseLanguage, "ChineseSimplified");
    EXPECT_EQ(ClientApp::GenericVersion, "7b9dacd0");

    // Entries are not cleared when the entry object goes, but a destroyed component reads as none.
    SceneObject::DestroyImmediate(timer);
    EXPECT_FALSE(ClientApp::Timer);
    EXPECT_EQ(ClientApp::Event.Lock(), events);
}

TEST_F(ClientAppTest, ResetGivesTheProcessStartValuesAndTextsWithoutOneHaveNone) {
    // These three hold optional texts, so a value that was never set can be told from an empty
    // one. They are given values before the reset, which must take them back to none.
    const std::vector<std::optional<std::string>*> unset{&ClientApp::runPlatform, &ClientApp::Version,
                                                         &ClientApp::systemLanguage};
    for (auto* text : unset) {
        EXPECT_FALSE(text->has_value());
        *text = "";  // the empty string is a value
    }
    ClientApp::CheckVersionUrl = "http://check";
    ClientApp::baseLanguage = "English";
    ClientApp::GenericVersion = "1";
    ClientApp::ResetStatics();
    for (auto* text : unset) EXPECT_EQ(*text, std::nullopt);
    EXPECT_EQ(ClientApp::CheckVersionUrl, "");
    EXPECT_EQ(ClientApp::baseLanguage, "ChineseSimplified");
    EXPECT_EQ(ClientApp::GenericVersion, "7b9dacd0");
}

TEST_F(ClientAppTest, LoadingModelComesFromBuiltinResources) {
    // Written before the step, because the model is loaded from the resources folder when the
    // component starts.
    ASSERT_TRUE(FileUtil::WriteAllText(Dir() + "/Resources/loading_model.tpl",
                                       R"({"name": "loading_model", "components": []})"));
    SceneObject::Create("root")->AddComponent<ClientApp>();
    engine_->Step(0.02f);
    ASSERT_NE(ClientApp::LoadingModel, nullptr);
}

TEST_F(ClientAppTest, EscapeKeyIsHandedOnOncePerPress) {
    SceneObject::Create("root")->AddComponent<ClientApp>();
    engine_->Step(0.02f);
    int escapes = 0;
    ClientApp::SetEscapeHandler([&](const std::shared_ptr<fw::FrameworkComponent>&) { ++escapes; });
    Input::InjectKeyDown(KeyCode::Escape);
    engine_->Step(0.02f);
    // No key release is injected, so the key is still down in the second frame, and the handler
    // must not be called again.
    engine_->Step(0.02f);
    // The handler refers to a local counter, so it is removed before the test ends.
    ClientApp::SetEscapeHandler({});
    EXPECT_EQ(escapes, 1);
}

TEST_F(ClientAppTest, DestructionDisposesRootChildrenUpToTheStageCount) {
    auto root = ui::UiRoot::Instance();
    // The UI root is shared between tests; children left by others would shift the positions
    // counted below.
    root->RemoveChildren(0, -1, true);
    std::vector<std::shared_ptr<ui::UiObject>> children;
    for (int i = 0; i < 4; ++i) {
        children.push_back(std::make_shared<ui::UiObject>("c" + std::to_string(i)));
        root->AddChild(children.back());
    }
    // Read before the component is destroyed, since the cleanup uses this count as its last index,
    // inclusive. With a count of 1, children 0 and 1 are disposed while 2 and 3 stay.
    const int stageCount = ui::DisplayStage::Instance()->NumChildren();
    auto obj = SceneObject::Create("app");
    obj->AddComponent<ClientApp>();
    SceneObject::DestroyImmediate(obj);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(children[static_cast<std::size_t>(i)]->IsDisposed(), i <= stageCount) << i;
    // Takes out the children that the cleanup left alone.
    root->RemoveChildren(0, -1, true);
}

TEST_F(ClientAppTest, QuitShutsTheFrameworkDown) {
    auto root = SceneObject::Create("root");
    root->AddComponent<fw::BaseComponent>();
    root->AddComponent<ClientApp>();
    engine_->Step(0.02f);
    ClientApp::Quit();
    EXPECT_TRUE(Application::IsQuitRequested());
}

}  // namespace
}  // namespace vornel::game::test
