#include "platform/luabind/JsonSchema.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <lua.hpp>
#include <rapidjson/pointer.h>
#include <rapidjson/schema.h>
#include <rapidjson/stringbuffer.h>

#include "platform/luabind/Guard.h"
#include "platform/luabind/JsonCodec.h"
#include "platform/luabind/JsonDocument.h"

namespace vornel::lua::json {

// Allocates the validator's state (validators, hashers, stacks) and keeps count of the bytes alive, so
// validation can stop before the parallel validators of a schema multiply beyond a budget. The count is
// per thread: a validation runs on one thread and never inside another.
class StateAllocator {
public:
    static const bool kNeedFree = true;
    static std::size_t& Live() {
        thread_local std::size_t live = 0;
        return live;
    }
    // Never null, even for no bytes: rapidjson clears such a block with memset.
    void* Malloc(std::size_t size) {
        void* block = std::malloc(size + kHeader);
        if (!block) throw std::bad_alloc();
        return Track(block, size);
    }
    void* Realloc(void* p, std::size_t, std::size_t size) {
        if (!p) return Malloc(size);
        if (!size) {
            Free(p);
            return nullptr;
        }
        void* block = static_cast<char*>(p) - kHeader;
        std::size_t old = *static_cast<std::size_t*>(block);
        void* grown = std::realloc(block, size + kHeader);
        if (!grown) throw std::bad_alloc();
        Live() -= old;
        return Track(grown, size);
    }
    static void Free(void* p) {
        if (!p) return;
        void* block = static_cast<char*>(p) - kHeader;
        Live() -= *static_cast<std::size_t*>(block);
        std::free(block);
    }

private:
    static constexpr std::size_t kHeader = alignof(std::max_align_t);
    static void* Track(void* block, std::size_t size) {
        *static_cast<std::size_t*>(block) = size;
        Live() += size;
        return static_cast<char*>(block) + kHeader;
    }
};

// Hashes values for "enum" and "uniqueItems", which compare values by these hashes. rapidjson 1.1.0's
// own hasher converts every double to a 64-bit integer, undefined behaviour from 2^63 on; this one keeps
// the conversion in range. Numbers hash their integer part and their double, so 5 and 5.0 hash alike;
// objects combine their members regardless of order, arrays in order.
template <class Allocator>
class ValueHasher {
public:
    ValueHasher(Allocator* allocator, std::size_t capacity) : stack_(allocator, capacity) {}

    bool Null() { return Scalar(rapidjson::kNullType, nullptr, 0); }
    bool Bool(bool b) { return Scalar(b ? rapidjson::kTrueType : rapidjson::kFalseType, nullptr, 0); }
    bool Int(int i) { return Number(static_cast<std::uint64_t>(static_cast<std::int64_t>(i)), i); }
    bool Uint(unsigned u) { return Number(u, u); }
    bool Int64(std::int64_t i) { return Number(static_cast<std::uint64_t>(i), static_cast<double>(i)); }
    bool Uint64(std::uint64_t u) { return Number(u, static_cast<double>(u)); }
    bool Double(double d) {
        std::uint64_t bits = 0;
        if (d < 0 && d >= -9223372036854775808.0)
            bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(d));
        else if (d >= 0 && d < 18446744073709551616.0)
            bits = static_cast<std::uint64_t>(d);
        return Number(bits, d == 0 ? 0.0 : d);
    }
    bool RawNumber(const char* s, rapidjson::SizeType len, bool) { return Scalar(rapidjson::kNumberType, s, len); }
    bool String(const char* s, rapidjson::SizeType len, bool) { return Scalar(rapidjson::kStringType, s, len); }
    bool StartObject() { return true; }
    bool Key(const char* s, rapidjson::SizeType len, bool copy) { return String(s, len, copy); }
    bool EndObject(rapidjson::SizeType members) {
        const std::uint64_t* pairs = stack_.template Pop<std::uint64_t>(std::size_t{members} * 2);
        std::uint64_t sum = 0;
        for (rapidjson::SizeType i = 0; i < members; ++i) sum += Mix(pairs[2 * i], pairs[2 * i + 1]);
        *stack_.template Push<std::uint64_t>() = Mix(Mix(kBasis, rapidjson::kObjectType), sum);
        return true;
    }
    bool StartArray() { return true; }
    bool EndArray(rapidjson::SizeType elements) {
        const std::uint64_t* e = stack_.template Pop<std::uint64_t>(elements);
        std::uint64_t h = Mix(kBasis, rapidjson::kArrayType);
        for (rapidjson::SizeType i = 0; i < elements; ++i) h = Mix(h, e[i]);
        *stack_.template Push<std::uint64_t>() = h;
        return true;
    }
    bool IsValid() const { return stack_.GetSize() == sizeof(std::uint64_t); }
    std::uint64_t GetHashCode() const { return *stack_.template Top<std::uint64_t>(); }

private:
    static constexpr std::uint64_t kBasis = 0xcbf29ce484222325ull;
    static std::uint64_t Mix(std::uint64_t h, std::uint64_t v) { return (h ^ v) * 0x100000001b3ull; }

    bool Number(std::uint64_t bits, double d) {
        unsigned char bytes[sizeof bits + sizeof d];
        std::memcpy(bytes, &bits, sizeof bits);
        std::memcpy(bytes + sizeof bits, &d, sizeof d);
        return Scalar(rapidjson::kNumberType, bytes, sizeof bytes);
    }
    bool Scalar(rapidjson::Type type, const void* data, std::size_t len) {
        std::uint64_t h = Mix(kBasis, type);
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < len; ++i) h = Mix(h, p[i]);
        *stack_.template Push<std::uint64_t>() = h;
        return true;
    }

    rapidjson::internal::Stack<Allocator> stack_;
};

}  // namespace vornel::lua::json

namespace rapidjson::internal {

// The hashers of schema compilation ("enum") and of validation. Only this file includes rapidjson/schema.h,
// so no other hasher of these types exists in the program.
template <>
class Hasher<UTF8<>, MemoryPoolAllocator<>> : public vornel::lua::json::ValueHasher<MemoryPoolAllocator<>> {
public:
    explicit Hasher(MemoryPoolAllocator<>* allocator = nullptr, std::size_t capacity = 256)
        : ValueHasher(allocator, capacity) {}
};

template <>
class Hasher<UTF8<>, vornel::lua::json::StateAllocator>
    : public vornel::lua::json::ValueHasher<vornel::lua::json::StateAllocator> {
public:
    explicit Hasher(vornel::lua::json::StateAllocator* allocator = nullptr, std::size_t capacity = 256)
        : ValueHasher(allocator, capacity) {}
};

}  // namespace vornel::lua::json

namespace vornel::lua::json {
using SchemaDocumentType = rapidjson::GenericSchemaDocument<NativeValue>;
}  // namespace vornel::lua::json

namespace rapidjson::internal {

// rapidjson 1.1.0's check of an integer, with one change: for an integral "multipleOf" it negated the
// integer, which overflows for -2^63 (undefined behaviour); here the magnitude is taken without overflow.
template <>
bool Schema<vornel::lua::json::SchemaDocumentType>::CheckInt(Context& context, int64_t i) const {
    if (!(type_ & ((1 << kIntegerSchemaType) | (1 << kNumberSchemaType))))
        RAPIDJSON_INVALID_KEYWORD_RETURN(GetTypeString());
    if (!minimum_.IsNull()) {
        if (minimum_.IsInt64()) {
            if (exclusiveMinimum_ ? i <= minimum_.GetInt64() : i < minimum_.GetInt64())
                RAPIDJSON_INVALID_KEYWORD_RETURN(GetMinimumString());
        } else if (minimum_.IsUint64()) {
            RAPIDJSON_INVALID_KEYWORD_RETURN(GetMinimumString());  // i <= INT64_MAX < minimum
        } else if (!CheckDoubleMinimum(context, static_cast<double>(i))) {
            return false;
        }
    }
    if (!maximum_.IsNull()) {
        if (maximum_.IsInt64()) {
            if (exclusiveMaximum_ ? i >= maximum_.GetInt64() : i > maximum_.GetInt64())
                RAPIDJSON_INVALID_KEYWORD_RETURN(GetMaximumString());
        } else if (!maximum_.IsUint64() && !CheckDoubleMaximum(context, static_cast<double>(i))) {
            return false;  // a maximum beyond INT64_MAX holds for every i
        }
    }
    if (!multipleOf_.IsNull()) {
        if (multipleOf_.IsUint64()) {
            uint64_t magnitude = i >= 0 ? static_cast<uint64_t>(i) : 0 - static_cast<uint64_t>(i);
            if (magnitude % multipleOf_.GetUint64() != 0) RAPIDJSON_INVALID_KEYWORD_RETURN(GetMultipleOfString());
        } else if (!CheckDoubleMultipleOf(context, static_cast<double>(i))) {
            return false;
        }
    }
    return true;
}

}  // namespace rapidjson::internal

namespace vornel::lua::json {

namespace {

using ValidatorType = rapidjson::GenericSchemaValidator<
    SchemaDocumentType, rapidjson::BaseReaderHandler<rapidjson::UTF8<>>, StateAllocator>;
using PointerType = rapidjson::GenericPointer<NativeValue>;

constexpr char kSchemaDocumentType[] = "rapidjson.SchemaDocument";
constexpr char kSchemaValidatorType[] = "rapidjson.SchemaValidator";
// The most states a pattern may compile to; repetitions copy their operand ("[a-z]{2,8}" is 16 states).
constexpr std::uint64_t kMaxPatternStates = 2000;
// The most schemas applied to one value through same-value keywords, the schema itself included: the
// validator runs each in parallel, so a schema that branches on references multiplies them.
constexpr std::uint64_t kMaxSchemasPerValue = 1000;
// The most memory the state of one validation may hold at once.
constexpr std::size_t kMaxValidationState = std::size_t{256} << 20;

std::string EscapeToken(std::string_view name) {
    std::string out;
    for (char c : name) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string_view Text(const NativeValue& s) { return {s.GetString(), s.GetStringLength()}; }

const NativeValue* Member(const NativeValue& object, const char* name) {
    auto m = object.FindMember(name);
    return m == object.MemberEnd() ? nullptr : &m->value;
}

// rapidjson 1.1.0 decodes UTF-8 without looking for the end of the text: a sequence cut short by the end
// is completed from the bytes after it. Three more NULs after the terminator keep those reads inside.
bool NeedsPadding(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

std::string Padded(std::string_view text) {
    std::string copy(text);
    copy.append(3, '\0');
    return copy;
}

// Decodes a pattern the way rapidjson's regular expressions read it. False for invalid UTF-8 and NUL,
// where they would stop reading.
bool Codepoints(std::string_view text, std::vector<unsigned>& out) {
    std::string copy = Padded(text);
    rapidjson::StringStream in(copy.c_str());
    while (in.Tell() < text.size()) {
        unsigned c = 0;
        if (!rapidjson::UTF8<>::Decode(in, &c) || c == 0) return false;
        out.push_back(c);
    }
    return true;
}

bool IsEscapable(unsigned c) {
    return c != 0 && c < 128 && std::strchr("^$|()?*+.[]{}\\fnrtv", static_cast<int>(c)) != nullptr;
}

// The pattern's faults that rapidjson 1.1.0's regular expressions do not survive, found before it sees
// the pattern: a "{n,m}" with nothing to repeat and empty groups or alternatives (failed assertions),
// an unclosed group, and repetitions that expand it beyond kMaxPatternStates. Returns what is wrong, or
// nothing. The syntax accepted is the one rapidjson's expressions implement.
std::string PatternFault(std::string_view pattern) {
    std::vector<unsigned> cps;
    if (!Codepoints(pattern, cps)) return "it is not valid UTF-8 or contains a NUL";
    struct Frame {
        std::uint64_t states = 0;
        std::uint64_t last = 0;  // states of the operand a quantifier would repeat; 0 when there is none
        bool emptyAlternative = true;
    };
    std::vector<Frame> frames(1);
    auto tooLarge = [&](std::uint64_t n) { return n > kMaxPatternStates; };
    const std::string large = "it expands beyond " + std::to_string(kMaxPatternStates) + " states";
    auto atom = [&](std::uint64_t states) {
        Frame& f = frames.back();
        f.states += states;
        f.last = states;
        f.emptyAlternative = false;
    };
    auto number = [&](std::size_t& i, unsigned& n) {
        if (i >= cps.size() || cps[i] < '0' || cps[i] > '9') return false;
        n = 0;
        for (; i < cps.size() && cps[i] >= '0' && cps[i] <= '9'; ++i) {
            if (n >= 429496729u && cps[i] > '5') return false;
            n = n * 10 + (cps[i] - '0');
        }
        return true;
    };
    for (std::size_t i = 0; i < cps.size();) {
        unsigned c = cps[i++];
        Frame& f = frames.back();
        switch (c) {
            case '^':
            case '$': f.last = 0; break;
            case '|':
                if (f.emptyAlternative) return "an alternative is empty";
                f.states += 1;
                f.last = 0;
                f.emptyAlternative = true;
                break;
            case '(': frames.emplace_back(); break;
            case ')': {
                if (frames.size() == 1) return "a ')' has no '('";
                if (f.emptyAlternative) return "a group or alternative is empty";
                std::uint64_t states = f.states;
                frames.pop_back();
                atom(states);
                break;
            }
            case '?':
            case '*':
            case '+':
                if (!f.last) return "a quantifier has nothing to repeat";
                f.states += 1;
                f.last += 1;
                break;
            case '{': {
                unsigned n = 0, m = 0;
                if (!number(i, n)) return "a '{' is not followed by a count";
                if (i < cps.size() && cps[i] == ',') {
                    ++i;
                    if (i < cps.size() && cps[i] == '}')
                        m = ~0u;
                    else if (!number(i, m) || m < n)
                        return "a repetition's bounds are invalid";
                } else {
                    m = n;
                }
                if (i >= cps.size() || cps[i] != '}') return "a repetition is not closed by '}'";
                ++i;
                if (!f.last) return "a quantifier has nothing to repeat";
                if (m == 0) return "a repetition of zero times";
                std::uint64_t copies = m == ~0u ? std::uint64_t{n} + 1 : m;
                if (tooLarge(copies) || tooLarge(f.last * copies)) return large;
                f.states += f.last * (copies - 1) + copies;
                f.last = f.last * copies + copies;
                break;
            }
            case '[': {
                bool members = false;
                if (i < cps.size() && cps[i] == '^') ++i;
                for (;; ++i) {
                    if (i >= cps.size()) return "a '[' is not closed by ']'";
                    if (cps[i] == ']') break;
                    if (cps[i] == '\\') {
                        ++i;
                        if (i >= cps.size() || (cps[i] != 'b' && !IsEscapable(cps[i])))
                            return "an escape in a character class is not supported";
                    }
                    members = true;
                }
                ++i;
                if (!members) return "a character class is empty";
                atom(1);
                break;
            }
            case '\\':
                if (i >= cps.size() || !IsEscapable(cps[i])) return "an escape is not supported";
                ++i;
                atom(1);
                break;
            default: atom(1); break;
        }
        if (tooLarge(frames.back().states)) return large;
    }
    if (frames.size() != 1) return "a '(' is not closed";
    if (frames.back().emptyAlternative) return "it is empty or ends with '|'";
    return {};
}

// Checks a schema before rapidjson 1.1.0 compiles it, refusing what its schema support mishandles:
//   - in every object of the schema text (all of them get compiled): a name given twice (a "dependencies"
//     schema given twice left a validator unmade), a "$ref" chain that leads back to itself (endless
//     recursion), a "$ref" to a value that is not an object, a "patternProperties" that is not an object and
//     a "dependencies" list with something other than names (failed assertions), and patterns its regular
//     expressions fail on;
//   - in the schemas reachable from the root: where a keyword needs a schema ("not", the elements of
//     "allOf", "anyOf", "oneOf" and of an "items" list, the values of "patternProperties"), anything but
//     an object or a "$ref" that does not resolve (a null schema the validator would call); a "$ref" that
//     is not a reference within the schema; schemas that apply themselves to the same value again through
//     "allOf", "anyOf", "oneOf", "not" or "dependencies" (endless validation), or too many schemas.
class SchemaChecker {
public:
    explicit SchemaChecker(const NativeValue& root) : root_(root) {}

    void Check() {
        IndexObjects();
        CheckReachable();
        CheckCycles();
    }

private:
    [[noreturn]] static void Fail(const std::string& what) { throw JsonError("invalid schema: " + what); }

    const std::string& Where(const NativeValue* v) { return pointers_[v]; }

    // The target of a reference rapidjson follows: a non-empty string starting with '#' that is a valid
    // JSON pointer (URI fragment form).
    static bool LocalRef(const NativeValue& object, PointerType& pointer) {
        const NativeValue* ref = Member(object, "$ref");
        if (!ref || !ref->IsString() || ref->GetStringLength() == 0 || ref->GetString()[0] != '#') return false;
        pointer = PointerType(ref->GetString(), ref->GetStringLength());
        return pointer.IsValid();
    }

    void CheckPattern(std::string_view pattern, const std::string& where) {
        std::string fault = PatternFault(pattern);
        if (fault.empty()) {
            std::string text(pattern);
            rapidjson::internal::GenericRegex<rapidjson::UTF8<>> regex(text.c_str());
            if (!regex.IsValid()) fault = "it is not a supported regular expression";
        }
        if (!fault.empty()) Fail("the pattern '" + std::string(pattern) + "' at '" + where + "': " + fault);
    }

    void CheckObject(const NativeValue& object, const std::string& where) {
        std::vector<std::string_view> names;
        for (const auto& m : object.GetObject()) names.push_back(Text(m.name));
        std::sort(names.begin(), names.end());
        if (auto twice = std::adjacent_find(names.begin(), names.end()); twice != names.end())
            Fail("'" + where + "' has the member '" + std::string(*twice) + "' twice");
        if (const NativeValue* p = Member(object, "pattern"); p && p->IsString()) CheckPattern(Text(*p), where + "/pattern");
        if (const NativeValue* pp = Member(object, "patternProperties")) {
            if (!pp->IsObject()) Fail("'patternProperties' at '" + where + "' is not an object");
            for (const auto& m : pp->GetObject())
                CheckPattern(Text(m.name), where + "/patternProperties/" + EscapeToken(Text(m.name)));
        }
        if (const NativeValue* d = Member(object, "dependencies"); d && d->IsObject())
            for (const auto& m : d->GetObject())
                if (m.value.IsArray())
                    for (const auto& name : m.value.GetArray())
                        if (!name.IsString())
                            Fail("'" + where + "/dependencies/" + EscapeToken(Text(m.name)) +
                                 "' lists something other than property names");
        std::vector<const NativeValue*> chain{&object};
        PointerType pointer;
        for (const NativeValue* v = &object; LocalRef(*v, pointer);) {
            std::string ref(Text(*Member(*v, "$ref")));
            const NativeValue* target = pointer.Get(root_);
            if (!target || acyclic_.count(target)) break;
            if (!target->IsObject()) Fail("the $ref '" + ref + "' at '" + where + "' does not refer to an object");
            if (std::find(chain.begin(), chain.end(), target) != chain.end())
                Fail("the $ref '" + ref + "' at '" + where + "' leads back to itself");
            chain.push_back(target);
            v = target;
        }
        acyclic_.insert(chain.begin(), chain.end());
    }

    // Every object of the schema text, with its pointer.
    void IndexObjects() {
        std::vector<std::pair<const NativeValue*, std::string>> work{{&root_, ""}};
        while (!work.empty()) {
            auto [v, where] = std::move(work.back());
            work.pop_back();
            if (v->IsObject()) {
                pointers_[v] = where;
                CheckObject(*v, where);
                for (const auto& m : v->GetObject()) work.emplace_back(&m.value, where + "/" + EscapeToken(Text(m.name)));
            } else if (v->IsArray()) {
                for (rapidjson::SizeType i = 0; i < v->Size(); ++i) work.emplace_back(&(*v)[i], where + "/" + std::to_string(i));
            }
        }
    }

    // Whether rapidjson finds the schema compiled for the pointer's target: it names schemas by the
    // member names and element indices leading to them, so a numeric token naming a member misses.
    bool Findable(const PointerType& pointer) const {
        const NativeValue* v = &root_;
        for (std::size_t i = 0; i < pointer.GetTokenCount(); ++i) {
            const auto& t = pointer.GetTokens()[i];
            if (v->IsObject()) {
                if (t.index != rapidjson::kPointerInvalidIndex) return false;
                auto m = v->FindMember(NativeValue(rapidjson::StringRef(t.name, t.length)));
                v = &m->value;
            } else {
                v = &(*v)[t.index];
            }
        }
        return true;
    }

    // The object whose keywords apply at a schema position, following "$ref".
    const NativeValue* Resolve(const NativeValue* v) {
        while (const NativeValue* ref = Member(*v, "$ref")) {
            const std::string& where = Where(v);
            if (!ref->IsString()) Fail("'$ref' at '" + where + "' is not a string");
            std::string text(Text(*ref));
            if (text.empty() || text[0] != '#')
                Fail("the $ref '" + text + "' at '" + where + "' is not a reference within the schema ('#/...')");
            PointerType pointer(text.data(), text.size());
            if (!pointer.IsValid()) Fail("the $ref '" + text + "' at '" + where + "' is not a valid JSON pointer");
            const NativeValue* target = pointer.Get(root_);
            if (!target) Fail("the $ref '" + text + "' at '" + where + "' refers to nothing");
            if (!Member(*target, "$ref") && !Findable(pointer))
                Fail("the $ref '" + text + "' at '" + where + "' cannot be resolved (it names a member with digits)");
            v = target;
        }
        return v;
    }

    void CheckReachable() {
        std::vector<const NativeValue*> work{Resolve(&root_)};
        while (!work.empty()) {
            const NativeValue* s = work.back();
            work.pop_back();
            if (!expanded_.insert(s).second) continue;
            order_.push_back(s);
            const std::string where = Where(s);
            auto schema = [&](const NativeValue& v, const std::string& at, bool sameValue, bool required) {
                if (!v.IsObject()) {
                    if (required) Fail("'" + at + "' is not a schema (an object)");
                    return;
                }
                const NativeValue* r = Resolve(&v);
                if (sameValue) sameValue_[s].push_back(r);
                work.push_back(r);
            };
            for (const char* k : {"allOf", "anyOf", "oneOf"})
                if (const NativeValue* a = Member(*s, k); a && a->IsArray())
                    for (rapidjson::SizeType i = 0; i < a->Size(); ++i)
                        schema((*a)[i], where + "/" + k + "/" + std::to_string(i), true, true);
            if (const NativeValue* n = Member(*s, "not")) schema(*n, where + "/not", true, true);
            if (const NativeValue* d = Member(*s, "dependencies"); d && d->IsObject())
                for (const auto& m : d->GetObject())
                    if (m.value.IsObject()) schema(m.value, where + "/dependencies/" + EscapeToken(Text(m.name)), true, true);
            if (const NativeValue* p = Member(*s, "properties"); p && p->IsObject())
                for (const auto& m : p->GetObject())
                    schema(m.value, where + "/properties/" + EscapeToken(Text(m.name)), false, false);
            if (const NativeValue* p = Member(*s, "patternProperties"))
                for (const auto& m : p->GetObject())
                    schema(m.value, where + "/patternProperties/" + EscapeToken(Text(m.name)), false, true);
            for (const char* k : {"additionalProperties", "additionalItems"})
                if (const NativeValue* a = Member(*s, k); a && a->IsObject()) schema(*a, where + "/" + k, false, true);
            if (const NativeValue* items = Member(*s, "items")) {
                if (items->IsObject()) schema(*items, where + "/items", false, true);
                if (items->IsArray())
                    for (rapidjson::SizeType i = 0; i < items->Size(); ++i)
                        schema((*items)[i], where + "/items/" + std::to_string(i), false, true);
            }
        }
    }

    // A schema reaching itself through same-value keywords would make the validator nest without end; a
    // schema reaching too many would multiply its validators.
    void CheckCycles() {
        enum class Mark { Open, Done };
        std::unordered_map<const NativeValue*, Mark> marks;
        std::unordered_map<const NativeValue*, std::uint64_t> applied;
        for (const NativeValue* start : order_) {
            if (marks.count(start)) continue;
            std::vector<std::pair<const NativeValue*, std::size_t>> path{{start, 0}};
            marks[start] = Mark::Open;
            while (!path.empty()) {
                auto& [node, next] = path.back();
                const auto& edges = sameValue_[node];
                if (next == edges.size()) {
                    marks[node] = Mark::Done;
                    std::uint64_t n = 1;
                    for (const NativeValue* to : edges) n = std::min(n + applied[to], kMaxSchemasPerValue + 1);
                    if (n > kMaxSchemasPerValue)
                        Fail("the schema at '" + Where(node) + "' applies more than " +
                             std::to_string(kMaxSchemasPerValue) +
                             " schemas to one value (through allOf, anyOf, oneOf, not or dependencies)");
                    applied[node] = n;
                    path.pop_back();
                    continue;
                }
                const NativeValue* to = edges[next++];
                auto m = marks.find(to);
                if (m == marks.end()) {
                    marks[to] = Mark::Open;
                    path.emplace_back(to, 0);
                } else if (m->second == Mark::Open) {
                    Fail("the schema at '" + Where(to) +
                         "' applies itself to the same value again (through allOf, anyOf, oneOf, not or dependencies)");
                }
            }
        }
    }

    const NativeValue& root_;
    std::unordered_map<const NativeValue*, std::string> pointers_;
    std::unordered_set<const NativeValue*> acyclic_;
    std::unordered_set<const NativeValue*> expanded_;
    std::vector<const NativeValue*> order_;  // expanded_ in the order reached from the root
    std::unordered_map<const NativeValue*, std::vector<const NativeValue*>> sameValue_;
};

std::string PointerText(const PointerType& pointer) {
    rapidjson::StringBuffer buffer;
    pointer.Stringify(buffer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// Passes a document's events to the validator, with strings that are not ASCII padded (see Padded), and stops
// once the validation state outgrows its budget.
class BudgetedHandler {
public:
    explicit BudgetedHandler(ValidatorType& validator) : v_(validator), base_(StateAllocator::Live()) {}

    bool Null() { return Go() && v_.Null(); }
    bool Bool(bool b) { return Go() && v_.Bool(b); }
    bool Int(int i) { return Go() && v_.Int(i); }
    bool Uint(unsigned u) { return Go() && v_.Uint(u); }
    bool Int64(std::int64_t i) { return Go() && v_.Int64(i); }
    bool Uint64(std::uint64_t u) { return Go() && v_.Uint64(u); }
    bool Double(double d) { return Go() && v_.Double(d); }
    bool RawNumber(const char* s, rapidjson::SizeType len, bool copy) { return Go() && v_.RawNumber(s, len, copy); }
    bool String(const char* s, rapidjson::SizeType len, bool copy) {
        return Go() && (NeedsPadding({s, len}) ? v_.String(Padded({s, len}).c_str(), len, copy) : v_.String(s, len, copy));
    }
    bool StartObject() { return Go() && v_.StartObject(); }
    bool Key(const char* s, rapidjson::SizeType len, bool copy) {
        return Go() && (NeedsPadding({s, len}) ? v_.Key(Padded({s, len}).c_str(), len, copy) : v_.Key(s, len, copy));
    }
    bool EndObject(rapidjson::SizeType members) { return Go() && v_.EndObject(members); }
    bool StartArray() { return Go() && v_.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) { return Go() && v_.EndArray(elements); }

    bool Exceeded() const { return exceeded_; }

private:
    bool Go() {
        if (StateAllocator::Live() > base_ + kMaxValidationState) exceeded_ = true;
        return !exceeded_;
    }

    ValidatorType& v_;
    std::size_t base_;
    bool exceeded_ = false;
};

// A validator holds its schema document (user value 1) and validates each document with a validator of
// its own, so no state carries over from one call to the next.
int Validate(lua_State* L) {
    if (!luaL_testudata(L, 1, kSchemaValidatorType)) SelfError(L, 1, "SchemaValidator.validate", kSchemaValidatorType);
    if (lua_isnone(L, 2)) ArgError(1, "SchemaValidator.validate", "value expected");
    lua_getiuservalue(L, 1, 1);
    const SchemaDocumentType* schema = ToObject<SchemaDocumentType>(L, -1, kSchemaDocumentType);
    lua_pop(L, 1);
    if (!schema) throw JsonError("SchemaValidator.validate: the validator has no schema document");
    const NativeDocument* doc = ToDocument(L, 2);
    NativeDocument converted;
    if (!doc) {
        ReadDocumentArgument(L, 2, 1, "SchemaValidator.validate", converted);
        doc = &converted;
    }
    StateAllocator allocator;
    ValidatorType validator(*schema, &allocator);
    BudgetedHandler handler(validator);
    if (doc->Accept(handler)) {
        lua_pushboolean(L, 1);
        return 1;
    }
    if (handler.Exceeded())
        throw JsonError("SchemaValidator.validate: the validation needs more than " +
                        std::to_string(kMaxValidationState >> 20) + " MiB (the schema's branches multiply on this document)");
    std::string keyword = validator.GetInvalidSchemaKeyword() ? validator.GetInvalidSchemaKeyword() : "";
    std::string at = PointerText(validator.GetInvalidDocumentPointer());
    std::string message = "invalid \"" + keyword + "\" in document at '" + at + "' (schema at '" +
                          PointerText(validator.GetInvalidSchemaPointer()) + "')";
    lua_pushboolean(L, 0);
    lua_pushlstring(L, message.data(), message.size());
    lua_pushlstring(L, at.data(), at.size());
    lua_pushlstring(L, keyword.data(), keyword.size());
    return 4;
}

}  // namespace

int NewSchemaDocument(lua_State* L) {
    if (lua_isnone(L, 1)) ArgError(1, "SchemaDocument", "value expected");
    NativeDocument source;
    ReadDocumentArgument(L, 1, 1, "SchemaDocument", source);
    if (!source.IsObject()) ArgError(1, "SchemaDocument", "a schema is a JSON object");
    SchemaChecker(source).Check();
    // The compiled schema keeps copies of what it needs from the source.
    auto schema = std::make_unique<SchemaDocumentType>(source);
    NewBox<SchemaDocumentType>(L, kSchemaDocumentType)->object = schema.release();
    return 1;
}

int NewSchemaValidator(lua_State* L) {
    if (!ToObject<SchemaDocumentType>(L, 1, kSchemaDocumentType))
        ArgError(1, "SchemaValidator", std::string(kSchemaDocumentType) + " expected, got " + TypeName(L, 1));
    lua_settop(L, 1);
    lua_newuserdatauv(L, 1, 1);
    luaL_setmetatable(L, kSchemaValidatorType);
    lua_pushvalue(L, 1);
    lua_setiuservalue(L, -2, 1);
    return 1;
}

void RegisterSchemaTypes(lua_State* L) {
    static const luaL_Reg none[] = {{nullptr, nullptr}};
    static const luaL_Reg validatorMethods[] = {{"validate", Guarded<Validate>}, {nullptr, nullptr}};
    RegisterUserdataType(L, kSchemaDocumentType, none, Guarded<CollectBox<SchemaDocumentType, kSchemaDocumentType>>);
    RegisterUserdataType(L, kSchemaValidatorType, validatorMethods, [](lua_State*) { return 0; });
}

}  // namespace vornel::lua::json
