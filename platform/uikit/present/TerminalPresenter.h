#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/uikit/present/AnswerPolicy.h"
#include "platform/uikit/present/ConsoleTerminal.h"
#include "platform/uikit/present/PlainScreenWriter.h"
#include "platform/uikit/present/PointerClicker.h"
#include "platform/uikit/present/ScreenModel.h"

namespace vornel::ui {

// Shows the UI on the console the runner writes to.
//
// At a console (the output is a terminal) it draws the screen model below the log, sized to the terminal, and
// redraws only when what it shows changed; log lines handed to PrintLogLine go above the screen. When the input
// is a terminal too, a person answers an open box with a key (the letter in brackets; Enter takes the first
// button; without a box the keys click the loose buttons); keys typed while nothing can take them are dropped, so
// they never answer a later box. Without a console it writes plain lines instead (PlainScreenWriter), so a log
// shows what a user saw.
//
// A box is answered at most once per opening: by the answer policy when it covers the box, else by a key.
// Every answer is a log line of its own ("answer: yes (policy)", "answer: no (key)"); a box nobody can answer
// is logged once and stays open, as it would for a user who walked away. Answering clicks the box's button
// through the engine's input (PointerClicker), so the toolkit's hit test delivers the click.
//
// Frame() is for the main thread, once per engine frame; PrintLogLine may be called from any thread.
class TerminalPresenter {
public:
    enum class Mode { Auto, Plain, Console };

    struct Options {
        // Auto: draw when the output is a terminal, else plain lines.
        Mode mode = Mode::Auto;
        int outFd = STDOUT_FILENO;
        // Error log lines go here when it is not the console the screen is drawn on.
        int errFd = STDERR_FILENO;
        // Keys are read from here when it is a terminal (or when the mode is forced to Console); -1: no keys.
        int inFd = STDIN_FILENO;
        // When set, everything is written to this stream instead of outFd and errFd.
        std::ostream* out = nullptr;
        AnswerPolicy policy;
        // While the waiting indicator shows, the spinner turns at most this often on its own; 0: only when
        // something else redraws.
        double spinnerSeconds = 0.5;
        // Console size when the output reports none.
        int columns = 80;
        int rows = 24;
        // Where the model comes from; default ScreenDescribers::Describe.
        std::function<ScreenModel()> describe;
    };

    TerminalPresenter();
    explicit TerminalPresenter(Options options);
    // Leaves the last screen on the console and restores the terminal.
    ~TerminalPresenter();
    TerminalPresenter(const TerminalPresenter&) = delete;
    TerminalPresenter& operator=(const TerminalPresenter&) = delete;

    // Builds this frame's model, draws it (or writes its plain lines), and answers an open box.
    void Frame();
    // One log line (it may hold several lines of text): above the screen at a console, else a plain line.
    void PrintLogLine(const std::string& text, bool error = false);

    bool IsConsole() const { return console_; }
    // True when keys are read: a console whose input is in key mode (or forced Console mode with an input).
    bool IsInteractive() const { return interactive_; }
    const ScreenModel& Model() const { return model_; }
    // The lines drawn last at the console.
    std::vector<std::string> DrawnLines() const;
    const AnswerPolicy& Policy() const { return options_.policy; }

private:
    void Show(const ScreenModel& model);
    void DrawConsole(const ScreenModel& model, bool modelChanged);
    void WritePlain(const std::vector<std::string>& lines);
    void Answer(const ScreenModel& model, const std::vector<char>& keys);
    void HandleKeys(const std::vector<ScreenButton>& buttons, const std::vector<char>& keys);
    bool Press(const ScreenButton& button, const std::string& how);
    std::string EraseSequence(const ConsoleTerminal::Size& size) const;
    ConsoleTerminal::Size CurrentSize() const;
    void Write(const std::string& bytes, bool error = false);

    Options options_;
    bool console_ = false;
    bool interactive_ = false;
    bool unicode_ = true;
    std::unique_ptr<ConsoleTerminal> terminal_;
    PointerClicker clicker_;
    PlainScreenWriter plain_;
    ScreenModel model_;

    // The open box and what happened to it.
    std::optional<ScreenBox> box_;
    bool boxAnswered_ = false;
    bool boxNoticeLogged_ = false;
    int framesSinceAnswer_ = -1;
    std::string answeredCaption_;

    // Console drawing; guarded by mutex_ since log lines may come from other threads.
    mutable std::mutex mutex_;
    std::vector<std::string> drawn_;
    ConsoleTerminal::Size drawnSize_;
    int spinnerPhase_ = 0;
    std::chrono::steady_clock::time_point spinnerTurned_;
    bool writeFailed_ = false;
};

}  // namespace vornel::ui
