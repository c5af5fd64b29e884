/*
 * Tests C++ functions whose last parameter collects the remaining Lua arguments. Journal offers
 * such functions as statics, as a constructor and as a method, next to overloads that compete with
 * them. The results are mostly joined text, so a lost, added or reordered argument shows up in the
 * string. Further tests read the reflected parameter descriptions, call an overload directly from
 * C++ and match the errors for bad calls.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/TypeBuilder.h"
#include "platform/luabind/ContainerConvert.h"
#include "platform/luabind/FastTypeBuilder.h"
#include "tests/luabind/LuaTestSupport.h"

namespace vornel::lua::test {
namespace {

using ::testing::HasSubstr;

// A string is returned by its content, and other kinds go through ToString.
std::string Text(const Any& a) { return a.GetKind() == Any::Kind::String ? a.AsString() : a.ToString(); }

// Members whose last parameter takes the rest of the arguments.
class Journal : public Object {
public:
    Journal() = default;
    Journal(const std::string& name, std::span<const Any> tags) : title(name + ":" + Join(",", tags)) {}
    const TypeInfo* Type() const override { return TypeRegistry::Instance().Find<Journal>(); }

    static std::string Join(const std::string& sep, std::span<const Any> rest) {
        std::string out;
        // The separator goes before each item but the first, so an empty rest gives an empty
        // string and a single item has none.
        for (std::size_t i = 0; i < rest.size(); ++i) out += (i ? sep : "") + Text(rest[i]);
        return out;
    }
    // Taking the rest as a vector works like taking a span, and nil arguments still count.
    static std::size_t Count(std::vector<Any> rest) { return rest.size(); }
    static Any First(std::span<const Any> rest) { return rest.empty() ? Any() : rest[0]; }
    // A fixed parameter list wins over a variadic tail when both fit.
    static std::string Pick(const std::string&) { return "fixed"; }
    static std::string Pick(const std::string&, std::span<const Any>) { return "variadic"; }
    // Overloads told apart by the fixed part, as a text lookup by number or by name.
    static std::string Entry(int id, std::span<const Any> rest) { return "#" + std::to_string(id) + Join(",", rest); }
    static std::string Entry(const std::string& id, std::span<const Any> rest) { return "$" + id + Join(",", rest); }
    // A list of any objects that is not last stays a list.
    static std::size_t Sizes(const std::vector<Any>& items, int extra) {
        return items.size() + static_cast<std::size_t>(extra);
    }

    std::string Write(int level, std::span<const Any> rest) {
        lines.push_back(std::to_string(level) + ":" + Join(" ", rest));
        return lines.back();
    }

    std::vector<std::string> lines;
    std::string title;
};

void ReflectTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    // The builder is a named variable because FastMethod is called on it in a statement of its
    // own, before the chained registrations.
    FastTypeBuilder<Journal> builder("Journal");
    builder.FastMethod<&Journal::Write>("Write");  // a variadic tail keeps the generic path
    builder.Constructor<>()
        .Constructor<const std::string&, std::span<const Any>>()
        .Field("title", &Journal::title)
        .Static("Join", &Journal::Join)
        .Static("Count", &Journal::Count)
        .Static("First", &Journal::First)
        .Static("Pick", static_cast<std::string (*)(const std::string&)>(&Journal::Pick))
        .Static("Pick", static_cast<std::string (*)(const std::string&, std::span<const Any>)>(&Journal::Pick))
        .Static("Entry", static_cast<std::string (*)(int, std::span<const Any>)>(&Journal::Entry))
        .Static("Entry", static_cast<std::string (*)(const std::string&, std::span<const Any>)>(&Journal::Entry))
        .Static("Sizes", &Journal::Sizes);
}

class Variadic : public LuaTest {
protected:
    static void SetUpTestSuite() { ReflectTypes(); }
};

TEST_F(Variadic, TheLastParameterTakesEveryRemainingArgument) {
    // Explicit nils are arguments too, so Count(nil, nil, 3) is 3 while Count() is 0. A
    // constructor with an empty rest still adds its colon, giving "log:", whereas the default
    // constructor leaves the title empty.
    auto r = Run(R"(
        local t = {}
        local j = Journal()
        return Journal.Join("-", 1, "a", true, 2.5), Journal.Join("-"), Journal.Count(), Journal.Count(nil, nil, 3),
               rawequal(Journal.First(t, 1), t), j:Write(2, "disk", "full"), j:Write(1), Journal("log", 1, "b").title,
               Journal("log").title, j.title
    )");
    EXPECT_EQ(r[0].AsString(), "1-a-true-2.5");
    EXPECT_EQ(r[1].AsString(), "");
    EXPECT_EQ(r[2].AsInt(), 0);
    EXPECT_EQ(r[3].AsInt(), 3);
    EXPECT_TRUE(r[4].AsBool());
    EXPECT_EQ(r[5].AsString(), "2:disk full");
    EXPECT_EQ(r[6].AsString(), "1:");
    EXPECT_EQ(r[7].AsString(), "log:1,b");
    EXPECT_EQ(r[8].AsString(), "log:");
    EXPECT_EQ(r[9].AsString(), "");
}

TEST_F(Variadic, OverloadsPreferAFixedListAndAreChosenByTheFixedPart) {
    // Both forms of Pick accept a single string, and the fixed one must win. The number 1009 has
    // to reach the int form of Entry and the text "1009" the string form, which the # and $
    // prefixes tell apart.
    auto r = Run(R"(
        return Journal.Pick("a"), Journal.Pick("a", 1), Journal.Entry(1009, "12 MB"), Journal.Entry("1009"),
               Journal.Entry("x", 1, 2)
    )");
    EXPECT_EQ(r[0].AsString(), "fixed");
    EXPECT_EQ(r[1].AsString(), "variadic");
    EXPECT_EQ(r[2].AsString(), "#100912 MB");
    EXPECT_EQ(r[3].AsString(), "$1009");
    EXPECT_EQ(r[4].AsString(), "$x1,2");
}

TEST_F(Variadic, TheDescriptionMarksOnlyATrailingRestParameter) {
    const TypeInfo* t = TypeRegistry::Instance().Find<Journal>();
    const auto& join = t->FindMethod("Join")->overloads[0];
    ASSERT_EQ(join.params.size(), 2u);
    EXPECT_FALSE(join.params[0].variadic);
    EXPECT_TRUE(join.params[1].variadic);
    // Sizes has a list of the same element type, but it comes first, so it must be described as an
    // ordinary list. The call below counts 3 items and adds 1.
    const auto& sizes = t->FindMethod("Sizes")->overloads[0];
    EXPECT_EQ(sizes.params[0].kind, ValueType::List);
    EXPECT_FALSE(sizes.params[0].variadic);
    EXPECT_EQ(Run("return Journal.Sizes({1, 2, 3}, 1)")[0].AsInt(), 4);

    // C++ callers pass the fixed arguments followed by the rest.
    Any args[] = {Any("+"), Any(1), Any("b")};
    // The first entry fills the separator and the other two become the rest, giving 1+b. Join is
    // static, so there is no object to pass.
    EXPECT_EQ(join.invoke(nullptr, args).AsString(), "1+b");
    Any none[] = {Any("+")};
    EXPECT_EQ(join.invoke(nullptr, none).AsString(), "");
}

struct VariadicMisuse {
    const char* code;
    const char* message;
};

class VariadicErrors : public Variadic, public ::testing::WithParamInterface<VariadicMisuse> {};

// Errors about the fixed parameters must be found even though a variadic tail would accept
// anything.
TEST_P(VariadicErrors, ReportTheFixedPart) { EXPECT_THAT(ErrorOf(GetParam().code), HasSubstr(GetParam().message)); }

// The tail may be empty, so it adds nothing to the minimum: Join needs its separator and reports
// at least 1. Argument numbers of methods leave out the receiver, so the 'x' given to Write is
// number 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, VariadicErrors,
    ::testing::Values(
        VariadicMisuse{"Journal.Join()", "too few arguments to 'Journal.Join' (expected at least 1, got 0)"},
        VariadicMisuse{"Journal.Join({}, 1)", "bad argument #1 to 'Journal.Join' (string expected, got table)"},
        VariadicMisuse{"Journal():Write('x')", "bad argument #1 to 'Journal.Write' (number expected, got string)"},
        VariadicMisuse{"Journal.Entry(true)",
                       "no matching overload of 'Journal.Entry' for (boolean) (overloads take 1 or more arguments)"},
        VariadicMisuse{"Journal.Pick()",
                       "no matching overload of 'Journal.Pick' for 0 arguments (overloads take 1 or more arguments)"}));

}  // namespace
}  // namespace vornel::lua::test
