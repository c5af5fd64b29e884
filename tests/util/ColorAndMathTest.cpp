/*
 * Checks the colour, size, random-string, direction and tint helpers. Parsing and string helpers
 * are called directly, while those that touch scene objects use a fixture whose Frames() advances
 * game time. The tint tests involve the most state: PlayColor writes property blocks on the
 * renderers below a model and relies on the globally registered timer to undo the value later, so
 * that timer must be registered before the call.
 */
#include <gmock/gmock.h>

#include <set>
#include <stdexcept>

#include "platform/core/Color32.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/render/ParticleSystemMainModule.h"
#include "src/app/ClientApp.h"
#include "src/app/TimerComponent.h"
#include "src/util/ColorUtility.h"
#include "src/util/MathUtillty.h"
#include "tests/util/UtilFixture.h"

namespace vornel::game::test {
namespace {

using ::testing::HasSubstr;

TEST(ColorUtilityTest, HexToColorReadsPairsAfterRemovingPrefixes) {
    struct Case {
        const char* text;
        Color32 expected;
    };
    // After the prefixes are removed, two digits make a channel, and alpha is read only from
    // exactly eight digits: 80 gives 128. With seven digits, 1020304 reads as 10, 20, 30, the last
    // 4 is dropped and alpha stays 255.
    const Case cases[] = {
        {"#FF000080", {255, 0, 0, 128}}, {"0x00FF00", {0, 255, 0, 255}}, {"FF0000", {255, 0, 0, 255}},
        {"#0x102030", {16, 32, 48, 255}}, {"abcdef12", {171, 205, 239, 18}},
        {"1020304", {16, 32, 48, 255}},  // seven digits: no alpha
        {"102030405", {16, 32, 48, 255}},  // nine digits: no alpha either
        {"#12#34#56", {18, 52, 86, 255}},  // every "#" goes, not only a leading one
    };
    for (const auto& c : cases) {
        const Color got = ColorUtility::HexToColor(c.text);
        // The expected bytes go through the same byte-to-float conversion, so the channels can be
        // compared as floats.
        const Color want = c.expected.ToColor();
        EXPECT_FLOAT_EQ(got.r, want.r) << c.text;
        EXPECT_FLOAT_EQ(got.g, want.g) << c.text;
        EXPECT_FLOAT_EQ(got.b, want.b) << c.text;
        EXPECT_FLOAT_EQ(got.a, want.a) << c.text;
    }
}

TEST(ColorUtilityTest, TextThatIsNotAColourIsAnError) {
    // These fail for one of two reasons: fewer than six digits remain after the prefixes, as in
    // "#FFFFF", or a pair contains something that is not a hex digit, such as a space or "zz".
    for (const char* text : {"", "#", "0x", "FFF", "#FFFFF", "GG0000", "FF 000", "0xFF00zz"})
        EXPECT_THROW(ColorUtility::HexToColor(text), std::invalid_argument) << text;
}

TEST(MathUtilltyTest, SizeStrings) {
    // The unit changes above 1024, not at it: 1024 stays in bytes, while 1025 / 1024 = 1.00098 is
    // shown as 1.001KB.
    const std::pair<float, const char*> cases[] = {{1025, "1.001KB"}, {1024, "1024B"}, {2048, "2.000KB"},
                                                   {3 * 1024 * 1024, "3.000MB"}};
    for (const auto& [bytes, text] : cases) EXPECT_EQ(MathUtillty::GetSizeString(bytes), text) << bytes;
}

TEST(MathUtilltyTest, RandomStringsPickFromTheRequestedSets) {
    // The picks vary from call to call, so one good string would prove little.
    for (int i = 0; i < 20; ++i) {
        const auto s = MathUtillty::GetRandomString(4, true, false, false, false, "");
        ASSERT_TRUE(s);
        ASSERT_EQ(s->size(), 4u);
        for (char c : *s) EXPECT_TRUE(c >= '0' && c <= '9') << *s;
    }
    // Length 0 gives no string whatever the set is, even an empty one; an empty set is an error
    // once characters are actually requested.
    EXPECT_EQ(MathUtillty::GetRandomString(0, true, true, true, true, "x"), std::nullopt);
    EXPECT_EQ(MathUtillty::GetRandomString(0, false, false, false, false, ""), std::nullopt);
    EXPECT_THROW(MathUtillty::GetRandomString(3, false, false, false, false, ""), std::invalid_argument);
    // A set of one character makes the random result predictable.
    EXPECT_EQ(MathUtillty::GetRandomString(5, false, false, false, false, "z"), "zzzzz");

    const std::string set = MathUtillty::RandomCharacterSet(true, true, true, true, "@@");
    // The set is the custom text, then digits, lower case, upper case and symbols, which puts the
    // boundaries at 2, 2 + 10 = 12, 12 + 26 = 38 and 38 + 26 = 64. Duplicates stay: "@" is in the
    // custom text twice and again among the symbols.
    EXPECT_EQ(set.substr(0, 12), "@@0123456789");
    EXPECT_EQ(set.substr(12, 26), "abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(set.substr(38, 26), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(set.substr(64), "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~");
    // A seed fixes the picks; every character of the set can come up.
    EXPECT_EQ(MathUtillty::RandomString(7, 64, set), MathUtillty::RandomString(7, 64, set));
    // With the seed fixed the 5000 picks are the same on each run, so this cannot fail by chance.
    std::set<char> seen;
    const auto picks = MathUtillty::RandomString(1, 5000, "abc");
    ASSERT_TRUE(picks.has_value());
    for (char c : *picks) seen.insert(c);
    EXPECT_EQ(seen, (std::set<char>{'a', 'b', 'c'}));
}

TEST_F(UtilTest, DirectionPoints) {
    // A yaw of 90 degrees turns forward (0, 0, 1) into (1, 0, 0), so two units from x = 1 end at x
    // = 3.
    const Vector3 p = MathUtillty::GetDirectionPoint(Vector3(1, 0, 0), Vector3(0, 90, 0), 2);
    EXPECT_NEAR(p.x, 3, 1e-5);
    EXPECT_NEAR(p.z, 0, 1e-5);
    auto t = SceneObject::Create("t")->GetTransform();
    t->SetPosition(Vector3(0, 1, 0));
    t->SetEulerAngles(Vector3(0, 90, 0));
    // The vector gives a direction, not a length: its 5 is ignored and the point lies 3 units
    // away, at the transform's own height of 1.
    const Vector3 q = MathUtillty::GetDirectionDistance(t, Vector3(0, 0, 5), 3);  // forward, turned right
    EXPECT_NEAR(q.x, 3, 1e-5);
    EXPECT_NEAR(q.y, 1, 1e-5);
    EXPECT_NEAR(q.z, 0, 1e-5);
    EXPECT_EQ(MathUtillty::GetDirectionDistance(nullptr, Vector3(0, 0, 1), 3), Vector3::zero);
}

TEST_F(UtilTest, ParticleColorSetsTheStartColourOfActiveSystems) {
    auto root = SceneObject::Create("fx");
    auto on = root->AddComponent<ParticleSystem>();
    auto child = SceneObject::Create("child", root->GetTransform());
    auto off = child->AddComponent<ParticleSystem>();
    child->SetActive(false);
    ColorUtility::ParticleColor(root, "#00FF00");
    EXPECT_EQ(on->Main()->startColor, Color(0, 1, 0, 1));
    // The system on the inactive child keeps its default white.
    EXPECT_EQ(off->Main()->startColor, Color::white);
    EXPECT_THROW(ColorUtility::ParticleColor(root, "green"), std::invalid_argument);
}

// Two renderers whose own materials have the hit values, one whose material has neither; the registry's timer.
class PlayColorTest : public UtilTest {
protected:
    void SetUp() override {
        // The base fixture goes first here and last in TearDown(), so it surrounds the objects
        // created by this one.
        UtilTest::SetUp();
        auto host = SceneObject::Create("timers");
        timer = host->AddComponent<TimerComponent>();
        // PlayColor finds the timer through this global entry, not through the model.
        ClientApp::Timer.Fill(timer);
        model = SceneObject::Create("model");
        hit = model->AddComponent<MeshRenderer>();
        hit->SetSharedMaterial(MaterialWith("hit", {"_Value"}, {"_Hitcolor"}));
        auto part = SceneObject::Create("part", model->GetTransform());
        valueOnly = part->AddComponent<MeshRenderer>();
        valueOnly->SetSharedMaterial(MaterialWith("value", {"_Value"}));
        auto plain = SceneObject::Create("plain", model->GetTransform());
        none = plain->AddComponent<MeshRenderer>();
        none->SetSharedMaterial(MaterialWith("none", {}));
    }
    void TearDown() override {
        // The entry is global, so it is emptied here to keep this test's timer from reaching the
        // next one.
        ClientApp::Timer.Reset();
        UtilTest::TearDown();
    }
    std::shared_ptr<TimerComponent> timer;
    std::shared_ptr<SceneObject> model;
    std::shared_ptr<MeshRenderer> hit, valueOnly, none;
};

TEST_F(PlayColorTest, TintsThroughThePropertyBlockAndResetsOnGameTime) {
    // Sets _Value to 0.8 at once and schedules its return to 0 after 300 ms. The positive result
    // is the timer's id; 0 means that no reset was scheduled.
    const std::int32_t id = ColorUtility::PlayColor(model, "#FF000080", 0.8f, 300);
    EXPECT_GT(id, 0);
    EXPECT_FLOAT_EQ(hit->PropertyBlock().GetFloat("_Value"), 0.8f);
    EXPECT_EQ(hit->PropertyBlock().GetColor("_Hitcolor"), ColorUtility::HexToColor("#FF000080"));
    EXPECT_FLOAT_EQ(valueOnly->PropertyBlock().GetFloat("_Value"), 0.8f);
    EXPECT_FALSE(valueOnly->PropertyBlock().HasProperty("_Hitcolor"));
    // A renderer whose material has neither property does not even get an empty block.
    EXPECT_FALSE(none->HasPropertyBlock());
    EXPECT_FLOAT_EQ(hit->GetMaterial()->GetFloat("_Value"), 0);  // the material itself is untouched

    Frames(2);  // 200 ms of game time
    EXPECT_FLOAT_EQ(hit->PropertyBlock().GetFloat("_Value"), 0.8f);
    // Now at 400 ms, past the 300 ms limit. The reset concerns _Value alone, so the hit colour
    // stays in the block.
    Frames(2);
    EXPECT_FLOAT_EQ(hit->PropertyBlock().GetFloat("_Value"), 0);
    EXPECT_FLOAT_EQ(valueOnly->PropertyBlock().GetFloat("_Value"), 0);
    EXPECT_EQ(hit->PropertyBlock().GetColor("_Hitcolor"), ColorUtility::HexToColor("#FF000080"));
    EXPECT_FALSE(none->HasPropertyBlock());
}

TEST_F(PlayColorTest, ARendererDestroyedBeforeTheResetIsSkipped) {
    ColorUtility::PlayColor(model, "FFFFFF", 1, 100);
    // Destroyed while the reset is pending: the callback must pass over it, still reset the other
    // renderer and log nothing.
    SceneObject::DestroyImmediate(hit);
    Frames(3);
    EXPECT_FLOAT_EQ(valueOnly->PropertyBlock().GetFloat("_Value"), 0);
    EXPECT_THAT(log, ::testing::IsEmpty());
}

TEST_F(PlayColorTest, WithoutTheTimerTheTintStaysAndAWarningSaysSo) {
    ClientApp::Timer.Reset();
    EXPECT_EQ(ColorUtility::PlayColor(model, "FFFFFF", 1, 100), 0);
    // 300 ms is well past the requested 100 ms, so a reset would have shown by now.
    Frames(3);
    EXPECT_FLOAT_EQ(hit->PropertyBlock().GetFloat("_Value"), 1);
    EXPECT_TRUE(Logged("not reset"));
}

}  // namespace
}  // namespace vornel::game::test
