#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/behavior/BehaviorComponent.h"
#include "platform/behavior/GlobalVariables.h"
#include "platform/behavior/TreeAsset.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/framework/ComponentRegistry.h"
#include "src/combat/BehaviorAsset.h"
#include "src/combat/CombatTypes.h"

namespace vornel::game::test {

// A tree with the variables the pool tests look at: an int, a scene object, a list and a record, and a
// task tree that runs until stopped (it waits a long time).
inline constexpr const char* kSkillAsset = R"({
  "behaviorName": "Skill01",
  "variables": [
    {"name": "gameObject", "kind": "SharedSceneObject"},
    {"name": "hp", "kind": "SharedInt", "value": 0},
    {"name": "targets", "kind": "SharedIntList", "value": [4, 8]},
    {"name": "effect", "kind": "SharedEffectData", "value": {"EffectAssetName": "fx_hit", "GroupName": "Effect"}}
  ],
  "root": {"type": "Wait", "variables": {"seconds": 100}}
})";

inline constexpr const char* kSkillKey = "Assets/Game/BuildResources/behavior/Skill01.asset";

// A running engine with the combat types registered and a "Framework" object carrying the behaviour asset
// component, with the skill tree registered under kSkillKey.
class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterCombatTypes();
        bt::GlobalVariables::Instance()->Clear();
        engine = std::make_unique<Engine>();
        ASSERT_TRUE(engine->Start());
        framework = SceneObject::Create("Framework");
        pool = framework->AddComponent<BehaviorAsset>();
        asset = bt::TreeAsset::Parse(kSkillAsset, "Skill01.asset");
        pool->AddBehavior(kSkillKey, asset);
    }
    void TearDown() override { engine.reset(); }

    static std::shared_ptr<bt::BehaviorComponent> TreeOf(const std::shared_ptr<SceneObject>& holder) {
        return holder ? holder->GetComponent<bt::BehaviorComponent>() : nullptr;
    }
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) engine->Step(dt);
    }

    std::unique_ptr<Engine> engine;
    std::shared_ptr<SceneObject> framework;
    std::shared_ptr<BehaviorAsset> pool;
    std::shared_ptr<bt::TreeAsset> asset;
};

}  // namespace vornel::game::test
