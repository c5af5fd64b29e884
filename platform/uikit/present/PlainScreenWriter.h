#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/uikit/present/ScreenModel.h"

namespace vornel::ui {

// The screen as plain lines for a log, when there is no console to draw on. A line is written when the title,
// a text line (the version line, the speed line, ...) or the loose buttons change, when the waiting indicator
// turns on or off, when a box opens, changes or closes (with its text and buttons), and for the progress at
// each new tenth (0%, 10%, ..., 100%); a bar that starts again (falls by 10 points or more) is written again.
class PlainScreenWriter {
public:
    static constexpr const char* kPrefix = "screen: ";

    // The lines the change from the previous model to this one gives, in the order above.
    std::vector<std::string> Update(const ScreenModel& model);
    // The one-line form of a box: its text and its buttons, "text [Yes] [No]".
    static std::string BoxLine(const ScreenBox& box);

private:
    std::optional<std::string> title_;
    std::map<std::string, std::string> lines_;
    std::optional<int> tenth_;
    int percent_ = 0;
    bool waiting_ = false;
    std::optional<ScreenBox> box_;
    std::string buttons_;
};

}  // namespace vornel::ui
