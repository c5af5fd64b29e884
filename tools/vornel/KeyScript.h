#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Vector2.h"
#include "platform/engine/Input.h"

namespace vornel::tools {

// A key script that cannot be read; the message names the file and the line ("menu.keys:4: unknown key \"Esc2\"").
class KeyScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Scripted key presses and pointer clicks for a run (`vornel run --keys FILE`), one action per line at a frame
// (docs/formats.md, "Key scripts"):
//
//   # frames count from 1, the first frame of the run; +N is N frames after the line before
//   30   key Escape
//   +10  click 360,800              screen pixels from the top-left corner
//   +10  click ui:Main/frame/ok     the centre of a shown UI object: a window on the UI root, then child names
//   +1   wait ui:Box/frame 300      holds the lines after it until the object is shown (at most 300 frames)
//   +20  wait                       nothing happens; the script ends there
//
// The runner calls Step(n) once per frame, before it runs frame n: every line due by then injects its events into
// the engine's input, so they are read in that frame (a key is down in frame n and up in frame n + 1; a click
// presses in frame n and releases in frame n + 1 at the same place). A waiting line that sees its object shown
// lets the script go on and moves every later line back by the frames it waited. A UI object that is not shown
// when its click is due, and a wait whose limit passes, are errors (logged, and kept in Errors()); a click error
// skips that click, a wait error ends the script.
class KeyScript {
public:
    static constexpr std::int64_t kDefaultWaitLimit = 600;

    enum class Kind { Key, ClickAt, ClickUi, Wait, WaitUi };
    struct Action {
        int line = 0;
        std::int64_t frame = 0;  // as written, before any wait moved it
        Kind kind = Kind::Wait;
        KeyCode key = KeyCode::None;
        Vector2 position;        // ClickAt: screen pixels from the top-left corner
        std::string path;        // ClickUi, WaitUi: "Main/frame/ok"
        std::int64_t limit = 0;  // WaitUi: frames to wait at most
    };

    // Reads a script; `source` names it in messages. Throws KeyScriptError.
    static KeyScript Parse(const std::string& text, const std::string& source);
    // Reads the file. Throws KeyScriptError (also when the file cannot be read).
    static KeyScript Load(const std::string& path);

    // Injects what is due by frame `frame` (counted from 1).
    void Step(std::int64_t frame);

    const std::vector<Action>& Actions() const { return actions_; }
    // Whether every line has run (or a wait failed).
    bool Finished() const { return next_ >= actions_.size(); }
    // The frame of the last line, moved by the waits so far; 0 for an empty script.
    std::int64_t LastFrame() const;
    const std::vector<std::string>& Errors() const { return errors_; }

    // The key of a name, in any letter case: the key code names ("Escape", "Return", "A", "Digit1", "F5",
    // "LeftShift", "UpArrow"), single letters and digits, and "Esc", "Enter", "Up", "Down", "Left", "Right".
    static std::optional<KeyCode> KeyByName(const std::string& name);

private:
    void Run(const Action& action);
    void Fail(const Action& action, const std::string& what);

    std::string source_;
    std::vector<Action> actions_;
    std::size_t next_ = 0;
    std::int64_t shift_ = 0;
    std::vector<std::string> errors_;
};

}  // namespace vornel::tools
