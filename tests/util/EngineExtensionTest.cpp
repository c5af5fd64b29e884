/*
 * Checks helpers that work on scene hierarchies, materials, animators, timelines and lights. Most
 * tests share one small tree with an inactive branch, because the helpers differ in whether they
 * enter such a branch: name search and toon values do, while layer changes, shader passes and
 * animation do not. Missing objects or components are expected to give a neutral result instead of
 * an exception.
 */
#include <gmock/gmock.h>

#include "platform/engine/LayerMask.h"
#include "platform/engine/animation/AnimationClip.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/animation/AnimatorController.h"
#include "platform/engine/animation/TimelineDirector.h"
#include "platform/engine/animation/Timeline.h"
#include "platform/engine/animation/TimelineTrack.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/SkinnedMeshRenderer.h"
#include "src/util/EngineExtension.h"
#include "tests/util/UtilFixture.h"

namespace vornel::game::test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

using X = EngineExtension;

// root (active) > a (inactive) > target ; root > b > c
class HierarchyTest : public UtilTest {
protected:
    void SetUp() override {
        UtilTest::SetUp();
        root = SceneObject::Create("root");
        a = SceneObject::Create("a", root->GetTransform());
        target = SceneObject::Create("target", a->GetTransform());
        b = SceneObject::Create("b", root->GetTransform());
        c = SceneObject::Create("c", b->GetTransform());
        // Only a itself is switched off. target keeps its own active flag but is inactive through
        // its parent, which lets tests cover inherited inactivity.
        a->SetActive(false);
    }
    std::shared_ptr<SceneObject> root, a, target, b, c;
};

TEST_F(HierarchyTest, FindNameSearchesDepthFirstFromTheObjectIncludingInactiveOnes) {
    EXPECT_EQ(X::FindName(root, "target"), target);
    EXPECT_EQ(X::FindName(root, "root"), root);
    EXPECT_EQ(X::FindName(root, "c"), c);
    EXPECT_EQ(X::FindName(root, "missing"), nullptr);
    EXPECT_EQ(X::FindName(nullptr, "root"), nullptr);
    // Depth first: the first "twin" under a's branch wins over b's direct child of that name.
    auto first = SceneObject::Create("twin", target->GetTransform());
    // This twin is nearer to the root, at depth 2 against 3, so a breadth-first search would
    // return it instead.
    SceneObject::Create("twin", b->GetTransform());
    EXPECT_EQ(X::FindName(root, "twin"), first);
}

TEST_F(HierarchyTest, ChangeLayerSetsTheObjectAndWithAllItsActiveDescendants) {
    // Layer names are global, so the name set here is taken back at the end of the test.
    ASSERT_TRUE(LayerMask::SetLayerName(9, "Hero"));
    X::ChangeLayer(root, "Hero", false);
    EXPECT_EQ(root->Layer(), 9);
    EXPECT_EQ(b->Layer(), 0);
    X::ChangeLayer(root, "Hero", true);
    EXPECT_EQ(b->Layer(), 9);
    EXPECT_EQ(c->Layer(), 9);
    EXPECT_EQ(a->Layer(), 0);  // inactive
    EXPECT_EQ(target->Layer(), 0);
    // An unknown layer name leaves the layers as they were and is reported in the log.
    X::ChangeLayer(root, "NoSuchLayer", true);
    EXPECT_EQ(root->Layer(), 9);
    EXPECT_TRUE(Logged("NoSuchLayer"));
    LayerMask::ResetLayerNames();
}

TEST_F(HierarchyTest, ReleaseAndRemoveAllChildDestroyNowOrAtTheEndOfTheFrame) {
    X::RemoveAllChild(root);
    // Removal is deferred: the children still exist until the frame has run, and grandchildren
    // such as target then go with their parents.
    EXPECT_FALSE(X::IsNull(Any(std::shared_ptr<Object>(b))));
    Frames(1);
    EXPECT_TRUE(X::IsNull(Any(std::shared_ptr<Object>(b))));
    EXPECT_TRUE(X::IsNull(Any(std::shared_ptr<Object>(target))));
    EXPECT_FALSE(X::IsNull(Any(std::shared_ptr<Object>(root))));
    auto light = root->AddComponent<Light>();
    // With true the object is destroyed inside the call; with false, as for root below, it lives
    // until the end of the frame.
    X::Release(light, true);
    // The pointer itself is not null here. IsNull also reports true for an object that has been
    // destroyed, as well as for an empty Any.
    EXPECT_TRUE(X::IsNull(Any(std::shared_ptr<Object>(light))));
    EXPECT_TRUE(X::IsNull(Any()));
    X::Release(root, false);
    EXPECT_FALSE(root->IsDestroyed());
    Frames(1);
    EXPECT_TRUE(root->IsDestroyed());
}

TEST_F(HierarchyTest, ShaderPassesAndToonValuesGoToSharedMaterialsOfSkinnedRenderers) {
    // Has all the properties the toon call writes. The other materials lack some of them, to show
    // that missing ones are not added.
    auto shared = MaterialWith("body", {"_ShadowThreshold", "_RimThreshold", "_RimPower", "_SpecularScale",
                                        "_EdgeSmoothness", "_OutlineWidth"},
                               {"_Color"});
    auto ren6 = MaterialWith("ren6", {"_OutlineWidth", "_RimPower"});
    auto onInactive = MaterialWith("hidden", {"_OutlineWidth"});
    auto plain = MaterialWith("plain", {"_OutlineWidth"});
    b->AddComponent<SkinnedMeshRenderer>()->SetSharedMaterials({shared, ren6});
    target->AddComponent<SkinnedMeshRenderer>()->SetSharedMaterial(onInactive);
    c->AddComponent<MeshRenderer>()->SetSharedMaterial(plain);  // not skinned

    // The six numbers all differ so that swapped arguments would be noticed. The order ends with
    // edge smoothness 0.6 and then outline width 0.5.
    X::SetToonShaderParam(root, Color(1, 0, 0, 1), 0.1f, 0.2f, 0.3f, 0.4f, 0.6f, 0.5f);
    EXPECT_EQ(shared->GetColor("_Color"), Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(shared->GetFloat("_ShadowThreshold"), 0.1f);
    EXPECT_FLOAT_EQ(shared->GetFloat("_RimThreshold"), 0.2f);
    EXPECT_FLOAT_EQ(shared->GetFloat("_RimPower"), 0.3f);
    EXPECT_FLOAT_EQ(shared->GetFloat("_SpecularScale"), 0.4f);
    EXPECT_FLOAT_EQ(shared->GetFloat("_EdgeSmoothness"), 0.6f);
    EXPECT_FLOAT_EQ(shared->GetFloat("_OutlineWidth"), 0.5f);
    // The ren6 material takes the rim power but keeps its outline width at 0, although it has that
    // property.
    EXPECT_FLOAT_EQ(ren6->GetFloat("_OutlineWidth"), 0);
    EXPECT_FLOAT_EQ(ren6->GetFloat("_RimPower"), 0.3f);
    EXPECT_FALSE(ren6->HasProperty("_Color"));  // only properties the material has
    // Toon values reach skinned renderers below inactive objects, unlike the shader pass switch
    // further down.
    EXPECT_FLOAT_EQ(onInactive->GetFloat("_OutlineWidth"), 0.5f);
    EXPECT_FLOAT_EQ(plain->GetFloat("_OutlineWidth"), 0);

    X::EnableShaderPass(root, "Outline", false);
    EXPECT_FALSE(shared->GetShaderPassEnabled("Outline"));
    EXPECT_TRUE(onInactive->GetShaderPassEnabled("Outline"));  // under an inactive object
    EXPECT_TRUE(plain->GetShaderPassEnabled("Outline"));
    X::EnableShaderPass(root, "Outline", true);
    EXPECT_TRUE(shared->GetShaderPassEnabled("Outline"));
}

TEST_F(HierarchyTest, AnimationHelpers) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Idle", std::make_shared<AnimationClip>("idle", 1.5f, true));
    controller->AddState("Attack", std::make_shared<AnimationClip>("attack", 0.75f, false));
    auto mine = root->AddComponent<Animator>();
    mine->SetController(controller);
    auto onB = b->AddComponent<Animator>();
    onB->SetController(controller);
    auto disabled = c->AddComponent<Animator>();
    disabled->SetController(controller);
    // Disabled before the first frame, to show that PlayAnimation passes it over.
    disabled->SetEnabled(false);
    auto onInactive = target->AddComponent<Animator>();
    onInactive->SetController(controller);
    b->AddComponent<Light>();  // unrelated component
    // One frame lets the enabled animators enter their first state, Idle, before anything is asked
    // of them.
    Frames(1);

    EXPECT_TRUE(X::isPlayAnimation(root, "Idle"));
    // The result is false even though root and b do change to Attack, so it must not be read as a
    // sign that nothing was played.
    EXPECT_FALSE(X::PlayAnimation(root, "Attack"));
    EXPECT_TRUE(X::isPlayAnimation(root, "Attack"));
    EXPECT_EQ(onB->GetCurrentAnimatorStateInfo(0).name, "Attack");
    // A time of 0 shows that the state was started from its beginning; no frame has run since the
    // call.
    EXPECT_EQ(onB->GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
    EXPECT_EQ(disabled->GetCurrentAnimatorStateInfo(0).name, "Idle");
    EXPECT_FALSE(X::isPlayAnimation(b, "Idle"));
    EXPECT_FALSE(X::isPlayAnimation(a, "Idle"));  // no animator on the object itself
    EXPECT_FALSE(X::PlayAnimation(nullptr, "Attack"));

    // The lookup goes by clip name, "attack", not by the state name "Attack". An unknown clip, a
    // null object or an animator without a controller gives -1.
    EXPECT_FLOAT_EQ(X::GetAnimationLength(root, "attack"), 0.75f);
    EXPECT_FLOAT_EQ(X::GetAnimationLength(b, "idle"), 1.5f);
    EXPECT_FLOAT_EQ(X::GetAnimationLength(root, "run"), -1);
    EXPECT_FLOAT_EQ(X::GetAnimationLength(nullptr, "idle"), -1);
    auto bare = SceneObject::Create("bare");
    bare->AddComponent<Animator>();
    EXPECT_FLOAT_EQ(X::GetAnimationLength(bare, "idle"), -1);
}

TEST_F(UtilTest, SetBindValueBindsTheNamedOutputOrLogsItsName) {
    auto timeline = std::make_shared<Timeline>();
    // Two tracks share the name Hero, to show that the first match alone is bound and the second
    // stays empty.
    for (const char* name : {"Camera", "Hero", "Hero"}) {
        auto track = std::make_shared<TimelineTrack>();
        track->name = name;
        timeline->tracks.push_back(track);
    }
    auto director = SceneObject::Create("director")->AddComponent<TimelineDirector>();
    director->SetPlayableAsset(timeline);
    auto hero = SceneObject::Create("hero");
    X::SetBindValue(director, "Hero", hero);
    EXPECT_EQ(director->GetGenericBinding(timeline->tracks[1]), hero);
    EXPECT_EQ(director->GetGenericBinding(timeline->tracks[2]), nullptr);
    // An unknown track name binds nothing here; it is written to the log instead.
    X::SetBindValue(director, "Boss", hero);
    EXPECT_THAT(log, Contains(HasSubstr("没找到: Boss")));
}

TEST_F(UtilTest, LightIntensity) {
    auto lamp = SceneObject::Create("lamp");
    auto dark = SceneObject::Create("dark");
    auto light = lamp->AddComponent<Light>();
    X::SetLightIntensity(lamp, 2.5f);
    EXPECT_FLOAT_EQ(light->intensity, 2.5f);
    EXPECT_FLOAT_EQ(X::GetLightIntensity(lamp), 2.5f);
    // This object has no light, so setting the intensity has no effect and reading it back gives
    // 0, the same as for a null object.
    X::SetLightIntensity(dark, 3);
    EXPECT_FLOAT_EQ(X::GetLightIntensity(dark), 0);
    EXPECT_FLOAT_EQ(X::GetLightIntensity(nullptr), 0);
}

}  // namespace
}  // namespace vornel::game::test
