/*
 * Turns the text of a key script into a list of actions ordered by frame and plays them into the
 * engine's input as the frames come. Parse stops at the first bad line with a KeyScriptError, so a
 * script that is returned is complete and its frames never decrease. Step relies on that order: it
 * walks the list with next_ and stops at the first action not yet due. shift_ is the sum of the
 * frames spent in finished waits and is added to each written frame. Problems while playing are
 * logged and collected in errors_ instead of thrown.
 */
#include "tools/vornel/KeyScript.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <memory>
#include <sstream>

#include "platform/core/FileUtil.h"
#include "platform/engine/EngineLog.h"
#include "platform/uikit/Stage.h"
#include "platform/uikit/UiComponent.h"
#include "platform/uikit/UiRoot.h"

namespace vornel::tools {

namespace {

// The substr(3) calls in Parse cut this prefix off, so they have to change with its length.
constexpr const char* kUiPrefix = "ui:";

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Keys are in lower case because KeyByName lowers what it looks up; a name added with a capital
// letter would never be found.
const std::map<std::string, KeyCode>& KeyNames() {
    static const std::map<std::string, KeyCode> names = [] {
        std::map<std::string, KeyCode> m = {
            {"backspace", KeyCode::Backspace},
            {"tab", KeyCode::Tab},
            {"return", KeyCode::Return},
            {"enter", KeyCode::Return},
            {"escape", KeyCode::Escape},
            {"esc", KeyCode::Escape},
            {"space", KeyCode::Space},
            {"delete", KeyCode::Delete},
            {"uparrow", KeyCode::UpArrow},
            {"up", KeyCode::UpArrow},
            {"downarrow", KeyCode::DownArrow},
            {"down", KeyCode::DownArrow},
            {"rightarrow", KeyCode::RightArrow},
            {"right", KeyCode::RightArrow},
            {"leftarrow", KeyCode::LeftArrow},
            {"left", KeyCode::LeftArrow},
            {"insert", KeyCode::Insert},
            {"home", KeyCode::Home},
            {"end", KeyCode::End},
            {"pageup", KeyCode::PageUp},
            {"pagedown", KeyCode::PageDown},
            {"leftshift", KeyCode::LeftShift},
            {"rightshift", KeyCode::RightShift},
            {"leftcontrol", KeyCode::LeftControl},
            {"rightcontrol", KeyCode::RightControl},
            {"leftalt", KeyCode::LeftAlt},
            {"rightalt", KeyCode::RightAlt},
        };
        // These loops need the letters, the digits and F1 to F12 to have consecutive values in
        // KeyCode: "c" is KeyCode::A + 2 and "f5" is KeyCode::F1 + 4.
        for (int i = 0; i < 26; ++i)
            m[std::string(1, static_cast<char>('a' + i))] = static_cast<KeyCode>(static_cast<int>(KeyCode::A) + i);
        for (int i = 0; i < 10; ++i) {
            const auto code = static_cast<KeyCode>(static_cast<int>(KeyCode::Digit0) + i);
            m[std::to_string(i)] = code;
            m["digit" + std::to_string(i)] = code;
        }
        for (int i = 0; i < 12; ++i)
            m["f" + std::to_string(i + 1)] = static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + i);
        return m;
    }();
    return names;
}

// A whole number of the full text, or nothing.
std::optional<std::int64_t> Whole(const std::string& text) {
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit, so "12x" is refused by the end
    // check. Empty text and values beyond 64 bits are refused by the error code. A minus sign is
    // accepted, so callers check the range themselves.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<float> Number(const std::string& text) {
    if (text.empty()) return std::nullopt;
    std::size_t used = 0;
    try {
        const float value = std::stof(text, &used);
        // The used count refuses trailing text such as "12px". Writing the test as !(value >= 0)
        // refuses NaN as well as negative numbers, and the upper bound refuses infinity.
        if (used != text.size() || !(value >= 0) || value > 1e7f) return std::nullopt;
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// An object counts as shown only when it is on the stage and it and all its ancestors are visible.
// Null is not shown, which lets FindShown pass on a failed child lookup unchecked.
bool Shown(const std::shared_ptr<ui::UiObject>& object) {
    if (IsNull(object) || !object->OnStage()) return false;
    for (auto o = object; o; o = o->Parent())
        if (!o->FinalVisible()) return false;
    return true;
}

// The shown object at a path: a window on the root (the topmost shown one of that name), then child names.
std::shared_ptr<ui::UiObject> FindShown(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        // Without a further slash the count is npos, which takes the rest of the text.
        // "Main/frame/ok" gives three parts, starting at 0, 5 and 11.
        parts.push_back(path.substr(start, slash == std::string::npos ? slash : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    auto root = ui::UiRoot::Instance();
    auto windows = root->ChildrenInDrawingOrder();
    // The last window drawn lies on top, so the list is walked backwards. A window that has the
    // name but not the shown child does not end the search; the next one below it is tried.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if ((*it)->Name() != parts[0] || !Shown(*it)) continue;
        std::shared_ptr<ui::UiObject> current = *it;
        for (std::size_t i = 1; i < parts.size() && current; ++i) {
            auto component = std::dynamic_pointer_cast<ui::UiComponent>(current);
            current = component ? component->GetChild(parts[i]) : nullptr;
        }
        if (Shown(current)) return current;
    }
    return nullptr;
}

// The pointer is moved before the button goes down, so that the press and the release both happen
// at the new place.
void Click(const Vector2& stagePosition) {
    Input::InjectMousePosition(ui::Stage::ToScreen(stagePosition));
    Input::InjectMouseButtonDown(0);
    Input::InjectMouseButtonUp(0);
}

// Carries the source name and line number for Parse's messages. Its Fail does not return, so the
// code after a check can use the checked value.
class LineReader {
public:
    LineReader(std::string source, int line) : source_(std::move(source)), line_(line) {}

    [[noreturn]] void Fail(const std::string& what) const {
        throw KeyScriptError(source_ + ":" + std::to_string(line_) + ": " + what);
    }

private:
    std::string source_;
    int line_;
};

// Refuses paths with an empty part ("/a", "a/", "a//b"), which FindShown would otherwise look up
// as an object with an empty name.
bool ValidPath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    return path.find("//") == std::string::npos;
}

}  // namespace

std::optional<KeyCode> KeyScript::KeyByName(const std::string& name) {
    const auto& names = KeyNames();
    auto it = names.find(Lower(name));
    if (it == names.end()) return std::nullopt;
    return it->second;
}

KeyScript KeyScript::Parse(const std::string& text, const std::string& source) {
    KeyScript script;
    script.source_ = source;
    std::istringstream in(text);
    std::string raw;
    int lineNumber = 0;
    std::int64_t previous = 0;
    int previousLine = 0;
    while (std::getline(in, raw)) {
        ++lineNumber;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        // A "#" starts a comment even inside a word, so a UI path cannot contain one. Lines left
        // blank are skipped but still counted, which keeps the reported line numbers right.
        if (const std::size_t hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        const LineReader line(source, lineNumber);
        if (w.size() < 2) line.Fail("expected a frame number and an action (key, click or wait)");

        Action action;
        action.line = lineNumber;
        const bool relative = w[0].front() == '+';
        // The plus sign is removed because from_chars does not accept one. "+0" is allowed and
        // means the same frame as the line before, while "+-5" is parsed as -5 and refused.
        const auto number = Whole(relative ? w[0].substr(1) : w[0]);
        if (!number || (relative ? *number < 0 : *number < 1))
            line.Fail("bad frame \"" + w[0] + "\" (a frame number from 1, or +N for N frames after the line before)");
        // After a line at frame 30, "+10" gives 40. On the first line previous is 0, so "+10"
        // gives 10.
        action.frame = relative ? previous + *number : *number;
        if (action.frame < previous)
            line.Fail("frame " + std::to_string(action.frame) + " comes before frame " + std::to_string(previous) +
                      " of line " + std::to_string(previousLine));
        // Only "+0" before any other action gets here with 0; it is raised to 1, the first frame
        // of a run.
        if (relative && action.frame < 1) action.frame = 1;

        const std::string verb = Lower(w[1]);
        const std::size_t args = w.size() - 2;
        if (verb == "key") {
            if (args != 1) line.Fail("key takes one key name (Escape, Return, A, ...)");
            auto key = KeyByName(w[2]);
            if (!key) line.Fail("unknown key \"" + w[2] + "\"");
            action.kind = Kind::Key;
            action.key = *key;
        } else if (verb == "click") {
            if (args != 1) line.Fail("click takes one place: x,y in screen pixels or ui:Window/child");
            const std::string& where = w[2];
            if (where.starts_with(kUiPrefix)) {
                action.kind = Kind::ClickUi;
                action.path = where.substr(3);
                if (!ValidPath(action.path)) line.Fail("bad UI path \"" + where + "\" (ui:Window/child/...)");
            } else {
                // The text is split at the first comma, so "360,800" gives 360 and 800. In "1,2,3"
                // the second half is "2,3", which Number refuses.
                const std::size_t comma = where.find(',');
                auto x = comma == std::string::npos ? std::nullopt : Number(where.substr(0, comma));
                auto y = comma == std::string::npos ? std::nullopt : Number(where.substr(comma + 1));
                if (!x || !y) line.Fail("bad position \"" + where + "\" (x,y: two numbers of 0 or more)");
                action.kind = Kind::ClickAt;
                action.position = Vector2(*x, *y);
            }
        } else if (verb == "wait") {
            if (args == 0) {
                action.kind = Kind::Wait;
            } else {
                // The count of words is checked here, and w[2] exists because args is at least 1.
                if (args > 2 || !w[2].starts_with(kUiPrefix))
                    line.Fail("wait takes nothing, or ui:Window/child and at most a frame limit");
                action.kind = Kind::WaitUi;
                action.path = w[2].substr(3);
                if (!ValidPath(action.path)) line.Fail("bad UI path \"" + w[2] + "\" (ui:Window/child/...)");
                action.limit = kDefaultWaitLimit;
                if (args == 2) {
                    auto limit = Whole(w[3]);
                    if (!limit || *limit < 1) line.Fail("bad frame limit \"" + w[3] + "\" (a whole number from 1)");
                    action.limit = *limit;
                }
            }
        } else {
            line.Fail("unknown action \"" + w[1] + "\" (key, click or wait)");
        }
        previous = action.frame;
        previousLine = lineNumber;
        script.actions_.push_back(std::move(action));
    }
    return script;
}

KeyScript KeyScript::Load(const std::string& path) {
    auto text = FileUtil::ReadAllText(path);
    if (!text) throw KeyScriptError(path + ": cannot be read");
    return Parse(*text, path);
}

// A wait still in progress is not included: shift_ grows only when its object is found.
std::int64_t KeyScript::LastFrame() const { return actions_.empty() ? 0 : actions_.back().frame + shift_; }

// Runs everything due in one call, so several actions on one frame are injected in their written
// order. Frames must be passed in rising order, because an action once passed is not run again.
void KeyScript::Step(std::int64_t frame) {
    while (next_ < actions_.size()) {
        const Action& action = actions_[next_];
        const std::int64_t due = action.frame + shift_;
        if (due > frame) return;
        if (action.kind == Kind::WaitUi) {
            if (FindShown(action.path)) {
                // A wait due at frame 80 whose object is first seen at frame 95 adds 15, so a line
                // written for frame 100 runs at 115. The loop then goes on, and a "+0" line after
                // the wait still runs in this frame.
                shift_ += frame - due;
                ++next_;
                continue;
            }
            // The object is looked for before the limit is tested, so it may still appear on the
            // last frame. With a limit of 300, a wait due at 80 gives up at frame 380.
            if (frame - due >= action.limit) {
                Fail(action, "ui:" + action.path + " was not shown within " + std::to_string(action.limit) +
                                 " frames; the key script stops");
                // Moving past the end makes Finished true and keeps the remaining lines from
                // running against a screen that never came up.
                next_ = actions_.size();
            }
            return;
        }
        Run(action);
        ++next_;
    }
}

void KeyScript::Run(const Action& action) {
    switch (action.kind) {
        case Kind::Key:
            Input::InjectKeyDown(action.key);
            Input::InjectKeyUp(action.key);
            break;
        case Kind::ClickAt: Click(action.position); break;
        case Kind::ClickUi:
            // The object is looked up when the click is due, not at parsing, so it may be created
            // or moved during the run. A rectangle at x 100 with width 50 is clicked at x 125.
            if (auto target = FindShown(action.path)) {
                const Rect r = target->GlobalRect();
                Click(Vector2(r.x + r.width / 2, r.y + r.height / 2));
            } else {
                Fail(action, "no UI object ui:" + action.path + " is shown; the click is skipped");
            }
            break;
        case Kind::Wait:
        // Step handles WaitUi itself and never passes it here; the case only completes the switch.
        case Kind::WaitUi: break;
    }
}

// Unlike the Fail of LineReader this one returns, so the caller decides what follows: Run skips
// the click, and Step ends the script.
void KeyScript::Fail(const Action& action, const std::string& what) {
    std::string message = source_ + ":" + std::to_string(action.line) + ": " + what;
    EngineLog::LogError("key script " + message);
    errors_.push_back(std::move(message));
}

}  // namespace vornel::tools
