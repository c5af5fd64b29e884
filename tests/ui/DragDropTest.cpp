/*
 * Plays a whole drag with injected mouse input and checks who receives the drop, what data arrives
 * and what state the shared drag object is left in. SetUp lays out a zone that listens for drops,
 * a graph that has no listener above it, and a source showing a model. DragTo presses, starts the
 * drag, moves and releases, with a Step after each input so that the UI handles it; the zone's
 * listener collects the data in drops. The drag object is reached through inst(), so TearDown ends
 * any drag and clears the agent's model.
 */
#include <gmock/gmock.h>

#include <limits>

#include "platform/uikit/ModelHolder.h"
#include "platform/uikit/UiComponent.h"
#include "platform/uikit/UiEventContext.h"
#include "platform/uikit/UiGraph.h"
#include "src/ui/ModelHolderDragDrop.h"
#include "src/ui/UiKitExtension.h"
#include "tests/ui/UiFixture.h"

namespace vornel::game::test {
namespace {

// A drop zone: "zone" has drop listeners; inside it "middle" (none) holds the graph "spot". Beside it, "bare"
// has no drop listeners anywhere above it. The source graph shows a model.
class DragDropTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        zone = std::make_shared<ui::UiComponent>("zone");
        zone->SetSize(300, 300);
        middle = std::make_shared<ui::UiComponent>("middle");
        middle->SetSize(300, 300);
        spot = std::make_shared<ui::UiGraph>("spot");
        spot->SetSize(100, 100);
        // The spot covers 100 to 200 on both axes, so a release at (150, 150) hits it, with middle
        // and zone above it.
        spot->SetPosition(100, 100);
        middle->AddChild(spot);
        zone->AddChild(middle);
        zone->AddDropListener([this](const std::shared_ptr<ui::UiEventContext>& c) { drops.push_back(c->Data()); });
        root->AddChild(zone);
        bare = std::make_shared<ui::UiGraph>("bare");
        bare->SetSize(200, 200);
        // Covers x 400 to 600 and y 0 to 200, clear of the zone, so a release at (500, 100) cannot
        // reach the zone's listener.
        bare->SetPosition(400, 0);
        root->AddChild(bare);

        source = std::make_shared<ui::UiGraph>("source");
        source->SetSize(100, 100);
        source->SetPosition(0, 1000);
        root->AddChild(source);
        model = SceneObject::Create("model");
        holder = UiKitExtension::SetModelHolderTarget(source, model);
        dd = ModelHolderDragDrop::inst();
    }

    void TearDown() override {
        // Cancel comes before the model is cleared and before the UI is taken down, so a test that
        // failed in mid-drag does not pass its state on to the next.
        dd->Cancel();
        UiKitExtension::SetModelHolderTarget(dd->dragAgent(), nullptr);
        UiFixture::TearDown();
    }

    // The mouse goes down at `from`, a drag starts there, moves to `to` and is released.
    void DragTo(const Vector2& from, const Vector2& to, const std::function<void()>& start) {
        MouseTo(from);
        Input::InjectMouseButtonDown(0);
        Step();
        // Runs while the button is held and the UI has seen the press, because StartDragEx refuses
        // to begin without a touch.
        start();
        // Goes by way of the midpoint, so the drag moves over two steps: from (50, 1050) to (150,
        // 150) it passes (100, 600).
        MouseTo(Vector2((from.x + to.x) / 2, (from.y + to.y) / 2));
        Step();
        MouseTo(to);
        Step();
        EXPECT_TRUE(dd->dragging());
        Input::InjectMouseButtonUp(0);
        Step();
    }

    std::shared_ptr<ui::UiComponent> zone, middle;
    std::shared_ptr<ui::UiGraph> spot, bare, source;
    std::shared_ptr<SceneObject> model;
    std::shared_ptr<ui::ModelHolder> holder;
    std::shared_ptr<ModelHolderDragDrop> dd;
    std::vector<Any> drops;
};

TEST_F(DragDropTest, TheAgentIsMadeOnceWithItsLooks) {
    EXPECT_EQ(ModelHolderDragDrop::inst(), dd);
    auto agent = dd->dragAgent();
    EXPECT_EQ(agent->Name(), "DragDropAgent");
    EXPECT_FALSE(agent->Touchable());
    EXPECT_TRUE(agent->Draggable());
    EXPECT_EQ(agent->Size(), Vector2(100, 100));
    EXPECT_FLOAT_EQ(agent->PivotX(), 0);
    EXPECT_FLOAT_EQ(agent->PivotY(), 0.5f);
    EXPECT_TRUE(agent->PivotAsAnchor());
    // The highest 32-bit value, so no sibling can be sorted above the agent.
    EXPECT_EQ(agent->SortingOrder(), std::numeric_limits<std::int32_t>::max());
    EXPECT_FALSE(dd->dragging());
}

TEST_F(DragDropTest, ADropWalksUpToTheNearestComponentWithDropListeners) {
    // The release hits "spot", which has no listener, and neither has "middle", so the search goes
    // on up to "zone". The drop must arrive once and carry "sword", the data of the first start.
    DragTo(Vector2(50, 1050), Vector2(150, 150), [&] {
        dd->StartDrag(holder, Any(std::string("sword")), 0);
        EXPECT_TRUE(dd->dragging());
        EXPECT_EQ(dd->dragAgent()->Parent(), root);
        // A second start while dragging is ignored.
        dd->StartDrag(holder, Any(std::string("shield")), 0);
    });
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0], Any(std::string("sword")));
    EXPECT_FALSE(dd->dragging());
    EXPECT_EQ(root->Focus(), zone);
    // The agent let its model go by the hide-or-destroy rule: the source holder's host is a plain object.
    auto agentHolder = std::dynamic_pointer_cast<ui::ModelHolder>(dd->dragAgent()->NativeObject());
    ASSERT_TRUE(agentHolder);
    EXPECT_EQ(agentHolder->Target(), nullptr);
}

TEST_F(DragDropTest, ADropWithoutAnyListenerOnTheWayIsDroppedSilently) {
    // Counts the lines beforehand, so that whatever setup logged does not matter, just what the
    // drag adds.
    const std::size_t logged = logs.size();
    DragTo(Vector2(50, 1050), Vector2(500, 100), [&] { dd->StartDrag(holder, Any(std::string("sword")), 0); });
    EXPECT_TRUE(drops.empty());
    EXPECT_FALSE(dd->dragging());
    EXPECT_EQ(logs.size(), logged) << logs.back();
}

TEST_F(DragDropTest, StartDragExUsesTheCallersModelAndNeedsATouch) {
    auto other = SceneObject::Create("other");
    UiKitExtension::SetModelHolderTarget(dd->dragAgent(), other);
    dd->StartDragEx(Any(std::string("gem")), 0);  // no touch down: the model goes
    EXPECT_FALSE(dd->dragging());
    // The model is checked after one more step, which gives its destruction time to take effect.
    Step();
    EXPECT_TRUE(other->IsDestroyed());

    auto mine = SceneObject::Create("mine");
    // The press is far from the source graph, so the drag does not depend on where the touch
    // began. The model has to be in the agent before StartDragEx, which takes no holder of its
    // own.
    DragTo(Vector2(600, 1500), Vector2(150, 150), [&] {
        UiKitExtension::SetModelHolderTarget(dd->dragAgent(), mine);
        dd->StartDragEx(Any(std::string("gem")), 0);
        auto agentHolder = std::dynamic_pointer_cast<ui::ModelHolder>(dd->dragAgent()->NativeObject());
        EXPECT_EQ(agentHolder->Target(), mine);
    });
    // One drop, so the refused start above delivered nothing.
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0], Any(std::string("gem")));
}

TEST_F(DragDropTest, CancelEndsTheDragWithoutADrop) {
    MouseTo(Vector2(50, 1050));
    Input::InjectMouseButtonDown(0);
    Step();
    dd->StartDrag(holder, Any(std::string("sword")), 0);
    ASSERT_TRUE(dd->dragging());
    dd->Cancel();
    EXPECT_FALSE(dd->dragging());
    // The pointer still goes to the zone and the button is released there, which would have been a
    // drop had the drag been running.
    MouseTo(Vector2(150, 150));
    Step();
    Input::InjectMouseButtonUp(0);
    Step();
    EXPECT_TRUE(drops.empty());
    dd->Cancel();  // not dragging: nothing
}

}  // namespace
}  // namespace vornel::game::test
