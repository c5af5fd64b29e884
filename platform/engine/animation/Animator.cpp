/*
 * Plays one state of an AnimatorController at a time and calls the events its clip passes. Enter
 * sets the state and its time. Update or FixedUpdate, depending on timeMode, calls Advance, which
 * moves time_, collects the events in the span covered and hands them to Dispatch. Dispatch finds
 * the named method on the object's components and calls it through reflection. time_ counts
 * seconds since the start of the state and keeps growing across loops.
 */
#include "platform/engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Type.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/HookCall.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace vornel {
namespace {

// Most loops of a clip one step walks for events (a huge step does not call events without end).
constexpr int kMaxEventLoops = 64;

// The argument an event gives a method parameter of this kind.
Any EventArgument(const ParamInfo& p, const std::shared_ptr<AnimationEvent>& e) {
    switch (p.kind) {
        case ValueType::String:
            return Any(e->stringArgument);
        case ValueType::Float:
        case ValueType::Double:
            return Any(e->floatArgument);
        case ValueType::Int32:
        case ValueType::Int64:
            return Any(e->intArgument);
        case ValueType::Object:
            // A parameter of exactly the AnimationEvent type gets the event itself; another object
            // type gets objectArgument, or an empty value when that is null.
            if (p.type && p.type == TypeRegistry::Instance().Find<AnimationEvent>()) return Any(e);
            return e->objectArgument ? Any(e->objectArgument) : Any();
        default:
            return Any(e);
    }
}

// Several components may answer the same event, and those without a matching method are skipped
// silently.
void Dispatch(SceneObject& object, const std::shared_ptr<AnimationEvent>& e) {
    // Loops over a copy, because a called method may add or remove components. The enabled check
    // runs just before each call, so a component disabled by an earlier one is skipped.
    for (const auto& c : std::vector(object.Components())) {
        if (IsNull(c) || !c->IsActiveAndEnabled()) continue;
        const TypeInfo* type = c->Type();
        const MethodInfo* method = type ? type->FindMethod(e->method) : nullptr;
        if (!method || method->isStatic) continue;
        const Overload* chosen = nullptr;
        // An overload with one parameter wins over one without, in whichever order they are
        // listed. Among several with one parameter the last is taken; longer ones do not qualify.
        for (const auto& o : method->overloads)
            if (o.params.size() == 1 || (o.params.empty() && !chosen)) chosen = &o;
        if (!chosen) continue;
        CallHook(*c, [&](Component& target) {
            std::vector<Any> args;
            if (!chosen->params.empty()) args.push_back(EventArgument(chosen->params[0], e));
            chosen->invoke(static_cast<Object*>(&target), args);
        });
    }
}

}  // namespace

const TypeInfo* Animator::Type() const { return TypeRegistry::Instance().Find<Animator>(); }

void Animator::OnEnable() {
    // Starts over from the default state unless keeping is asked for and a state has been entered
    // before.
    if (!keepStateWhenDisabled || !hasState_) ResetToDefaultState();
}

void Animator::Update() {
    // Exactly one of Update and FixedUpdate advances the time in a given mode, so no time is
    // counted twice.
    if (timeMode == AnimatorTimeMode::FixedStep) return;
    Advance(timeMode == AnimatorTimeMode::Unscaled ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

void Animator::FixedUpdate() {
    if (timeMode == AnimatorTimeMode::FixedStep) Advance(Time::FixedDeltaTime());
}

void Animator::SetController(const std::shared_ptr<AnimatorController>& controller) {
    controller_ = controller;
    ResetToDefaultState();
}

// The result points into the controller's state list and holds only while that list is unchanged.
// It is null without a controller, before a state is entered, or when state_ lies past the end.
const AnimatorController::State* Animator::Current() const {
    if (!controller_ || !hasState_ || state_ >= controller_->States().size()) return nullptr;
    return &controller_->States()[state_];
}

void Animator::ResetToDefaultState() {
    // Stays false when there is no controller or no default state, which makes Advance do nothing.
    hasState_ = false;
    time_ = 0;
    if (!controller_) return;
    if (const auto* d = controller_->DefaultState())
        Enter(static_cast<std::size_t>(d - controller_->States().data()), 0);
}

// Needs a controller and an index within its states. The time is a fraction of the state's length:
// 0.25 of a 2-second state starts at 0.5 seconds.
void Animator::Enter(std::size_t state, float normalizedTime) {
    state_ = state;
    hasState_ = true;
    const auto& s = controller_->States()[state];
    time_ = static_cast<double>(normalizedTime) * s.Length();
}

void Animator::Play(const std::string& stateName, std::int32_t layer, float normalizedTime) {
    const std::string who = "Animator of \"" + Name() + "\": ";
    if (!controller_) {
        EngineLog::LogWarning(who + "no controller to play \"" + stateName + "\"");
        return;
    }
    // There is a single layer, 0, and -1 is accepted for it as well.
    if (layer != -1 && layer != 0) {
        EngineLog::LogWarning(who + "layer " + std::to_string(layer) + " does not exist");
        return;
    }
    const auto* s = controller_->FindState(stateName);
    if (!s) {
        EngineLog::LogWarning(who + "no state \"" + stateName + "\"");
        return;
    }
    // FindState returns a pointer into States(), so the distance from the first element is the
    // index.
    const auto index = static_cast<std::size_t>(s - controller_->States().data());
    // With kKeepTime, asking for the state already playing changes nothing, so repeated calls do
    // not restart it; another state starts at 0.
    if (normalizedTime == kKeepTime) {
        if (hasState_ && index == state_) return;
        normalizedTime = 0;
    }
    Enter(index, normalizedTime);
}

// Turns the hash into a name and leaves the layer check and the start time to the other overload.
// A missing controller gives the same warning as an unknown hash.
void Animator::Play(std::int32_t stateHash, std::int32_t layer, float normalizedTime) {
    const auto* s = controller_ ? controller_->FindState(stateHash) : nullptr;
    if (!s) {
        EngineLog::LogWarning("Animator of \"" + Name() + "\": no state with hash " + std::to_string(stateHash));
        return;
    }
    Play(s->name, layer, normalizedTime);
}

void Animator::Advance(float deltaTime) {
    const auto* s = Current();
    if (!s) return;
    const double delta = static_cast<double>(deltaTime) * speed * s->speed;
    const double before = time_;
    // Playing backwards stops at the start of the state.
    time_ = std::max(0.0, time_ + delta);
    // Events are called in forward playback alone.
    if (delta <= 0 || !s->clip || s->clip->Events().empty()) return;
    const auto clip = s->clip;
    const double length = clip->length;
    // Events are collected before any is called, since a called method may change the state or the
    // clip's event list during the loop.
    std::vector<std::shared_ptr<AnimationEvent>> due;
    if (length <= 0) {
        // A clip without length gives its events once, in the step that leaves time 0.
        if (before == 0)
            for (const auto& e : clip->Events()) due.push_back(e);
    } else if (!clip->isLooping) {
        const double hi = std::min(time_, length);
        for (const auto& e : clip->Events()) {
            const double t = e->time;
            // The span includes its start but not its end, so an event on a step boundary is
            // called once. An event exactly at the clip's end needs the second test: with length 1
            // and a step from 0.9 to 1.05, hi is 1 and the first test misses it.
            if ((t >= before && t < hi) || (t == length && before < length && time_ >= length)) due.push_back(e);
        }
    } else {
        // Splits the step into one span per loop. With length 1, a step from 0.9 to 2.1 covers
        // loops 0 to 2 as 0.9 to 1, 0 to 1 and 0 to 0.1.
        const auto first = static_cast<long long>(std::floor(before / length));
        const auto last = std::min(static_cast<long long>(std::floor(time_ / length)), first + kMaxEventLoops);
        for (long long k = first; k <= last; ++k) {
            const double start = static_cast<double>(k) * length;
            const double lo = std::max(before, start) - start;
            const double hi = std::min(time_, start + length) - start;
            for (const auto& e : clip->Events())
                if (e->time >= lo && e->time < hi) due.push_back(e);
        }
    }
    // Holding the owner here keeps the object alive while the called methods run.
    auto owner = GetSceneObject();
    if (!owner) return;
    for (const auto& e : due) Dispatch(*owner, e);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(std::int32_t layer) const {
    AnimatorStateInfo info;
    const auto* s = Current();
    if (!s || (layer != 0 && layer != -1)) return info;
    info.name = s->name;
    info.tag = s->tag;
    info.nameHash = s->nameHash;
    info.tagHash = s->tag.empty() ? 0 : AnimatorNameHash(s->tag);
    info.length = s->Length();
    // Not wrapped at 1: in a looping state 2.5 means halfway through the third loop. A state
    // without length reports 0 at first and 1 once time has passed.
    info.normalizedTime = info.length > 0 ? static_cast<float>(time_ / info.length) : (time_ > 0 ? 1.0f : 0.0f);
    info.speed = s->speed;
    info.animatorSpeed = speed;
    info.loop = s->Loops();
    return info;
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(std::int32_t layer) const {
    const auto* s = Current();
    // With one state playing there is at most one entry; a state without a clip gives an empty
    // list.
    if (!s || !s->clip || (layer != 0 && layer != -1)) return {};
    return {AnimatorClipInfo{s->clip, 1.0f}};
}

bool Animator::HasState(std::int32_t layer, std::int32_t stateHash) const {
    return controller_ && (layer == 0 || layer == -1) && controller_->FindState(stateHash) != nullptr;
}

}  // namespace vornel
