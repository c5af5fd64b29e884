/*
 * Runs the per-frame loop that shows the screen model on a console or as plain lines and answers
 * open boxes. Frame releases the last click, builds the model, shows it, reads the keys and passes
 * both to Answer, which lets the policy or a key choose a button for Press. Drawing and log output
 * share mutex_, drawn_ and the cursor position: the cursor rests at the end of the last drawn
 * line, and the erase step relies on that.
 */
#include "platform/uikit/present/TerminalPresenter.h"

#include <algorithm>
#include <ostream>

#include "platform/core/Utf.h"
#include "platform/engine/EngineLog.h"
#include "platform/uikit/present/ScreenDescribers.h"
#include "platform/uikit/present/TerminalScreen.h"
#include "platform/uikit/present/TerminalText.h"

namespace vornel::ui {

namespace {

// Frames after a click by which its box should have closed.
constexpr int kFramesToClose = 4;

// No newline follows the last line, so the cursor stays on the last row of the screen, where
// EraseSequence expects it.
std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += '\n';
        out += lines[i];
    }
    return out;
}

// Log text for the console: newlines and tabs kept, other control characters blanked.
std::string LogText(const std::string& text) {
    std::string out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t nl = text.find('\n', start);
        std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        // Text with CR LF line ends would otherwise carry a control character at the end of each
        // line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string tabbed;
        for (char c : line) tabbed += c == '\t' ? std::string("    ") : std::string(1, c);
        out += TerminalText::Printable(tabbed);
        if (nl == std::string::npos) break;
        out += '\n';
        start = nl + 1;
    }
    return out;
}

std::string ButtonName(const ScreenButton& b) {
    std::string caption = TerminalText::OneLine(b.caption);
    return caption.empty() ? std::string("button") : caption;
}

// The keys in a chunk of console input: plain bytes, escape sequences (arrows, function keys) dropped.
std::vector<char> ParseKeys(const std::string& bytes) {
    std::vector<char> keys;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == 0x1B) {
            if (i + 1 < bytes.size() && (bytes[i + 1] == '[' || bytes[i + 1] == 'O')) {
                // Skips the introducer, then runs to the final byte, which lies in 0x40 to 0x7E.
                // For an up arrow, ESC [ A, i lands on 'A' and the loop's own step passes it, so
                // no 'A' is taken as a key.
                i += 2;
                while (i < bytes.size() && !(bytes[i] >= 0x40 && bytes[i] <= 0x7E)) ++i;
            }
            continue;
        }
        // Bytes from 0x80 up belong to multibyte UTF-8 characters, and a single one of them is not
        // a key.
        if (c >= 0x80) continue;
        keys.push_back(static_cast<char>(c));
    }
    return keys;
}

}  // namespace

TerminalPresenter::TerminalPresenter() : TerminalPresenter(Options{}) {}

TerminalPresenter::TerminalPresenter(Options options) : options_(std::move(options)) {
    if (!options_.describe) options_.describe = [] { return ScreenDescribers::Describe(); };
    switch (options_.mode) {
        case Mode::Console: console_ = true; break;
        case Mode::Plain: console_ = false; break;
        // Output to a stream counts as no console in Auto mode; drawing into a stream needs
        // Mode::Console.
        case Mode::Auto: console_ = !options_.out && ConsoleTerminal::IsTerminal(options_.outFd); break;
    }
    unicode_ = ConsoleTerminal::UnicodeLocale();
    spinnerTurned_ = std::chrono::steady_clock::now();
    if (!console_ || options_.inFd < 0) return;
    terminal_ = std::make_unique<ConsoleTerminal>(options_.inFd);
    if (ConsoleTerminal::IsTerminal(options_.inFd)) {
        std::string error;
        interactive_ = terminal_->EnterKeyMode(error);
        if (!interactive_) EngineLog::LogWarning("console keys are off: " + error);
    } else {
        // Input that is not a terminal, such as a pipe, has no key mode to enter. It is read for
        // keys only when the console was forced.
        interactive_ = options_.mode == Mode::Console;
    }
}

TerminalPresenter::~TerminalPresenter() {
    std::lock_guard lock(mutex_);
    // Moves the cursor below the last screen, so that what is printed next does not continue its
    // last line.
    if (console_ && !drawn_.empty()) Write("\n");
    terminal_.reset();
}

std::vector<std::string> TerminalPresenter::DrawnLines() const {
    std::lock_guard lock(mutex_);
    return drawn_;
}

void TerminalPresenter::Frame() {
    // Comes first, so a button pressed in the last frame is up again and Answer can click in this
    // one.
    clicker_.Frame();
    ScreenModel model = options_.describe();
    Show(model);
    // Keys are read every frame and used only now: a key pressed while nothing can take it does not wait for the
    // next box.
    std::vector<char> keys;
    if (interactive_ && terminal_) {
        keys = ParseKeys(terminal_->ReadAvailable());
        if (terminal_->InputEnded()) interactive_ = false;  // nobody can type any more
    }
    Answer(model, keys);
}

void TerminalPresenter::Show(const ScreenModel& model) {
    const bool changed = model != model_;
    model_ = model;
    if (console_) {
        DrawConsole(model, changed);
    } else if (changed) {
        // Unchanged models can be skipped because the writer would find no difference in them.
        WritePlain(plain_.Update(model));
    }
}

ConsoleTerminal::Size TerminalPresenter::CurrentSize() const {
    if (!options_.out)
        if (auto size = ConsoleTerminal::SizeOf(options_.outFd)) return *size;
    // The lower bounds apply to the configured fallback; a size the terminal reports is used as it
    // is.
    return {std::max(8, options_.columns), std::max(2, options_.rows)};
}

void TerminalPresenter::DrawConsole(const ScreenModel& model, bool modelChanged) {
    const ConsoleTerminal::Size size = CurrentSize();
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(mutex_);
    const bool sizeChanged = size != drawnSize_;
    bool turn = false;
    if (model.waiting) {
        const double since = std::chrono::duration<double>(now - spinnerTurned_).count();
        // Any redraw while waiting also turns the spinner and restarts its interval; otherwise it
        // turns once spinnerSeconds have passed.
        turn = modelChanged || sizeChanged || (options_.spinnerSeconds > 0 && since >= options_.spinnerSeconds);
    }
    if (!modelChanged && !sizeChanged && !turn) return;
    if (turn) {
        ++spinnerPhase_;
        spinnerTurned_ = now;
    }
    std::vector<std::string> lines =
        TerminalScreen::Render(model, {size.columns, size.rows, unicode_, spinnerPhase_});
    // A model can change without changing the picture, and skipping the write then avoids flicker.
    // After a resize the lines are written even if equal, since the terminal may have rewrapped
    // them.
    if (lines == drawn_ && !sizeChanged) return;
    // The old lines are erased with the new size, because that is how they are laid out now. This
    // has to happen before drawn_ is replaced, as the row count comes from it.
    const std::string bytes = EraseSequence(size) + Join(lines);
    drawn_ = std::move(lines);
    drawnSize_ = size;
    Write(bytes);
}

std::string TerminalPresenter::EraseSequence(const ConsoleTerminal::Size& size) const {
    if (drawn_.empty()) return {};
    // Rows the drawn lines take now: a terminal that was made narrower may have rewrapped them.
    int rows = 0;
    const int columns = std::max(1, size.columns);
    for (const auto& line : drawn_) rows += std::max(1, (TerminalText::Width(line) + columns - 1) / columns);
    std::string out = "\r";
    // The cursor is already on the last row, so it moves up one row less than the screen takes: 5
    // for 6 rows. The closing sequence then clears from there to the end of the display.
    if (rows > 1) out += "\x1b[" + std::to_string(rows - 1) + "A";
    return out + "\x1b[J";
}

void TerminalPresenter::WritePlain(const std::vector<std::string>& lines) {
    std::lock_guard lock(mutex_);
    for (const auto& line : lines) Write(line + "\n");
}

// At a console the screen is erased, the log text takes its place and the remembered lines are
// drawn again below it, all in one write. Using drawn_ instead of the model lets other threads
// call this without touching main-thread state.
void TerminalPresenter::PrintLogLine(const std::string& text, bool error) {
    const std::string line = LogText(text) + "\n";
    std::lock_guard lock(mutex_);
    // Errors redirected away from the terminal do not disturb the screen, so they need no erase
    // and redraw.
    if (!console_ || (error && !options_.out && !ConsoleTerminal::IsTerminal(options_.errFd))) {
        Write(line, error);
        return;
    }
    Write(EraseSequence(CurrentSize()) + line + Join(drawn_));
}

// Expects the caller to hold mutex_. It must not lock it itself, since std::mutex is not
// recursive.
void TerminalPresenter::Write(const std::string& bytes, bool error) {
    if (bytes.empty() || writeFailed_) return;
    if (options_.out) {
        *options_.out << bytes;
        options_.out->flush();
        return;
    }
    // A console that went away cannot show anything more; there is nobody to tell.
    if (!ConsoleTerminal::WriteAll(error ? options_.errFd : options_.outFd, bytes)) writeFailed_ = true;
}

void TerminalPresenter::Answer(const ScreenModel& model, const std::vector<char>& keys) {
    // Any difference, a new serial included, starts over as a new box; a closed box clears the
    // state the same way.
    if (model.box != box_) {
        box_ = model.box;
        boxAnswered_ = false;
        boxNoticeLogged_ = false;
        framesSinceAnswer_ = -1;
    }
    if (!box_) {
        HandleKeys(model.buttons, keys);
        return;
    }
    if (boxAnswered_) {
        // The click frame sets the counter to 0, so the fourth frame after it logs the warning.
        // The counter then moves past the limit, which keeps it to one warning. At -1 no click was
        // made and nothing is counted.
        if (framesSinceAnswer_ >= 0 && ++framesSinceAnswer_ == kFramesToClose)
            EngineLog::LogWarning("answer: the box is still open after the click on \"" + answeredCaption_ + "\"");
        return;
    }
    // A press still held would make Click fail, and Press would then mark the box as answered
    // without a click.
    if (clicker_.Busy()) return;
    if (box_->NeedsAnswer()) {
        // The policy is asked before the keys, so a key cannot override a box the policy covers.
        if (const ScreenButton* b = options_.policy.Choose(*box_)) {
            Press(*b, "policy");
            return;
        }
    }
    if (interactive_) {
        HandleKeys(box_->buttons, keys);
        return;
    }
    // A box whose buttons carry no answer words waits for nobody and is not reported.
    if (box_->NeedsAnswer() && !boxNoticeLogged_) {
        boxNoticeLogged_ = true;
        std::string who = "--answer " + options_.policy.Word() + " does not answer it";
        if (options_.policy.Empty())
            who = console_ ? "the console takes no keys and there is no --answer" : "there is no console and no --answer";
        EngineLog::LogWarning("answer: none for the box \"" + PlainScreenWriter::BoxLine(*box_) + "\": " + who +
                              "; it stays open");
    }
}

void TerminalPresenter::HandleKeys(const std::vector<ScreenButton>& buttons, const std::vector<char>& keys) {
    if (clicker_.Busy()) return;
    // The first key that matches a button is used and the rest of the chunk is dropped, since one
    // click at a time can be in progress.
    for (char key : keys) {
        const int index = TerminalScreen::ButtonForKey(buttons, key);
        if (index < 0) continue;
        Press(buttons[static_cast<std::size_t>(index)], "key");
        return;
    }
}

bool TerminalPresenter::Press(const ScreenButton& button, const std::string& how) {
    std::string error;
    const bool clicked = clicker_.Click(button.object.Lock(), error);
    // A button without an answer word, such as one that opens a page, leaves the box open to a
    // later answer.
    if (!button.answer.empty()) {
        // Answered either way: a click that cannot be made now cannot be made by trying every frame.
        boxAnswered_ = true;
        answeredCaption_ = ButtonName(button);
        framesSinceAnswer_ = clicked ? 0 : -1;
    }
    if (!clicked) {
        EngineLog::LogWarning("answer: cannot click \"" + ButtonName(button) + "\": " + error);
        return false;
    }
    if (!button.answer.empty())
        EngineLog::Log("answer: " + button.answer + " (" + how + ")");
    else
        EngineLog::Log("click: " + ButtonName(button) + " (" + how + ")");
    return true;
}

}  // namespace vornel::ui
