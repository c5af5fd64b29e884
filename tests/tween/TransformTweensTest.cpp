/*
 * Checks that transform tweens pass through the right points and end on the right ones: moves,
 * scales, rotations, turns, jumps, punches and shakes. The tests create scene objects, start a
 * tween on a transform, step the engine and read the transform back in world or local space. Where
 * a midpoint matters the ease is set to linear, as the fixture's default would shift it. Turns
 * that last a single 0.1 s frame need no ease, because just their end is looked at.
 */
#include <algorithm>
#include <cmath>
#include <functional>

#include <gmock/gmock.h>

#include "tests/tween/TweenTestSupport.h"

namespace vornel::tween::test {
namespace {

using ::testing::IsEmpty;

class TransformTweensTest : public TweenTest {
protected:
    static void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-3f) {
        EXPECT_NEAR(a.x, b.x, tolerance);
        EXPECT_NEAR(a.y, b.y, tolerance);
        EXPECT_NEAR(a.z, b.z, tolerance);
    }
};

TEST_F(TransformTweensTest, ValuesOfATransformReachTheirEnds) {
    using Ptr = std::shared_ptr<Transform>;
    struct Case {
        const char* name;
        std::function<std::shared_ptr<Tween>(const Ptr&)> make;
        std::function<Vector3(const Transform&)> read;
        Vector3 middle;
        Vector3 end;
    };
    // A row holds how to make the tween, how to read the result, and the values at 0.5 s and 1 s.
    // The child starts on its parent at x 10, so a world move to 20 is at 15 half-way, while the
    // local move counts from 0.
    const Case cases[] = {
        {"MoveTo", [](const Ptr& t) { return TransformTweens::MoveTo(t, Vector3(20, 0, 0), 1); },
         [](const Transform& t) { return t.Position(); }, Vector3(15, 0, 0), Vector3(20, 0, 0)},
        {"MoveTo relative",
         [](const Ptr& t) {
             auto m = TransformTweens::MoveTo(t, Vector3(0, 4, 0), 1);
             m->WithRelativeEnd();
             return m;
         },
         [](const Transform& t) { return t.Position(); }, Vector3(10, 2, 0), Vector3(10, 4, 0)},
        {"LocalMoveTo", [](const Ptr& t) { return TransformTweens::LocalMoveTo(t, Vector3(0, 10, 0), 1); },
         [](const Transform& t) { return t.LocalPosition(); }, Vector3(0, 5, 0), Vector3(0, 10, 0)},
        {"ScaleTo", [](const Ptr& t) { return TransformTweens::ScaleTo(t, Vector3(3, 3, 1), 1); },
         [](const Transform& t) { return t.LocalScale(); }, Vector3(2, 2, 1), Vector3(3, 3, 1)},
        {"RotateTo shortest", [](const Ptr& t) { return TransformTweens::RotateTo(t, Vector3(0, 90, 0), 1); },
         [](const Transform& t) { return t.EulerAngles(); }, Vector3(0, 45, 0), Vector3(0, 90, 0)},
        {"RotateTo Euler",
         [](const Ptr& t) { return TransformTweens::RotateTo(t, Vector3(0, 270, 0), 1, RotationPath::Euler); },
         [](const Transform& t) { return t.EulerAngles(); }, Vector3(0, 135, 0), Vector3(0, 270, 0)},
        {"LocalRotateTo", [](const Ptr& t) { return TransformTweens::LocalRotateTo(t, Vector3(0, 0, 60), 1); },
         [](const Transform& t) { return t.LocalEulerAngles(); }, Vector3(0, 0, 30), Vector3(0, 0, 60)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto parent = NewTransform("parent");
        parent->SetPosition(Vector3(10, 0, 0));
        auto child = SceneObject::Create("child", parent)->GetTransform();
        // The tween comes back as its base type, which still allows setting the ease, so one loop
        // serves the whole table.
        auto tween = c.make(child);
        tween->WithEase(Ease::Linear);
        Frames(5);
        ExpectNear(c.read(*child), c.middle);
        Frames(5);
        ExpectNear(c.read(*child), c.end);
        EXPECT_FALSE(tween->IsActive());
    }
}

TEST_F(TransformTweensTest, TurningAboutAnAxisOnlyTurnsAboutThatAxis) {
    auto t = NewTransform();
    t->SetEulerAngles(Vector3(20, 0, 0));  // pitched: the turn about up must keep the pitch
    // A turn about up ignores the point's height: (10, 5, 0) counts as straight along x, a yaw of
    // 90 degrees from the forward z axis. Pitch stays at 20 throughout.
    auto turn = TransformTweens::TurnTo(t, Vector3(10, 5, 0), 1, Vector3::up);
    turn->WithEase(Ease::Linear);
    Frames(5);
    ExpectNear(t->EulerAngles(), Vector3(20, 45, 0));
    Frames(5);
    ExpectNear(t->EulerAngles(), Vector3(20, 90, 0));
    EXPECT_NEAR(turn->Angle(), 90.0f, 1e-3f);
    Vector3 flat = t->Forward();
    // The pitch gives the forward vector a vertical part. Clearing it and normalizing leaves the
    // heading, which must be the x axis.
    flat.y = 0;
    ExpectNear(flat.normalized(), Vector3(1, 0, 0));

    // The short way round, to the left.
    auto left = NewTransform("left");
    // The point lies 45 degrees to the left, and the axis has length 2, so an axis need not be a
    // unit vector.
    TransformTweens::TurnTo(left, Vector3(-1, 0, 1), 0.1f, Vector3(0, 2, 0));
    Frames(1);
    ExpectNear(left->Forward(), Vector3(-1, 0, 1).normalized());
    // About the right axis: only the pitch changes, and the point's sideways offset does not count.
    auto pitch = NewTransform("pitch");
    // Without its sideways part the direction is (0, -1, 1), which is 45 degrees downwards; a
    // downward pitch is positive here.
    TransformTweens::TurnTo(pitch, Vector3(3, -1, 1), 0.1f, Vector3::right);
    Frames(1);
    EXPECT_NEAR(pitch->EulerAngles().x, 45.0f, 1e-3f);
    EXPECT_NEAR(pitch->Forward().x, 0.0f, 1e-5f);
}

TEST_F(TransformTweensTest, FreeTurnsLookStraightAtThePoint) {
    auto t = NewTransform();
    t->SetPosition(Vector3(1, 1, 1));
    // The point is (0, 4, 4) away from the position, 45 degrees up from forward. No axis is given,
    // so the forward vector itself must end on that direction.
    auto turn = TransformTweens::TurnTo(t, Vector3(1, 5, 5), 90);
    turn->WithSpeedBased();  // 45 degrees at 90 degrees per second
    EXPECT_FLOAT_EQ(turn->Duration(), 0.5f);
    Frames(5);
    ExpectNear(t->Forward(), Vector3(0, 1, 1).normalized());
    EXPECT_FALSE(turn->IsActive());
    // A point along the axis (or at the position) gives no turn.
    auto still = NewTransform("still");
    // Once the part along the axis is taken away, the direction has no length and gives no
    // heading, so the rotation must stay as it was.
    TransformTweens::TurnTo(still, Vector3(0, 10, 0), 0.1f, Vector3::up);
    Frames(1);
    EXPECT_EQ(still->Rotation(), Quaternion::identity);
}

TEST_F(TransformTweensTest, JumpsArcOverTheLineAndLandOnTheEnd) {
    auto t = NewTransform();
    // Three jumps of height 2 in 3 s, one per second. The ground position follows the straight
    // line, so frame 5 is a sixth of the way: x 1, z 0.5, at the top of the arc.
    auto jump = TransformTweens::JumpTo(t, Vector3(6, 0, 3), 2, 3, 3);
    jump->WithEase(Ease::Linear);
    float highest = 0;
    for (int frame = 1; frame <= 30; ++frame) {
        Frames(1);
        // Sampled in each frame, so a rise above the given height anywhere on the way would be
        // noticed, not just at the three checked points.
        highest = std::max(highest, t->Position().y);
        if (frame == 5) ExpectNear(t->Position(), Vector3(1, 2, 0.5f));   // top of the first jump
        if (frame == 10) ExpectNear(t->Position(), Vector3(2, 0, 1));     // first landing
        if (frame == 25) ExpectNear(t->Position(), Vector3(5, 2, 2.5f));  // top of the last jump
    }
    EXPECT_NEAR(highest, 2.0f, 1e-3f);
    EXPECT_EQ(t->Position(), Vector3(6, 0, 3));
    EXPECT_FALSE(jump->IsActive());
    // Speed-based jumps measure the straight distance; the end of a running jump can change.
    auto other = NewTransform("other");
    auto fast = TransformTweens::JumpTo(other, Vector3(0, 0, 10), 1, 1, 5);
    fast->WithSpeedBased().WithEase(Ease::Linear);
    // 10 units at 5 per second give 2 s, with the arc's extra length left out.
    EXPECT_FLOAT_EQ(fast->Duration(), 2.0f);
    Frames(10);
    EXPECT_EQ(other->Position(), Vector3(0, 1, 5));  // at the top of the jump
    fast->ChangeEndValue(Vector3(0, 0, 0));          // from there, sqrt(26) units at the same speed
    EXPECT_NEAR(fast->Duration(), std::sqrt(26.0f) / 5.0f, 1e-5f);
    // The new duration is about 1.02 s, so ten frames would fall just short.
    Frames(11);
    EXPECT_EQ(other->Position(), Vector3::zero);
}

TEST_F(TransformTweensTest, PunchesSwingAndComeBack) {
    auto t = NewTransform();
    t->SetLocalPosition(Vector3(1, 1, 1));
    auto punch = TransformTweens::PunchPosition(t, Vector3(0, 2, 0), 1, 4, 0);
    // The fixture sets a different default ease, so a punch picks linear by itself.
    EXPECT_EQ(punch->GetEase(), Ease::Linear);
    float highest = 0;
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        Vector3 offset = t->LocalPosition() - Vector3(1, 1, 1);
        EXPECT_GE(offset.y, -1e-5f);  // elasticity 0: never behind the start
        EXPECT_NEAR(offset.x, 0.0f, 1e-6f);
        highest = std::max(highest, offset.y);
    }
    // The swing must reach more than half of the punch of 2. Ten frames then fill the whole
    // second, and the position must be back exactly.
    EXPECT_GT(highest, 1.0f);
    EXPECT_EQ(t->LocalPosition(), Vector3(1, 1, 1));
    // With full elasticity it swings back past the start.
    PunchTween* p = TransformTweens::PunchPosition(t, Vector3(0, 2, 0), 1, 4, 1).get();
    // The offset is asked for directly, so no frame has to run. At 0.375 the swing is on the far
    // side of the start.
    EXPECT_LT(p->OffsetAt(0.375f).y, -0.5f);
}

TEST_F(TransformTweensTest, ShakesFollowTheirSeedAndEndAtTheStart) {
    auto t = NewTransform();
    // The first two shakes differ in nothing but their transform and must get the same points,
    // while another seed must give others. Half a second at 10 per second makes 5 points.
    auto a = TransformTweens::ShakePosition(t, 0.5f, Vector3(1, 0, 0.5f), 10, 90, true, 42);
    auto b = TransformTweens::ShakePosition(NewTransform("b"), 0.5f, Vector3(1, 0, 0.5f), 10, 90, true, 42);
    auto c = TransformTweens::ShakePosition(NewTransform("c"), 0.5f, Vector3(1, 0, 0.5f), 10, 90, true, 43);
    ASSERT_EQ(a->Points().size(), 5u);
    EXPECT_EQ(a->Points(), b->Points());
    EXPECT_NE(a->Points(), c->Points());
    for (const auto& p : a->Points()) {
        EXPECT_EQ(p.y, 0.0f);  // no strength on y
        EXPECT_LE(std::fabs(p.x), 1.0f);
        EXPECT_LE(std::fabs(p.z), 0.5f);
    }
    // Fading: with unit strength the i-th of n points lies 1 - i/n from the start.
    auto fading = TransformTweens::ShakePosition(NewTransform("fading"), 0.4f, Vector3::one, 10, 90, true, 5);
    // Here 0.4 s make 4 points, at distances 1, 0.75, 0.5 and 0.25 from the start.
    ASSERT_EQ(fading->Points().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(fading->Points()[i].magnitude(), 1.0f - static_cast<float>(i) / 4.0f, 1e-5f);
    // After one frame the transform has left its start but not on y, where the strength is 0. Four
    // more frames complete the 0.5 s and bring it back exactly.
    Frames(1);
    EXPECT_NE(t->LocalPosition(), Vector3::zero);
    EXPECT_EQ(t->LocalPosition().y, 0.0f);
    Frames(4);
    EXPECT_EQ(t->LocalPosition(), Vector3::zero);
    EXPECT_FALSE(a->IsActive());
    // No randomness: back and forth along one line.
    auto line = TransformTweens::ShakePosition(NewTransform("line"), 1, Vector3(1, 1, 1), 6, 0, false, 7);
    const auto& points = line->Points();
    for (std::size_t i = 1; i < points.size(); ++i) ExpectNear(points[i], -points[i - 1], 1e-4f);
}

TEST_F(TransformTweensTest, TransformTweensCanBeStoppedThroughTheTransform) {
    auto t = NewTransform();
    TransformTweens::MoveTo(t, Vector3(1, 0, 0), 1);
    TransformTweens::ShakePosition(t, 1, Vector3::one);
    // The returned pointers were dropped above, so the tweens are found through their transform
    // alone, and the result says how many were stopped. No frame has run yet, so the position must
    // still be zero afterwards.
    EXPECT_EQ(TransformTweens::StopTweens(t), 2);
    Frames(2);
    EXPECT_EQ(t->Position(), Vector3::zero);
    EXPECT_THAT(log, IsEmpty());
}

}  // namespace
}  // namespace vornel::tween::test
