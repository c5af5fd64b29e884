#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Object.h"
#include "platform/core/Rect.h"

namespace vornel {

enum class TextAnchor : std::int32_t {
    UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};

// How immediate GUI text is drawn.
struct GuiStyle {
    using IsValueType = void;

    std::int32_t fontSize = 0;  // 0: the default size
    Color textColor{1, 1, 1, 1};
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;

    friend bool operator==(const GuiStyle&, const GuiStyle&) = default;
};

// A set of styles a component draws with (scene data).
class GuiSkin final : public Object {
public:
    const TypeInfo* Type() const override;
    GuiStyle label;
};

// One label drawn in an immediate GUI pass.
struct LabelRecord {
    using IsValueType = void;

    Rect rect;
    std::string text;
    std::int32_t fontSize = 0;
    Color textColor;
    TextAnchor alignment = TextAnchor::UpperLeft;
    std::int32_t frame = 0;
};

// The immediate GUI of one engine run. Headless, drawing records what was drawn; the records of the last pass
// stay readable until the next pass begins.
class ImmediateGui {
public:
    static void Label(const Rect& rect, const std::string& text);
    static void Label(const Rect& rect, const std::string& text, const GuiStyle& style);
    static const std::vector<LabelRecord>& RecordedLabels();

    // The engine brackets each pass.
    void BeginPass(std::int32_t frame);
    void EndPass() { inPass_ = false; }
    bool InPass() const { return inPass_; }
    void Record(LabelRecord record) { labels_.push_back(std::move(record)); }
    const std::vector<LabelRecord>& Labels() const { return labels_; }
    std::int32_t Frame() const { return frame_; }

    // The running engine's GUI, or a process-wide one when none runs.
    static ImmediateGui& Current();

private:
    std::vector<LabelRecord> labels_;
    std::int32_t frame_ = 0;
    bool inPass_ = false;
};

}  // namespace vornel
