// Behaviour tree assets (".asset"): reading the JSON, then building the tree on a behaviour component and
// running it for a few frames, as a loaded asset is used. Reading problems must surface as a ContentError.

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "platform/behavior/BehaviorComponent.h"
#include "platform/behavior/BehaviorTypes.h"
#include "platform/behavior/GlobalVariables.h"
#include "platform/behavior/TreeAsset.h"
#include "platform/engine/ContentError.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace {

vornel::Engine* engine = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vornel::bt::RegisterBehaviorTypes();
    vornel::fuzz::SilenceEngineLog();
    engine = new vornel::Engine();
    engine->Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vornel;
    std::shared_ptr<bt::TreeAsset> asset;
    try {
        asset = bt::TreeAsset::Parse(fuzz::Text(data, size), "Assets/Game/BuildResources/behavior/Input.asset");
    } catch (const ContentError&) {
        return 0;
    }
    auto holder = SceneObject::Create("Input");
    auto tree = holder->AddComponent<bt::BehaviorComponent>();
    tree->SetAsset(asset);
    tree->EnableBehavior();
    for (int i = 0; i < 3; ++i) engine->Step(0.25f);
    SceneObject::DestroyImmediate(holder);
    engine->Step(0.0f);
    bt::GlobalVariables::Instance()->Clear();
    return 0;
}
