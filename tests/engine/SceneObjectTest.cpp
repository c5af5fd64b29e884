/*
 * Builds a small object tree and checks how components are found, added, destroyed and copied
 * through it. The fixture puts one labelled recorder on each of four objects, two of them
 * inactive, so a search result shows by its labels which objects were visited. The recorders also
 * write their lifecycle hooks to a shared journal; tests that check hook order first empty it with
 * TakeJournal, then act, then read it again. Log counts serve the same way for refused operations.
 */
#include <gmock/gmock.h>

#include "platform/engine/Scene.h"
#include "tests/engine/EngineTestSupport.h"

namespace vornel::test {
namespace {

using ::testing::ElementsAre;

class SceneObjectTest : public EngineTest {
protected:
    // root(R) -> a(A) -> a1(A1, inactive object)
    //         -> b(inactive, B)
    void SetUp() override {
        EngineTest::SetUp();
        root = SceneObject::Create("root");
        a = SceneObject::Create("a", root->GetTransform());
        a1 = SceneObject::Create("a1", a->GetTransform());
        b = SceneObject::Create("b", root->GetTransform());
        // The recorders are attached while the four objects are still active; a1 and b are
        // switched off only afterwards.
        rootRecorder = AddRecorder(root, "R");
        AddRecorder(a, "A");
        AddRecorder(a1, "A1");
        AddRecorder(b, "B");
        a1->SetActive(false);
        b->SetActive(false);
    }
    // Reduces recorders to their labels in result order, so that one ElementsAre checks both the
    // choice and the order of a search.
    static std::vector<std::string> Labels(const std::vector<std::shared_ptr<Recorder>>& rs) {
        std::vector<std::string> out;
        for (const auto& r : rs) out.push_back(r->label);
        return out;
    }
    std::shared_ptr<SceneObject> root, a, a1, b;
    std::shared_ptr<Recorder> rootRecorder;
};

// The searches start at the object itself, which is why b, being inactive, finds not even its own
// recorder unless inactive objects are asked for. The upward search from the inactive a1 does find
// its own. The order is depth first: A1 below a comes before B.
TEST_F(SceneObjectTest, ComponentsInChildrenWithAndWithoutInactive) {
    EXPECT_THAT(Labels(root->GetComponentsInChildren<Recorder>()), ElementsAre("R", "A"));
    EXPECT_THAT(Labels(root->GetComponentsInChildren<Recorder>(true)), ElementsAre("R", "A", "A1", "B"));
    EXPECT_EQ(b->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(b->GetComponentInChildren<Recorder>(true)->label, "B");
    EXPECT_EQ(a->GetComponentInChildren<Recorder>()->label, "A");
    EXPECT_EQ(a1->GetComponentInParent<Recorder>()->label, "A1");
    EXPECT_EQ(a1->GetComponentInParent<Plain>(), nullptr);
}

// Lookup by type also matches derived types, so asking for Component on root counts its transform
// and its recorder. Over the tree the name finds 2 recorders on active objects and 4 with a1 and b
// included.
TEST_F(SceneObjectTest, ComponentsByReflectedTypeAndName) {
    const TypeInfo* recorder = TypeRegistry::Instance().Find<Recorder>();
    ASSERT_NE(recorder, nullptr);
    EXPECT_EQ(root->GetComponent(*recorder), rootRecorder);
    EXPECT_EQ(root->GetComponent("TestRecorder"), rootRecorder);
    EXPECT_EQ(root->GetComponent("Transform"), root->GetTransform());
    EXPECT_EQ(root->GetComponent("NoSuchType"), nullptr);
    EXPECT_EQ(root->GetComponents(*TypeRegistry::Instance().Find<Component>()).size(), 2u);  // transform, recorder
    EXPECT_EQ(root->GetComponentsInChildren("TestRecorder").size(), 2u);
    EXPECT_EQ(root->GetComponentsInChildren("TestRecorder", true).size(), 4u);
    EXPECT_EQ(root->GetComponentInChildren("TestRecorder", true), rootRecorder);
}

TEST_F(SceneObjectTest, AddComponentByTypeName) {
    auto added = root->AddComponent("TestRecorder");
    ASSERT_NE(std::dynamic_pointer_cast<Recorder>(added), nullptr);
    EXPECT_EQ(root->GetComponents<Recorder>().size(), 2u);
    EXPECT_EQ(root->AddComponent("NoSuchType"), nullptr);
    EXPECT_EQ(root->AddComponent("Scene"), nullptr);  // reflected, but not a component
    // One error for the unknown name and one for the type that is not a component. The refused
    // attachments below come after this count and are not part of it.
    EXPECT_EQ(CountLogs(LogType::Error), 2);
    EXPECT_FALSE(a->AttachComponent(rootRecorder));  // already on root
    EXPECT_FALSE(a->AttachComponent(std::make_shared<Transform>()));
}

// The shared pointers taken before the destruction keep the memory alive, so the test can ask the
// remains for their state. Destroying a takes a1 and the recorder with it, and root is left with b
// as its one child.
TEST_F(SceneObjectTest, DestroyedObjectsReadAsNoneEverywhere) {
    Ref<SceneObject> weak(a);
    Any slot(a);
    auto recorder = a->GetComponent<Recorder>();
    auto childTransform = a1->GetTransform();
    SceneObject::DestroyImmediate(a);

    EXPECT_TRUE(IsNull(a));
    EXPECT_TRUE(IsNull(a1));
    EXPECT_TRUE(IsNull(recorder));
    EXPECT_TRUE(weak.IsNull());
    EXPECT_TRUE(slot.IsNone());
    EXPECT_EQ(recorder->GetSceneObject(), nullptr);
    EXPECT_EQ(recorder->GetTransform(), nullptr);
    EXPECT_FALSE(recorder->IsActiveAndEnabled());
    EXPECT_EQ(a->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(childTransform->Parent(), nullptr);
    EXPECT_EQ(root->GetTransform()->ChildCount(), 1);

    // Operations on the remains do nothing.
    a->SetActive(true);
    EXPECT_FALSE(a->ActiveInHierarchy());
    EXPECT_EQ(a->AddComponent<Recorder>(), nullptr);
    EXPECT_EQ(a->GetScene(), nullptr);
    // Nothing is expected of these two calls except that destroying something twice is harmless.
    SceneObject::Destroy(a);
    SceneObject::DestroyImmediate(recorder);
}

TEST_F(SceneObjectTest, DeferredComponentDestroyHappensAtTheEndOfTheFrame) {
    SceneObject::Destroy(rootRecorder);
    EXPECT_FALSE(rootRecorder->IsDestroyed());
    EXPECT_TRUE(rootRecorder->IsActiveAndEnabled());
    // Drops the entries from SetUp, so that what is read after the step belongs to this frame.
    TakeJournal();
    engine->Step(0.001f);
    EXPECT_TRUE(rootRecorder->IsDestroyed());
    EXPECT_EQ(root->GetComponent<Recorder>(), nullptr);
    auto journal = TakeJournal();
    // Guards the index below: with fewer than two entries, size() - 2 would wrap around. Only the
    // tail is compared, because the frame may have written other hooks first.
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(journal[journal.size() - 2], "R.OnDisable");
    EXPECT_EQ(journal.back(), "R.OnDestroy");
}

TEST_F(SceneObjectTest, InstantiateCopiesTheTreeMembersAndInnerReferences) {
    auto outside = SceneObject::Create("outside");
    // The label is changed before copying so that the copy's journal entries show whether its
    // members were already filled when Awake ran; otherwise they would not read "orig".
    rootRecorder->label = "orig";
    rootRecorder->count = 3;
    rootRecorder->mood = Mood::Angry;
    rootRecorder->target = a1;                                // inside the copied tree
    rootRecorder->other = outside->GetTransform();            // outside it
    root->GetTransform()->SetLocalPosition({1, 2, 3});
    root->SetTag("Player");
    root->SetLayer(4);
    TakeJournal();

    auto copy = SceneObject::Instantiate(root);
    auto copied = copy->GetComponent<Recorder>();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, rootRecorder);
    EXPECT_EQ(copied->count, 3);
    EXPECT_EQ(copied->mood, Mood::Angry);
    // A reference into the copied tree is redirected to the matching object of the copy, while the
    // one to outside still points to the original target.
    EXPECT_EQ(copied->target, copy->FindChild("a/a1"));
    EXPECT_EQ(copied->other, outside->GetTransform());
    EXPECT_EQ(copy->Tag(), "Player");
    EXPECT_EQ(copy->Layer(), 4);
    EXPECT_EQ(copy->GetTransform()->LocalPosition(), Vector3(1, 2, 3));
    EXPECT_FALSE(copy->FindChild("b")->ActiveSelf());
    EXPECT_EQ(copy->GetScene(), root->GetScene());
    // Members are copied before Awake runs.
    EXPECT_THAT(TakeJournal(), ElementsAre("orig.Awake", "orig.OnEnable", "A.Awake", "A.OnEnable"));

    // An inactive object can be copied by itself too, and the second argument becomes the parent
    // of the copy.
    auto below = SceneObject::Instantiate(a1, root->GetTransform());
    EXPECT_EQ(below->GetTransform()->Parent(), root->GetTransform());
}

// A component that is not reflected is left out with one warning, and the rest of the object is
// still copied.
TEST_F(SceneObjectTest, InstantiateSkipsComponentsThatAreNotReflected) {
    root->AddComponent<Plain>();
    auto copy = SceneObject::Instantiate(root);
    EXPECT_EQ(copy->GetComponent<Plain>(), nullptr);
    EXPECT_NE(copy->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(CountLogs(LogType::Warning), 1);
}

TEST_F(SceneObjectTest, ObjectsWithoutAnEngineStillRunTheirHooks) {
    engine.reset();
    // Must follow the reset, to drop whatever SetUp and the engine's end wrote; the comparison
    // below allows exactly four entries.
    TakeJournal();
    auto o = SceneObject::Create("free");
    AddRecorder(o, "F");
    EXPECT_EQ(o->GetScene(), nullptr);
    SceneObject::Destroy(o);  // at once without an engine
    EXPECT_TRUE(o->IsDestroyed());
    EXPECT_THAT(TakeJournal(), ElementsAre("F.Awake", "F.OnEnable", "F.OnDisable", "F.OnDestroy"));
}

}  // namespace
}  // namespace vornel::test
