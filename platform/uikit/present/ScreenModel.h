#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/uikit/UiObject.h"

namespace vornel::ui {

// The answer words a box button can carry; "" for a button that answers nothing (such as one that opens a page).
struct AnswerWord {
    static constexpr const char* Yes = "yes";
    static constexpr const char* No = "no";
    static constexpr const char* Ok = "ok";
    static constexpr const char* Agree = "agree";
    static constexpr const char* Refuse = "refuse";
};

// A button a presenter shows: its caption, what it answers and the toolkit object a click goes to.
struct ScreenButton {
    std::string caption;
    std::string answer;
    // The key a person presses for it at a console; 0 lets the presenter pick one.
    char key = 0;
    Ref<UiObject> object;

    friend bool operator==(const ScreenButton&, const ScreenButton&) = default;
};

// A message box: its text and its buttons, in the order they are offered (the first is the default).
struct ScreenBox {
    std::string text;
    std::vector<ScreenButton> buttons;
    // Changes when the same box is shown again, so a box reopened within one frame counts as a new one.
    std::uint64_t serial = 0;

    // The button carrying this answer word, or null.
    const ScreenButton* Find(const std::string& answer) const;
    // True when at least one button carries an answer word.
    bool NeedsAnswer() const;

    friend bool operator==(const ScreenBox&, const ScreenBox&) = default;
};

struct ScreenProgress {
    double value = 0;
    double max = 100;
    // The text shown with the bar, such as "37%".
    std::string text;

    // The fraction done, within [0, 1] (0 when max is not positive).
    double Fraction() const;
    // The percentage done, rounded down, within [0, 100].
    int Percent() const;

    friend bool operator==(const ScreenProgress&, const ScreenProgress&) = default;
};

// A line of text: a name that says what it is ("version", "speed", or the toolkit object's path) and its text.
struct ScreenLine {
    std::string name;
    std::string text;

    friend bool operator==(const ScreenLine&, const ScreenLine&) = default;
};

// What a presenter shows in one frame.
struct ScreenModel {
    std::optional<std::string> title;
    std::optional<ScreenProgress> progress;
    std::vector<ScreenLine> lines;
    bool waiting = false;
    std::optional<ScreenBox> box;
    // Buttons outside any box (forms the generic describer reads).
    std::vector<ScreenButton> buttons;

    bool Empty() const;
    // The text of the line of this name; empty when there is none.
    std::string Line(const std::string& name) const;
    // Sets the line of this name, appending it when new; an empty text removes it.
    void SetLine(const std::string& name, std::string text);

    friend bool operator==(const ScreenModel&, const ScreenModel&) = default;
};

}  // namespace vornel::ui
