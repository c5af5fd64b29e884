/*
 * Checks that labels drawn by a component during the GUI hook can be read back afterwards. A small
 * overlay draws two labels per pass, and the test steps the engine and inspects the recorded list,
 * which holds the latest pass only.
 */
#include <gmock/gmock.h>

#include "platform/engine/ImmediateGui.h"
#include "platform/engine/Time.h"
#include "tests/engine/EngineTestSupport.h"

namespace vornel::test {
namespace {

class Overlay : public Component {
public:
    void OnImmediateGui() override {
        GuiStyle style;
        style.fontSize = 22;
        style.textColor = Color(0, 1, 0, 1);
        // The counter already reads 1 during the first Step, so the text also proves which pass a
        // label came from.
        ImmediateGui::Label(Rect(0, 0, 140, 80), "frame " + std::to_string(Time::FrameCount()), style);
        ImmediateGui::Label(Rect(5, 5, 10, 10), "plain");
    }
};

class ImmediateGuiTest : public EngineTest {};

TEST_F(ImmediateGuiTest, LabelsOfTheLastPassAreRecorded) {
    auto overlay = SceneObject::Create("overlay")->AddComponent<Overlay>();
    engine->Step(0.001f);
    const auto& labels = ImmediateGui::RecordedLabels();
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].text, "frame 1");
    EXPECT_EQ(labels[0].rect, Rect(0, 0, 140, 80));
    EXPECT_EQ(labels[0].fontSize, 22);
    EXPECT_EQ(labels[0].textColor, Color(0, 1, 0, 1));
    EXPECT_EQ(labels[0].frame, 1);
    // A label drawn without a style is recorded with font size 0.
    EXPECT_EQ(labels[1].fontSize, 0);

    engine->Step(0.001f);
    ASSERT_EQ(ImmediateGui::RecordedLabels().size(), 2u);  // replaced, not accumulated
    EXPECT_EQ(ImmediateGui::RecordedLabels()[0].text, "frame 2");

    // A disabled component gets no GUI hook, yet the frame still clears the previous labels.
    overlay->SetEnabled(false);
    engine->Step(0.001f);
    EXPECT_TRUE(ImmediateGui::RecordedLabels().empty());
}

}  // namespace
}  // namespace vornel::test
