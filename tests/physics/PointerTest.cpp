/*
 * Moves an injected mouse over a box in front of the main camera and checks which pointer
 * callbacks arrive in each engine step, and in which order. Two receivers on the same object write
 * to one journal, one through the listener interface and one through a reflected method. Each
 * frame empties the journal, so an expectation covers just what happened since the one before it.
 */
#include <gmock/gmock.h>

#include "platform/core/TypeBuilder.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/PhysicsTypes.h"
#include "platform/engine/physics/PointerListener.h"
#include "tests/engine/EngineTestSupport.h"

namespace vornel::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The journal outlives a single test, which is why SetUp clears it.
std::vector<std::string>& Pointer() {
    static std::vector<std::string> journal;
    return journal;
}

class Turner : public Component, public PointerListener {
public:
    void OnPointerEnter() override { Pointer().push_back("enter"); }
    void OnPointerExit() override { Pointer().push_back("exit"); }
    void OnPointerDown() override { Pointer().push_back("down"); }
    void OnPointerDrag() override { Pointer().push_back("drag"); }
    void OnPointerUp() override { Pointer().push_back("up"); }
    void OnPointerClick() override { Pointer().push_back("click"); }
};

class ScriptedButton : public Component {
public:
    // Returning the registered TypeInfo lets the engine find OnPointerClick by reflection, since
    // this class does not implement PointerListener.
    const TypeInfo* Type() const override { return TypeRegistry::Instance().Find<ScriptedButton>(); }
    void OnPointerClick() { Pointer().push_back("script click"); }
};

class PointerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterPhysicsTypes();
        // The registry is a singleton that keeps its types between tests, so the type is built
        // only when it is not found.
        if (!TypeRegistry::Instance().Find<ScriptedButton>())
            TypeBuilder<ScriptedButton>("TestScriptedButton")
                .Base<Component>()
                .Method("OnPointerClick", &ScriptedButton::OnPointerClick);
        Pointer().clear();
        Screen::SetResolution(200, 100);
        auto cam = SceneObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
        model = SceneObject::Create("model");
        model->GetTransform()->SetPosition({0, 0, 5});
        model->AddComponent<BoxCollider>();
        // The click test expects Turner's entry ahead of ScriptedButton's, the order in which they
        // are added here.
        model->AddComponent<Turner>();
        model->AddComponent<ScriptedButton>();
    }

    std::vector<std::string> Frame() {
        engine->Step(0.02f);
        // The exchange hands the entries out and leaves an empty journal for the next frame.
        return std::exchange(Pointer(), {});
    }

    std::shared_ptr<SceneObject> model;
};

TEST_F(PointerTest, PressDragAndReleaseOnACollider) {
    Input::InjectMousePosition({100, 50});
    EXPECT_THAT(Frame(), ElementsAre("enter"));
    Input::InjectMouseButtonDown(0);
    EXPECT_THAT(Frame(), ElementsAre("down"));
    EXPECT_THAT(Frame(), ElementsAre("drag"));
    Input::InjectMouseButtonUp(0);
    // The release is over the collider that took the press, so a click follows the up.
    EXPECT_THAT(Frame(), ElementsAre("up", "click", "script click"));
    EXPECT_THAT(Frame(), IsEmpty());
}

TEST_F(PointerTest, ReleasingElsewhereIsNoClick) {
    Input::InjectMousePosition({100, 50});
    // Move and press are injected before the same frame, and the enter is still reported ahead of
    // the down.
    Input::InjectMouseButtonDown(0);
    EXPECT_THAT(Frame(), ElementsAre("enter", "down"));
    Input::InjectMousePosition({5, 5});
    EXPECT_THAT(Frame(), ElementsAre("exit", "drag"));  // the drag goes on off the collider
    Input::InjectMouseButtonUp(0);
    EXPECT_THAT(Frame(), ElementsAre("up"));
    // A press that starts off every collider tells nobody.
    Input::InjectMouseButtonDown(0);
    EXPECT_THAT(Frame(), IsEmpty());
    Input::InjectMousePosition({100, 50});
    EXPECT_THAT(Frame(), ElementsAre("enter"));
    // The release is over the model, but the press was not, so neither an up nor a click is sent.
    Input::InjectMouseButtonUp(0);
    EXPECT_THAT(Frame(), IsEmpty());
}

}  // namespace
}  // namespace vornel::test
