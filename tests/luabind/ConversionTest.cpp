/*
 * Checks how values change form when they pass between C++ and Lua: numbers, byte strings, nil,
 * optionals, untyped slots, tables, and containers. The fixture publishes one Crate as the global
 * crate while keeping its own pointer to it, so a test can change the object from a script and
 * inspect the same members from C++. Container fields are expected to behave as live views of the
 * owner's data, while containers returned by methods are independent copies. A parameterised suite
 * then covers the error texts of those views, and the last test covers a view whose owner has been
 * destroyed.
 */
#include <optional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/TypeBuilder.h"
#include "platform/luabind/ContainerConvert.h"
#include "platform/luabind/LuaConvert.h"
#include "tests/luabind/LuaTestSupport.h"

namespace vornel::lua::test {
namespace {

using ::testing::HasSubstr;

// A minimal reference type. It defines no equality of its own, so the list test can tell two
// tokens with the same value apart by identity.
class Token : public Object {
public:
    const TypeInfo* Type() const override { return TypeRegistry::Instance().Find<Token>(); }
    explicit Token(int v = 0) : value(v) {}
    int value;
};

// Slots of every kind a script reads and writes.
class Crate : public Object {
public:
    const TypeInfo* Type() const override { return TypeRegistry::Instance().Find<Crate>(); }

    // The result is 1099511627777, which needs more than 32 bits; a conversion narrowing to int
    // would lose the high bit and return 1.
    std::int64_t Big() const { return (std::int64_t{1} << 40) + 1; }
    double Half() const { return 0.5; }
    // A float with no fractional part, chosen so that a conversion turning whole numbers into Lua
    // integers would be noticed.
    float Whole() const { return 2.0f; }
    Bytes Echo(const Bytes& b) const { return b; }
    bool Flip(bool b) const { return !b; }
    std::shared_ptr<Token> Nothing() const { return nullptr; }
    int Sum(const std::vector<int>& xs) const {
        int s = 0;
        for (int x : xs) s += x;
        return s;
    }
    std::vector<int> Copy() const { return numbers; }
    int Tally(const std::map<std::string, int>& m) const {
        int s = 0;
        for (const auto& [k, v] : m) s += v;
        return s;
    }
    // Cells are appended row by row with no separator, so {{"a", "b"}, {"c"}} gives "abc" and any
    // change in nesting order shows in the text.
    std::string Join(const std::vector<std::vector<std::string>>& rows) const {
        std::string out;
        for (const auto& row : rows)
            for (const auto& cell : row) out += cell;
        return out;
    }
    void Destroy() { MarkDestroyed(); }
    std::optional<std::string> Pass(const std::optional<std::string>& s) const { return s; }

    Any slot;
    // A plain string has no empty state apart from "", so assigning nil to it reads back as "".
    // The optional note below can hold both states.
    std::string label;
    std::optional<std::string> note;
    // Shared by all Crate objects, so a value stored by one test survives the fixture's fresh
    // crate. The optional text test therefore sets it back to nil.
    static inline std::optional<std::string> motto;
    // Many expectations are built on these starting contents: three numbers, two names and one
    // score. Changing them changes the traced results and the Count quoted in the error cases.
    std::vector<int> numbers{1, 2, 3};
    lua::Array<std::string> names{"a", "b"};
    std::map<std::string, int> scores{{"x", 1}};
    std::vector<std::shared_ptr<Token>> tokens;
    LuaTable table;
};

void ReflectTypes() {
    // Conversion and ViewErrors both run the inherited suite setup, so without this flag the
    // second suite would register Token and Crate again.
    static bool done = false;
    if (done) return;
    done = true;
    TypeBuilder<Token>("Token").Constructor<int>().Field("value", &Token::value);
    TypeBuilder<Crate>("Crate")
        .Constructor<>()
        .Method("Big", &Crate::Big)
        .Method("Half", &Crate::Half)
        .Method("Whole", &Crate::Whole)
        .Method("Echo", &Crate::Echo)
        .Method("Flip", &Crate::Flip)
        .Method("Nothing", &Crate::Nothing)
        .Method("Sum", &Crate::Sum)
        .Method("Copy", &Crate::Copy)
        .Method("Tally", &Crate::Tally)
        .Method("Join", &Crate::Join)
        .Method("Destroy", &Crate::Destroy)
        .Method("Pass", &Crate::Pass)
        .Field("slot", &Crate::slot)
        .Field("label", &Crate::label)
        .Field("note", &Crate::note)
        .StaticField("motto", &Crate::motto)
        .Field("numbers", &Crate::numbers)
        .Field("names", &Crate::names)
        .Field("scores", &Crate::scores)
        .Field("tokens", &Crate::tokens)
        .Field("table", &Crate::table);
}

// The crate member is built with the fixture, before SetUp hands it to Lua. Each test gets a new
// fixture object and so starts from the default contents, apart from the static motto.
class Conversion : public LuaTest {
protected:
    static void SetUpTestSuite() { ReflectTypes(); }
    void SetUp() override { lua.SetGlobal("crate", Any(crate)); }
    std::shared_ptr<Crate> crate = std::make_shared<Crate>();
};

TEST_F(Conversion, NumbersKeepIntegerAndFloatKinds) {
    auto r = Run(R"(return crate:Big(), math.type(crate:Big()), math.type(crate:Half()), math.type(crate:Whole()))");
    EXPECT_EQ(r[0].AsInt(), (std::int64_t{1} << 40) + 1);
    EXPECT_EQ(r[1].AsString(), "integer");
    EXPECT_EQ(r[2].AsString(), "float");
    EXPECT_EQ(r[3].AsString(), "float");
}

TEST_F(Conversion, BytesTravelAsLuaStringsWithEmbeddedZeros) {
    // The raw string leaves the \0 escape for Lua to interpret. A length of 3 and a second byte of
    // 0 show that the data is carried by length and not cut at the zero.
    auto r = Run(R"(local s = crate:Echo("a\0b") return #s, s:byte(2))");
    EXPECT_EQ(r[0].AsInt(), 3);
    EXPECT_EQ(r[1].AsInt(), 0);
}

TEST_F(Conversion, NilIsNoneBothWays) {
    // Nil becomes an empty text for a string slot, but a bool parameter rejects it instead of
    // treating it as false.
    auto r = Run(R"(crate.label = nil return crate:Nothing() == nil, crate.slot == nil, crate.label)");
    EXPECT_TRUE(r[0].AsBool());
    EXPECT_TRUE(r[1].AsBool());
    EXPECT_EQ(r[2].AsString(), "");
    EXPECT_THAT(ErrorOf("crate:Flip(nil)"), HasSubstr("bad argument #1 to 'Crate.Flip' (boolean expected, got nil)"));
}

TEST_F(Conversion, OptionalTextsKeepNilApartFromTheEmptyString) {
    // An optional has to keep three cases distinct on the way back: unset reads as nil, "" stays
    // an empty string, and the number 5 is stored as text.
    auto r = Run(R"(
        local before, staticBefore = crate.note, Crate.motto
        crate.note = ""
        Crate.motto = 5
        return before == nil, staticBefore == nil, crate.note, Crate.motto, crate:Pass(nil) == nil, crate:Pass("")
    )");
    // Checked with ASSERT because the lines after it index up to r[5].
    ASSERT_EQ(r.size(), 6u);
    EXPECT_TRUE(r[0].AsBool());
    EXPECT_TRUE(r[1].AsBool());
    EXPECT_EQ(r[2], Any(""));
    EXPECT_EQ(r[3], Any("5"));  // a number is taken as its text, as for any text slot
    EXPECT_TRUE(r[4].AsBool());
    EXPECT_EQ(r[5], Any(""));
    EXPECT_EQ(crate->note, "");
    Run("crate.note = nil Crate.motto = nil");
    EXPECT_EQ(crate->note, std::nullopt);
    EXPECT_EQ(Crate::motto, std::nullopt);
    EXPECT_THAT(ErrorOf("crate.note = {}"), HasSubstr("bad value for 'Crate.note' (string expected, got table)"));
}

TEST_F(Conversion, AnySlotsKeepLuaValuesAsTheyAre) {
    // rawequal bypasses metamethods, so the slot has to give back the very same table and
    // function, not equal copies. The stored function must also still be callable.
    auto r = Run(R"(
        local t, f = {}, function() return 7 end
        crate.slot = t
        local sameTable = rawequal(crate.slot, t)
        crate.slot = f
        local sameFunction = rawequal(crate.slot, f)
        local result = crate.slot()
        crate.slot = "text"
        local text = crate.slot
        crate.slot = Token(5)
        return sameTable, sameFunction, result, text, crate.slot.value
    )");
    EXPECT_TRUE(r[0].AsBool());
    EXPECT_TRUE(r[1].AsBool());
    EXPECT_EQ(r[2].AsInt(), 7);
    EXPECT_EQ(r[3].AsString(), "text");
    EXPECT_EQ(r[4].AsInt(), 5);
    ASSERT_TRUE(crate->slot.Is<Token>());
}

TEST_F(Conversion, ATableInAnAnySlotIsReadableFromCpp) {
    // The name entry lies outside the sequence part, so Length counts just 10 and 20. RawGet(2)
    // follows Lua's numbering from 1 and finds 20.
    Run("crate.slot = {name = 'box', 10, 20}");
    LuaTable t(LuaValue::RefOf(crate->slot));
    ASSERT_FALSE(t.IsNil());
    EXPECT_EQ(t.RawGet("name").AsString(), "box");
    EXPECT_EQ(t.RawGet(2).AsInt(), 20);
    EXPECT_EQ(t.Length(), 2u);
}

TEST_F(Conversion, LuaTableFieldsAcceptTablesOnly) {
    Run("crate.table = {1}");
    EXPECT_EQ(crate->table.Length(), 1u);
    EXPECT_THAT(ErrorOf("crate.table = 3"), HasSubstr("table expected"));
}

TEST_F(Conversion, ListFieldsAreLiveViewsOfTheOwnersVector) {
    // Starting from 1,2,3 the list becomes 1,2,3,4, then 0,1,2,3,4 and 0,10,2,3,4. Remove takes a
    // value and drops the 3, while RemoveAt takes an index and drops the leading 0, leaving
    // 10,2,4. Indexes count from zero, so 4 is found at 2 and the absent 99 gives -1. Reading the
    // field twice must yield the same view object.
    auto r = Run(R"(
        local n = crate.numbers
        n:Add(4)
        n:Insert(0, 0)
        n[1] = 10
        local removed = n:Remove(3)
        n:RemoveAt(0)
        return n.Count, #n, n[0], n:Contains(4), n:IndexOf(4), n:IndexOf(99), removed, rawequal(n, crate.numbers)
    )");
    EXPECT_EQ(crate->numbers, (std::vector<int>{10, 2, 4}));
    EXPECT_EQ(r[0].AsInt(), 3);
    EXPECT_EQ(r[1].AsInt(), 3);
    EXPECT_EQ(r[2].AsInt(), 10);
    EXPECT_TRUE(r[3].AsBool());
    EXPECT_EQ(r[4].AsInt(), 2);
    EXPECT_EQ(r[5].AsInt(), -1);
    EXPECT_TRUE(r[6].AsBool());
    EXPECT_TRUE(r[7].AsBool());
    Run("crate.numbers:Clear()");
    EXPECT_TRUE(crate->numbers.empty());
}

TEST_F(Conversion, ResultsAreCopies) {
    // Copy returns the vector by value, so edits to the result must leave the crate's own numbers
    // alone.
    Run("local c = crate:Copy() c:Add(9) c[0] = 7");
    EXPECT_EQ(crate->numbers, (std::vector<int>{1, 2, 3}));
}

TEST_F(Conversion, PairsWalksListsFromZeroAndMapsByKey) {
    auto r = Run(R"(
        local seen = {}
        for i, v in pairs(crate.numbers) do seen[#seen + 1] = i .. "=" .. v end
        crate.scores.y = 2
        local keys = {}
        for k, v in pairs(crate.scores) do keys[#keys + 1] = k .. v end
        table.sort(keys)
        return table.concat(seen, ","), table.concat(keys, ",")
    )");
    EXPECT_EQ(r[0].AsString(), "0=1,1=2,2=3");
    EXPECT_EQ(r[1].AsString(), "x1,y2");
}

TEST_F(Conversion, ArraysHaveLengthAndNoResizing) {
    // The size is fixed: elements can be replaced, but Add is unknown, and the size is called
    // Length where lists say Count.
    auto r = Run(R"(crate.names[1] = "z" return crate.names.Length, #crate.names, crate.names[1], crate.names:IndexOf("a"))");
    EXPECT_EQ(r[0].AsInt(), 2);
    EXPECT_EQ(r[1].AsInt(), 2);
    EXPECT_EQ(r[2].AsString(), "z");
    EXPECT_EQ(r[3].AsInt(), 0);
    EXPECT_EQ(crate->names[1], "z");
    EXPECT_THAT(ErrorOf("crate.names:Add('c')"), HasSubstr("unknown member 'Add' of 'Array'"));
    EXPECT_THAT(ErrorOf("return crate.names.Count"), HasSubstr("unknown member 'Count' of 'Array'"));
}

TEST_F(Conversion, MapViewsGetSetRemoveAndCount) {
    // Assigning nil removes x, leaving a and b, hence a Count of 2. Lua evaluates the return list
    // from left to right, so Count is read before the first Remove deletes a; the second Remove
    // finds nothing and returns false. A missing key reads as nil without an error.
    auto r = Run(R"(
        local m = crate.scores
        m.a = 5
        m:Add("b", 6)
        m.x = nil
        return m.a, m:Get("b"), m.missing, m.Count, m:ContainsKey("a"), m:Remove("a"), m:Remove("a")
    )");
    EXPECT_EQ(r[0].AsInt(), 5);
    EXPECT_EQ(r[1].AsInt(), 6);
    EXPECT_TRUE(r[2].IsNone());
    EXPECT_EQ(r[3].AsInt(), 2);
    EXPECT_TRUE(r[4].AsBool());
    EXPECT_TRUE(r[5].AsBool());
    EXPECT_FALSE(r[6].AsBool());
    EXPECT_EQ(crate->scores, (std::map<std::string, int>{{"b", 6}}));
    // Add refuses an existing key, unlike plain assignment through the view.
    EXPECT_THAT(ErrorOf("crate.scores:Add('b', 1)"), HasSubstr("the key 'b' is already present"));
}

TEST_F(Conversion, LuaSequencesAndTablesAreAcceptedForContainers) {
    // Assigning a table replaces the vector's contents. Sum then accepts both a plain table (1 + 2
    // + 3 = 6) and a view of a C++ vector (4 + 5 = 9).
    auto r = Run(R"(
        crate.numbers = {4, 5}
        return crate:Sum({1, 2, 3}), crate:Sum(crate.numbers), crate:Tally({a = 1, b = 2}), crate:Join({{"a", "b"}, {"c"}})
    )");
    EXPECT_EQ(r[0].AsInt(), 6);
    EXPECT_EQ(r[1].AsInt(), 9);
    EXPECT_EQ(r[2].AsInt(), 3);
    EXPECT_EQ(r[3].AsString(), "abc");
    EXPECT_EQ(crate->numbers, (std::vector<int>{4, 5}));
}

TEST_F(Conversion, ListsOfObjectsKeepIdentity) {
    // The second Token(3) holds an equal value but is a different object, so IndexOf must answer
    // -1.
    auto r = Run(R"(
        local t = Token(3)
        crate.tokens:Add(t)
        return rawequal(crate.tokens[0], t), crate.tokens:Contains(t), crate.tokens:IndexOf(Token(3))
    )");
    EXPECT_TRUE(r[0].AsBool());
    EXPECT_TRUE(r[1].AsBool());
    EXPECT_EQ(r[2].AsInt(), -1);
    ASSERT_EQ(crate->tokens.size(), 1u);
}

struct ViewErrorCase {
    const char* code;
    const char* message;
};

// Inherits the Conversion setup, so a failed or partial change in one case cannot affect the
// numbers seen by the next.
class ViewErrors : public Conversion, public ::testing::WithParamInterface<ViewErrorCase> {};

TEST_P(ViewErrors, NameTheViewMemberAndArgument) { EXPECT_THAT(ErrorOf(GetParam().code), HasSubstr(GetParam().message)); }

// With three numbers the valid indexes are 0 to 2, so 3 is the first one past the end. The
// position in "element 2" counts from 1, as in the Lua table passed to Sum.
INSTANTIATE_TEST_SUITE_P(
    Cases, ViewErrors,
    ::testing::Values(ViewErrorCase{"return crate.numbers[3]", "index 3 out of range for List of Count 3"},
                      ViewErrorCase{"crate.numbers[-1] = 1", "index -1 out of range for List of Count 3"},
                      ViewErrorCase{"crate.numbers:Insert(5, 1)", "index 5 out of range for List of Count 3"},
                      ViewErrorCase{"crate.numbers:Add('x')", "bad argument #1 to 'List.Add' (expected integer, got string)"},
                      ViewErrorCase{"crate.numbers:Add(1.5)", "bad argument #1 to 'List.Add' (number has no integer representation)"},
                      ViewErrorCase{"crate.numbers:Add()", "too few arguments to 'List.Add' (expected 1, got 0)"},
                      ViewErrorCase{"crate.numbers:Push(1)", "unknown member 'Push' of 'List'"},
                      ViewErrorCase{"crate:Sum({1, 'x'})", "bad argument to 'Crate.Sum' (element 2: expected integer, got string)"},
                      ViewErrorCase{"crate:Sum(5)", "bad argument #1 to 'Crate.Sum' (table expected, got number)"},
                      ViewErrorCase{"crate.numbers.Add(1)", "bad self to 'Add' (view expected, got number"}));

TEST_F(Conversion, AViewOfADestroyedOwnerRefusesAccess) {
    // Stored in a global, since a local would vanish when this chunk ends and the next one has to
    // use the same view.
    Run("numbers = crate.numbers");
    // The fixture still holds the crate, so its memory remains valid; the refusal has to come from
    // the destroyed mark, not from the object being freed.
    crate->Destroy();
    EXPECT_THAT(ErrorOf("return #numbers"), HasSubstr("the owner of this List has been destroyed"));
}

}  // namespace
}  // namespace vornel::lua::test
