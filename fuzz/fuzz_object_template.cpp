// Object templates (".tpl"): reading the JSON, then instantiating what reads, as loading a template does.
// Every problem must surface as a ContentError.

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "platform/behavior/BehaviorTypes.h"
#include "platform/engine/ContentError.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ObjectTemplate.h"
#include "platform/engine/SceneObject.h"

namespace {

vornel::Engine* engine = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vornel::bt::RegisterBehaviorTypes();
    vornel::fuzz::RegisterMemberProbe();
    vornel::fuzz::SilenceEngineLog();
    // Kept for the whole run: instances are linked into its active scene.
    engine = new vornel::Engine();
    engine->Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vornel;
    std::shared_ptr<ObjectTemplate> tpl;
    try {
        tpl = ObjectTemplate::Parse(fuzz::Text(data, size), "Assets/Fuzz/Input.tpl");
    } catch (const ContentError&) {
        return 0;
    }
    try {
        if (auto root = tpl->Instantiate()) SceneObject::DestroyImmediate(root);
    } catch (const ContentError&) {
    }
    engine->Step(0.02f);
    return 0;
}
