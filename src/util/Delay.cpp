#include "src/util/Delay.h"

#include <cstdint>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace vornel::game {

namespace {

// Frame deltas summed up miss the delay by rounding: 0.1 s five times is not exactly 0.5 s.
constexpr double kTolerance = 1e-6;

}  // namespace

Delay::~Delay() { Cancel(); }

void Delay::Start() {
    auto owner = GetSceneObject();
    Engine* engine = Engine::Current();
    if (!owner || !engine) return;
    Cancel();
    owner->SetActive(false);
    struct Wait {
        std::weak_ptr<SceneObject> object;
        std::weak_ptr<Delay> delay;
        double left = 0;
        int hook = 0;
        std::int64_t startFrame = 0;  // the hook pass of this frame comes after Start: no time has passed yet
    };
    auto wait = std::make_shared<Wait>();
    wait->object = owner;
    wait->delay = SharedAs<Delay>();
    wait->left = delayTime;
    wait->startFrame = Time::FrameCount();
    hook_ = engine->AddFrameHook([wait, engine](float dt, float) {
        auto delay = wait->delay.lock();
        if (!delay || delay->IsDestroyed() || delay->hook_ != wait->hook) {
            engine->RemoveFrameHook(wait->hook);
            return;
        }
        if (Time::FrameCount() == wait->startFrame) return;
        wait->left -= dt;
        if (wait->left > kTolerance) return;
        delay->Cancel();
        if (auto o = wait->object.lock(); !IsNull(o)) o->SetActive(true);
    });
    wait->hook = hook_;
    engine_ = engine;
}

void Delay::OnDestroy() { Cancel(); }

void Delay::Cancel() {
    if (hook_ > 0 && engine_ && engine_ == Engine::Current()) engine_->RemoveFrameHook(hook_);
    hook_ = 0;
    engine_ = nullptr;
}

}  // namespace vornel::game
