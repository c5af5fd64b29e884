/*
 * Checks how native UI forms are opened, numbered, shown and closed. The fixture writes two form
 * templates and their package into the built-in resources folder. Tests open a form by its path
 * without the extension, look up the created object in UIGroup by the returned id, and step the
 * engine so that showing and destroying can take effect. The last test opens no form: it calls
 * UITest's creation handler by hand on components it builds.
 */
#include <gmock/gmock.h>

#include "platform/uikit/UiComponent.h"
#include "platform/uikit/UiController.h"
#include "src/ui/DebugUILogic.h"
#include "src/ui/UIAssets.h"
#include "src/ui/UINativeLogic.h"
#include "src/ui/UITest.h"
#include "tests/ui/UiFixture.h"

namespace vornel::game::test {
namespace {

class NativeFormTest : public UiFixture {
protected:
    void SetUp() override {
        // The base set-up has to run first, because it sets the resources path that the writes
        // below use.
        UiFixture::SetUp();
        WritePackageFiles(Application::ResourcesPath() + "/UI/Prefabs");
        WriteResource("UI/Prefabs/native_form.tpl", FormTemplate("native_form", "UINativeLogic"));
        WriteResource("UI/Prefabs/debug_form.tpl", FormTemplate("debug_form", "DebugUILogic"));
    }

    // Uses find, so asking for a closed or unknown id gives null and leaves UIGroup unchanged.
    std::shared_ptr<SceneObject> Form(std::int32_t id) const {
        auto it = native->UIGroup.find(id);
        return it == native->UIGroup.end() ? nullptr : it->second;
    }
};

TEST_F(NativeFormTest, IdsStartAtOneAndAreNeverReused) {
    const std::int32_t first = native->OpenUIForm("UI/Prefabs/native_form");
    const std::int32_t second = native->OpenUIForm("UI/Prefabs/native_form");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    // Held in a local so that IsDestroyed can still be asked after UIGroup has dropped the object.
    auto form = Form(first);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->Name(), "native_form");
    EXPECT_EQ(form->Parent(), framework);
    EXPECT_EQ(form->GetComponent<UINativeLogic>()->Id, 1);
    EXPECT_EQ(Form(second)->GetComponent<UINativeLogic>()->Id, 2);
    // Both instances hold the package.
    EXPECT_EQ(packages->RefCount("common"), 2);

    native->CloseUIForm(first);
    Step();
    EXPECT_TRUE(form->IsDestroyed());
    EXPECT_EQ(Form(first), nullptr);
    ASSERT_TRUE(Form(second));
    EXPECT_FALSE(Form(second)->IsDestroyed());
    EXPECT_EQ(packages->RefCount("common"), 1);

    // Closing an id twice, or one never given out, must change nothing. The next id is 3 although
    // 1 is free again.
    native->CloseUIForm(first);
    native->CloseUIForm(99);
    EXPECT_EQ(native->OpenUIForm("UI/Prefabs/native_form"), 3);
}

TEST_F(NativeFormTest, APathTheBuiltInResourcesDoNotHoldGivesZeroAndAnError) {
    EXPECT_EQ(native->OpenUIForm("UI/Prefabs/missing"), 0);
    EXPECT_TRUE(
        Logged(R"(Error: UINativeComponent: no native UI form "UI/Prefabs/missing" in the built-in resources)"));
    EXPECT_TRUE(native->UIGroup.empty());
    // A failed open must not use up an id: the counter is still 0 here, and the first good open
    // below gets 1.
    EXPECT_EQ(native->m_ID, 0);
    EXPECT_EQ(native->OpenUIForm("../outside"), 0);
    EXPECT_EQ(native->OpenUIForm("UI/Prefabs/native_form"), 1);
}

TEST_F(NativeFormTest, TheWindowShowsFromTheFrameAfterItsCreation) {
    const std::int32_t id = native->OpenUIForm("UI/Prefabs/native_form");
    auto logic = Form(id)->GetComponent<UINativeLogic>();
    auto window = logic->MainWin();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->Name(), "Main");
    EXPECT_EQ(window->Parent(), root);
    // No frame has run since the open, so the window already hangs under the root but is still
    // hidden; one step is enough to show it.
    EXPECT_FALSE(window->Visible());
    EXPECT_EQ(logic->m_Assets, Form(id)->GetComponent<UIAssets>());
    Step();
    EXPECT_TRUE(window->Visible());

    native->CloseUIForm(id);
    Step();
    EXPECT_TRUE(window->IsDisposed());
}

TEST_F(NativeFormTest, AFormOpenedDuringAFrameIsHiddenUntilTheNext) {
    std::shared_ptr<ui::UiComponent> window;
    bool hiddenWhenMade = false;
    // A component that opens the form from its Update, as the launch step does.
    struct Opener : Component {
        std::function<void()> run;
        void Update() override {
            // The exchange empties run before calling it, so the form is opened once although
            // Update runs in later frames too.
            if (run) std::exchange(run, nullptr)();
        }
    };
    auto opener = framework->AddComponent<Opener>();
    opener->run = [&] {
        const std::int32_t id = native->OpenUIForm("UI/Prefabs/native_form");
        window = Form(id)->GetComponent<UINativeLogic>()->MainWin();
        hiddenWhenMade = !window->Visible();
    };
    // The open happens inside this step, so the window must still be hidden when the step ends.
    // Logic that showed it later in the same frame would fail the check below.
    Step();
    ASSERT_TRUE(window);
    EXPECT_TRUE(hiddenWhenMade);
    EXPECT_FALSE(window->Visible()) << "visible in the frame of its creation";
    Step();
    EXPECT_TRUE(window->Visible());
}

TEST_F(NativeFormTest, TheDebugFormStaysHidden) {
    const std::int32_t id = native->OpenUIForm("UI/Prefabs/debug_form");
    auto logic = Form(id)->GetComponent<DebugUILogic>();
    ASSERT_TRUE(logic);
    ASSERT_TRUE(logic->MainWin());
    // A native form needs one frame to show, so after three a hidden window is not merely late.
    Step(3);
    EXPECT_FALSE(logic->MainWin()->Visible());
}

TEST_F(NativeFormTest, UITestSelectsTheControllerPageOfTheCreatedComponent) {
    auto make = [] {
        auto top = std::make_shared<ui::UiComponent>("top");
        auto child = std::make_shared<ui::UiComponent>("child");
        top->AddChild(child);
        // Both levels get a controller of the same name, so the selected index tells which
        // component the path led to: 2 where UITest acted, 0 where it did not.
        for (const auto& c : {top, child}) {
            auto controller = std::make_shared<ui::UiController>("c1");
            controller->AddPage("a");
            controller->AddPage("b");
            controller->AddPage("c");
            c->AddController(controller);
        }
        return top;
    };
    auto holder = SceneObject::Create("holder");
    auto test = holder->AddComponent<UITest>();
    test->CtlName = "c1";
    test->CtlIndex = 2;

    auto top = make();
    test->OnCreated({Any(top)});
    EXPECT_EQ(top->GetController("c1")->SelectedIndex(), 2);

    top = make();
    test->componentPath = "child";
    test->OnCreated({Any(top)});
    EXPECT_EQ(top->GetController("c1")->SelectedIndex(), 0);
    EXPECT_EQ(std::dynamic_pointer_cast<ui::UiComponent>(top->GetChild("child"))->GetController("c1")->SelectedIndex(),
              2);

    top = make();
    test->componentPath = "missing";
    test->OnCreated({Any(top)});
    EXPECT_EQ(top->GetController("c1")->SelectedIndex(), 0);
    // With the path cleared the component itself is the target again, so only the controller name
    // fails to match. The call with no arguments must be passed over as well.
    test->componentPath.clear();
    test->CtlName = "nope";
    test->OnCreated({Any(top)});
    test->OnCreated({});
    EXPECT_EQ(top->GetController("c1")->SelectedIndex(), 0);
}

}  // namespace
}  // namespace vornel::game::test
