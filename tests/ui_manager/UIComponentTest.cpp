/*
 * Steps the engine frame by frame to follow forms from an open request through loading, being open
 * and closing into the instance pool, including cancelled loads, failures, expiry and shutdown. An
 * open request returns a serial id at once, and later frames load the template, run the form's
 * hooks and deliver the queued events. Results are read from the manager's queries, the shared
 * hook journal and the event log. Both records grow until emptied, so a test that cares about one
 * action clears them just before it. The asset's resource state then tells whether its template is
 * still held.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/framework/FrameworkException.h"
#include "tests/ui_manager/UIManagerFixture.h"

namespace vornel::fw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

using UIComponentTest = UIManagerFixture;

TEST_F(UIComponentTest, GroupsHaveNamesDepthsAndHoldersKeptAcrossScenes) {
    EXPECT_FALSE(ui->AddUIGroup("UI", 10));  // exists: unchanged
    // An empty name is refused like a duplicate one. Neither call adds a group, so the count below
    // is the fixture's two plus HeadBar, 3.
    EXPECT_FALSE(ui->AddUIGroup("", 10));
    EXPECT_TRUE(ui->AddUIGroup("HeadBar", -10000));
    EXPECT_EQ(ui->UIGroupCount(), 3);
    EXPECT_TRUE(ui->HasUIGroup("Box"));
    EXPECT_FALSE(ui->HasUIGroup("Tips"));
    EXPECT_EQ(ui->GetUIGroup("Tips"), nullptr);
    // Still the fixture's depth: the refused call above must not have changed it to 10.
    EXPECT_EQ(ui->GetUIGroup("UI")->Depth(), 50);
    std::vector<std::string> names;
    for (const auto& g : ui->GetAllUIGroups()) names.push_back(g->Name() + ":" + std::to_string(g->Depth()));
    // Groups are listed in the order they were added, not by depth; otherwise HeadBar at -10000
    // would come first.
    EXPECT_THAT(names, ElementsAre("UI:50", "Box:200", "HeadBar:-10000"));

    auto holder = ui->GetUIGroup("HeadBar")->Holder();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->Name(), "UI Group - HeadBar");
    auto instanceRoot = holder->Parent();
    ASSERT_NE(instanceRoot, nullptr);
    EXPECT_EQ(instanceRoot->Name(), UIComponent::kInstanceRootName);
    // Holders hang below the instance root, which lives in the kept scene, so a scene change does
    // not take the groups and their forms with it.
    EXPECT_EQ(instanceRoot->GetScene(), engine->Scenes().KeptScene());
}

TEST_F(UIComponentTest, OpenReturnsAtOnceAndTheFormOpensInALaterFrame) {
    std::int32_t first = ui->OpenUIForm(Asset("A"), "UI", 0, false, Any(std::string("data")));
    std::int32_t second = ui->OpenUIForm(Asset("B"), "Box");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_TRUE(ui->IsLoadingUIForm(first));
    EXPECT_TRUE(ui->IsLoadingUIForm(Asset("B")));
    EXPECT_FALSE(ui->HasUIForm(first));
    EXPECT_THAT(ui->GetAllLoadingUIFormSerialIds(), ElementsAre(1, 2));
    // No hook has run, not even OnInit, because there is no instance until the template has
    // loaded.
    EXPECT_TRUE(RecordingLogic::journal.empty());

    // Waits for both forms, since either template may finish loading first.
    ASSERT_TRUE(StepUntil([&] { return ui->HasUIForm(first) && ui->HasUIForm(second); }));
    EXPECT_FALSE(ui->IsLoadingUIForm(first));
    EXPECT_TRUE(ui->GetAllLoadingUIFormSerialIds().empty());
    auto form = ui->GetUIForm(first);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->SerialId(), first);
    EXPECT_EQ(form->UIFormAssetName(), Asset("A"));
    EXPECT_EQ(form->GetUIGroup(), ui->GetUIGroup("UI"));
    EXPECT_FALSE(form->PauseCoveredUIForm());
    // Depth within a group counts from 1 at the bottom.
    EXPECT_EQ(form->DepthInUIGroup(), 1);
    EXPECT_EQ(ui->GetUIForm(Asset("A")), form);
    EXPECT_TRUE(ui->HasUIForm(Asset("B")));
    EXPECT_EQ(ui->GetAllLoadedUIForms().size(), 2u);
    auto logic = LogicOf(first);
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(logic->GetUIForm(), form);
    EXPECT_EQ(logic->CachedTransform(), form->GetTransform());
    EXPECT_EQ(logic->lastUserData, Any(std::string("data")));
    EXPECT_TRUE(logic->Available());
    EXPECT_TRUE(logic->Visible());
    EXPECT_EQ(form->GetSceneObject()->Parent(), ui->GetUIGroup("UI")->Holder());

    // The success events are queued: they arrive once the event component has run.
    Settle(1);
    ASSERT_EQ(eventLog.lines.size(), 2u);
    // Only success events occur here, so lines, openedForms, userData and durations share one
    // index. If B arrived first, i is 1 and B's line is found at 1 - i = 0.
    std::size_t i = eventLog.openedForms[0] == form ? 0 : 1;  // the templates load on two workers, in any order
    EXPECT_EQ(eventLog.lines[i], "success 1 " + Asset("A"));
    EXPECT_EQ(eventLog.openedForms[i], form);
    EXPECT_EQ(eventLog.userData[i], Any(std::string("data")));
    EXPECT_GE(eventLog.durations[i], 0.0f);
    EXPECT_EQ(eventLog.lines[1 - i], "success 2 " + Asset("B"));
}

TEST_F(UIComponentTest, OpenIntoAMissingGroupOrWithoutAnAssetNameIsTheCallersError) {
    try {
        ui->OpenUIForm(Asset("A"), "Nope");
        FAIL() << "no exception";
    } catch (const FrameworkException& e) {
        EXPECT_THAT(e.what(), HasSubstr("UI group 'Nope' does not exist"));
    }
    EXPECT_THROW(ui->OpenUIForm("", "UI"), FrameworkException);
    EXPECT_EQ(ui->OpenUIForm(Asset("A"), "UI"), 1);  // the refused calls used no serial id
}

// One template that cannot become a form, with text that its failure message must contain. The
// label also travels as user data, which ties the event to its request.
struct FailureCase {
    const char* label;
    const char* asset;
    const char* content;  // null: no file
    const char* message;
};

TEST_F(UIComponentTest, ATemplateThatCannotBeOpenedGivesTheFailureEvent) {
    const FailureCase cases[] = {
        {"missing", "Assets/UI/Missing.tpl", nullptr, "Load UI form failure, asset name 'Assets/UI/Missing.tpl', status 'NotExist'"},
        {"not a template", "Assets/UI/Notes.txt", "plain text", "UI form asset 'Assets/UI/Notes.txt' is not an object template."},
        {"no logic", "Assets/UI/Bare.tpl", R"({"name": "Bare"})", "UI form 'Assets/UI/Bare.tpl' has no UIFormLogic"},
        {"broken", "Assets/UI/Broken.tpl", R"({"name": )", "Assets/UI/Broken.tpl"},
    };
    LogCapture logs;
    // A failed load still uses up its serial id, so the four cases get 1 to 4 in turn.
    std::int32_t expectedId = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.content) Write(c.asset, c.content);
        // Without this reset the wait below would end at once on the previous case's event.
        eventLog = {};
        std::int32_t serialId = ui->OpenUIForm(c.asset, "Box", 3, true, Any(std::string(c.label)));
        EXPECT_EQ(serialId, ++expectedId);
        ASSERT_TRUE(StepUntil([&] { return !eventLog.lines.empty(); }));
        // One more frame would reveal a second event for the same failure.
        Settle(1);
        ASSERT_EQ(eventLog.lines.size(), 1u);
        // The request passes true for pausing covered forms, hence "pause": the first case's line
        // begins "failure 1 Assets/UI/Missing.tpl Box pause ".
        EXPECT_THAT(eventLog.lines[0], HasSubstr("failure " + std::to_string(serialId) + " " + c.asset + " Box pause "));
        EXPECT_THAT(eventLog.lines[0], HasSubstr(c.message));
        EXPECT_EQ(eventLog.userData[0], Any(std::string(c.label)));
        EXPECT_FALSE(ui->HasUIForm(serialId));
        EXPECT_FALSE(ui->IsLoadingUIForm(serialId));
        // Compared with Loaded instead of one exact result, because the missing asset has no file
        // while the other three exist on disk.
        EXPECT_NE(resource->HasAsset(c.asset), HasAssetResult::Loaded);  // released
    }
    EXPECT_EQ(ui->InstanceCount(), 0);
    EXPECT_TRUE(RecordingLogic::journal.empty());
    // The capture spans the whole loop, so this asks for at least one warning per case on average.
    EXPECT_GE(logs.CountAt(LogLevel::Warning), 4);
}

TEST_F(UIComponentTest, ClosingALoadingFormCancelsItCleanly) {
    std::int32_t byId = ui->OpenUIForm(Asset("A"), "UI");
    std::int32_t byBulk = ui->OpenUIForm(Asset("B"), "UI");
    std::int32_t kept = ui->OpenUIForm(Asset("C"), "UI");
    ui->CloseUIForm(byId);
    EXPECT_FALSE(ui->IsLoadingUIForm(byId));
    // This form is cancelled by id as well, which leaves only byBulk for the bulk call.
    ui->CloseUIForm(kept);
    ui->CloseAllLoadingUIForms();
    EXPECT_FALSE(ui->IsLoadingUIForm(byBulk));
    EXPECT_TRUE(ui->GetAllLoadingUIFormSerialIds().empty());

    // Cancelling takes the forms off the loading list at once, but the resource side may still be
    // busy. Only after its loads have ended can the checks below show that a late template opens
    // nothing and is given back.
    ASSERT_TRUE(StepUntil([&] { return resource->LoadingAssetCount() == 0; }));
    Settle();
    EXPECT_TRUE(eventLog.lines.empty());
    EXPECT_TRUE(RecordingLogic::journal.empty());
    EXPECT_EQ(ui->InstanceCount(), 0);
    for (const char* name : {"A", "B", "C"}) EXPECT_EQ(resource->HasAsset(Asset(name)), HasAssetResult::AssetOnDisk) << name;
    // The cancelled id is neither loading nor open now, so closing it is an error and not a silent
    // repeat.
    EXPECT_THROW(ui->CloseUIForm(byId), FrameworkException);  // nothing left to cancel
}

TEST_F(UIComponentTest, ClosingWhatIsNotOpenThrows) {
    // This id was never handed out.
    EXPECT_THROW(ui->CloseUIForm(99), FrameworkException);
    EXPECT_THROW(ui->CloseUIForm(std::shared_ptr<UIForm>()), FrameworkException);
    std::int32_t id = OpenNow("A");
    auto form = ui->GetUIForm(id);
    ui->CloseUIForm(form);
    // The test's pointer still refers to the form object, yet the manager no longer counts it as
    // open. Closing by pointer, closing by id and refocusing all have to refuse it.
    EXPECT_THROW(ui->CloseUIForm(form), FrameworkException);
    EXPECT_THROW(ui->CloseUIForm(id), FrameworkException);
    EXPECT_THROW(ui->RefocusUIForm(form), FrameworkException);
    EXPECT_FALSE(ui->IsValidUIForm(form));
}

TEST_F(UIComponentTest, AClosedInstanceGoesBackToThePoolAndIsReused) {
    std::int32_t first = OpenNow("A");
    auto form = ui->GetUIForm(first);
    // The form and its scene object are kept here because the id stops finding them once the form
    // is closed.
    auto object = form->GetSceneObject();
    // Delivers the success event of the first open, so that it cannot land in the log after the
    // reset below.
    Settle(1);
    eventLog = {};
    TakeJournal();

    ui->CloseUIForm(first, Any(std::string("bye")));
    EXPECT_FALSE(ui->HasUIForm(first));
    // The object is hidden during the close call itself; recycling follows in a later frame.
    EXPECT_FALSE(object->ActiveSelf());
    EXPECT_FALSE(LogicOf(first));
    Settle(1);
    // The first three hooks come from the close call and OnRecycle from the frame stepped after
    // it.
    EXPECT_THAT(TakeJournal(), ElementsAre("A.OnCover", "A.OnPause", "A.OnClose", "A.OnRecycle"));
    ASSERT_EQ(eventLog.lines.size(), 1u);
    EXPECT_EQ(eventLog.lines[0], "close 1 " + Asset("A") + " UI");
    EXPECT_EQ(eventLog.userData[0], Any(std::string("bye")));
    EXPECT_EQ(ui->InstanceCount(), 1);
    EXPECT_EQ(ui->UnusedInstanceCount(), 1);
    EXPECT_EQ(object->Parent()->Name(), UIComponent::kInstanceRootName);
    // Recycling wipes the identity of the form, so a pointer kept from before sees serial id 0 and
    // no group until the instance is opened again.
    EXPECT_EQ(form->SerialId(), 0);
    EXPECT_EQ(form->GetUIGroup(), nullptr);
    EXPECT_EQ(resource->HasAsset(Asset("A")), HasAssetResult::Loaded);  // the pooled instance holds it

    // The next open of the asset takes the pooled instance at once, into another group.
    std::int32_t second = ui->OpenUIForm(Asset("A"), "Box", 0, false, Any(std::string("again")));
    EXPECT_EQ(second, 2);
    // With a pooled instance there is nothing to load: the form is open before the call returns,
    // without a single frame stepped.
    EXPECT_FALSE(ui->IsLoadingUIForm(second));
    ASSERT_TRUE(ui->HasUIForm(second));
    EXPECT_EQ(ui->GetUIForm(second), form);
    EXPECT_EQ(form->GetSceneObject(), object);
    EXPECT_TRUE(object->ActiveSelf());
    EXPECT_EQ(object->Parent(), ui->GetUIGroup("Box")->Holder());
    EXPECT_EQ(form->GetUIGroup()->Name(), "Box");
    EXPECT_EQ(LogicOf(second)->lastUserData, Any(std::string("again")));
    // There is no OnInit, because the instance was initialised on its first open. The depths are
    // 200 for Box and 1 for the only form in it.
    EXPECT_THAT(TakeJournal(), ElementsAre("A.OnOpen", "A.OnDepthChanged(200,1)", "A.OnResume", "A.OnReveal"));
    Settle(1);
    ASSERT_EQ(eventLog.lines.size(), 2u);
    EXPECT_EQ(eventLog.lines[1], "success 2 " + Asset("A"));
    EXPECT_EQ(eventLog.durations[0], 0.0f);

    // While that instance is open, another open of the asset makes a second one.
    std::int32_t third = OpenNow("A", "Box");
    EXPECT_NE(ui->GetUIForm(third), form);
    EXPECT_EQ(ui->GetUIForms(Asset("A")).size(), 2u);
    EXPECT_EQ(ui->InstanceCount(), 2);
}

TEST_F(UIComponentTest, PooledInstancesExpireAndReleaseTheirTemplate) {
    // Expired instances are collected at intervals, so one can outlive its 2 s by up to about 0.5
    // s. The checks at roughly 1.5 s and 3 s stay clear of that window on both sides.
    ui->SetInstanceAutoReleaseInterval(0.5f);
    ui->SetInstanceExpireTime(2.0f);
    std::int32_t id = OpenNow("A");
    auto object = ui->GetUIForm(id)->GetSceneObject();
    ui->CloseUIForm(id);
    Settle(1);  // recycled
    ASSERT_EQ(ui->UnusedInstanceCount(), 1);

    for (int i = 0; i < 75; ++i) engine->Step(0.02f);  // 1.5 s: not expired yet
    EXPECT_EQ(ui->InstanceCount(), 1);
    EXPECT_FALSE(IsNull(object));
    for (int i = 0; i < 75; ++i) engine->Step(0.02f);  // 3 s
    EXPECT_EQ(ui->InstanceCount(), 0);
    // The test's own pointer keeps the memory alive, so IsNull reports that the engine object was
    // destroyed, not that the pointer is empty.
    EXPECT_TRUE(IsNull(object));
    // The pooled instance was the last holder of the template; once it is gone the asset is
    // unloaded and the next open has to load it again.
    EXPECT_EQ(resource->HasAsset(Asset("A")), HasAssetResult::AssetOnDisk);

    TakeJournal();
    std::int32_t again = ui->OpenUIForm(Asset("A"), "UI");
    EXPECT_TRUE(ui->IsLoadingUIForm(again));
    ASSERT_TRUE(StepUntil([&] { return ui->HasUIForm(again); }));
    EXPECT_EQ(TakeJournal().front(), "A.OnInit");  // a new instance
}

TEST_F(UIComponentTest, ACapacityBelowTheCountReleasesTheLongestUnused) {
    std::int32_t a = OpenNow("A");
    std::int32_t b = OpenNow("B");
    ui->CloseUIForm(a);
    // The frame between the two closes makes A unused for longer than B, which decides which of
    // them goes.
    Settle(1);
    ui->CloseUIForm(b);
    Settle(1);
    ASSERT_EQ(ui->UnusedInstanceCount(), 2);
    ui->SetInstanceCapacity(1);
    // Lowering the capacity trims the pool inside the setter, without waiting for a frame or for
    // the interval.
    EXPECT_EQ(ui->InstanceCount(), 1);
    std::int32_t reopenedB = ui->OpenUIForm(Asset("B"), "UI");
    EXPECT_TRUE(ui->HasUIForm(reopenedB));  // B stayed pooled
    std::int32_t reopenedA = ui->OpenUIForm(Asset("A"), "UI");
    EXPECT_TRUE(ui->IsLoadingUIForm(reopenedA));  // A was released
    // An open instance is never released, whatever the capacity.
    ui->SetInstanceCapacity(0);
    EXPECT_TRUE(ui->HasUIForm(reopenedB));
    // The one instance is B, which is open. A is still loading and has no instance to count yet.
    EXPECT_EQ(ui->InstanceCount(), 1);
}

TEST_F(UIComponentTest, PoolSettingsRefuseNegativeValues) {
    EXPECT_THROW(ui->SetInstanceCapacity(-1), FrameworkException);
    EXPECT_THROW(ui->SetInstanceExpireTime(-1), FrameworkException);
    EXPECT_THROW(ui->SetInstanceAutoReleaseInterval(-0.5f), FrameworkException);
    // A refused value leaves the setting as it was, here at its default.
    EXPECT_EQ(ui->InstanceCapacity(), UIComponent::kDefaultInstanceCapacity);
    EXPECT_EQ(ui->InstanceExpireTime(), UIComponent::kDefaultInstanceExpireTime);
    EXPECT_EQ(ui->InstanceAutoReleaseInterval(), UIComponent::kDefaultInstanceAutoReleaseInterval);
}

TEST_F(UIComponentTest, OpenFormsUpdateWithBothDeltasUntilTheFirstPausedOne) {
    OpenNow("A");
    OpenNow("B", "UI", true);  // pauses A
    OpenNow("C", "Box");
    // The frames stepped while opening have already logged updates, which would mix with the
    // single step measured here.
    RecordingLogic::updates.clear();
    // Half speed separates the two deltas: a 0.02 s step gives 0.02 * 0.5 = 0.01 s of scaled time
    // and 0.02 s of real time. The scale is global, so it is put back right after the step.
    Time::SetTimeScale(0.5f);
    engine->Step(0.02f);
    Time::SetTimeScale(1);
    std::vector<std::string> updated;
    for (const auto& u : RecordingLogic::updates) {
        updated.push_back(u.form);
        EXPECT_FLOAT_EQ(u.elapse, 0.01f);
        EXPECT_FLOAT_EQ(u.realElapse, 0.02f);
    }
    // In UI the walk starts at B on top and stops at the paused A; Box is walked separately and
    // still reaches C.
    EXPECT_THAT(updated, ElementsAre("B", "C"));
}

TEST_F(UIComponentTest, AFailingOpenHookDropsTheInstanceAndReportsIt) {
    // The reaction throws out of the hook into the manager, as a faulty form script would.
    RecordingLogic::reaction = [](RecordingLogic&, const std::string& hook) {
        if (hook == "OnOpen") throw std::runtime_error("script error in OnOpen");
    };
    ExceptionCapture exceptions;
    std::int32_t id = ui->OpenUIForm(Asset("A"), "UI");
    ASSERT_TRUE(StepUntil([&] { return !eventLog.lines.empty(); }));
    EXPECT_THAT(eventLog.lines[0], HasSubstr("failure " + std::to_string(id)));
    EXPECT_THAT(eventLog.lines[0], HasSubstr("script error in OnOpen"));
    ASSERT_EQ(exceptions.messages.size(), 1u);  // the error still reaches the frame
    EXPECT_THAT(exceptions.messages[0], HasSubstr("script error in OnOpen"));
    EXPECT_FALSE(ui->HasUIForm(id));
    EXPECT_EQ(ui->GetUIGroup("UI")->UIFormCount(), 0);
    // A form that failed in OnOpen is not pooled: its instance is dropped and the template
    // released with it.
    EXPECT_EQ(ui->InstanceCount(), 0);
    EXPECT_EQ(resource->HasAsset(Asset("A")), HasAssetResult::AssetOnDisk);
}

TEST_F(UIComponentTest, AFormDestroyedByOthersLeavesItsGroup) {
    std::int32_t a = OpenNow("A");
    std::int32_t b = OpenNow("B");
    TakeJournal();
    // Destroys the object behind the manager's back, without a close call.
    SceneObject::Destroy(ui->GetUIForm(b)->GetSceneObject());
    Settle(2);
    EXPECT_FALSE(ui->HasUIForm(b));
    EXPECT_EQ(ui->GetUIGroup("UI")->CurrentUIForm(), ui->GetUIForm(a));
    // B gets no closing hooks, while A, now on top, is revealed as after a normal close.
    EXPECT_THAT(TakeJournal(), ElementsAre("A.OnReveal"));
    EXPECT_EQ(ui->InstanceCount(), 1);
}

TEST_F(UIComponentTest, ShutdownClosesEveryFormWithoutEventsAndReleasesEverything) {
    std::int32_t a = OpenNow("A");
    OpenNow("B", "Box");
    auto objectA = ui->GetUIForm(a)->GetSceneObject();
    Settle(1);
    eventLog = {};
    TakeJournal();
    std::int32_t loading = ui->OpenUIForm(Asset("C"), "UI");  // cannot arrive before the next frame

    ui->OnShutdown(ShutdownType::None);
    // Shutdown runs only OnClose on the open forms, without the cover, pause and recycle hooks of
    // a normal close.
    EXPECT_THAT(TakeJournal(), ElementsAre("A.OnClose(shutdown)", "B.OnClose(shutdown)"));
    EXPECT_FALSE(ui->IsLoadingUIForm(loading));
    EXPECT_EQ(ui->InstanceCount(), 0);
    EXPECT_EQ(ui->UIGroupCount(), 0);
    EXPECT_THROW(ui->OpenUIForm(Asset("A"), "UI"), FrameworkException);
    // The load of C outlives the shutdown. Its late result must open nothing, raise no event and
    // leave the template unloaded.
    ASSERT_TRUE(StepUntil([&] { return resource->LoadingAssetCount() == 0; }));
    Settle();
    EXPECT_TRUE(IsNull(objectA));
    EXPECT_TRUE(eventLog.lines.empty());
    EXPECT_TRUE(RecordingLogic::journal.empty());
    for (const char* name : {"A", "B", "C"}) EXPECT_EQ(resource->HasAsset(Asset(name)), HasAssetResult::AssetOnDisk) << name;
}

}  // namespace
}  // namespace vornel::fw::test
