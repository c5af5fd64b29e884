/*
 * Checks ray and overlap queries against box, sphere and capsule colliders: exact distances and
 * normals, order of hits, filtering by layer, activity and trigger setting, and the moment at
 * which a moved transform reaches the queries. Colliders are made at their final pose and queried
 * without stepping the engine; the test on moves is the one that changes poses afterwards and then
 * syncs or steps. Expected distances follow from the default sizes: a box edge of 1, a sphere or
 * capsule radius of 0.5 and a capsule height of 2.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/PhysicsTypes.h"
#include "platform/engine/physics/SphereCollider.h"
#include "tests/engine/EngineTestSupport.h"

namespace vornel::test {
namespace {

using ::testing::ElementsAre;

class RaycastTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterPhysicsTypes();
    }

    // The pose is set before the collider is added, so the collider starts at that place and
    // queries need no sync. Setting the transform afterwards would leave them with the old pose
    // until it is taken.
    template <class C>
    static std::shared_ptr<C> Make(const std::string& name, const Vector3& position,
                                   const Vector3& euler = Vector3::zero, const Vector3& scale = Vector3::one) {
        auto o = SceneObject::Create(name);
        o->GetTransform()->SetPosition(position);
        o->GetTransform()->SetEulerAngles(euler);
        o->GetTransform()->SetLocalScale(scale);
        return o->AddComponent<C>();
    }

    // A miss gives an empty string, so colliders in these tests need a name to be told from a
    // miss.
    static std::string HitName(const Ray& ray, float maxDistance = Physics::kInfinity,
                               std::int32_t mask = Physics::kAllLayers) {
        RaycastHit hit;
        if (!Physics::Raycast(ray, hit, maxDistance, mask)) return "";
        return hit.collider->Name();
    }
};

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 2e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(RaycastTest, ShapesWithRotationAndScaleAreHitWhereTheirSurfaceIs) {
    struct Case {
        const char* label;
        // Run only when the loop reaches the case, so that one shape at a time is in the scene.
        std::function<void()> make;
        Ray ray;
        // Measured along the ray from its origin; the expected hit point is derived from it.
        float distance;
        Vector3 normal;
    };
    // Sine and cosine of 45 degrees, about 0.7071, the components of the turned box's unit normal.
    const float s = std::sqrt(0.5f);
    const std::vector<Case> cases = {
        {"box",
         [] {
             Make<BoxCollider>("box", {0, 0, 10})->SetSize({2, 2, 2});
         },
         Ray({0, 0, 0}, {0, 0, 1}),
         9,
         {0, 0, -1}},
        {"box centre and scale",
         [] {
             // The front face is at local z = -1 - 0.5 = -1.5; scaled by 4 that is 6 in front of z
             // = 10, so the ray meets it at 4.
             auto b = Make<BoxCollider>("box", {0, 0, 10}, Vector3::zero, {1, 1, 4});
             b->SetCenter({0, 0, -1});  // 4 units nearer in world space
         },
         Ray({0, 0, 0}, {0, 0, 1}),
         4,
         {0, 0, -1}},
        {"box turned 45 degrees",
         [] {
             // The front edge is at z = 10 - √2, about 8.586, for x = 0. The face falls back at 45
             // degrees, so at x = 0.3 the ray goes 0.3 further, to about 8.886, and meets the face
             // that looks towards +x and -z.
             Make<BoxCollider>("box", {0, 0, 10}, {0, 45, 0})->SetSize({2, 2, 2});
         },
         Ray({0.3f, 0, 0}, {0, 0, 1}),
         10.3f - std::sqrt(2.0f),
         {s, 0, -s}},
        {"sphere",
         [] {
             Make<SphereCollider>("sphere", {0, 0, 10})->SetRadius(1);
         },
         Ray({0, 0, 0}, {0, 0, 1}),
         9,
         {0, 0, -1}},
        {"sphere scaled by its largest axis",
         [] {
             Make<SphereCollider>("sphere", {0, 0, 10}, Vector3::zero, {1, 3, 1});
         },  // radius 0.5 × 3
         Ray({0, 0, 0}, {0, 0, 1}),
         8.5f,
         {0, 0, -1}},
        {"capsule side",
         [] {
             // The default axis is y, so this ray meets the round side, one radius of 0.5 in front
             // of z = 10.
             Make<CapsuleCollider>("capsule", {0, 0, 10});
         },
         Ray({0, 0, 0}, {0, 0, 1}),
         9.5f,
         {0, 0, -1}},
        {"capsule cap from above",
         [] {
             Make<CapsuleCollider>("capsule", {0, 0, 10});
         },  // height 2: the cap ends 1 above the centre
         Ray({0, 10, 10}, {0, -1, 0}),
         9,
         {0, 1, 0}},
        {"capsule along x, scaled",
         [] {
             // The default height of 2 doubles with the x scale, so the near end is at x = -2, 8
             // units from the ray's start at x = -10.
             auto c = Make<CapsuleCollider>("capsule", {0, 0, 10}, Vector3::zero, {2, 1, 1});
             c->SetDirection(0);  // end to end 4 units along x
         },
         Ray({-10, 0, 10}, {1, 0, 0}),
         8,
         {-1, 0, 0}},
        {"capsule laid down by rotation",
         [] {
             // The cap that ended 1 above the centre now ends at x = 1, and 10 - 1 = 9.
             Make<CapsuleCollider>("capsule", {0, 0, 10}, {0, 0, 90});
         },  // its y axis along world x
         Ray({10, 0, 10}, {-1, 0, 0}),
         9,
         {1, 0, 0}},
    };
    for (const auto& c : cases) {
        c.make();
        RaycastHit hit;
        // A miss ends the test here, because the lines below read hit.collider.
        ASSERT_TRUE(Physics::Raycast(c.ray, hit)) << c.label;
        EXPECT_NEAR(hit.distance, c.distance, 2e-3f) << c.label;
        // The expected point comes from the table's distance and not from hit.distance, so point
        // and distance are checked independently.
        ExpectNear(hit.point, c.ray.GetPoint(c.distance));
        ExpectNear(hit.normal, c.normal);
        // Destroyed at once, or this shape would still stand in the way of the next case's ray.
        SceneObject::DestroyImmediate(hit.collider->GetSceneObject());
    }
    // Immediate destruction must also take the collider out of the physics world, without a step
    // in between.
    EXPECT_EQ(Physics::ColliderCount(), 0);
}

// The shapes are created out of order, so a sorted result cannot come from the order of creation.
// Their surfaces are at 4.5, 9.5 and 19.5.
TEST_F(RaycastTest, TheNearestHitComesFirst) {
    Make<SphereCollider>("far", {0, 0, 20});
    Make<BoxCollider>("near", {0, 0, 5});
    Make<SphereCollider>("middle", {0, 0, 10});
    const Ray ray({0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(HitName(ray), "near");
    std::vector<std::string> names;
    std::vector<float> distances;
    for (const auto& h : Physics::RaycastAll(ray)) {
        names.push_back(h.collider->Name());
        distances.push_back(h.distance);
    }
    EXPECT_THAT(names, ElementsAre("near", "middle", "far"));
    EXPECT_TRUE(std::is_sorted(distances.begin(), distances.end()));
    EXPECT_EQ(HitName(ray, 4.0f), "");  // too short
    // The near face at 4.5 lies between the two lengths tried, 4 and 5.
    EXPECT_EQ(HitName(ray, 5.0f), "near");
    EXPECT_EQ(HitName(ray, 0.0f), "");
}

TEST_F(RaycastTest, LayersActivityAndEnabledChooseWhatIsHit) {
    auto near = Make<BoxCollider>("near", {0, 0, 5});
    auto far = Make<BoxCollider>("far", {0, 0, 10});
    const Ray ray({0, 0, 0}, {0, 0, 1});
    near->GetSceneObject()->SetLayer(10);
    EXPECT_EQ(HitName(ray, 100, 1 << 10), "near");
    // The far box stays on layer 0, so this mask looks past the nearer one.
    EXPECT_EQ(HitName(ray, 100, 1 << 0), "far");
    EXPECT_EQ(HitName(ray, 100, 0), "");
    EXPECT_EQ(HitName(ray, 100, (1 << 10) | 1), "near");  // the nearest of the layers asked for
    EXPECT_EQ(HitName(ray), "near");                      // every layer by default
    near->GetSceneObject()->SetLayer(0);
    near->SetEnabled(false);
    EXPECT_EQ(HitName(ray), "far");
    near->SetEnabled(true);
    EXPECT_EQ(HitName(ray), "near");
    near->GetSceneObject()->SetActive(false);
    EXPECT_EQ(HitName(ray), "far");
    // With the near box inactive and the far one destroyed, nothing is left to hit until the near
    // one is activated again.
    SceneObject::DestroyImmediate(far->GetSceneObject());
    EXPECT_EQ(HitName(ray), "");
    near->GetSceneObject()->SetActive(true);
    EXPECT_EQ(HitName(ray), "near");
}

// The argument of a single query overrides the global trigger setting both ways: Ignore while
// triggers are included, Include while they are not.
TEST_F(RaycastTest, TriggersAndRaysStartingInside) {
    auto trigger = Make<SphereCollider>("trigger", {0, 0, 5});
    trigger->SetIsTrigger(true);
    Make<BoxCollider>("wall", {0, 0, 10});
    RaycastHit hit;
    const Ray ray({0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(HitName(ray), "trigger");
    ASSERT_TRUE(Physics::Raycast(ray, hit, 100, Physics::kAllLayers, TriggerQuery::Ignore));
    EXPECT_EQ(hit.collider->Name(), "wall");
    Physics::SetQueriesIncludeTriggers(false);
    EXPECT_EQ(HitName(ray), "wall");
    ASSERT_TRUE(Physics::Raycast(ray, hit, 100, Physics::kAllLayers, TriggerQuery::Include));
    EXPECT_EQ(hit.collider->Name(), "trigger");
    // A ray from inside the wall does not hit the wall.
    EXPECT_EQ(HitName(Ray({0, 0, 10}, {0, 0, 1})), "");
    EXPECT_EQ(HitName(Ray({0, 0, 10}, {0, 0, -1}), 100, Physics::kAllLayers), "");  // the trigger is ignored
}

TEST_F(RaycastTest, MovesAreTakenAtSteppingSyncingOrAutomatically) {
    auto box = Make<BoxCollider>("box", {0, 0, 5});
    const Ray ray({0, 0, 0}, {0, 0, 1});
    box->GetTransform()->SetPosition({0, 50, 5});
    EXPECT_EQ(HitName(ray), "box");  // not taken yet
    // Takes the pending move to y = 50, after which the box is off the ray.
    Physics::SyncTransforms();
    EXPECT_EQ(HitName(ray), "");
    box->GetTransform()->SetPosition({0, 0, 5});
    engine->Step(0.001f);  // no fixed step is due: the frame takes the transforms after Update
    EXPECT_EQ(HitName(ray), "box");
    Physics::SetAutoSyncTransforms(true);
    // With automatic syncing the query itself takes the move, with no step or explicit sync.
    box->GetTransform()->SetPosition({0, 50, 5});
    EXPECT_EQ(HitName(ray), "");
    // The collider's own members take effect at once.
    Physics::SetAutoSyncTransforms(false);
    // The object stays at y = 50, and a centre of -50 brings the box back to y = 0, onto the ray.
    box->SetCenter({0, -50, 0});
    EXPECT_EQ(HitName(ray), "box");
    // A depth of 6 reaches 3 in front of z = 5, so the face is now at 2.
    box->SetSize({1, 1, 6});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_NEAR(hit.distance, 2.0f, 2e-3f);
    EXPECT_TRUE(box->Raycast(ray, hit, 100));
    // This asks the one collider only; the ray at y = 10 passes well above its top at 0.5.
    EXPECT_FALSE(box->Raycast(Ray({0, 10, 0}, {0, 0, 1}), hit, 100));
}

TEST_F(RaycastTest, OverlapQueries) {
    auto a = Make<SphereCollider>("a", {0, 0, 0});
    auto b = Make<BoxCollider>("b", {3, 0, 0});
    auto c = Make<CapsuleCollider>("c", {0, 0, 4});
    c->GetSceneObject()->SetLayer(8);
    auto names = [](const std::vector<std::shared_ptr<Collider>>& found) {
        std::vector<std::string> out;
        for (const auto& f : found) out.push_back(f->Name());
        return out;
    };
    // The other two surfaces start at x = 2.5 and z = 3.5, out of reach of a radius of 1.
    EXPECT_THAT(names(Physics::OverlapSphere({0, 0, 0}, 1)), ElementsAre("a"));
    // The nearest points of a, b and c are about 2.0, 1.8 and 2.0 away, all within 3. The expected
    // order is that of creation, not of distance.
    EXPECT_THAT(names(Physics::OverlapSphere({1.5f, 0, 2}, 3)), ElementsAre("a", "b", "c"));
    EXPECT_THAT(names(Physics::OverlapSphere({1.5f, 0, 2}, 3, 1 << 8)), ElementsAre("c"));
    EXPECT_THAT(names(Physics::OverlapBox({3, 0, 0}, {0.1f, 0.1f, 0.1f})), ElementsAre("b"));
    EXPECT_FALSE(Physics::CheckSphere({0, 10, 0}, 1));
    EXPECT_TRUE(a->GetBounds().Contains({0.4f, 0, 0}));
}

}  // namespace
}  // namespace vornel::test
