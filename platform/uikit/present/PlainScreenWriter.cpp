/*
 * Turns successive screen models into log lines by comparing each with what was remembered from
 * earlier ones. Update handles title, progress, lines, waiting, buttons and box in that order and
 * stores what the next call compares against, so one writer has to see the models in sequence.
 */
#include "platform/uikit/present/PlainScreenWriter.h"

#include "platform/uikit/present/TerminalText.h"

namespace vornel::ui {

namespace {

std::string Buttons(const std::vector<ScreenButton>& buttons) {
    std::string out;
    for (const auto& b : buttons) {
        if (!out.empty()) out += " ";
        std::string caption = TerminalText::OneLine(b.caption);
        if (caption.empty()) caption = b.answer;
        out += "[" + caption + "]";
    }
    return out;
}

}  // namespace

std::string PlainScreenWriter::BoxLine(const ScreenBox& box) {
    std::string line = TerminalText::OneLine(box.text);
    const std::string buttons = Buttons(box.buttons);
    if (!line.empty() && !buttons.empty()) line += " ";
    return line + buttons;
}

std::vector<std::string> PlainScreenWriter::Update(const ScreenModel& model) {
    std::vector<std::string> out;
    auto write = [&out](const std::string& what, const std::string& text) {
        out.push_back(kPrefix + what + (text.empty() ? "" : ": " + text));
    };

    std::optional<std::string> title;
    if (model.title && !model.title->empty()) title = TerminalText::OneLine(*model.title);
    if (title && title != title_) write("title", *title);
    title_ = title;

    if (model.progress) {
        const int percent = model.progress->Percent();
        const int tenth = percent / 10;
        // tenth_ and percent_ hold the last written value, not the last seen one. After 30%, 37%
        // is silent and 40% is written; after 45%, a fall to 36% is silent and a fall to 35% is
        // written.
        if (!tenth_ || tenth > *tenth_ || percent <= percent_ - 10) {
            std::string text = std::to_string(percent) + "%";
            const std::string shown = TerminalText::OneLine(model.progress->text);
            // A bar text of "37%" at 37 percent would only repeat the number.
            if (!shown.empty() && shown != text) text += " " + shown;
            write("progress", text);
            tenth_ = tenth;
            percent_ = percent;
        }
    } else {
        // With no tenth remembered, the next bar is written at once, whatever its percentage.
        tenth_.reset();
    }

    // Built afresh, so a line that is gone is forgotten and is written again if it returns with
    // the same text.
    std::map<std::string, std::string> lines;
    for (const auto& l : model.lines) {
        const std::string text = TerminalText::OneLine(l.text);
        if (text.empty()) continue;
        lines[l.name] = text;
        const auto it = lines_.find(l.name);
        if (it == lines_.end() || it->second != text) write(l.name, text);
    }
    lines_ = std::move(lines);

    if (model.waiting != waiting_) write(model.waiting ? "waiting" : "waiting ended", "");
    waiting_ = model.waiting;

    const std::string buttons = Buttons(model.buttons);
    if (buttons != buttons_ && !buttons.empty()) write("buttons", buttons);
    // Stored even when empty, so the same buttons are written again after an absence.
    buttons_ = buttons;

    if (model.box != box_) {
        if (model.box)
            write("box", BoxLine(*model.box));
        else
            write("box closed", "");
    }
    box_ = model.box;
    return out;
}

}  // namespace vornel::ui
