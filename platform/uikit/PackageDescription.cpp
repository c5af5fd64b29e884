/*
 * Turns the line-based text of a UI package into a PackageDescription, or throws a ContentError
 * that names the source and line. Each line is cut into tokens, its keyword picks a handler, and
 * the handler checks the key=value properties against a schema table before storing them. The
 * parser remembers the current item and transition, so the order of lines matters: children,
 * controllers and transitions go to the component above them, tweens to the transition above them.
 * References between items are checked after the last line, so an item may be used before it is
 * declared.
 */
#include "platform/uikit/PackageDescription.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <set>

#include "platform/engine/ContentError.h"

namespace vornel::ui {
namespace {

// A list child's initial items= (each one is a made object).
constexpr int kMaxListItems = 10000;

// Words of the enum values a key takes, in number order.
using Words = std::vector<std::string>;

// A word's position is the number that gets stored, so these lists must keep the order of the
// enums they are read back as: "center" is stored as "1". Inserting a word in the middle shifts
// the meaning of the words after it.
const Words kAlign = {"left", "center", "right"};
const Words kVerticalAlign = {"top", "middle", "bottom"};
const Words kAutoSize = {"none", "both", "height", "shrink"};
const Words kTitleType = {"percent", "valueAndMax", "value", "max"};
const Words kFill = {"none", "scale", "scaleMatchHeight", "scaleMatchWidth", "scaleFree", "scaleNoBorder"};
const Words kButtonMode = {"common", "check", "radio"};
const Words kLayout = {"column", "row"};
const Words kShape = {"none", "rect", "ellipse"};
const Words kExtension = {"none", "label", "button", "progressbar"};
const Words kProperty = {"alpha", "x", "y", "scaleX", "scaleY"};
const Words kEase = {"Linear",    "InSine",    "OutSine",    "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",
                     "InCubic",   "OutCubic",  "InOutCubic", "InQuart",      "OutQuart",  "InOutQuart", "InQuint",
                     "OutQuint",  "InOutQuint", "InExpo",    "OutExpo",      "InOutExpo", "InCirc",     "OutCirc",
                     "InOutCirc", "InBack",    "OutBack",    "InOutBack",    "InElastic", "OutElastic", "InOutElastic",
                     "InBounce",  "OutBounce", "InOutBounce"};
// ChildLine casts the index straight to UiObjectKind, and ChildSchema looks that kind up, so a new
// word here needs an enum value at the same position and a schema entry.
const Words kKinds = {"component", "label", "button", "progressbar", "text", "image", "movieclip", "loader", "graph",
                      "list"};

enum class Kind { String, Number, Int, Bool, Color, Vector2, Enum };

// The word list must be set when the kind is Enum, since Properties dereferences it there without
// a check; the other kinds leave it null.
struct KeySpec {
    Kind kind;
    const Words* words = nullptr;
};

using Schema = std::map<std::string, KeySpec>;

// Insertion keeps the entry that is already there, so if two parts share a key the earlier part
// decides its kind.
Schema Merge(std::initializer_list<const Schema*> parts) {
    Schema out;
    for (const Schema* p : parts) out.insert(p->begin(), p->end());
    return out;
}

// Keys accepted on a child of whatever kind. "item" and "pages" are plain text as far as the
// schema goes; ChildLine and CheckReferences look into their contents.
const Schema kCommon = {{"pos", {Kind::Vector2}},    {"size", {Kind::Vector2}},       {"scale", {Kind::Vector2}},
                        {"pivot", {Kind::Vector2}},  {"anchor", {Kind::Bool}},        {"alpha", {Kind::Number}},
                        {"visible", {Kind::Bool}},   {"touchable", {Kind::Bool}},     {"sortingOrder", {Kind::Int}},
                        {"draggable", {Kind::Bool}}, {"item", {Kind::String}},        {"pages", {Kind::String}}};
const Schema kText = {{"text", {Kind::String}},
                      {"font", {Kind::String}},
                      {"fontSize", {Kind::Int}},
                      {"color", {Kind::Color}},
                      {"align", {Kind::Enum, &kAlign}},
                      {"valign", {Kind::Enum, &kVerticalAlign}},
                      {"autoSize", {Kind::Enum, &kAutoSize}},
                      {"ubb", {Kind::Bool}},
                      {"stroke", {Kind::Number}},
                      {"strokeColor", {Kind::Color}},
                      {"singleLine", {Kind::Bool}}};
const Schema kLabel = {{"title", {Kind::String}}, {"titleColor", {Kind::Color}}, {"titleFontSize", {Kind::Int}},
                       {"icon", {Kind::String}}};
const Schema kButton = {{"selected", {Kind::Bool}}, {"mode", {Kind::Enum, &kButtonMode}}, {"sound", {Kind::String}}};
const Schema kProgress = {{"value", {Kind::Number}}, {"max", {Kind::Number}}, {"min", {Kind::Number}},
                          {"titleType", {Kind::Enum, &kTitleType}}};
const Schema kLoader = {{"url", {Kind::String}},           {"fill", {Kind::Enum, &kFill}},
                        {"align", {Kind::Enum, &kAlign}},  {"valign", {Kind::Enum, &kVerticalAlign}},
                        {"autoSize", {Kind::Bool}},        {"color", {Kind::Color}}};
const Schema kList = {{"defaultItem", {Kind::String}}, {"layout", {Kind::Enum, &kLayout}}, {"lineGap", {Kind::Int}},
                      {"columnGap", {Kind::Int}},      {"items", {Kind::Int}}};
const Schema kMovieClip = {{"playing", {Kind::Bool}}, {"frame", {Kind::Int}}};
const Schema kImage = {{"color", {Kind::Color}}};
const Schema kGraph = {{"shape", {Kind::Enum, &kShape}}, {"fillColor", {Kind::Color}}, {"lineSize", {Kind::Number}},
                       {"lineColor", {Kind::Color}}};

// The merged tables are built once, on the first call. A component child accepts label, button and
// progress bar keys alike, because the extension of the item it refers to is not consulted here. A
// kind without an entry makes at() throw std::out_of_range instead of a ContentError.
const Schema& ChildSchema(UiObjectKind kind) {
    static const std::map<UiObjectKind, Schema> schemas = {
        {UiObjectKind::Component, Merge({&kCommon, &kLabel, &kButton, &kProgress})},
        {UiObjectKind::Label, Merge({&kCommon, &kLabel})},
        {UiObjectKind::Button, Merge({&kCommon, &kLabel, &kButton})},
        {UiObjectKind::ProgressBar, Merge({&kCommon, &kProgress})},
        {UiObjectKind::Text, Merge({&kCommon, &kText})},
        {UiObjectKind::Image, Merge({&kCommon, &kImage})},
        {UiObjectKind::MovieClip, Merge({&kCommon, &kMovieClip})},
        {UiObjectKind::Loader, Merge({&kCommon, &kLoader})},
        {UiObjectKind::Graph, Merge({&kCommon, &kGraph})},
        {UiObjectKind::List, Merge({&kCommon, &kList})},
    };
    return schemas.at(kind);
}

const Schema kImageItem = {{"id", {Kind::String}}, {"file", {Kind::String}}, {"size", {Kind::Vector2}}};
const Schema kMovieClipItem = {{"id", {Kind::String}}, {"file", {Kind::String}}, {"size", {Kind::Vector2}},
                               {"frames", {Kind::Int}}, {"interval", {Kind::Number}}};
const Schema kSoundItem = {{"id", {Kind::String}}, {"file", {Kind::String}}};
const Schema kComponentItem = {{"id", {Kind::String}}, {"size", {Kind::Vector2}}, {"opaque", {Kind::Bool}},
                               {"extension", {Kind::Enum, &kExtension}}};
const Schema kPackageLine = {{"id", {Kind::String}}};
const Schema kControllerLine = {{"pages", {Kind::String}}, {"selected", {Kind::Int}}};
const Schema kTransitionLine = {{"autoPlay", {Kind::Bool}}, {"times", {Kind::Int}}};
const Schema kTweenLine = {{"target", {Kind::String}}, {"property", {Kind::Enum, &kProperty}},
                           {"from", {Kind::Number}},   {"to", {Kind::Number}},
                           {"time", {Kind::Number}},   {"duration", {Kind::Number}},
                           {"ease", {Kind::Enum, &kEase}}};

// Finishes the "bad value" message in Properties. Enum values do not get here from there, since
// they fail earlier with the full word list.
const char* Expected(const KeySpec& spec) {
    switch (spec.kind) {
        case Kind::String: return "a text";
        case Kind::Number: return "a number";
        case Kind::Int: return "a whole number";
        case Kind::Bool: return "true or false";
        case Kind::Color: return "a colour #rrggbb or #rrggbbaa";
        case Kind::Vector2: return "two numbers x,y";
        case Kind::Enum: return "one of the listed words";
    }
    return "";
}

std::string Join(const Words& words) {
    std::string out;
    for (const auto& w : words) out += (out.empty() ? "" : ", ") + w;
    return out;
}

// Compares without regard to ASCII case, so "CENTER" gives 1 in kAlign; -1 means no match. The
// casts to unsigned char are needed because tolower is undefined for negative char values, which
// bytes above 127 can be.
int IndexOfWord(const Words& words, const std::string& word) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        const auto& w = words[i];
        if (w.size() != word.size()) continue;
        bool same = true;
        for (std::size_t k = 0; k < w.size() && same; ++k)
            same = std::tolower(static_cast<unsigned char>(w[k])) == std::tolower(static_cast<unsigned char>(word[k]));
        if (same) return static_cast<int>(i);
    }
    return -1;
}

// For title="Hello world" the key is title, the value is Hello world and hasValue is true.
// hasValue also tells an empty value (title=) from a bare word (title).
struct Token {
    std::string key;    // the word itself for tokens without '='
    std::string value;
    bool hasValue = false;
};

// Reads one description and is then used up: Run changes the text and the parse state in place, so
// a second text needs a new Parser.
class Parser {
public:
    // Members are initialised in the order they are declared, so expected_ copies the source name
    // before source_ moves from it. Declaring them the other way round would leave expected_
    // copying a moved-from string.
    Parser(const Bytes& bytes, std::string source)
        : text_(bytes.begin(), bytes.end()),
          expected_(source),
          source_(source.empty() ? "package" : std::move(source)) {}

    std::shared_ptr<PackageDescription> Run();

private:
    [[noreturn]] void Fail(const std::string& what) const {
        throw ContentError(source_ + ": line " + std::to_string(line_) + ": " + what);
    }
    // For checks made after the last line was read, when line_ no longer points at the culprit;
    // the caller passes the line stored with the child.
    [[noreturn]] void FailAt(int line, const std::string& what) const {
        throw ContentError(source_ + ": line " + std::to_string(line) + ": " + what);
    }

    std::vector<Token> Tokenize(const std::string& line) const;
    std::string Name(const std::vector<Token>& tokens, std::size_t index, const char* what) const;
    PropertySet Properties(const std::vector<Token>& tokens, std::size_t first, const Schema& schema,
                           const std::string& owner) const;
    void Line(const std::vector<Token>& tokens);
    void ItemLine(PackageItemType type, const std::vector<Token>& tokens);
    void ChildLine(const std::vector<Token>& tokens);
    void TweenLine(const std::vector<Token>& tokens);
    void CheckReferences() const;
    const ItemDescription* FindItem(const std::string& nameOrId) const;

    std::string text_;
    std::string expected_;  // the package name the description must have; empty: any
    std::string source_;
    // Counts from 1, and counts blank and comment lines too, so messages match what an editor
    // shows.
    int line_ = 0;
    std::shared_ptr<PackageDescription> package_;
    std::shared_ptr<ItemDescription> item_;  // the item lines below belong to
    // Points into the current component's transitions vector, so it is valid only until that
    // vector grows; the transition line sets it anew right after its push_back. Item, controller
    // and child lines reset it to null, which means tweens must follow their transition without
    // such a line between.
    TransitionDescription* transition_ = nullptr;
    // Names and ids are kept unique separately, so one item's id may equal another item's name as
    // long as the ids themselves differ.
    std::set<std::string> names_;
    std::set<std::string> ids_;
};

std::shared_ptr<PackageDescription> Parser::Run() {
    // Drop a UTF-8 byte order mark, which would otherwise become part of the first keyword.
    if (text_.rfind("\xEF\xBB\xBF", 0) == 0) text_.erase(0, 3);
    std::size_t at = 0;
    // The bound is inclusive so that empty text, or the empty rest after a final newline, still
    // passes through as one blank line.
    while (at <= text_.size()) {
        std::size_t end = text_.find('\n', at);
        std::string line = text_.substr(at, end == std::string::npos ? std::string::npos : end - at);
        ++line_;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::size_t first = line.find_first_not_of(" \t");
        // A # starts a comment only as the first non-blank character; later in the line it is
        // ordinary text, as in color=#ff0000.
        if (first != std::string::npos && line[first] != '#') Line(Tokenize(line));
        // The last line has no newline after it. Without this break, end + 1 would wrap to 0 and
        // the text would be read again from the start.
        if (end == std::string::npos) break;
        at = end + 1;
    }
    // Reached when the text held nothing but blank and comment lines, as Line rejects a different
    // first keyword itself.
    if (!package_) {
        line_ = std::max(line_, 1);
        Fail("\"package NAME\" expected first");
    }
    CheckReferences();
    return package_;
}

// Splits on spaces and tabs. An unquoted key ends at the first '=', but an unquoted value runs to
// the next blank, so url=a=b gives the value a=b. Quotes count only at the start of a key or
// value.
std::vector<Token> Parser::Tokenize(const std::string& line) const {
    std::vector<Token> tokens;
    std::size_t i = 0;
    // Expects i on the opening quote and leaves it just past the closing one, appending the
    // unescaped text to out.
    auto quoted = [&](std::string& out) {
        ++i;  // the opening quote
        while (i < line.size() && line[i] != '"') {
            char c = line[i++];
            if (c == '\\' && i < line.size()) {
                // Backslash with n or t gives a newline or tab; before another character it yields
                // that character, which is how a quote or a backslash is written. A lone backslash
                // at the end of the line is kept, and the text then fails as unterminated.
                char e = line[i++];
                out.push_back(e == 'n' ? '\n' : e == 't' ? '\t' : e);
            } else {
                out.push_back(c);
            }
        }
        if (i >= line.size()) Fail("unterminated quoted text");
        ++i;  // the closing quote
    };
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        Token t;
        if (line[i] == '"') {
            quoted(t.key);
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '=') t.key.push_back(line[i++]);
            if (i < line.size() && line[i] == '=') {
                ++i;
                t.hasValue = true;
                if (i < line.size() && line[i] == '"') {
                    quoted(t.value);
                } else {
                    while (i < line.size() && line[i] != ' ' && line[i] != '\t') t.value.push_back(line[i++]);
                }
            }
        }
        // Catches text glued to a closing quote, such as title="a"b. It also means a quoted key
        // cannot take a value, since the '=' after it is not a blank.
        if (i < line.size() && line[i] != ' ' && line[i] != '\t') Fail("a blank expected after \"" + t.key + "\"");
        tokens.push_back(std::move(t));
    }
    return tokens;
}

// Needs at least one token, as the message quotes the keyword in tokens[0]; Line returns early on
// an empty list. A key=value token in the name's place is refused, so a forgotten name is not
// mistaken for a property.
std::string Parser::Name(const std::vector<Token>& tokens, std::size_t index, const char* what) const {
    if (index >= tokens.size() || tokens[index].hasValue || tokens[index].key.empty())
        Fail(std::string("the ") + what + " name expected after \"" + tokens[0].key + "\"");
    return tokens[index].key;
}

// Checks the tokens from index first on and returns them as validated text. Values stay as written
// except enum words, which are replaced by their number.
PropertySet Parser::Properties(const std::vector<Token>& tokens, std::size_t first, const Schema& schema,
                               const std::string& owner) const {
    PropertySet props;
    for (std::size_t i = first; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (!t.hasValue) Fail("\"" + t.key + "\" is not a key=value property");
        std::string key = t.key;
        // The part after '@' names a branch: title@de is checked as title but stored under the
        // whole key. So title and title@de may stand on one line, while title@de twice is a
        // duplicate.
        std::string base = key.substr(0, key.find('@'));
        if (key.find('@') != std::string::npos && key.size() == base.size() + 1)
            Fail("no branch name after \"" + base + "@\"");
        auto spec = schema.find(base);
        if (spec == schema.end()) Fail("unknown property \"" + base + "\" for " + owner);
        if (props.Values().count(key)) Fail("duplicate property \"" + key + "\"");
        std::string value = t.value;
        bool ok = true;
        switch (spec->second.kind) {
            case Kind::String: break;
            case Kind::Number: ok = PropertySet::ParseNumber(value).has_value(); break;
            case Kind::Int: {
                auto n = PropertySet::ParseNumber(value);
                // Whole and within plus or minus 2147483647, so the value fits a 32-bit int: 1.5
                // fails because its floor is 1. An infinity passes the floor test and is stopped
                // by the range.
                ok = n && std::floor(*n) == *n && std::fabs(*n) <= 2147483647.0;
                break;
            }
            // Case matters here, unlike for enum words: True is refused.
            case Kind::Bool: ok = value == "true" || value == "false"; break;
            case Kind::Color: ok = PropertySet::ParseColor(value).has_value(); break;
            case Kind::Vector2: ok = PropertySet::ParseVector2(value).has_value(); break;
            case Kind::Enum: {
                int index = IndexOfWord(*spec->second.words, value);
                if (index < 0) {
                    Fail("bad value \"" + value + "\" for " + base + " (one of " + Join(*spec->second.words) + ")");
                }
                // Store the position instead of the word, for GetEnum to read later: valign=middle
                // is kept as "1". Error messages use t.value, which still holds the word.
                value = std::to_string(index);
                break;
            }
        }
        if (!ok) Fail("bad value \"" + t.value + "\" for " + base + " (" + Expected(spec->second) + " expected)");
        props.Set(key, value);
    }
    return props;
}

// Dispatches on the first token, and handles package, controller and transition lines itself.
// Failures throw, so a line that is rejected ends the whole parse and half-filled objects are not
// returned.
void Parser::Line(const std::vector<Token>& tokens) {
    if (tokens.empty()) return;
    const Token& head = tokens[0];
    if (head.hasValue) Fail("a keyword expected, not \"" + head.key + "=\"");
    const std::string& keyword = head.key;
    if (!package_ && keyword != "package") Fail("\"package NAME\" expected first");
    if (keyword == "package") {
        if (package_) Fail("a second package line");
        package_ = std::make_shared<PackageDescription>();
        package_->name = Name(tokens, 1, "package");
        PropertySet props = Properties(tokens, 2, kPackageLine, "package");
        package_->id = props.GetString("id", package_->name);
        if (package_->id.empty()) Fail("empty package id");
        // Only checked when the caller gave a source name; an empty one accepts whatever name the
        // text declares.
        if (!expected_.empty() && expected_ != package_->name)
            Fail("the description names package \"" + package_->name + "\", not \"" + expected_ + "\"");
        // Matters when no source name was given: later messages then start with the package's name
        // instead of the word "package".
        source_ = package_->name;
        return;
    }
    if (keyword == "image") return ItemLine(PackageItemType::Image, tokens);
    if (keyword == "movieclip") return ItemLine(PackageItemType::MovieClip, tokens);
    if (keyword == "sound") return ItemLine(PackageItemType::Sound, tokens);
    if (keyword == "component") return ItemLine(PackageItemType::Component, tokens);
    // Only component items carry a component object, so after an image, movie clip or sound line
    // the lines for component contents are refused until the next component.
    const bool inComponent = item_ && item_->component;
    if (keyword == "controller") {
        if (!inComponent) Fail("controller outside a component");
        ControllerDescription c;
        c.name = Name(tokens, 1, "controller");
        PropertySet props = Properties(tokens, 2, kControllerLine, "controller");
        for (const auto& other : item_->component->controllers)
            if (other.name == c.name) Fail("duplicate controller \"" + c.name + "\"");
        const std::string pages = props.GetString("pages");
        if (pages.empty()) Fail("controller \"" + c.name + "\" needs pages=name,name,...");
        std::size_t at = 0;
        // Splits at commas and keeps empty parts: "up,,down" gives three pages, the middle one
        // with an empty name. The last part has no comma after it and ends the loop.
        while (true) {
            std::size_t comma = pages.find(',', at);
            c.pages.push_back(pages.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
            if (comma == std::string::npos) break;
            at = comma + 1;
        }
        c.selected = props.GetInt("selected", 0);
        // Pages count from 0, so with pages=up,down only 0 and 1 are accepted.
        if (c.selected < 0 || c.selected >= static_cast<int>(c.pages.size()))
            Fail("controller \"" + c.name + "\" has no page " + std::to_string(c.selected));
        item_->component->controllers.push_back(std::move(c));
        transition_ = nullptr;
        return;
    }
    if (keyword == "transition") {
        if (!inComponent) Fail("transition outside a component");
        TransitionDescription t;
        t.name = Name(tokens, 1, "transition");
        PropertySet props = Properties(tokens, 2, kTransitionLine, "transition");
        for (const auto& other : item_->component->transitions)
            if (other.name == t.name) Fail("duplicate transition \"" + t.name + "\"");
        t.autoPlay = props.GetBool("autoPlay", false);
        t.times = props.GetInt("times", 1);
        if (t.times == 0 || t.times < -1) Fail("times must be -1 (endless) or at least 1");
        item_->component->transitions.push_back(std::move(t));
        // Take the address after the push_back, because growing the vector can move its elements.
        transition_ = &item_->component->transitions.back();
        return;
    }
    if (keyword == "tween") return TweenLine(tokens);
    if (keyword == "child") return ChildLine(tokens);
    Fail("unknown keyword \"" + keyword + "\"");
}

// Starts a new item and makes it the current one. It is added to the package right away, while
// later lines still fill its component through the shared item_ pointer.
void Parser::ItemLine(PackageItemType type, const std::vector<Token>& tokens) {
    static const std::map<PackageItemType, std::pair<const Schema*, const char*>> schemas = {
        {PackageItemType::Image, {&kImageItem, "an image item"}},
        {PackageItemType::MovieClip, {&kMovieClipItem, "a movie clip item"}},
        {PackageItemType::Sound, {&kSoundItem, "a sound item"}},
        {PackageItemType::Component, {&kComponentItem, "a component item"}},
    };
    auto item = std::make_shared<ItemDescription>();
    item->type = type;
    item->line = line_;
    item->name = Name(tokens, 1, "item");
    const auto& [schema, owner] = schemas.at(type);
    item->props = Properties(tokens, 2, *schema, owner);
    item->id = item->props.GetString("id", item->name);
    if (!names_.insert(item->name).second) Fail("duplicate item \"" + item->name + "\"");
    // The id defaults to the name, so defaults can clash too: once an item has id=b, a later item
    // named b without its own id fails here.
    if (item->id.empty() || !ids_.insert(item->id).second) Fail("duplicate item id \"" + item->id + "\"");
    if ((type == PackageItemType::Image || type == PackageItemType::Sound) && item->props.GetString("file").empty())
        Fail("item \"" + item->name + "\" needs file=");
    // A missing frames counts as 1, so only an explicit zero or negative number fails.
    if (type == PackageItemType::MovieClip && item->props.GetInt("frames", 1) < 1)
        Fail("item \"" + item->name + "\" needs at least one frame");
    if (type == PackageItemType::Component) {
        item->component = std::make_shared<ComponentDescription>();
        item->component->extension = item->props.GetEnum("extension", ComponentExtension::None);
        item->component->opaque = item->props.GetBool("opaque", true);
    }
    package_->items.push_back(item);
    item_ = item;
    transition_ = nullptr;
}

// Reads a line such as child bg image item=back, where the name and kind are positional and
// properties start at the fourth token. Controllers named in pages= must already be declared above
// in the same component.
void Parser::ChildLine(const std::vector<Token>& tokens) {
    if (!item_ || !item_->component) Fail("child outside a component");
    ChildDescription child;
    child.line = line_;
    child.name = Name(tokens, 1, "child");
    if (tokens.size() < 3 || tokens[2].hasValue) Fail("the kind of child \"" + child.name + "\" expected");
    int kind = IndexOfWord(kKinds, tokens[2].key);
    if (kind < 0) Fail("unknown kind \"" + tokens[2].key + "\"");
    child.kind = static_cast<UiObjectKind>(kind);
    child.props = Properties(tokens, 3, ChildSchema(child.kind), kKinds[static_cast<std::size_t>(kind)]);
    child.item = child.props.GetString("item");
    // Only list children accept the items key; for other kinds this reads the default 0 and
    // passes.
    if (child.props.GetInt("items", 0) < 0 || child.props.GetInt("items", 0) > kMaxListItems)
        Fail("items must be 0 to " + std::to_string(kMaxListItems));
    if (child.kind == UiObjectKind::Component && child.item.empty())
        Fail("child \"" + child.name + "\" needs item=");
    if (const std::string* pages = child.props.Find("pages")) {
        // Splits at the first colon: state:0,2 gives the controller state and the page indices 0
        // and 2. Without a colon indices stays empty and the line fails before substr could use
        // the missing position.
        auto colon = pages->find(':');
        auto indices = colon == std::string::npos ? std::nullopt : PropertySet::ParseIntList(pages->substr(colon + 1));
        if (!indices) Fail("bad value \"" + *pages + "\" for pages (controller:index,index expected)");
        child.controller = pages->substr(0, colon);
        const ControllerDescription* controller = nullptr;
        for (const auto& c : item_->component->controllers)
            if (c.name == child.controller) controller = &c;
        if (!controller) Fail("no controller \"" + child.controller + "\" in component \"" + item_->name + "\"");
        // Each index is checked against the controller's own pages, so with three pages 0 to 2 are
        // allowed.
        for (int page : *indices)
            if (page < 0 || page >= static_cast<int>(controller->pages.size()))
                Fail("controller \"" + child.controller + "\" has no page " + std::to_string(page));
        child.pages = *indices;
    }
    item_->component->children.push_back(std::move(child));
    transition_ = nullptr;
}

// Adds one step to the open transition. Tween lines have no name, so properties start at the
// second token.
void Parser::TweenLine(const std::vector<Token>& tokens) {
    if (!transition_) Fail("tween outside a transition");
    PropertySet props = Properties(tokens, 1, kTweenLine, "tween");
    if (!props.Has("property")) Fail("tween needs property=");
    if (!props.Has("to")) Fail("tween needs to=");
    UiTransitionItem item;
    item.target = props.GetString("target");
    item.property = props.GetEnum("property", TransitionProperty::Alpha);
    // Set only when given, so that a tween without from= can be told from one that starts at 0.
    if (props.Has("from")) item.from = props.GetFloat("from");
    item.to = props.GetFloat("to");
    item.time = props.GetFloat("time");
    item.duration = props.GetFloat("duration");
    item.ease = props.GetEnum("ease", tween::Ease::Linear);
    if (item.time < 0 || item.duration < 0) Fail("tween times cannot be negative");
    // An empty target skips the lookup. A named one must be a child declared above the tween, so
    // children have to come before the transitions that move them.
    if (!item.target.empty()) {
        bool found = false;
        for (const auto& c : item_->component->children) found = found || c.name == item.target;
        if (!found) Fail("no child \"" + item.target + "\" in component \"" + item_->name + "\"");
    }
    transition_->items.push_back(item);
}

// The names are searched completely before the ids, so an item named b wins over an earlier item
// whose id is b. Returns null if neither matches; the pointer belongs to the package.
const ItemDescription* Parser::FindItem(const std::string& nameOrId) const {
    for (const auto& item : package_->items)
        if (item->name == nameOrId) return item.get();
    for (const auto& item : package_->items)
        if (item->id == nameOrId) return item.get();
    return nullptr;
}

// Runs once all items are known. The first pass resolves each child's item and checks its type,
// recording which component holds which; the second searches those links for cycles.
void Parser::CheckReferences() const {
    // Indexed by the number of a PackageItemType, so the order must follow that enum.
    static const char* kTypeNames[] = {"an image", "a movie clip", "a sound", "a component"};
    // Kinds other than image and movie clip that name an item must name a component, which
    // includes text and list children as well as labels and buttons.
    auto expectedType = [](UiObjectKind kind) {
        switch (kind) {
            case UiObjectKind::Image: return PackageItemType::Image;
            case UiObjectKind::MovieClip: return PackageItemType::MovieClip;
            default: return PackageItemType::Component;
        }
    };
    std::map<const ItemDescription*, std::vector<std::pair<const ItemDescription*, int>>> uses;
    for (const auto& item : package_->items) {
        if (!item->component) continue;
        for (const auto& child : item->component->children) {
            if (child.item.empty() || child.item.rfind("ui://", 0) == 0) continue;
            const ItemDescription* target = FindItem(child.item);
            if (!target) FailAt(child.line, "no item \"" + child.item + "\" in package \"" + package_->name + "\"");
            const PackageItemType want = expectedType(child.kind);
            if (target->type != want)
                FailAt(child.line, "item \"" + child.item + "\" is " + kTypeNames[static_cast<int>(target->type)] +
                                       ", not " + kTypeNames[static_cast<int>(want)]);
            // The child's line travels with the link, so that a cycle can be reported at the child
            // that closes it.
            if (want == PackageItemType::Component) uses[item.get()].emplace_back(target, child.line);
        }
    }
    // A component that contains itself, directly or through others, could never be made. Depth first without
    // recursion: a long chain of components must not exhaust the stack.
    std::map<const ItemDescription*, int> state;  // 1 on the path, 2 done
    for (const auto& root : package_->items) {
        if (!root->component || state[root.get()] != 0) continue;
        // Each entry pairs a component with the index of its next link to follow, which does the
        // work of a recursive call's local variables.
        std::vector<std::pair<const ItemDescription*, std::size_t>> path{{root.get(), 0}};
        state[root.get()] = 1;
        while (!path.empty()) {
            auto& [item, next] = path.back();
            const auto& edges = uses[item];
            if (next == edges.size()) {
                // All links are followed, so the component is done. Meeting it again from another
                // parent is fine and costs no second search: two components may share a third.
                state[item] = 2;
                path.pop_back();
                continue;
            }
            // Advance next before the emplace_back below, which may move the path's elements and
            // leave item and next dangling.
            const auto& [target, line] = edges[next++];
            // A target still on the path closes a loop. If A holds B and B holds A, the search
            // marks A, then B, then finds A marked 1 and fails at B's child line.
            if (state[target] == 1) FailAt(line, "component \"" + target->name + "\" contains itself");
            if (state[target] == 0) {
                state[target] = 1;
                path.emplace_back(target, 0);
            }
        }
    }
}

}  // namespace

// A non-empty source serves twice: it labels error messages and must equal the name on the package
// line. Malformed text throws ContentError, so a returned description passed the checks above.
std::shared_ptr<PackageDescription> PackageDescription::Parse(const Bytes& bytes, const std::string& source) {
    return Parser(bytes, source).Run();
}

}  // namespace vornel::ui
