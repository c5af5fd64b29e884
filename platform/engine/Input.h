#pragma once

#include <cstdint>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace vornel {

// Printable keys use their ASCII code (letters lower case); the rest are numbered from 256.
enum class KeyCode : std::int32_t {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Digit0 = 48, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Delete = 127,
    UpArrow = 256, DownArrow, RightArrow, LeftArrow,
    Insert, Home, End, PageUp, PageDown,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Mouse0 = 512, Mouse1, Mouse2, Mouse3, Mouse4, Mouse5, Mouse6,
};

enum class TouchPhase : std::int32_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    using IsValueType = void;

    std::int32_t fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;

    friend bool operator==(const Touch&, const Touch&) = default;
};

// The input of one engine run. Injected events queue up and are applied together at the start of the next
// frame, so a key pressed between frames reads as down for exactly that frame. Injecting is safe from any
// thread; reading is for the main thread.
class InputState {
public:
    void InjectKeyDown(KeyCode key);
    void InjectKeyUp(KeyCode key);
    void InjectMouseButtonDown(int button) { InjectKeyDown(MouseKey(button)); }
    void InjectMouseButtonUp(int button) { InjectKeyUp(MouseKey(button)); }
    void InjectMousePosition(const Vector2& position);
    void InjectMouseWheel(const Vector2& delta);
    // A finger's event: Began adds the touch, Moved moves it, Ended and Canceled end it (it is reported one
    // frame more with that phase). A touch without an event in a frame reads as Stationary.
    void InjectTouch(std::int32_t fingerId, const Vector2& position, TouchPhase phase);
    // Drops queued events and the current state.
    void Reset();

    // Applies the queued events; the engine calls it first in every frame.
    void BeginFrame();

    bool GetKey(KeyCode key) const { return held_.contains(Code(key)); }
    bool GetKeyDown(KeyCode key) const { return down_.contains(Code(key)); }
    bool GetKeyUp(KeyCode key) const { return up_.contains(Code(key)); }
    bool AnyKey() const { return !held_.empty(); }
    bool AnyKeyDown() const { return !down_.empty(); }
    Vector3 MousePosition() const { return Vector3(mousePosition_); }
    Vector2 MouseScrollDelta() const { return wheel_; }
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    // A default touch when the index is out of range.
    Touch GetTouch(int index) const;
    const std::vector<Touch>& Touches() const { return touches_; }

    static KeyCode MouseKey(int button);

private:
    enum class EventKind : std::uint8_t { KeyDown, KeyUp, MousePosition, Wheel, Touch };
    struct Event {
        EventKind kind;
        std::int32_t code = 0;
        Vector2 vector;
        TouchPhase phase = TouchPhase::Began;
    };
    static std::int32_t Code(KeyCode key) { return static_cast<std::int32_t>(key); }
    void Apply(const Event& e);
    void ApplyTouch(const Event& e);

    std::mutex queueMutex_;
    std::vector<Event> queue_;
    std::unordered_set<std::int32_t> held_;
    std::unordered_set<std::int32_t> down_;
    std::unordered_set<std::int32_t> up_;
    Vector2 mousePosition_;
    Vector2 wheel_;
    std::vector<Touch> touches_;
};

// The running engine's input.
class Input {
public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool AnyKey();
    static bool AnyKeyDown();
    // Buttons 0 (primary), 1 (secondary), 2 (middle), up to 6.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 MousePosition();
    static Vector2 MouseScrollDelta();
    static int TouchCount();
    static Touch GetTouch(int index);

    static void InjectKeyDown(KeyCode key);
    static void InjectKeyUp(KeyCode key);
    static void InjectMouseButtonDown(int button);
    static void InjectMouseButtonUp(int button);
    static void InjectMousePosition(const Vector2& position);
    static void InjectMouseWheel(const Vector2& delta);
    static void InjectTouch(std::int32_t fingerId, const Vector2& position, TouchPhase phase);

    // The running engine's input, or a process-wide idle one when none runs.
    static InputState& Current();
};

}  // namespace vornel
