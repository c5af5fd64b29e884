/*
 * Checks the static helpers reached through X on toolkit objects, and then the loader that
 * packages create. The model tests pin down who ends the life of a shown object: an entity that is
 * let go is hidden, while a plain object is destroyed when another replaces it but left alive by
 * RemoveDisplayObject. Hiding, delayed destruction and tweens need frames, so those tests call
 * Step before they look. The tests on paths, clicks and transitions work on small trees in memory
 * and run no frames of their own.
 */
#include <gmock/gmock.h>

#include "platform/core/TypeBuilder.h"
#include "platform/engine/Texture2D.h"
#include "platform/framework/entity/Entity.h"
#include "platform/framework/entity/EntityLogic.h"
#include "platform/tween/Tween.h"
#include "platform/uikit/DisplayContainer.h"
#include "platform/uikit/ModelHolder.h"
#include "platform/uikit/UiComponent.h"
#include "platform/uikit/UiEventContext.h"
#include "platform/uikit/UiGraph.h"
#include "platform/uikit/UiList.h"
#include "platform/uikit/UiTexture.h"
#include "platform/uikit/UiTransition.h"
#include "src/ui/UiKitExtension.h"
#include "tests/ui/UiFixture.h"

namespace vornel::game::test {
namespace {

using X = UiKitExtension;

// The logic of the test's entities.
class ModelLogic : public fw::EntityLogic {
public:
    // Looked up on each call, because the type is registered at run time; ShowEntity does that
    // before it shows the first entity.
    const TypeInfo* Type() const override { return TypeRegistry::Instance().Find<ModelLogic>(); }
};

// Taking the children as a list lets a whole tree be written as one nested expression.
std::shared_ptr<ui::UiComponent> Component(const std::string& name,
                                           std::vector<std::shared_ptr<ui::UiObject>> children = {}) {
    auto c = std::make_shared<ui::UiComponent>(name);
    for (auto& child : children) c->AddChild(child);
    return c;
}

class UiKitExtensionTest : public UiFixture {
protected:
    // An entity of group "G" shown from a content template; its object.
    std::shared_ptr<SceneObject> ShowEntity(std::int32_t id) {
        WriteContent("Assets/E.tpl", R"({"name": "E"})");
        if (!entities->HasEntityGroup("G")) entities->AddEntityGroup("G", 60, 10, 60, 0);
        // The type registry is one instance for the whole process, so a type registered by an
        // earlier test may still be there and must not be added twice.
        if (!TypeRegistry::Instance().Find<ModelLogic>())
            TypeBuilder<ModelLogic>("TestModelLogic").Base<fw::EntityLogic>().Constructor<>();
        entities->ShowEntity<ModelLogic>(id, "Assets/E.tpl", "G");
        // The entity appears some frames after the request. If the wait runs out, the last log
        // line is printed to help find the cause.
        EXPECT_TRUE(StepUntil([&] { return entities->HasEntity(id); })) << (logs.empty() ? "" : logs.back());
        auto entity = entities->GetEntity(id);
        return entity ? entity->GetSceneObject() : nullptr;
    }
};

TEST_F(UiKitExtensionTest, ModelTargetsLetGoAreHiddenWhenEntitiesAndDestroyedWhenPlain) {
    auto graph = std::make_shared<ui::UiGraph>("model");
    root->AddChild(graph);
    auto first = SceneObject::Create("first");
    auto holder = X::SetModelHolderTarget(graph, first);
    ASSERT_TRUE(holder);
    EXPECT_EQ(graph->NativeObject(), holder);
    EXPECT_EQ(holder->Target(), first);

    // A plain object the holder lets go is destroyed.
    auto second = SceneObject::Create("second");
    // The holder is kept as long as it has a target to replace; only the target changes.
    EXPECT_EQ(X::SetModelHolderTarget(graph, second), holder);
    Step();
    EXPECT_TRUE(first->IsDestroyed());
    EXPECT_EQ(holder->Target(), second);

    // Setting the target it shows keeps it.
    EXPECT_EQ(X::SetModelHolderTarget(graph, second), holder);
    Step();
    EXPECT_FALSE(second->IsDestroyed());

    // An entity is hidden by the entity manager, not destroyed.
    auto model = ShowEntity(-3);
    ASSERT_TRUE(model);
    X::SetModelHolderTarget(graph, model);
    Step();
    // The outgoing object decides what happens, not the incoming one: second is plain and is
    // destroyed although an entity takes its place.
    EXPECT_TRUE(second->IsDestroyed());
    // Null lets the entity go and leaves the holder without a target. The entity leaves its
    // manager, but its scene object lives on.
    X::SetModelHolderTarget(graph, nullptr);
    Step(2);
    EXPECT_FALSE(entities->HasEntity(-3));
    EXPECT_FALSE(model->IsDestroyed());
    EXPECT_EQ(holder->Target(), nullptr);

    // A holder without a target is replaced by a new one around the object.
    auto third = SceneObject::Create("third");
    auto replaced = X::SetModelHolderTarget(graph, third);
    EXPECT_NE(replaced, holder);
    // The old holder is disposed once replaced, so callers should go on with the returned holder
    // and not with one they kept.
    EXPECT_TRUE(holder->IsDisposed());
    EXPECT_EQ(replaced->Target(), third);
}

TEST_F(UiKitExtensionTest, RemoveDisplayObjectLetsItsTargetGoWithoutDestroyingIt) {
    auto graph = std::make_shared<ui::UiGraph>("model");
    auto box = Component("box", {graph});
    EXPECT_EQ(X::RemoveDisplayObject(Component("empty")), nullptr);

    auto plain = SceneObject::Create("plain");
    auto holder = X::SetModelHolderTarget(graph, plain);
    ASSERT_EQ(box->Container()->GetChildAt(0), holder);
    EXPECT_EQ(X::RemoveDisplayObject(box), holder);
    EXPECT_EQ(box->Container()->NumChildren(), 0);
    EXPECT_EQ(holder->Target(), nullptr);
    // A delayed destruction would show only after a frame, so the check that plain survives needs
    // this step.
    Step();
    EXPECT_FALSE(plain->IsDestroyed());

    auto model = ShowEntity(-4);
    auto other = std::make_shared<ui::UiGraph>("other");
    auto entityBox = Component("entityBox", {other});
    X::SetModelHolderTarget(other, model);
    // An entity is hidden on this path too; only plain objects are left as they are.
    X::RemoveDisplayObject(entityBox);
    Step(2);
    EXPECT_FALSE(entities->HasEntity(-4));
    EXPECT_FALSE(model->IsDestroyed());
}

TEST_F(UiKitExtensionTest, SetNativeObjectExShowsTheNodesHost) {
    auto graph = std::make_shared<ui::UiGraph>("model");
    auto node = std::make_shared<ui::DisplayObject>("node");
    X::SetNativeObjectEx(graph, node);
    auto holder = std::dynamic_pointer_cast<ui::ModelHolder>(graph->NativeObject());
    ASSERT_TRUE(holder);
    // The holder shows the scene object behind the display node, not the node itself.
    EXPECT_EQ(holder->Target(), node->GameObject());
    X::SetNativeObjectEx(graph, nullptr);
    EXPECT_EQ(holder->Target(), nullptr);
}

TEST_F(UiKitExtensionTest, FindChildWalksNamesAndYieldsNoneForABrokenPath) {
    auto leaf = std::make_shared<ui::UiObject>("leaf");
    auto top = Component("top", {Component("a", {Component("b", {leaf})}), std::make_shared<ui::UiObject>("plain")});
    struct Case {
        const char* path;
        std::shared_ptr<ui::UiObject> expected;
    };
    // Dots split the path into one name per level, so "a.b.leaf" goes three steps down from top.
    // In "a..b" the middle name is empty and must match no child; if it were skipped, the result
    // would be b.
    const Case cases[] = {
        {"a.b.leaf", leaf},
        {"a.missing.leaf", nullptr},
        {"plain.x", nullptr},  // a step below an object that is not a component
        {"a.b.leaf.deeper", nullptr},
        {"", nullptr},
        {"a..b", nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(X::FindChild(top, c.path), c.expected) << c.path;
    EXPECT_EQ(X::FindChild(top, "a")->Name(), "a");
    EXPECT_EQ(X::FindChild(nullptr, "a"), nullptr);
}

TEST_F(UiKitExtensionTest, SetOnClickLeavesOnlyTheNewListener) {
    auto button = std::make_shared<ui::UiObject>("b");
    std::vector<std::string> heard;
    // This listener is there to be displaced: had it stayed, heard would hold two entries after
    // the call.
    button->AddClickListener(ui::UiEventListener::Callback0([&] { heard.push_back("old"); }));
    X::SetOnClick(button, [&](const std::shared_ptr<ui::UiEventContext>&) { heard.push_back("new"); });
    button->OnClick().Call();
    EXPECT_EQ(heard, std::vector<std::string>{"new"});
    // An empty callback still removes the old listener but adds none, so this is the way to clear
    // a click handler.
    X::SetOnClick(button, {});
    EXPECT_FALSE(button->HasClickListeners());
}

TEST_F(UiKitExtensionTest, StopTransitionWithAllStopsDirectChildrenOnly) {
    // The levels share one transition name, so a single call could reach all three. No frame runs
    // in this test, so a transition that is not playing was stopped and did not simply end.
    auto make = [](const std::string& name) {
        auto c = Component(name);
        auto t = std::make_shared<ui::UiTransition>("t");
        ui::UiTransitionItem item;
        item.property = ui::TransitionProperty::Alpha;
        item.to = 0;
        item.duration = 10;
        t->AddItem(item);
        c->AddTransition(t);
        return c;
    };
    auto grandchild = make("grandchild");
    auto child = make("child");
    child->AddChild(grandchild);
    auto top = make("top");
    top->AddChild(child);
    // One digit per level in the order top, child, grandchild, with 1 for playing; "011" means
    // that only top was stopped.
    auto playing = [&] {
        std::string s;
        for (const auto& c : {top, child, grandchild}) s += c->GetTransition("t")->Playing() ? "1" : "0";
        return s;
    };
    for (const auto& c : {top, child, grandchild}) c->GetTransition("t")->Play();
    X::StopTransition(top, "t", false);
    EXPECT_EQ(playing(), "011");
    // The call before stopped top, so it is started again; "001" then shows that top and its
    // direct child were both stopped by the second call.
    top->GetTransition("t")->Play();
    X::StopTransition(top, "t", true);
    EXPECT_EQ(playing(), "001");
    // An unknown name and an object that is not a component have to be ignored; getting past both
    // calls is the check.
    X::StopTransition(top, "missing", true);
    X::StopTransition(std::make_shared<ui::UiObject>("plain"), "t", true);
}

TEST_F(UiKitExtensionTest, TweenMoveRunsTheCompletionAtTheEnd) {
    auto obj = std::make_shared<ui::UiObject>("o");
    int completed = 0;
    auto tween = X::TweenMove(obj, 30, 40, 0.1f, [&] { ++completed; });
    ASSERT_TRUE(tween);
    // Ten frames of 0.02 make 0.2 seconds, twice the duration, so the tween is over and a
    // completion that ran again would be counted.
    Step(10);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(obj->X(), 30);
    EXPECT_FLOAT_EQ(obj->Y(), 40);
    EXPECT_TRUE(X::TweenMove(obj, 0, 0, 0.1f, {}));
}

TEST_F(UiKitExtensionTest, AddItemFromPoolAtInsertsTheDefaultItem) {
    const std::string description = "package items\ncomponent Row size=100,20\n";
    ASSERT_TRUE(packages->AddPackage(Bytes(description.begin(), description.end()), "items", {}));
    auto list = std::make_shared<ui::UiList>("list");
    // AddItemFromPool is given no address, so the default item set here decides what is made.
    list->SetDefaultItem("ui://items/Row");
    auto a = list->AddItemFromPool();
    auto b = list->AddItemFromPool();
    // The list holds a at 0 and b at 1. Inserting at 1 gives a, inserted, b, which moves b to 2.
    auto inserted = X::AddItemFromPoolAt(list, 1);
    ASSERT_TRUE(inserted);
    EXPECT_EQ(list->GetChildIndex(inserted), 1);
    EXPECT_EQ(list->GetChildAt(0), a);
    EXPECT_EQ(list->GetChildAt(2), b);
    EXPECT_EQ(inserted->ResourceURL(), "ui://items/Row");
}

TEST_F(UiKitExtensionTest, LoaderExtensionShowsItsTextureForTexAddresses) {
    const std::string description = "package loaders\ncomponent Main size=100,100\nchild icon loader size=50,50\n";
    auto package = packages->AddPackage(Bytes(description.begin(), description.end()), "loaders", {});
    ASSERT_TRUE(package);
    auto main = std::dynamic_pointer_cast<ui::UiComponent>(package->CreateObject("Main"));
    // The cast works only because the fixture called LoaderExtension::Install before this object
    // was made.
    auto loader = std::dynamic_pointer_cast<LoaderExtension>(main->GetChild("icon"));
    ASSERT_TRUE(loader) << "packages do not make LoaderExtension loaders";

    // texture2D is still empty, so this address has nothing to show and loading fails.
    loader->SetUrl("tex");
    EXPECT_TRUE(loader->LoadFailed());
    EXPECT_EQ(loader->Texture(), nullptr);

    // The texture has to be in place before the address that shows it is set. Its width of 64 then
    // comes through the toolkit texture wrapped around it.
    loader->texture2D = std::make_shared<Texture2D>(64, 32);
    loader->SetUrl("tex://render");
    EXPECT_FALSE(loader->LoadFailed());
    ASSERT_TRUE(loader->Texture());
    EXPECT_EQ(loader->Texture()->NativeTexture(), loader->texture2D);
    EXPECT_EQ(loader->Texture()->Width(), 64);

    // Other addresses load the toolkit's way, which knows no files.
    loader->SetUrl("pictures/a.png");
    EXPECT_TRUE(loader->LoadFailed());
}

}  // namespace
}  // namespace vornel::game::test
