/*
 * Checks what a form can place on its UI beyond plain widgets: entities shown inside a graph, a
 * background blur, and actions delayed to the end of the frame. AttachEntity returns an id at once
 * and lists it in WaitEntitysID; once the entity is shown, the id moves to PoolEntity under its
 * graph and the script's OnAttachEntity runs. Closing the form must undo both states, whether the
 * entity is still loading or already visible. Tests that need the finished model therefore step
 * until the waiting list is empty.
 */
#include <gmock/gmock.h>

#include "platform/engine/ObjectTemplate.h"
#include "platform/engine/Transform.h"
#include "platform/uikit/ModelHolder.h"
#include "platform/uikit/Stage.h"
#include "platform/uikit/UiComponent.h"
#include "platform/uikit/UiGraph.h"
#include "src/hotupdate/AssetUtility.h"
#include "src/ui/ExceptGaussianBlur.h"
#include "src/ui/GaussianBlur.h"
#include "tests/forms/FormsFixture.h"

namespace vornel::game::test {
namespace {

class FormModelTest : public FormsFixture {
protected:
    void SetUp() override {
        FormsFixture::SetUp();
        WriteForm("A");
        hero = AssetUtility::GetModelsPath("hero");
        knight = AssetUtility::GetModelsPath("knight");
        // The transform is deliberately not zero, so that a test can tell whether attaching resets
        // position and rotation.
        WriteContent(hero,
                     R"({"name": "hero", "transform": {"localPosition": [1, 2, 3], "localEulerAngles": [0, 90, 0]}})");
        WriteEntity(knight);
        AddScript("forms.model", R"(
            function OnOpen(data)
                local win = self:GetOrCreateWindow("Main")
                graph = win:GetChild("model")
            end
            function OnAttachEntity(graph, entity, data) Record("attached " .. graph.name .. " " .. tostring(data)) end
            function OnAttachLoadingModel(graph, model, data) Record("placeholder " .. model.name .. " " .. tostring(data)) end)");
    }

    // Relies on OnOpen having stored the graph in the script variable "graph", so the form must be
    // open with a script that does so.
    std::shared_ptr<ui::UiGraph> Graph(const std::shared_ptr<UILogic>& logic) {
        return EnvVar(logic, "graph").As<ui::UiGraph>();
    }
    static std::shared_ptr<ui::ModelHolder> Holder(const std::shared_ptr<ui::UiGraph>& graph) {
        // Gives null when the graph's native object is not a model holder, as it may be before
        // anything is attached.
        return std::dynamic_pointer_cast<ui::ModelHolder>(graph->NativeObject());
    }

    std::string hero;
    std::string knight;
};

TEST_F(FormModelTest, AnAttachedEntityBecomesTheGraphsModelAndGoesWhenTheFormCloses) {
    const std::int32_t form = Open("A", "UI", "forms.model");
    auto logic = Logic(form);
    auto graph = Graph(logic);
    ASSERT_TRUE(graph);
    const std::int32_t id = logic->AttachEntity(graph, hero, "UIEffect", Any(std::string("payload")));
    EXPECT_EQ(id, -3);
    EXPECT_EQ(logic->WaitEntitysID, std::vector<std::int32_t>{id});
    ASSERT_TRUE(StepUntil([&] { return logic->WaitEntitysID.empty(); }));

    auto entity = entities->GetEntity(id);
    ASSERT_TRUE(entity);
    auto holder = Holder(graph);
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->Target(), entity->GetSceneObject());
    EXPECT_TRUE(holder->SupportStencil());
    EXPECT_EQ(logic->PoolEntity.at(graph), id);
    // The prefab has position (1, 2, 3) and a 90 degree turn; both must be gone, or the model
    // would sit off its graph.
    EXPECT_EQ(entity->GetTransform()->LocalPosition(), Vector3::zero);
    EXPECT_EQ(entity->GetTransform()->LocalEulerAngles(), Vector3::zero);
    EXPECT_EQ(Journal(), "attached model payload");

    UIExtension::SafeCloseUIForm(uiManager, form);
    // No frame is stepped after the close: the holder lets go of the model and the entity is
    // hidden within the call itself.
    EXPECT_FALSE(holder->Target());
    EXPECT_FALSE(entities->HasEntity(id));
    EXPECT_TRUE(logic->PoolEntity.empty());
}

TEST_F(FormModelTest, AFormClosedWhileItsEntityLoadsNeverShowsItAndLeavesNothingBehind) {
    ClientApp::LoadingModel = ObjectTemplate::Parse(R"({"name": "loading_model"})", "loading_model");
    const std::int32_t form = Open("A", "UI", "forms.model");
    auto logic = Logic(form);
    auto graph = Graph(logic);
    // The final true asks for the placeholder, which fills the holder while the entity loads and
    // is reported through OnAttachLoadingModel.
    const std::int32_t id = logic->AttachEntity(graph, hero, "UIEffect", Any(std::string("slow")), true);
    // The rest of the test means nothing if loading has already finished, so this stops it early.
    ASSERT_TRUE(entities->IsLoadingEntity(id));
    auto placeholder = Holder(graph)->Target();
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder->Name(), "loading_model");

    UIExtension::SafeCloseUIForm(uiManager, form);
    EXPECT_FALSE(entities->IsLoadingEntity(id));
    EXPECT_TRUE(logic->WaitEntitysID.empty());
    EXPECT_FALSE(Holder(graph)->Target());
    Step(30);
    // Stepping alone passes little real time. The sleep gives a load still running in the
    // background time to finish, and the second batch of frames would then deliver its late
    // result.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Step(30);
    // The shared pointer still holds the C++ object; IsNull tells that the engine object behind it
    // has been destroyed.
    EXPECT_TRUE(IsNull(placeholder));
    EXPECT_EQ(entities->EntityCount(), 0);
    EXPECT_FALSE(Holder(graph)->Target());

    // Opening the form again shows nothing of the old request either.
    Open("A", "UI", "forms.model");
    Step(30);
    EXPECT_EQ(entities->EntityCount(), 0);
    // Only the placeholder was ever reported; an "attached" entry would mean that the cancelled
    // entity had been shown.
    EXPECT_EQ(Journal(), "placeholder loading_model slow");
}

TEST_F(FormModelTest, ASecondEntityOnOneGraphReplacesTheFirst) {
    const std::int32_t form = Open("A", "UI", "forms.model");
    auto logic = Logic(form);
    auto graph = Graph(logic);
    const std::int32_t first = logic->AttachEntity(graph, hero, "UIEffect");
    ASSERT_TRUE(StepUntil([&] { return logic->WaitEntitysID.empty(); }));
    const std::int32_t second = logic->AttachEntity(graph, knight, "UIEffect");
    ASSERT_TRUE(StepUntil([&] { return logic->WaitEntitysID.empty(); }));
    // Replacing hides the old entity rather than just dropping it from the holder, and the graph
    // keeps a single entry in PoolEntity.
    EXPECT_FALSE(entities->HasEntity(first));
    EXPECT_TRUE(entities->HasEntity(second));
    EXPECT_EQ(Holder(graph)->Target(), entities->GetEntity(second)->GetSceneObject());
    EXPECT_EQ(logic->PoolEntity.size(), 1u);
    EXPECT_EQ(logic->PoolEntity.at(graph), second);
}

// A nil graph yields -1 and starts no load, so one entity exists at the end. The Lua table given
// as data reaches OnAttachEntity with its tag intact.
TEST_F(FormModelTest, ScriptsAttachFromLuaAndAMissingGraphShowsNothing) {
    AddScript("forms.luamodel", R"(
        function OnOpen(data)
            graph = self:GetOrCreateWindow("Main"):GetChild("model")
            shown = self:AttachEntity(graph, ")" +
                                    hero + R"(", "UIEffect", { tag = "t" })
            none = self:AttachEntity(nil, ")" +
                                    hero + R"(", "UIEffect")
        end
        function OnAttachEntity(graph, entity, data) Record(data.tag .. " " .. entity.Id) end)");
    const std::int32_t form = Open("A", "UI", "forms.luamodel");
    auto logic = Logic(form);
    EXPECT_EQ(EnvVar(logic, "none").AsInt(), -1);
    const auto shown = EnvVar(logic, "shown").AsInt();
    ASSERT_TRUE(StepUntil([&] { return logic->WaitEntitysID.empty(); }));
    EXPECT_EQ(Journal(), "t " + std::to_string(shown));
    EXPECT_EQ(entities->EntityCount(), 1);
}

// The id returned by the installed show function, 500, is handed back by AttachEntity and later
// passed to the hide function. The entity never reports as shown here, so closing must also hide
// ids that are still waiting.
TEST_F(FormModelTest, EntityHelpersInstalledLaterAreUsedForShowAndHide) {
    std::vector<std::string> calls;
    UIEntityHooks::Install(
        [&](const std::string& asset, const std::string& group, const Any&) {
            calls.push_back("show " + asset + " " + group);
            return 500;
        },
        [&](std::int32_t id) { calls.push_back("hide " + std::to_string(id)); });
    const std::int32_t form = Open("A", "UI", "forms.model");
    auto logic = Logic(form);
    EXPECT_EQ(logic->AttachEntity(Graph(logic), "x.tpl", "Effect"), 500);
    UIExtension::SafeCloseUIForm(uiManager, form);
    EXPECT_THAT(calls, ::testing::ElementsAre("show x.tpl Effect", "hide 500"));
}

TEST_F(FormModelTest, TheBackgroundBlurSitsOnTheUICameraWithTheTargetKeptSharp) {
    const std::int32_t form = Open("A", "UI", "forms.model");
    auto logic = Logic(form);
    auto sharp = SceneObject::Create("Sharp");
    auto camera = ui::Stage::Instance()->Camera();
    logic->BackgroundBlur(sharp);
    EXPECT_FALSE(camera->GetComponent<GaussianBlur>());  // at the end of the frame
    // The blur components are added at the end of the frame, so they can be fetched only after
    // this step. UpdateBlur below is deferred in the same way.
    Step();
    auto blur = camera->GetComponent<GaussianBlur>();
    auto except = sharp->GetComponent<ExceptGaussianBlur>();
    ASSERT_TRUE(blur && except);
    EXPECT_TRUE(blur->Enabled());
    EXPECT_TRUE(except->Enabled());
    EXPECT_EQ(except->Camera(), camera);
    EXPECT_EQ(logic->blur, blur);
    EXPECT_EQ(logic->eblur, except);

    logic->UpdateBlur();
    EXPECT_EQ(except->UpdateCount(), 0);
    Step();
    EXPECT_EQ(except->UpdateCount(), 1);

    // Closing takes effect at once and disables the components without removing them, which is why
    // the camera still has a single GaussianBlur after the second call.
    logic->CloseBackgroundBlur();
    EXPECT_FALSE(blur->Enabled());
    EXPECT_FALSE(except->Enabled());
    // Blurring again takes the same components.
    logic->BackgroundBlur(sharp);
    Step();
    EXPECT_TRUE(blur->Enabled());
    EXPECT_EQ(camera->GetComponents<GaussianBlur>().size(), 1u);
}

// "now" is recorded first although it comes last in OnOpen, because both actions wait. The failing
// action is logged once and does not keep the other from running.
TEST_F(FormModelTest, WaitOneFrameRunsTheActionAtTheEndOfTheFrame) {
    AddScript("forms.wait", R"(
        function OnOpen(data)
            self:WaitOneFrame(function() Record("later") end)
            self:WaitOneFrame(function() error("in the action") end)
            Record("now")
        end)");
    Open("A", "UI", "forms.wait");
    Step();
    EXPECT_EQ(Journal(), "now later");
    EXPECT_EQ(CountLogs(LogType::Error, "in the action"), 1);
}

}  // namespace
}  // namespace vornel::game::test
