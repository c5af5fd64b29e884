/*
 * Checks how injected keys, mouse events and touches become the per-frame state that components
 * poll. Injection only queues an event; the next engine step applies it, so each test alternates
 * injecting, stepping and reading. Down, up, began and ended last for one frame each, and a press
 * and release queued together are spread over two frames so that neither is lost.
 */
#include <thread>

#include <gmock/gmock.h>

#include "platform/engine/Input.h"
#include "tests/engine/EngineTestSupport.h"

namespace vornel::test {
namespace {

// Holds the three answers about one key so that a single comparison checks them together. The
// stream operator lets a failed expectation print readable values.
struct KeyState {
    bool down, held, up;
    friend bool operator==(const KeyState&, const KeyState&) = default;
    friend std::ostream& operator<<(std::ostream& os, const KeyState& s) {
        return os << "{down " << s.down << ", held " << s.held << ", up " << s.up << "}";
    }
};

// The calls follow the field order of KeyState: down, held, up.
KeyState Read(KeyCode key) { return {Input::GetKeyDown(key), Input::GetKey(key), Input::GetKeyUp(key)}; }

class InputTest : public EngineTest {};

TEST_F(InputTest, KeyDownAndUpLastExactlyOneFrame) {
    Input::InjectKeyDown(KeyCode::Escape);
    EXPECT_EQ(Read(KeyCode::Escape), (KeyState{false, false, false}));  // applied at the next frame
    engine->Step(0.001f);
    EXPECT_EQ(Read(KeyCode::Escape), (KeyState{true, true, false}));
    engine->Step(0.001f);
    EXPECT_EQ(Read(KeyCode::Escape), (KeyState{false, true, false}));
    Input::InjectKeyDown(KeyCode::Escape);  // repeated press while held: no second down
    engine->Step(0.001f);
    EXPECT_EQ(Read(KeyCode::Escape), (KeyState{false, true, false}));
    // In the frame of the release the key already counts as not held, so up and held are not true
    // together.
    Input::InjectKeyUp(KeyCode::Escape);
    engine->Step(0.001f);
    EXPECT_EQ(Read(KeyCode::Escape), (KeyState{false, false, true}));
    engine->Step(0.001f);
    EXPECT_EQ(Read(KeyCode::Escape), (KeyState{false, false, false}));
    EXPECT_EQ(Read(KeyCode::Return), (KeyState{false, false, false}));
}

TEST_F(InputTest, PressAndReleaseBetweenTwoFramesAreSeenInTwoFrames) {
    // Space is pressed and released before any frame. The first step applies the press and holds
    // back the release, which the second step applies. The press of A, queued after that release,
    // is not delayed by it.
    Input::InjectKeyDown(KeyCode::Space);
    Input::InjectKeyUp(KeyCode::Space);
    Input::InjectKeyDown(KeyCode::A);
    engine->Step(0.001f);
    EXPECT_EQ(Read(KeyCode::Space), (KeyState{true, true, false}));
    EXPECT_EQ(Read(KeyCode::A), (KeyState{true, true, false}));
    EXPECT_TRUE(Input::AnyKeyDown());
    engine->Step(0.001f);
    EXPECT_EQ(Read(KeyCode::Space), (KeyState{false, false, true}));
    EXPECT_EQ(Read(KeyCode::A), (KeyState{false, true, false}));
    EXPECT_FALSE(Input::AnyKeyDown());
    // A is still held, so AnyKey is true although no key went down in this frame.
    EXPECT_TRUE(Input::AnyKey());
}

TEST_F(InputTest, AComponentSeesAKeyDownInOneUpdateOnly) {
    auto r = AddRecorder(SceneObject::Create("o"), "R");
    int seen = 0;
    r->onHook = [&](Recorder&, const std::string& hook) {
        if (hook == "Update" && Input::GetKeyDown(KeyCode::Escape)) ++seen;
    };
    Input::InjectKeyDown(KeyCode::Escape);
    // The component's first Update falls in the same step that applies the key, so it sees the
    // press there and not in the two steps after.
    for (int i = 0; i < 3; ++i) engine->Step(0.001f);
    EXPECT_EQ(seen, 1);
}

TEST_F(InputTest, MouseButtonsPositionAndWheel) {
    Input::InjectMousePosition({10, 20});
    Input::InjectMouseButtonDown(0);
    // Wheel movements within one frame add up: 1 + 2 = 3. The sum drops back to 0 in the next
    // frame, unlike the position.
    Input::InjectMouseWheel({0, 1});
    Input::InjectMouseWheel({0, 2});
    engine->Step(0.001f);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    // Mouse button 0 and the key code Mouse0 are two views of the same state.
    EXPECT_TRUE(Input::GetKey(KeyCode::Mouse0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::MousePosition(), Vector3(10, 20, 0));
    EXPECT_EQ(Input::MouseScrollDelta(), Vector2(0, 3));
    Input::InjectMouseButtonUp(0);
    engine->Step(0.001f);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::MouseScrollDelta(), Vector2(0, 0));
    EXPECT_EQ(Input::MousePosition(), Vector3(10, 20, 0));  // the position stays
}

TEST_F(InputTest, TouchPhasesAdvanceFrameByFrame) {
    // The 3 is a finger id that stays with the touch, while GetTouch takes an index into the
    // current touches, here 0.
    Input::InjectTouch(3, {100, 100}, TouchPhase::Began);
    engine->Step(0.001f);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0), (Touch{3, {100, 100}, {0, 0}, TouchPhase::Began}));
    engine->Step(0.001f);
    // No event arrived for the finger in this frame, so its phase turns from Began to Stationary
    // by itself.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::InjectTouch(3, {110, 100}, TouchPhase::Moved);
    // Two moves in one frame merge. The delta is measured from the position of the previous frame:
    // (115, 90) - (100, 100) = (15, -10), not from the intermediate (110, 100).
    Input::InjectTouch(3, {115, 90}, TouchPhase::Moved);
    engine->Step(0.001f);
    EXPECT_EQ(Input::GetTouch(0), (Touch{3, {115, 90}, {15, -10}, TouchPhase::Moved}));
    engine->Step(0.001f);
    EXPECT_EQ(Input::GetTouch(0), (Touch{3, {115, 90}, {0, 0}, TouchPhase::Stationary}));
    Input::InjectTouch(3, {115, 90}, TouchPhase::Ended);
    engine->Step(0.001f);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    engine->Step(0.001f);
    EXPECT_EQ(Input::TouchCount(), 0);
    // With no touches left, index 0 is out of range and yields a default Touch.
    EXPECT_EQ(Input::GetTouch(0), Touch{});
}

TEST_F(InputTest, ATapBetweenFramesBeginsThenEnds) {
    Input::InjectTouch(1, {5, 5}, TouchPhase::Began);
    // Finger 1 ends before any frame has shown it, so Began is reported first and Ended one frame
    // later. Finger 2 advances independently.
    Input::InjectTouch(1, {5, 5}, TouchPhase::Ended);
    Input::InjectTouch(2, {9, 9}, TouchPhase::Began);
    engine->Step(0.001f);
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    engine->Step(0.001f);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    engine->Step(0.001f);
    ASSERT_EQ(Input::TouchCount(), 1);
    // Once finger 1 is gone, finger 2 moves from index 1 to index 0. Code that follows a touch
    // must compare finger ids.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
}

TEST_F(InputTest, EventsInjectedFromAnotherThreadArriveWithTheNextFrame) {
    // The join guarantees that the event is queued before the step below begins.
    std::thread([] { Input::InjectKeyDown(KeyCode::Return); }).join();
    engine->Step(0.001f);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
}

}  // namespace
}  // namespace vornel::test
