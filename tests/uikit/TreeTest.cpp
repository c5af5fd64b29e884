/*
 * Exercises the object tree of the UI toolkit: parenting, coordinate conversion, visibility bound
 * to controller pages, drawing order, native display objects, disposal and listener lists. The
 * trees are small and built in code from UiObject and UiComponent. Several tests change the
 * logical tree and then read the display container behind it, so that the two are seen to agree.
 * The root, the hand-stepped engine and the captured log come from the UiKitTest fixture, which
 * sets them up again for each test.
 */
#include <gmock/gmock.h>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/uikit/DisplayContainer.h"
#include "platform/uikit/ModelHolder.h"
#include "platform/uikit/UiController.h"
#include "platform/uikit/UiEventContext.h"
#include "platform/uikit/UiGraph.h"
#include "tests/uikit/UiKitTestSupport.h"

namespace vornel::ui::test {
namespace {

class TreeTest : public UiKitTest {
protected:
    // The object comes back without a parent; the caller decides where it goes. The default
    // geometry suits tests that look at order or visibility and not at positions.
    std::shared_ptr<UiObject> Child(const std::string& name, float x = 0, float y = 0, float w = 10, float h = 10) {
        auto o = std::make_shared<UiObject>(name);
        o->SetPosition(x, y);
        o->SetSize(w, h);
        return o;
    }
    std::vector<std::string> Names(const std::vector<std::shared_ptr<UiObject>>& objects) {
        std::vector<std::string> out;
        for (const auto& o : objects) out.push_back(o->Name());
        return out;
    }
    // Reads the display nodes, where Names reads the logical children. Comparing both lists shows
    // whether the display side followed a change. A node usually carries its object's name, but a
    // native object shows its own, such as "holder".
    std::vector<std::string> NodeNames(const DisplayContainer& c) {
        std::vector<std::string> out;
        for (const auto& n : c.Children()) out.push_back(n->Name());
        return out;
    }
};

TEST_F(TreeTest, ChildrenMoveBetweenParentsAndCyclesAreRefused) {
    auto a = std::make_shared<UiComponent>("a");
    auto b = std::make_shared<UiComponent>("b");
    auto c = Child("c");
    a->AddChild(b);
    b->AddChild(c);
    EXPECT_EQ(a->AddChild(a), nullptr);
    // Accepting this would close a loop between a and b. The count below is still 1, so the
    // refused call left b's list with c alone.
    EXPECT_EQ(b->AddChild(a), nullptr);  // a is b's ancestor
    EXPECT_EQ(b->NumChildren(), 1);
    // No RemoveChild is needed first: the call takes c out of b and appends it behind b in a's
    // list.
    a->AddChild(c);  // moves
    EXPECT_EQ(c->Parent(), a);
    EXPECT_EQ(b->NumChildren(), 0);
    EXPECT_EQ(Names(a->Children()), (std::vector<std::string>{"b", "c"}));
    // c goes from index 1 to index 0 and the list keeps two entries, so adding a present child
    // again does not duplicate it.
    a->AddChildAt(c, 0);  // moves within
    EXPECT_EQ(Names(a->Children()), (std::vector<std::string>{"c", "b"}));
    EXPECT_EQ(a->GetChild("b"), b);
    EXPECT_EQ(a->GetChild("zz"), nullptr);
    // With two children the valid indices are 0 and 1; anything beyond gives null instead of
    // failing.
    EXPECT_EQ(a->GetChildAt(5), nullptr);
    // Ancestry follows the present parents, so b stopped being an ancestor when c moved to a.
    EXPECT_TRUE(a->IsAncestorOf(c.get()));
    EXPECT_FALSE(b->IsAncestorOf(c.get()));
}

TEST_F(TreeTest, RemoveChildrenTakesAnInclusiveRangeAndDisposesOnRequest) {
    struct Case {
        int begin, end;
        bool dispose;
        std::vector<std::string> left;
    };
    // Both ends count: {1, 2} takes out c1 and c2, and {0, 0} takes out c0 alone. An end of -1
    // reaches to the last child, and an end past the last child stops there, so {2, 99} removes c2
    // and c3.
    const Case cases[] = {
        {0, -1, false, {}},
        {1, 2, true, {"c0", "c3"}},
        {2, 99, false, {"c0", "c1"}},
        {0, 0, true, {"c1", "c2", "c3"}},
    };
    for (const auto& k : cases) {
        auto parent = std::make_shared<UiComponent>();
        // These references keep removed children alive, so their parent and disposal state can
        // still be read after the parent has let go of them.
        std::vector<std::shared_ptr<UiObject>> kids;
        for (int i = 0; i < 4; ++i) kids.push_back(parent->AddChild(Child("c" + std::to_string(i))));
        parent->RemoveChildren(k.begin, k.end, k.dispose);
        EXPECT_EQ(Names(parent->Children()), k.left) << k.begin << ".." << k.end;
        for (const auto& kid : kids) {
            // A missing parent marks a removed child. Children that stayed must not be disposed,
            // even in the rows that ask for disposal.
            const bool removed = kid->Parent() == nullptr;
            EXPECT_EQ(kid->IsDisposed(), removed && k.dispose) << kid->Name();
        }
    }
}

TEST_F(TreeTest, GeometryFollowsPivotAnchorScaleAndTheRootsContentScale) {
    // Everything below the root doubles in global coordinates. The root's own position is not
    // scaled, because it is given in stage pixels.
    root->SetContentScaleFactor(2.0f);
    root->SetPosition(100, 50);  // the root sits in the stage at pixels
    auto panel = std::make_shared<UiComponent>("panel");
    panel->SetPosition(10, 20);
    root->AddChild(panel);
    auto box = Child("box", 30, 40, 100, 50);
    panel->AddChild(box);
    // root (100,50) + 2 * (panel (10,20) + box (30,40))
    EXPECT_EQ(box->LocalToGlobal(Vector2::zero), Vector2(180, 170));
    EXPECT_EQ(box->GlobalToLocal(Vector2(180, 170)), Vector2::zero);
    // The conversion ends at the root, so neither its position nor its content scale enters: 10 +
    // 30 + 1 = 41 and 20 + 40 + 1 = 61.
    EXPECT_EQ(box->LocalToRoot(Vector2(1, 1)), Vector2(41, 61));
    // The size is scaled as well: 100 x 50 becomes 200 x 100.
    EXPECT_EQ(box->GlobalRect(), Rect(180, 170, 200, 100));

    // With true the pivot is also the anchor, so half the size is subtracted from the position: 30
    // - 50 = -20 and 40 - 25 = 15.
    box->SetPivot(0.5f, 0.5f, true);  // (30, 40) is now the centre
    EXPECT_EQ(box->TopLeftInParent(), Vector2(-20, 15));
    // With false the position means the unscaled top-left again and the pivot is just the centre
    // for scaling. The centre lies at (80, 65), and the doubled size of 200 x 100 puts the
    // top-left at (80 - 100, 65 - 50), which happens to equal the result above.
    box->SetPivot(0.5f, 0.5f, false);
    box->SetScale(2, 2);  // grows about its centre, top-left moves out
    EXPECT_EQ(box->TopLeftInParent(), Vector2(-20, 15));
    // The round trip runs with pivot and scale both in effect, so the two conversions must undo
    // each other in full.
    EXPECT_EQ(box->GlobalToLocal(box->LocalToGlobal(Vector2(7, 9))), Vector2(7, 9));

    // A parentless object continues into its home.
    auto floating = Child("floating", 5, 5);
    EXPECT_EQ(floating->LocalToGlobal(Vector2::zero), Vector2(5, 5));
    // The home now takes the part of a parent in the conversion: 100 + 2 * 5 = 110 and 50 + 2 * 5
    // = 60.
    floating->SetHome(root);
    EXPECT_EQ(floating->LocalToGlobal(Vector2::zero), Vector2(110, 60));
}

TEST_F(TreeTest, ControllersShowAndHideTheChildrenBoundToTheirPages) {
    auto panel = std::make_shared<UiComponent>();
    auto c1 = std::make_shared<UiController>("c1");
    // Pages are numbered in the order they are added: progress is 0, box is 1, agree is 2. The
    // bindings below use these numbers.
    for (const char* page : {"progress", "box", "agree"}) c1->AddPage(page);
    panel->AddController(c1);
    auto a = panel->AddChild(Child("a"));
    auto b = panel->AddChild(Child("b"));
    auto always = panel->AddChild(Child("always"));
    a->SetDisplayPages("c1", {0});
    // An object may be bound to several pages and shows on each of them. The object named "always"
    // gets no binding and stays visible throughout.
    b->SetDisplayPages("c1", {1, 2});
    std::vector<Any> changes;
    // The event's data is the index of the newly selected page, which the comparison after the
    // loop relies on.
    c1->OnChanged().Add([&](const std::shared_ptr<UiEventContext>& e) { changes.push_back(e->Data()); });

    struct Step {
        int select;
        bool a, b;
    };
    for (const Step& s : {Step{0, true, false}, Step{1, false, true}, Step{2, false, true}, Step{0, true, false}}) {
        c1->SetSelectedIndex(s.select);
        EXPECT_EQ(a->FinalVisible(), s.a) << s.select;
        EXPECT_EQ(b->FinalVisible(), s.b) << s.select;
        EXPECT_TRUE(always->FinalVisible());
        // FinalVisible combines the object's own flag with the page binding. The binding leaves
        // the flag alone, so the two can be changed independently.
        EXPECT_TRUE(a->Visible());  // the own flag stays
    }
    EXPECT_EQ(changes, (std::vector<Any>{Any(1), Any(2), Any(0)}));  // selecting page 0 first changed nothing
    c1->SetSelectedPage("box");
    EXPECT_EQ(c1->SelectedIndex(), 1);
    // The loop ended on page 0, so "progress" is the page that was left.
    EXPECT_EQ(c1->PreviousPage(), "progress");
    // Cleared so that the search below finds a message of the refused selection and not an earlier
    // one.
    log.clear();
    c1->SetSelectedIndex(7);
    EXPECT_EQ(c1->SelectedIndex(), 1);
    EXPECT_TRUE(LoggedContaining("controller \"c1\": no page 7"));
    // Out of the parent the binding no longer hides it.
    panel->RemoveChild(a);
    // Page 1 is selected and a is bound to page 0, so it was hidden until it left the panel.
    EXPECT_TRUE(a->FinalVisible());
}

TEST_F(TreeTest, SortingOrderSetsTheDrawingOrderAndTheContainerFollowsIt) {
    auto panel = std::make_shared<UiComponent>("panel");
    auto a = panel->AddChild(Child("a"));
    auto b = panel->AddChild(Child("b"));
    auto c = panel->AddChild(Child("c"));
    // The same container is kept for the whole test, so the later checks show that it is updated
    // in place.
    auto container = panel->Container();
    EXPECT_EQ(NodeNames(*container), (std::vector<std::string>{"a", "b", "c"}));
    // Children left at the default order are drawn first, in child order. The raised value moves a
    // to the end of the drawing order.
    a->SetSortingOrder(5);
    EXPECT_EQ(Names(panel->ChildrenInDrawingOrder()), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(NodeNames(*container), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(Names(panel->Children()), (std::vector<std::string>{"a", "b", "c"}));  // the child order stays
    // The index counts in child order. In drawing order d leads the children without a sorting
    // order, and a still comes last.
    auto d = panel->AddChildAt(Child("d"), 0);
    EXPECT_EQ(NodeNames(*container), (std::vector<std::string>{"d", "b", "c", "a"}));
    panel->RemoveChild(b);
    EXPECT_EQ(NodeNames(*container), (std::vector<std::string>{"d", "c", "a"}));
    // Removing the object also takes its display node out of the container, while the nodes that
    // remain still lead back to their objects through Owner.
    EXPECT_EQ(b->GetDisplayObject()->Parent(), nullptr);
    EXPECT_EQ(a->GetDisplayObject()->Owner(), a);
}

TEST_F(TreeTest, AGraphsNativeObjectTakesItsPlaceInTheContainer) {
    auto panel = std::make_shared<UiComponent>("panel");
    panel->AddChild(Child("before"));
    auto graph = std::make_shared<UiGraph>("graph");
    panel->AddChild(graph);
    panel->AddChild(Child("after"));
    // The container is fetched before the native object is set, so the exchange has to happen in a
    // container that already exists. The end of the test covers the opposite order.
    auto container = panel->Container();
    auto holder = std::make_shared<ModelHolder>("holder");
    graph->SetNativeObject(holder);
    EXPECT_EQ(graph->NativeObject(), holder);
    EXPECT_EQ(graph->GetDisplayObject(), holder);
    EXPECT_EQ(holder->Owner(), graph);
    EXPECT_EQ(NodeNames(*container), (std::vector<std::string>{"before", "holder", "after"}));
    // Null brings the graph's own node back at the same index. The holder loses both parent and
    // owner, which leaves it free to be given to g2 below.
    graph->SetNativeObject(nullptr);
    EXPECT_EQ(NodeNames(*container), (std::vector<std::string>{"before", "graph", "after"}));
    EXPECT_EQ(holder->Parent(), nullptr);
    EXPECT_EQ(holder->Owner(), nullptr);
    // Set before the container exists: the container is built with it.
    auto late = std::make_shared<UiComponent>("late");
    auto g2 = std::make_shared<UiGraph>("g2");
    late->AddChild(g2);
    g2->SetNativeObject(holder);
    EXPECT_EQ(late->Container()->GetChildAt(0), holder);
}

TEST_F(TreeTest, AModelHolderHostsItsTargetBelowTheDisplayTreesHosts) {
    auto graph = std::make_shared<UiGraph>("graph");
    // The graph is attached to the root so that the chain of hosts checked below reaches the
    // stage.
    root->AddChild(graph);
    auto holder = std::make_shared<ModelHolder>();
    graph->SetNativeObject(holder);
    auto model = SceneObject::Create("model");
    holder->SetTarget(model);
    auto host = holder->GameObject();
    // Fatal on failure, because the checks below call through this pointer.
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(model->Parent(), host);
    // The hosts mirror the display tree up to the stage's, which survives scene loads.
    EXPECT_EQ(host->Parent(), root->Container()->GameObject());
    EXPECT_EQ(root->Container()->GameObject()->Parent(), Stage::Instance()->GameObject());
    EXPECT_EQ(Stage::Instance()->GameObject()->Parent(), nullptr);
    // Another target: the old one moves out to its scene's root and lives on.
    auto other = SceneObject::Create("other");
    holder->SetTarget(other);
    EXPECT_EQ(model->Parent(), nullptr);
    EXPECT_FALSE(model->IsDestroyed());
    EXPECT_EQ(other->Parent(), host);
    // Disposing the graph lets the target go before the hosts are destroyed.
    graph->Dispose();
    // A frame is stepped before the flags are read, so the test does not depend on the hosts being
    // gone as soon as Dispose returns.
    Frames();
    EXPECT_FALSE(other->IsDestroyed());
    EXPECT_EQ(other->Parent(), nullptr);
    EXPECT_TRUE(holder->IsDisposed());
    EXPECT_TRUE(host->IsDestroyed());
}

TEST_F(TreeTest, DisposingDetachesTheObjectAndEndsItsListenersAndTweens) {
    auto panel = std::make_shared<UiComponent>("panel");
    root->AddChild(panel);
    auto kid = std::make_shared<UiComponent>("kid");
    panel->AddChild(kid);
    int clicks = 0;
    kid->AddClickListener([&] { ++clicks; });
    kid->SetData(Any("payload"));
    bool completed = false;
    // The move takes 1 second and the two frames below cover 0.2 of it, so the tween is still
    // running when the panel is disposed.
    auto move = kid->TweenMove(100, 0, 1);
    move->WhenCompleted([&] { completed = true; });
    Frames(2);
    // The root now refers to kid as touch target and as focus. Disposal has to clear both, or the
    // root would keep pointing at a disposed object.
    root->SetTouchTarget(kid);
    root->SetFocus(kid);
    // The call is made on the parent, so every check on kid also shows that disposal goes down to
    // the children.
    panel->Dispose();
    EXPECT_TRUE(kid->IsDisposed());
    EXPECT_EQ(panel->Parent(), nullptr);
    EXPECT_EQ(root->NumChildren(), 0);
    EXPECT_FALSE(kid->HasClickListeners());
    EXPECT_TRUE(kid->Data().IsNone());
    EXPECT_FALSE(move->IsActive());
    EXPECT_EQ(root->TouchTarget(), nullptr);
    EXPECT_EQ(root->Focus(), nullptr);
    // Twenty frames make 2 seconds, well past the end of the move, so a tween that had survived
    // would have completed by now.
    Frames(20);
    EXPECT_FALSE(completed);
    EXPECT_EQ(clicks, 0);
    // Operations on a disposed object change nothing.
    EXPECT_EQ(kid->AddClickListener([&] { ++clicks; }), 0);
    EXPECT_EQ(root->AddChild(kid), nullptr);
}

TEST_F(TreeTest, ListenersAreCalledInOrderAndRemovedByIdOrWhileCalling) {
    UiEventListener listener("onTest");
    std::vector<std::string> calls;
    // Declared ahead of the handlers because the third one captures it by reference and needs the
    // id to remove the second.
    std::int64_t second = 0;
    listener.Add([&] { calls.push_back("first"); });
    second = listener.Add([&] {
        calls.push_back("second");
        // Adds to the list while it is being called. The new listener first runs in the next call.
        listener.Add([&] { calls.push_back("added"); });
    });
    listener.Add([&](const std::shared_ptr<UiEventContext>&) {
        calls.push_back("third");
        // The second handler has already run when this removes it, so the effect shows from the
        // next call on. There the id is gone, and removing it again changes nothing.
        listener.Remove(second);
    });
    listener.Call();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "third"}));
    calls.clear();
    // Since the second handler is gone, no further listener is added, and "added" appears once.
    listener.Call();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "added"}));
    // An empty callback is refused. The id 0 means that nothing was added, as with the click
    // listener on a disposed object.
    EXPECT_EQ(listener.Add(UiEventListener::Callback0()), 0);
    // Set replaces the whole list, where Add appends to it.
    listener.Set([&] { calls.push_back("only"); });
    calls.clear();
    listener.Call();
    EXPECT_EQ(calls, (std::vector<std::string>{"only"}));
}


}  // namespace
}  // namespace vornel::ui::test
