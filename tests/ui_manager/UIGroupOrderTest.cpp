/*
 * Pins down the exact order of form hooks when the stack of a group changes through opening,
 * closing, refocusing, a new depth or a pause. Each test brings forms into place, empties the
 * shared journal, makes one change and compares the whole journal, so an extra or missing hook
 * fails as surely as a misplaced one. Across the tests a refresh works from the top form downwards
 * and tells a form only what has changed for it. Hooks may call back into the manager, which the
 * last test covers.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/ui_manager/UIManagerFixture.h"

namespace vornel::fw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

using UIGroupOrderTest = UIManagerFixture;

// The journals expected when B opens on top of A and when it closes again, for one value of B's
// pause setting.
struct StackCase {
    bool pauseCovered;
    std::vector<std::string> openB;
    std::vector<std::string> closeB;
};

TEST_F(UIGroupOrderTest, OpeningAndClosingOnTopOfAFormRunsTheHooksInOrder) {
    // In both cases B is fully shown before A hears that it is covered, and B has finished closing
    // before A returns. The pause setting only adds A.OnPause on the way in and A.OnResume, ahead
    // of A.OnReveal, on the way out.
    const StackCase cases[] = {
        {false,
         {"B.OnInit", "B.OnOpen", "B.OnDepthChanged(50,2)", "B.OnResume", "B.OnReveal", "A.OnCover"},
         {"B.OnCover", "B.OnPause", "B.OnClose", "A.OnReveal"}},
        {true,
         {"B.OnInit", "B.OnOpen", "B.OnDepthChanged(50,2)", "B.OnResume", "B.OnReveal", "A.OnCover", "A.OnPause"},
         {"B.OnCover", "B.OnPause", "B.OnClose", "A.OnResume", "A.OnReveal"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pauseCovered ? "pause covered" : "keep covered running");
        // Drops the recycle hooks left over from the previous pass.
        TakeJournal();
        std::int32_t a = OpenNow("A");
        EXPECT_THAT(TakeJournal(),
                    ElementsAre("A.OnInit", "A.OnOpen", "A.OnDepthChanged(50,1)", "A.OnResume", "A.OnReveal"));
        std::int32_t b = OpenNow("B", "UI", c.pauseCovered);
        EXPECT_THAT(TakeJournal(), ElementsAreArray(c.openB));
        EXPECT_EQ(ui->GetUIGroup("UI")->CurrentUIForm(), ui->GetUIForm(b));
        EXPECT_EQ(LogicOf(a)->Visible(), !c.pauseCovered);  // a paused form is hidden
        EXPECT_EQ(ui->GetUIForm(a)->GetSceneObject()->ActiveSelf(), !c.pauseCovered);

        ui->CloseUIForm(b);
        EXPECT_THAT(TakeJournal(), ElementsAreArray(c.closeB));
        EXPECT_TRUE(LogicOf(a)->Visible());
        ui->CloseUIForm(a);
        Settle(1);
        // Fresh instances for the next case.
        ui->SetInstanceCapacity(0);
    }
}

TEST_F(UIGroupOrderTest, GroupsStackTheirFormsIndependently) {
    OpenNow("A", "UI", true);
    TakeJournal();
    OpenNow("B", "Box", true);
    // B is set to pause covered forms, yet A hears nothing because covering works only within one
    // group. B starts at depth 1 in Box.
    EXPECT_THAT(TakeJournal(),
                ElementsAre("B.OnInit", "B.OnOpen", "B.OnDepthChanged(200,1)", "B.OnResume", "B.OnReveal"));
}

TEST_F(UIGroupOrderTest, DepthChangesReachEveryFormThatMoved) {
    std::int32_t a = OpenNow("A");
    std::int32_t b = OpenNow("B");
    std::int32_t c = OpenNow("C");
    TakeJournal();
    EXPECT_EQ(ui->GetUIForm(c)->DepthInUIGroup(), 3);

    ui->CloseUIForm(b);  // C moves down to 2; A stays at 1
    // B was already covered by C, so it is paused and closed without another OnCover. A lay below
    // B and keeps its depth, so it hears nothing.
    EXPECT_THAT(TakeJournal(), ElementsAre("B.OnPause", "B.OnClose", "C.OnDepthChanged(50,2)"));
    EXPECT_EQ(ui->GetUIForm(c)->DepthInUIGroup(), 2);

    ui->GetUIGroup("UI")->SetDepth(70);
    // A new group depth concerns every form in the group and is passed on from the top down.
    EXPECT_THAT(TakeJournal(), ElementsAre("C.OnDepthChanged(70,2)", "A.OnDepthChanged(70,1)"));
    ui->GetUIGroup("UI")->SetDepth(70);  // unchanged: nothing to say
    EXPECT_TRUE(TakeJournal().empty());
    EXPECT_EQ(ui->GetUIForm(a)->DepthInUIGroup(), 1);
}

TEST_F(UIGroupOrderTest, RefocusBringsAFormBackToTheTop) {
    std::int32_t a = OpenNow("A");
    std::int32_t b = OpenNow("B");
    TakeJournal();
    auto formA = ui->GetUIForm(a);
    ui->RefocusUIForm(formA, Any(std::string("focus")));
    // The stack is reordered first: A rises from 1 to 2 and B sinks from 2 to 1. OnRefocus comes
    // last, when A is already revealed on top. Neither form is paused, so there is no OnResume.
    EXPECT_THAT(TakeJournal(), ElementsAre("A.OnDepthChanged(50,2)", "A.OnReveal", "B.OnDepthChanged(50,1)",
                                           "B.OnCover", "A.OnRefocus"));
    EXPECT_EQ(LogicOf(a)->lastUserData, Any(std::string("focus")));
    auto group = ui->GetUIGroup("UI");
    EXPECT_EQ(group->CurrentUIForm(), formA);
    std::vector<std::int32_t> order;
    for (const auto& f : group->GetAllUIForms()) order.push_back(f->SerialId());
    // The group lists its forms from the top down, so the refocused A comes first.
    EXPECT_THAT(order, ElementsAre(a, b));

    ui->CloseUIForm(formA);  // B is on top again
    EXPECT_THAT(TakeJournal(), ElementsAre("A.OnCover", "A.OnPause", "A.OnClose", "B.OnReveal"));
}

TEST_F(UIGroupOrderTest, APausedGroupPausesEveryForm) {
    OpenNow("A");
    OpenNow("B");
    TakeJournal();
    auto group = ui->GetUIGroup("UI");
    group->SetPause(true);
    // Only B gets OnCover, because A was covered by it already.
    EXPECT_THAT(TakeJournal(), ElementsAre("B.OnCover", "B.OnPause", "A.OnPause"));
    RecordingLogic::updates.clear();
    engine->Step(0.02f);
    EXPECT_TRUE(RecordingLogic::updates.empty());
    group->SetPause(false);
    // Both forms resume but only the top one is revealed; A stays covered by B.
    EXPECT_THAT(TakeJournal(), ElementsAre("B.OnResume", "B.OnReveal", "A.OnResume"));
}

TEST_F(UIGroupOrderTest, AHookThatClosesAFormEndsTheRefreshItRunsIn) {
    std::int32_t a = OpenNow("A");
    TakeJournal();
    // B closes A as soon as it is revealed; the nested close refreshes the group itself.
    RecordingLogic::reaction = [this, a](RecordingLogic& logic, const std::string& hook) {
        if (logic.Name() == "B" && hook == "OnReveal" && ui->HasUIForm(a)) ui->CloseUIForm(a);
    };
    std::int32_t b = OpenNow("B");
    auto journal = TakeJournal();
    std::erase(journal, "A.OnRecycle");  // A may already be back in the pool
    // The nested close runs inside B.OnReveal. It covers, pauses and closes A, then moves B from
    // depth 2 to 1. The outer refresh must stop there: going on with its old view of the stack
    // would call hooks on the closed A.
    EXPECT_THAT(journal, ElementsAre("B.OnInit", "B.OnOpen", "B.OnDepthChanged(50,2)", "B.OnResume",
                                           "B.OnReveal", "A.OnCover", "A.OnPause", "A.OnClose",
                                           "B.OnDepthChanged(50,1)"));
    auto group = ui->GetUIGroup("UI");
    EXPECT_EQ(group->UIFormCount(), 1);
    EXPECT_EQ(group->CurrentUIForm(), ui->GetUIForm(b));
}

}  // namespace
}  // namespace vornel::fw::test
