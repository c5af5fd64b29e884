/*
 * Turns injected input events into per-frame state. The Inject methods append to a queue under its
 * mutex, and BeginFrame takes the whole batch, resets what lasts a single frame and passes the
 * events to Apply, which updates keys, mouse and touches. Some releases go back to the queue for
 * the next frame. The static Input functions forward to the state that Current picks. The mutex
 * guards the queue alone, so the rest of the state belongs to the thread that calls BeginFrame.
 */
#include "platform/engine/Input.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace vornel {

void InputState::InjectKeyDown(KeyCode key) {
    std::lock_guard lock(queueMutex_);
    queue_.push_back({EventKind::KeyDown, Code(key)});
}

void InputState::InjectKeyUp(KeyCode key) {
    std::lock_guard lock(queueMutex_);
    queue_.push_back({EventKind::KeyUp, Code(key)});
}

void InputState::InjectMousePosition(const Vector2& position) {
    std::lock_guard lock(queueMutex_);
    queue_.push_back({EventKind::MousePosition, 0, position});
}

void InputState::InjectMouseWheel(const Vector2& delta) {
    std::lock_guard lock(queueMutex_);
    queue_.push_back({EventKind::Wheel, 0, delta});
}

void InputState::InjectTouch(std::int32_t fingerId, const Vector2& position, TouchPhase phase) {
    std::lock_guard lock(queueMutex_);
    queue_.push_back({EventKind::Touch, fingerId, position, phase});
}

void InputState::Reset() {
    std::lock_guard lock(queueMutex_);
    queue_.clear();
    held_.clear();
    down_.clear();
    up_.clear();
    wheel_ = Vector2::zero;
    touches_.clear();
}

// Mouse buttons share the key sets with the keyboard. The number is clamped to 0 to 6, so -1 gives
// Mouse0 (512) and 9 gives Mouse6 (518).
KeyCode InputState::MouseKey(int button) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + std::clamp(button, 0, 6));
}

Touch InputState::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount()) return {};
    return touches_[static_cast<std::size_t>(index)];
}

void InputState::BeginFrame() {
    // A touch that ended was reported during the last frame and goes now, before new events are
    // applied.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    // Assumes no finger moved; events applied below overwrite this for the fingers they name.
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::zero;
    }
    // These describe a single frame. Held keys and the mouse position carry over.
    down_.clear();
    up_.clear();
    wheel_ = Vector2::zero;

    std::vector<Event> events;
    {
        std::lock_guard lock(queueMutex_);
        events.swap(queue_);
    }
    // A release that follows a press of the same key (or finger) in one batch waits for the next frame, so
    // each state is seen in at least one frame; later events of that key wait with it, in order.
    std::unordered_set<std::int32_t> pressedKeys;
    // For press, release, press of one key in a batch, the first press is applied now and the
    // other two are carried. Next frame both are applied, so the key reads as up, down and held in
    // that frame.
    std::unordered_set<std::int32_t> deferredKeys;
    // Fingers have their own sets because finger ids and key codes share the code field and could
    // be equal.
    std::unordered_set<std::int32_t> begunFingers;
    std::unordered_set<std::int32_t> deferredFingers;
    std::vector<Event> carried;
    for (const auto& e : events) {
        if (e.kind == EventKind::KeyDown || e.kind == EventKind::KeyUp) {
            if (deferredKeys.contains(e.code) || (e.kind == EventKind::KeyUp && pressedKeys.contains(e.code))) {
                deferredKeys.insert(e.code);
                carried.push_back(e);
                continue;
            }
            if (e.kind == EventKind::KeyDown) pressedKeys.insert(e.code);
        } else if (e.kind == EventKind::Touch) {
            bool ends = e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled;
            if (deferredFingers.contains(e.code) || (ends && begunFingers.contains(e.code))) {
                deferredFingers.insert(e.code);
                carried.push_back(e);
                continue;
            }
            if (e.phase == TouchPhase::Began) begunFingers.insert(e.code);
        }
        Apply(e);
    }
    if (!carried.empty()) {
        std::lock_guard lock(queueMutex_);
        // Carried events go to the front, as they are older than anything injected since the swap.
        queue_.insert(queue_.begin(), carried.begin(), carried.end());
    }
}

void InputState::Apply(const Event& e) {
    switch (e.kind) {
        case EventKind::KeyDown:
            // A repeated press of a held key adds nothing to the down set, so key repeat does not
            // read as a new press.
            if (held_.insert(e.code).second) down_.insert(e.code);
            break;
        case EventKind::KeyUp:
            // A release of a key that is not held is ignored.
            if (held_.erase(e.code) > 0) up_.insert(e.code);
            break;
        case EventKind::MousePosition: mousePosition_ = e.vector; break;
        // Wheel events add up within a frame: two of (0, 1) read as (0, 2).
        case EventKind::Wheel: wheel_ += e.vector; break;
        case EventKind::Touch: ApplyTouch(e); break;
    }
}

void InputState::ApplyTouch(const Event& e) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.code; });
    // A Moved event for an unknown finger starts a touch, and a second Began replaces the finger's
    // old entry, so a finger id appears at most once in the list.
    if (e.phase == TouchPhase::Began || (it == touches_.end() && e.phase == TouchPhase::Moved)) {
        if (it != touches_.end()) touches_.erase(it);
        touches_.push_back({e.code, e.vector, Vector2::zero, TouchPhase::Began});
        return;
    }
    // Ending an unknown finger does nothing, and a Stationary event changes nothing, not even the
    // position.
    if (it == touches_.end() || e.phase == TouchPhase::Stationary) return;
    // The delta sums the moves of one frame: from x = 10 to 12 and then 15 gives 2 + 3 = 5.
    it->deltaPosition += e.vector - it->position;
    it->position = e.vector;
    // A touch that begins and moves in one frame still reads as Began, though its position and
    // delta are updated.
    if (e.phase == TouchPhase::Moved && it->phase == TouchPhase::Began) return;
    it->phase = e.phase;
}

// Looked up on each call, so events injected while no engine runs go to the idle state's queue.
InputState& Input::Current() {
    if (Engine* e = Engine::Current()) return e->Input();
    static InputState idle;
    return idle;
}

bool Input::GetKey(KeyCode key) { return Current().GetKey(key); }
bool Input::GetKeyDown(KeyCode key) { return Current().GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return Current().GetKeyUp(key); }
bool Input::AnyKey() { return Current().AnyKey(); }
bool Input::AnyKeyDown() { return Current().AnyKeyDown(); }
bool Input::GetMouseButton(int button) { return Current().GetKey(InputState::MouseKey(button)); }
bool Input::GetMouseButtonDown(int button) { return Current().GetKeyDown(InputState::MouseKey(button)); }
bool Input::GetMouseButtonUp(int button) { return Current().GetKeyUp(InputState::MouseKey(button)); }
Vector3 Input::MousePosition() { return Current().MousePosition(); }
Vector2 Input::MouseScrollDelta() { return Current().MouseScrollDelta(); }
int Input::TouchCount() { return Current().TouchCount(); }
Touch Input::GetTouch(int index) { return Current().GetTouch(index); }
void Input::InjectKeyDown(KeyCode key) { Current().InjectKeyDown(key); }
void Input::InjectKeyUp(KeyCode key) { Current().InjectKeyUp(key); }
void Input::InjectMouseButtonDown(int button) { Current().InjectMouseButtonDown(button); }
void Input::InjectMouseButtonUp(int button) { Current().InjectMouseButtonUp(button); }
void Input::InjectMousePosition(const Vector2& position) { Current().InjectMousePosition(position); }
void Input::InjectMouseWheel(const Vector2& delta) { Current().InjectMouseWheel(delta); }
void Input::InjectTouch(std::int32_t fingerId, const Vector2& position, TouchPhase phase) {
    Current().InjectTouch(fingerId, position, phase);
}

}  // namespace vornel
