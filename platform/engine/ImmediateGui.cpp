/*
 * Records labels in the current GUI instead of drawing them. Label stamps a record with the frame
 * number that BeginPass stored, and the records outlive EndPass.
 */
#include "platform/engine/ImmediateGui.h"

#include "platform/core/Type.h"
#include "platform/engine/Engine.h"

namespace vornel {

const TypeInfo* GuiSkin::Type() const { return TypeRegistry::Instance().Find<GuiSkin>(); }

ImmediateGui& ImmediateGui::Current() {
    if (Engine* e = Engine::Current()) return e->Gui();
    static ImmediateGui idle;
    return idle;
}

void ImmediateGui::Label(const Rect& rect, const std::string& text) { Label(rect, text, GuiStyle{}); }

void ImmediateGui::Label(const Rect& rect, const std::string& text, const GuiStyle& style) {
    ImmediateGui& gui = Current();
    gui.Record({rect, text, style.fontSize, style.textColor, style.alignment, gui.frame_});
}

const std::vector<LabelRecord>& ImmediateGui::RecordedLabels() { return Current().Labels(); }

// Clearing here rather than in EndPass keeps the last pass readable between passes.
void ImmediateGui::BeginPass(std::int32_t frame) {
    labels_.clear();
    frame_ = frame;
    inPass_ = true;
}

}  // namespace vornel
