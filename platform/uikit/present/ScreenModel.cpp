/*
 * Holds the lookups and arithmetic on the screen model that describers fill and presenters read.
 * Percent builds on Fraction, so both share its handling of bad ranges, and SetLine keeps line
 * names unique as long as lines are added through it.
 */
#include "platform/uikit/present/ScreenModel.h"

#include <algorithm>
#include <cmath>

namespace vornel::ui {

// An empty word finds nothing, although buttons that answer nothing carry exactly that word.
const ScreenButton* ScreenBox::Find(const std::string& answer) const {
    for (const auto& b : buttons)
        if (!answer.empty() && b.answer == answer) return &b;
    return nullptr;
}

bool ScreenBox::NeedsAnswer() const {
    return std::any_of(buttons.begin(), buttons.end(), [](const ScreenButton& b) { return !b.answer.empty(); });
}

double ScreenProgress::Fraction() const {
    // Written as a negation so that a NaN maximum is rejected along with zero and negative ones.
    if (!(max > 0) || !std::isfinite(value) || !std::isfinite(max)) return 0;
    return std::clamp(value / max, 0.0, 1.0);
}

int ScreenProgress::Percent() const {
    // A small epsilon so 0.3 * 100 reads as 30, not 29.
    return std::clamp(static_cast<int>(std::floor(Fraction() * 100.0 + 1e-9)), 0, 100);
}

bool ScreenModel::Empty() const {
    return !title && !progress && lines.empty() && !waiting && !box && buttons.empty();
}

std::string ScreenModel::Line(const std::string& name) const {
    for (const auto& l : lines)
        if (l.name == name) return l.text;
    return {};
}

void ScreenModel::SetLine(const std::string& name, std::string text) {
    if (text.empty()) {
        std::erase_if(lines, [&name](const ScreenLine& l) { return l.name == name; });
        return;
    }
    // A known name keeps its position, so lines do not jump around when their text changes.
    for (auto& l : lines) {
        if (l.name != name) continue;
        l.text = std::move(text);
        return;
    }
    lines.push_back({name, std::move(text)});
}

}  // namespace vornel::ui
