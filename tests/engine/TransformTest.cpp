/*
 * Places a child under a moved, turned and scaled parent and checks the conversions between local
 * and world values, then changes to the hierarchy and lookups of objects in it. Expected positions
 * are worked out by hand from that one arrangement, applying scale first, then rotation, then
 * translation. Tests that change the parent compare world values before and after, since local
 * ones may change. The last tests look up objects by name, path, tag and layer.
 */
#include <gmock/gmock.h>

#include "platform/core/Quaternion.h"
#include "platform/engine/LayerMask.h"
#include "tests/engine/EngineTestSupport.h"

namespace vornel::test {
namespace {

// Rotations and inverse conversions go through float arithmetic, so results are compared within
// this margin.
constexpr float kTol = 1e-4f;

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, kTol);
    EXPECT_NEAR(actual.y, expected.y, kTol);
    EXPECT_NEAR(actual.z, expected.z, kTol);
}

// A quaternion and its negative describe the same rotation, so components cannot be compared
// directly. For unit quaternions the dot product is 1 or -1 when the rotations agree, and the
// absolute value accepts both.
void ExpectSameRotation(const Quaternion& a, const Quaternion& b) {
    EXPECT_NEAR(std::abs(Quaternion::Dot(a, b)), 1.0f, kTol);
}

class TransformTest : public EngineTest {
protected:
    // parent at (1, 2, 3), turned 90 degrees about y, scaled 2; child one unit along the parent's x.
    void SetUp() override {
        EngineTest::SetUp();
        parent = SceneObject::Create("parent")->GetTransform();
        parent->SetLocalPosition({1, 2, 3});
        parent->SetLocalEulerAngles({0, 90, 0});
        parent->SetLocalScale({2, 2, 2});
        child = SceneObject::Create("child", parent)->GetTransform();
        child->SetLocalPosition({1, 0, 0});
    }
    std::shared_ptr<Transform> parent;
    std::shared_ptr<Transform> child;
};

// The child's local (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 0, -2) and moved by (1, 2, 3),
// which gives (1, 2, 1).
TEST_F(TransformTest, WorldValuesComposeThroughTheParent) {
    // Left-handed, y up: turning +90 about y takes +x to -z.
    ExpectNear(child->Position(), {1, 2, 1});
    ExpectSameRotation(child->Rotation(), Quaternion::Euler(0, 90, 0));
    ExpectNear(child->LossyScale(), {2, 2, 2});
    ExpectNear(child->Forward(), {1, 0, 0});
    ExpectNear(child->Right(), {0, 0, -1});
    ExpectNear(child->Up(), {0, 1, 0});
}

TEST_F(TransformTest, PointsVectorsAndDirectionsRoundTrip) {
    // The samples include the origin, negative values and fractions; for each, the inverse call
    // must undo the forward one.
    const Vector3 samples[] = {{0, 0, 0}, {1, 0, 0}, {-3, 4.5f, 2}, {10, -10, 0.25f}};
    for (const auto& p : samples) {
        ExpectNear(child->InverseTransformPoint(child->TransformPoint(p)), p);
        ExpectNear(child->InverseTransformVector(child->TransformVector(p)), p);
        ExpectNear(child->InverseTransformDirection(child->TransformDirection(p)), p);
    }
    ExpectNear(parent->TransformPoint({1, 0, 0}), child->Position());
    // A vector is scaled and turned, hence -2; a direction is only turned and keeps its length,
    // hence -1. Neither is moved by the parent's position, unlike the point above.
    ExpectNear(parent->TransformVector({1, 0, 0}), {0, 0, -2});
    ExpectNear(parent->TransformDirection({1, 0, 0}), {0, 0, -1});
}

TEST_F(TransformTest, SettingWorldValuesSolvesForLocalOnes) {
    // The offset from the parent is (4, 0, 0); turning it back by 90 degrees gives (0, 0, 4), and
    // dividing by the scale of 2 gives (0, 0, 2).
    child->SetPosition({5, 2, 3});
    ExpectNear(child->LocalPosition(), {0, 0, 2});
    ExpectNear(child->Position(), {5, 2, 3});
    child->SetRotation(Quaternion::identity);
    // For the world rotation to be none, the local one must cancel the parent's 90 degrees.
    ExpectSameRotation(child->LocalRotation(), Quaternion::Euler(0, -90, 0));
}

TEST_F(TransformTest, ReparentingKeepsWorldOrLocalValuesAsAsked) {
    auto other = SceneObject::Create("other")->GetTransform();
    other->SetLocalPosition({-4, 0, 0});
    other->SetLocalScale({0.5f, 0.5f, 0.5f});

    Vector3 world = child->Position();
    // Keeping world values means solving for new local ones: (5, 2, 1) from the new parent,
    // divided by 0.5, is (10, 4, 2), and the local scale becomes 4.
    child->SetParent(other, true);
    EXPECT_EQ(child->Parent(), other);
    ExpectNear(child->Position(), world);
    ExpectSameRotation(child->Rotation(), Quaternion::Euler(0, 90, 0));
    ExpectNear(child->LossyScale(), {2, 2, 2});

    Vector3 local = child->LocalPosition();
    // With false the local values stay as they are, so this time the child moves in the world.
    child->SetParent(parent, false);
    ExpectNear(child->LocalPosition(), local);

    // Without a parent, local and world values are the same thing. The object also stays in its
    // scene as a root.
    child->SetParent(nullptr, true);
    EXPECT_EQ(child->Parent(), nullptr);
    ExpectNear(child->LocalPosition(), child->Position());
    EXPECT_EQ(child->GetSceneObject()->GetScene(), parent->GetSceneObject()->GetScene());
}

// Either call would close a loop in the hierarchy. Both are refused with an error and leave the
// existing parents as they were.
TEST_F(TransformTest, ParentInsideOwnSubtreeIsRefused) {
    auto grandchild = SceneObject::Create("grandchild", child)->GetTransform();
    parent->SetParent(grandchild);
    child->SetParent(child);
    EXPECT_EQ(parent->Parent(), nullptr);
    EXPECT_EQ(child->Parent(), parent);
    EXPECT_EQ(CountLogs(LogType::Error), 2);
}

TEST_F(TransformTest, LookAtTranslateAndRotate) {
    auto t = SceneObject::Create("t")->GetTransform();
    // Seen from the origin the target lies along -z, so the object faces backwards. The moves
    // below depend on this.
    t->LookAt(Vector3{0, 0, -5});
    ExpectNear(t->Forward(), {0, 0, -1});
    t->LookAt(t->Position());  // no direction: unchanged
    ExpectNear(t->Forward(), {0, 0, -1});

    t->Translate({0, 0, 1});  // along its own forward
    ExpectNear(t->Position(), {0, 0, -1});
    // In world space +z is the opposite of the object's own forward, so this undoes the move
    // before it.
    t->Translate({0, 0, 1}, Space::World);
    ExpectNear(t->Position(), {0, 0, 0});

    t->SetRotation(Quaternion::Euler(90, 0, 0));
    // A turn about the object's own axes is multiplied on the right, one about the world's axes on
    // the left. Starting from 90 degrees about x, the two orders give different results, so a
    // mix-up would show.
    t->Rotate({0, 90, 0}, Space::Self);
    ExpectSameRotation(t->Rotation(), Quaternion::Euler(90, 0, 0) * Quaternion::Euler(0, 90, 0));
    t->SetRotation(Quaternion::Euler(90, 0, 0));
    t->Rotate({0, 90, 0}, Space::World);
    ExpectSameRotation(t->Rotation(), Quaternion::Euler(0, 90, 0) * Quaternion::Euler(90, 0, 0));
    t->SetRotation(Quaternion::identity);
    t->Rotate(Vector3::up, 90);
    ExpectNear(t->Forward(), {1, 0, 0});
}

TEST_F(TransformTest, ChildrenKeepOrderAndSiblingIndexes) {
    auto a = SceneObject::Create("a", parent)->GetTransform();
    auto b = SceneObject::Create("b", parent)->GetTransform();
    // The child from SetUp was there first, so the order is child, a, b. Indexes outside 0 to 2
    // give null.
    ASSERT_EQ(parent->ChildCount(), 3);
    EXPECT_EQ(parent->GetChild(0), child);
    EXPECT_EQ(parent->GetChild(2), b);
    EXPECT_EQ(parent->GetChild(3), nullptr);
    EXPECT_EQ(parent->GetChild(-1), nullptr);

    b->SetAsFirstSibling();
    // After b has moved to the front, a is already last and this changes nothing: the order is b,
    // child, a. Moving child to 0 then pushes b to 1.
    a->SetAsLastSibling();
    EXPECT_EQ(parent->GetChild(0), b);
    EXPECT_EQ(parent->GetChild(1), child);
    EXPECT_EQ(a->GetSiblingIndex(), 2);
    child->SetSiblingIndex(0);
    EXPECT_EQ(child->GetSiblingIndex(), 0);
    EXPECT_EQ(b->GetSiblingIndex(), 1);
}

TEST_F(TransformTest, DetachChildrenKeepsTheirWorldPlace) {
    Vector3 world = child->Position();
    // The children become roots, and their local values are recomputed so that they stay where
    // they were in the world.
    parent->DetachChildren();
    EXPECT_EQ(parent->ChildCount(), 0);
    EXPECT_EQ(child->Parent(), nullptr);
    ExpectNear(child->Position(), world);
}

TEST_F(TransformTest, FindAmongChildrenAndByPath) {
    auto deep = SceneObject::Create("deep", child);
    deep->SetActive(false);
    EXPECT_EQ(parent->Find("child"), child);
    EXPECT_EQ(parent->Find("child/deep"), deep->GetTransform());  // inactive ones too
    EXPECT_EQ(parent->Find("deep"), nullptr);                      // children only, not grandchildren
    EXPECT_EQ(parent->Find("child/missing"), nullptr);
    EXPECT_EQ(parent->GetSceneObject()->FindChild("child/deep"), deep);
    EXPECT_TRUE(child->IsChildOf(parent));
    EXPECT_FALSE(parent->IsChildOf(child));
    EXPECT_EQ(deep->GetTransform()->Root(), parent);
}

// A bare name matches at any depth, while a query with a slash is a path whose first step must be
// a root. That is why "child" is found but "/child" is not.
TEST_F(TransformTest, StaticFindSeesActiveObjectsOfLoadedScenes) {
    auto deep = SceneObject::Create("deep", child);
    struct Case {
        const char* query;
        std::shared_ptr<SceneObject> expected;
    };
    const Case cases[] = {
        {"child", child->GetSceneObject()},
        {"deep", deep},
        {"parent/child/deep", deep},
        {"/parent/child", child->GetSceneObject()},
        {"/child", nullptr},
        {"child/deep", nullptr},  // a path starts at a root
        {"", nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(SceneObject::Find(c.query), c.expected) << c.query;

    // Unlike Transform::Find, the static search skips inactive objects, whether asked by name or
    // by full path.
    deep->SetActive(false);
    EXPECT_EQ(SceneObject::Find("deep"), nullptr);
    EXPECT_EQ(SceneObject::Find("parent/child/deep"), nullptr);
}

TEST_F(TransformTest, TagsAndLayers) {
    auto o = child->GetSceneObject();
    o->SetTag("MainCamera");
    EXPECT_EQ(SceneObject::FindWithTag("MainCamera"), o);
    EXPECT_EQ(SceneObject::FindWithTag("Player"), nullptr);
    o->SetLayer(10);
    // Layers run from 0 to 31, so 32 and -1 are each refused with an error and the layer stays 10.
    o->SetLayer(32);
    o->SetLayer(-1);
    EXPECT_EQ(o->Layer(), 10);
    EXPECT_EQ(CountLogs(LogType::Error), 2);

    ASSERT_TRUE(LayerMask::SetLayerName(10, "Clickable"));
    EXPECT_FALSE(LayerMask::SetLayerName(32, "Nowhere"));
    EXPECT_EQ(SceneObject::NameToLayer("Clickable"), 10);
    EXPECT_EQ(SceneObject::LayerToName(10), "Clickable");
    EXPECT_EQ(SceneObject::NameToLayer("Missing"), -1);
    EXPECT_EQ(SceneObject::LayerToName(40), "");
    // Default is layer 0 and gives bit 0x1, Clickable is layer 10 and gives 0x400; the unknown
    // name adds nothing.
    EXPECT_EQ(LayerMask::GetMask({"Default", "Clickable", "Missing"}), 0x401);
    EXPECT_TRUE((LayerMask{1024}).Contains(10));
    EXPECT_FALSE((LayerMask{1024}).Contains(9));
    // Layer names are set through static calls and do not belong to the fixture, so they are put
    // back before another test can see them.
    LayerMask::ResetLayerNames();
    EXPECT_EQ(SceneObject::NameToLayer("Clickable"), -1);
}

}  // namespace
}  // namespace vornel::test
