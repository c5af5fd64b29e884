/*
 * Injects mouse and touch events, runs frames so that the stage takes them in, and checks which
 * object is hit, whose listeners are called and how drags end. Press, move and release get frames
 * of their own, because a click or a drag only comes from their sequence. Positions are given in
 * stage coordinates and go through the root's content scale before they meet an object. Buttons
 * made by the fixture write their names into one shared list, so its order is the order of the
 * clicks.
 */
#include <gmock/gmock.h>

#include "platform/uikit/UiButton.h"
#include "platform/uikit/UiController.h"
#include "platform/uikit/UiEventContext.h"
#include "platform/uikit/UiList.h"
#include "platform/uikit/UiTextField.h"
#include "tests/uikit/UiKitTestSupport.h"

namespace vornel::ui::test {
namespace {

class InputTest : public UiKitTest {
protected:
    // Makes a button that appends its name to the list when clicked. The name is captured by copy,
    // since the parameter is gone by the time of a click, and the list is reached through the
    // fixture, which has to outlive the listener. The button is returned without a parent: the
    // caller adds it where the test needs it.
    std::shared_ptr<UiButton> Button(const std::string& name, float x, float y, float w = 100, float h = 40) {
        auto b = std::make_shared<UiButton>(name);
        b->SetPosition(x, y);
        b->SetSize(w, h);
        b->AddClickListener([this, name] { clicks.push_back(name); });
        return b;
    }
    // Touch events in stage coordinates, one frame each.
    void Touch(int finger, const Vector2& stage, TouchPhase phase) {
        // Input takes screen coordinates, so the stage position is converted first. The frame that
        // follows lets the stage handle this event before the next one is injected.
        Input::InjectTouch(finger, Stage::ToScreen(stage), phase);
        Frames();
    }

    // Filled by the listeners and not emptied between clicks: a test that checks for silence
    // clears it first or compares the whole list.
    std::vector<std::string> clicks;
};

TEST_F(InputTest, AClickByPositionReachesTheButtonUnderIt) {
    root->AddChild(Button("left", 0, 0));
    root->AddChild(Button("right", 200, 0));
    Click({250, 20});
    EXPECT_EQ(clicks, (std::vector<std::string>{"right"}));
    // The button is 40 high from y 0, so 39 is its last whole row and 40 is outside: the lower
    // edge does not belong to it.
    Click({50, 39});
    Click({50, 40});  // just outside: nothing
    EXPECT_EQ(clicks, (std::vector<std::string>{"right", "left"}));
}

TEST_F(InputTest, TheHitTestHonoursSortingOrderSiblingOrderVisibilityAndTouchability) {
    auto under = root->AddChild(Button("under", 0, 0));
    auto over = root->AddChild(Button("over", 0, 0));
    Click({10, 10});
    EXPECT_EQ(clicks.back(), "over");  // the later sibling
    // The sorting order comes before the sibling order: "under" is the earlier child, yet order 1
    // lifts it above its sibling, which keeps the default.
    under->SetSortingOrder(1);
    Click({10, 10});
    EXPECT_EQ(clicks.back(), "under");  // the higher order
    under->SetVisible(false);
    Click({10, 10});
    EXPECT_EQ(clicks.back(), "over");
    over->SetTouchable(false);
    // Emptied because back() would go on showing the last name. With "under" hidden and "over" not
    // touchable, neither can take the click.
    clicks.clear();
    Click({10, 10});
    EXPECT_TRUE(clicks.empty());
    // A parent that is hidden hides its children from touches.
    over->SetTouchable(true);
    auto panel = std::make_shared<UiComponent>("panel");
    root->AddChild(panel);
    // The child stays visible and touchable throughout; only the panel's flag changes. The panel
    // is given no size, and its child at (500, 500) is still hit once the panel is visible.
    panel->AddChild(Button("inner", 500, 500));
    panel->SetVisible(false);
    Click({510, 510});
    EXPECT_TRUE(clicks.empty());
    panel->SetVisible(true);
    Click({510, 510});
    EXPECT_EQ(clicks, (std::vector<std::string>{"inner"}));
}

TEST_F(InputTest, APressAndReleaseOnDifferentObjectsIsNoClick) {
    root->AddChild(Button("a", 0, 0));
    root->AddChild(Button("b", 200, 0));
    MouseTo({10, 10});
    // Done step by step, since Click() presses and releases in one place. The press lands on "a"
    // and the release on "b", and neither of them is clicked.
    Input::InjectMouseButtonDown(0);
    Frames();
    MouseTo({210, 10});
    Frames();
    Input::InjectMouseButtonUp(0);
    Frames();
    EXPECT_TRUE(clicks.empty());
}

TEST_F(InputTest, AClickOnADisposedObjectDoesNothing) {
    auto button = root->AddChild(Button("gone", 0, 0));
    MouseTo({10, 10});
    Input::InjectMouseButtonDown(0);
    Frames();
    // Disposed between press and release, so the release has no pressed object left to complete a
    // click on.
    button->Dispose();
    Input::InjectMouseButtonUp(0);
    Frames();
    EXPECT_TRUE(clicks.empty());
    Click({10, 10});
    EXPECT_TRUE(clicks.empty());
    // The object has left the hit test as well: the root does not keep it as a stale target.
    EXPECT_EQ(root->TouchTarget(), nullptr);
}

TEST_F(InputTest, ClicksBubbleToTheFirstObjectWithClickListenersAndButtonsOnTheWayPlayTheirSound) {
    std::vector<std::string> sounds;
    // The hook receives the clip in place of playback and notes its name, which makes the order of
    // sounds checkable.
    UiConfig::SetSoundHook([&](const std::shared_ptr<AudioClip>& clip, float) { sounds.push_back(clip->Name()); });
    UiConfig::buttonSound = Clip("click");
    auto panel = std::make_shared<UiComponent>("panel");
    panel->SetSize(400, 400);
    root->AddChild(panel);
    auto button = std::make_shared<UiButton>("button");  // no listeners of its own
    button->SetSize(100, 40);
    panel->AddChild(button);
    auto label = std::make_shared<UiTextField>("label");
    label->SetText("x");
    button->AddChild(label);
    std::vector<std::string> seen;
    // Sender is the object whose listener runs, Initiator the one that was hit. The click at (2,
    // 2) hits the label and climbs over the button, which has no listeners, to the panel, where it
    // stops.
    panel->AddClickListener([&](const std::shared_ptr<UiEventContext>& e) {
        seen.push_back(e->Sender()->Name() + " from " + e->Initiator()->Name());
    });
    root->AddClickListener([&] { seen.push_back("root"); });  // above the first: not told
    Click({2, 2});
    EXPECT_EQ(seen, (std::vector<std::string>{"panel from label"}));
    // The button plays its sound although it has no listener: it is enough that the click passed
    // through it on the way up.
    EXPECT_EQ(sounds, (std::vector<std::string>{"click"}));
    // Panel is not opaque: its empty area is not hit, the root's listener is not reached either.
    Click({300, 300});
    EXPECT_EQ(seen.size(), 1u);
    panel->SetOpaque(true);
    // (300, 300) is inside the panel's 400 x 400 but away from the button. Once opaque, the panel
    // itself is hit there, so it is both sender and initiator.
    Click({300, 300});
    EXPECT_EQ(seen.back(), "panel from panel");
    // A button's own sound wins over the global one.
    button->SetSound(Clip("own"));
    Click({2, 2});
    EXPECT_EQ(sounds.back(), "own");
}

TEST_F(InputTest, TheOnlyListenerRuleReplacesEveryClickListener) {
    auto button = root->AddChild(Button("b", 0, 0));
    button->AddClickListener([&] { clicks.push_back("second"); });
    Click({5, 5});
    // Listeners added one after the other are both called, in the order in which they were added.
    EXPECT_EQ(clicks, (std::vector<std::string>{"b", "second"}));
    clicks.clear();
    button->SetOnlyClickListener([&] { clicks.push_back("only"); });
    // Each call drops what was there before, added listeners and an earlier only listener alike:
    // of the four set so far, just this one is called.
    button->SetOnlyClickListener([&] { clicks.push_back("latest"); });
    Click({5, 5});
    EXPECT_EQ(clicks, (std::vector<std::string>{"latest"}));
    button->ClearClickListeners();
    Click({5, 5});
    // The one entry is "latest" from the click before; the click after clearing added nothing.
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(InputTest, CheckButtonsToggleAndShowTheirPressedPage) {
    // The button is built from the package because the test needs its controller "button", whose
    // pages "up" and "down" show the state.
    ASSERT_NE(Add(kDemoPackage, "demo"), nullptr);
    auto button = std::dynamic_pointer_cast<UiButton>(UiPackage::CreateObject("demo", "Btn"));
    ASSERT_NE(button, nullptr);
    root->AddChild(button);
    button->SetMode(ButtonMode::Check);
    int changes = 0;
    button->OnChanged().Add([&] { ++changes; });
    auto page = button->GetController("button");
    MouseTo({5, 5});
    Input::InjectMouseButtonDown(0);
    Frames();
    EXPECT_TRUE(button->IsDown());
    // The page follows the press at once, before the release decides about the selection.
    EXPECT_EQ(page->SelectedPage(), "down");
    Input::InjectMouseButtonUp(0);
    Frames();
    EXPECT_TRUE(button->Selected());
    EXPECT_EQ(page->SelectedPage(), "down");  // selected shows down
    // The second click takes the selection back. Neither pressed nor selected, the button then
    // returns to "up".
    Click({5, 5});
    EXPECT_FALSE(button->Selected());
    EXPECT_EQ(page->SelectedPage(), "up");
    // One change for each completed click, two in all; a press alone does not count as a change.
    EXPECT_EQ(changes, 2);
}

TEST_F(InputTest, TouchesWorkLikeTheMouseAndKeepTheStagesPositions) {
    root->AddChild(Button("b", 100, 100));
    auto stage = Stage::Instance();
    // The finger's number is an id, not an index: id 3 is the only touch, so the count is 1.
    Touch(3, {110, 110}, TouchPhase::Began);
    EXPECT_EQ(stage->TouchCount(), 1);
    EXPECT_TRUE(stage->IsTouchDown(3));
    EXPECT_EQ(stage->GetTouchPosition(3), Vector2(110, 110));
    EXPECT_TRUE(stage->IsTouchOnUI());
    EXPECT_EQ(root->TouchTarget()->Name(), "b");
    // Moves by (10, 5) and stays inside the button, which covers 100 to 200 by 100 to 140, so the
    // release below is still a click.
    Touch(3, {120, 115}, TouchPhase::Moved);
    EXPECT_EQ(stage->GetTouchPosition(3), Vector2(120, 115));
    Touch(3, {120, 115}, TouchPhase::Ended);
    EXPECT_EQ(clicks, (std::vector<std::string>{"b"}));
    EXPECT_EQ(stage->TouchCount(), 0);
    Frames();
    EXPECT_FALSE(stage->IsTouchDown(3));
    // The pointer over nothing: no touch target.
    MouseTo({1500, 900});
    Frames();
    EXPECT_EQ(root->TouchTarget(), nullptr);
    EXPECT_FALSE(stage->IsTouchOnUI());
}

TEST_F(InputTest, ContentScaleFollowsTheMatchModeAndTheScreen) {
    struct Case {
        int screenW, screenH;
        ScreenMatchMode mode;
        float factor;
    };
    // Each axis gives screen size over design size, here 720 x 1600. MatchWidthOrHeight takes the
    // smaller one: 1440 / 720 = 2 and 3200 / 1600 = 2 give 2, but 1440 / 720 = 2 and 1600 / 1600 =
    // 1 give 1. The other two modes look at one axis and ignore the other, so 1920 x 1080 gives
    // about 2.67 by width and 0.675 by height.
    const Case cases[] = {
        {1440, 3200, ScreenMatchMode::MatchWidthOrHeight, 2.0f},
        {1440, 1600, ScreenMatchMode::MatchWidthOrHeight, 1.0f},  // the height limits it
        {1920, 1080, ScreenMatchMode::MatchWidth, 1920.0f / 720},
        {1920, 1080, ScreenMatchMode::MatchHeight, 1080.0f / 1600},
    };
    for (const auto& c : cases) {
        Screen::SetResolution(c.screenW, c.screenH);
        root->SetContentScaleFactor(720, 1600, c.mode);
        EXPECT_FLOAT_EQ(root->ContentScaleFactor(), c.factor) << c.screenW << "x" << c.screenH;
        // The root measures itself in scaled units, so it can be larger than the design size on
        // one axis: 1440 x 1600 at factor 1 gives a width of 1440, not 720.
        EXPECT_FLOAT_EQ(root->Width(), static_cast<float>(c.screenW) / c.factor);
        EXPECT_FLOAT_EQ(root->Height(), static_cast<float>(c.screenH) / c.factor);
    }
    // The screen changes: the next frame works the factor out again.
    root->SetContentScaleFactor(720, 1600, ScreenMatchMode::MatchWidthOrHeight);
    Screen::SetResolution(720, 1600);
    Frames();
    EXPECT_FLOAT_EQ(root->ContentScaleFactor(), 1.0f);
    auto window = std::make_shared<UiComponent>("window");
    root->MakeFullScreen(window);
    EXPECT_EQ(window->Size(), Vector2(720, 1600));
    // A click goes through the scale: a button at root (100, 100) sits at pixels (200, 200) with factor 2.
    Screen::SetResolution(1440, 3200);
    Frames();
    root->AddChild(Button("scaled", 100, 100));
    // 210 / 2 = 105 is inside the button, which starts at 100, and 150 / 2 = 75 is before it.
    // Without the scale 210 would miss, as the button is only 100 x 40.
    Click({210, 210});
    Click({150, 150});
    EXPECT_EQ(clicks, (std::vector<std::string>{"scaled"}));
    // The screen has 1440 x 3200 pixels now, but at factor 2 the root is still 720 x 1600 of its
    // own units, and that is the size the window takes.
    window->MakeFullScreen();
    EXPECT_EQ(window->Size(), Vector2(720, 1600));
}

TEST_F(InputTest, DraggableObjectsFollowTheTouchAndDropOnTheNearestComponentWithDropListeners) {
    auto target = std::make_shared<UiComponent>("target");  // has drop listeners
    target->SetSize(500, 500);
    target->SetPosition(1000, 0);
    root->AddChild(target);
    auto inner = std::make_shared<UiComponent>("inner");  // none: the drop walks past it
    inner->SetSize(200, 200);
    target->AddChild(inner);
    auto leaf = std::make_shared<UiButton>("leaf");
    leaf->SetSize(50, 50);
    inner->AddChild(leaf);
    std::vector<Any> drops;
    target->AddDropListener([&](const std::shared_ptr<UiEventContext>& e) { drops.push_back(e->Data()); });

    auto dragged = std::make_shared<UiButton>("dragged");
    dragged->SetSize(40, 40);
    dragged->SetPosition(10, 10);
    dragged->SetDraggable(true);
    // The payload travels with the drag and arrives at the drop listener as the event's data.
    dragged->SetDragPayload(Any("sword"));
    bool clicked = false;
    dragged->AddClickListener([&] { clicked = true; });
    std::vector<std::string> events;
    dragged->OnDragStart().Add([&] { events.push_back("start"); });
    dragged->OnDragEnd().Add([&] { events.push_back("end"); });
    root->AddChild(dragged);

    MouseTo({20, 20});
    Input::InjectMouseButtonDown(0);
    Frames();
    MouseTo({21, 20});  // within the sensitivity
    Frames();
    EXPECT_FALSE(dragged->Dragging());
    MouseTo({520, 20});
    Frames();
    EXPECT_TRUE(dragged->Dragging());
    // The point at which the object was grabbed is kept: pressed at (20, 20) with the object at
    // (10, 10), it stays 10 behind the pointer on both axes, so 520 - 10 = 510.
    EXPECT_EQ(dragged->XY(), Vector2(510, 10));
    EXPECT_EQ(root->DraggingObject(0), dragged);
    MouseTo({1020, 20});
    Frames();
    EXPECT_EQ(dragged->XY(), Vector2(1010, 10));
    Input::InjectMouseButtonUp(0);
    Frames();
    EXPECT_FALSE(dragged->Dragging());
    EXPECT_EQ(events, (std::vector<std::string>{"start", "end"}));
    EXPECT_FALSE(clicked);  // a drag is no click
    EXPECT_EQ(drops, (std::vector<Any>{Any("sword")}));
    // The dragged button was added last and lies right under the pointer, so it would win the hit
    // test if it took part. Without it "leaf" is hit, and the drop climbs from there over "inner"
    // to "target".
    EXPECT_EQ(root->TouchTarget(), leaf);  // the dragged object was left out
    // The focus goes to the component that took the drop, not to the leaf that was hit.
    EXPECT_EQ(root->Focus(), target);

    // Nothing with drop listeners under the release: dropped silently.
    MouseTo({1020, 20});
    // The object stayed at (1010, 10), where it was let go, so this press picks it up again.
    // (1500, 900) is outside the target, whose height ends at 500, and the number of drops stays
    // 1.
    Input::InjectMouseButtonDown(0);
    Frames();
    MouseTo({1500, 900});
    Frames();
    Input::InjectMouseButtonUp(0);
    Frames();
    EXPECT_EQ(drops.size(), 1u);
}

TEST_F(InputTest, StartDragFollowsATouchUntilItsReleaseAndADragStartListenerCanPreventIt) {
    auto agent = std::make_shared<UiObject>("agent");
    agent->SetSize(100, 100);
    // A touch does not hit this object, so the drag below comes from StartDrag alone, which needs
    // only the id of the touch to follow.
    agent->SetTouchable(false);
    root->AddChild(agent);
    Touch(1, {300, 300}, TouchPhase::Began);
    agent->SetPosition(300, 300);
    agent->StartDrag(1);
    EXPECT_TRUE(agent->Dragging());
    Touch(1, {350, 320}, TouchPhase::Moved);
    EXPECT_EQ(agent->XY(), Vector2(350, 320));
    agent->StopDrag();  // silently, no onDragEnd
    int ends = 0;
    agent->OnDragEnd().Add([&] { ++ends; });
    // The finger is still down and moving, but the drag is over, so the object stays where it is.
    Touch(1, {400, 400}, TouchPhase::Moved);
    EXPECT_EQ(agent->XY(), Vector2(350, 320));
    agent->StartDrag(1);
    // The drag began with the finger at (400, 400) and the object at (350, 320). The position that
    // comes with the release still counts as a move, by (10, 0), which gives (360, 320).
    Touch(1, {410, 400}, TouchPhase::Ended);
    EXPECT_FALSE(agent->Dragging());
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(agent->XY(), Vector2(360, 320));
    // A drag with no touch down ends at the next frame.
    agent->StartDrag(5);
    Frames();
    EXPECT_FALSE(agent->Dragging());
    EXPECT_EQ(ends, 2);
    // The listener runs inside StartDrag, so the refusal takes effect at once: the object is not
    // dragging even before a frame has passed.
    agent->OnDragStart().Add([](const std::shared_ptr<UiEventContext>& e) { e->PreventDefault(); });
    agent->StartDrag(0);
    EXPECT_FALSE(agent->Dragging());
}

TEST_F(InputTest, ListItemsClickedWithoutListenersOfTheirOwnReachTheListsItemListeners) {
    ASSERT_NE(Add(kDemoPackage, "demo"), nullptr);
    auto list = std::make_shared<UiList>("list");
    list->SetDefaultItem("ui://demo/Item");
    list->SetSize(100, 300);
    root->AddChild(list);
    list->SetNumItems(3);
    std::vector<std::shared_ptr<UiObject>> picked;
    // The data of the event is the clicked item itself, not its index.
    list->OnClickItem().Add(
        [&](const std::shared_ptr<UiEventContext>& e) { picked.push_back(e->Data().As<UiObject>()); });
    // y 35 is below the first item and inside the second, which has index 1.
    Click({5, 35});
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0], list->GetChildAt(1));
}

TEST_F(InputTest, AFailingListenerIsLoggedAndInputGoesOn) {
    auto button = root->AddChild(Button("b", 0, 0));
    button->SetOnlyClickListener([] { throw std::runtime_error("listener broke"); });
    // The exception does not leave the frame that runs the listener, or it would end the test
    // here. It turns into a log entry, and the next click is handled as usual.
    Click({5, 5});
    EXPECT_TRUE(LoggedContaining("listener broke"));
    button->SetOnlyClickListener([&] { clicks.push_back("again"); });
    Click({5, 5});
    EXPECT_EQ(clicks, (std::vector<std::string>{"again"}));
}

}  // namespace
}  // namespace vornel::ui::test
