/*
 * Covers the json module's functions for converting plain Lua values to and from JSON text and
 * files. Encoding is table-driven: each row is a piece of Lua source with the text or error it
 * must give. Decoding tests run scripts that check both values and Lua number types, since
 * integers and floats are kept apart. Round trips then join the two halves, and the file tests
 * repeat them through dump and load. Invalid JSON text yields nil and a message with an offset,
 * while misuse such as a wrong argument type raises.
 */
#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/luabind/JsonTestSupport.h"

namespace vornel::lua::test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// The expression is the whole argument list of encode, so a row can add an options table after the
// value.
struct EncodeCase {
    const char* expression;
    const char* json;
};

class JsonEncode : public Json, public ::testing::WithParamInterface<EncodeCase> {};

TEST_P(JsonEncode, WritesTheExpectedText) {
    EXPECT_EQ(Str(std::string("return json.encode(") + GetParam().expression + ")"), GetParam().json);
}

INSTANTIATE_TEST_SUITE_P(
    Values, JsonEncode,
    ::testing::Values(EncodeCase{"nil", "null"}, EncodeCase{"json.null", "null"}, EncodeCase{"true", "true"},
                      EncodeCase{"42", "42"}, EncodeCase{"-7", "-7"}, EncodeCase{"math.maxinteger", "9223372036854775807"},
                      EncodeCase{"'a\"b\\n'", R"("a\"b\n")"}, EncodeCase{"'\\0\\1'", R"("\u0000\u0001")"},
                      EncodeCase{"{1, 2, 'x'}", R"([1,2,"x"])"}, EncodeCase{"{a = {b = {}}}", R"({"a":{"b":{}}})"},
                      EncodeCase{"{}", "{}"}, EncodeCase{"{}, {empty_table_as_array = true}", "[]"},
                      EncodeCase{"{b = 1, a = 2, c = 3}, {sort_keys = true}", R"({"a":2,"b":1,"c":3})"},
                      EncodeCase{"json.array()", "[]"}, EncodeCase{"json.object({})", "{}"},
                      EncodeCase{"json.object({[1] = 'one'})", R"({"1":"one"})"},
                      EncodeCase{"json.array({1, 2, x = 'ignored'})", "[1,2]"},
                      EncodeCase{"{json.null, 1}", "[null,1]"}, EncodeCase{"{}, nil", "{}"}));

// Floats: integral values below 2^53 as integers, others in the shortest form that reads back the same
// double, plain from 1e-6 up to 1e21 and in exponent form outside.
INSTANTIATE_TEST_SUITE_P(
    Floats, JsonEncode,
    ::testing::Values(EncodeCase{"10 / 2", "5"}, EncodeCase{"1.0", "1"}, EncodeCase{"-3.0", "-3"},
                      EncodeCase{"-0.0", "0"}, EncodeCase{"json.object({hp = 2.0, [1] = 7.0}), {sort_keys = true}", R"({"1":7,"hp":2})"},
                      EncodeCase{"2.0^53 - 1", "9007199254740991"}, EncodeCase{"2.0^53", "9007199254740992.0"},
                      EncodeCase{"2.0^63", "9223372036854776000.0"}, EncodeCase{"-2.0^63", "-9223372036854776000.0"},
                      EncodeCase{"1e20", "100000000000000000000.0"}, EncodeCase{"1e21", "1e21"},
                      EncodeCase{"1.5e300", "1.5e300"}, EncodeCase{"-1.7976931348623157e308", "-1.7976931348623157e308"},
                      EncodeCase{"0.1", "0.1"}, EncodeCase{"-2.5", "-2.5"}, EncodeCase{"1 / 3", "0.3333333333333333"},
                      EncodeCase{"123456.789", "123456.789"}, EncodeCase{"2251799813685248.5", "2251799813685248.5"},
                      EncodeCase{"1e-6", "0.000001"}, EncodeCase{"1.25e-6", "0.00000125"}, EncodeCase{"1e-7", "1e-7"},
                      EncodeCase{"-1.5e-10", "-1.5e-10"}, EncodeCase{"5e-324", "5e-324"}));

// Empty containers stay on one line even in pretty mode, and a scalar gets no extra whitespace.
INSTANTIATE_TEST_SUITE_P(
    Pretty, JsonEncode,
    ::testing::Values(EncodeCase{"{a = {1}}, {pretty = true}", "{\n    \"a\": [\n        1\n    ]\n}"},
                      EncodeCase{"{b = json.array(), a = {}}, {pretty = true, sort_keys = true}",
                                 "{\n    \"a\": {},\n    \"b\": []\n}"},
                      EncodeCase{"5, {pretty = true}", "5"}));

struct EncodeErrorCase {
    const char* expression;
    const char* message;
};

class JsonEncodeError : public Json, public ::testing::WithParamInterface<EncodeErrorCase> {};

// The message must also begin with the position in the calling script, so an error raised without
// location information fails here.
TEST_P(JsonEncodeError, RaisesAnError) {
    std::string message = ErrorOf(std::string("return json.encode(") + GetParam().expression + ")");
    EXPECT_THAT(message, HasSubstr(GetParam().message));
    EXPECT_THAT(message, StartsWith("[string \"test\"]:1: "));
}

// A gap in the integer keys, as in {[1] = 1, [3] = 3}, means the table is no sequence. With
// json.object the kind is already settled, so a boolean key is reported as a bad key and not as a
// bad shape. A table that contains itself is detected by its own check and not by running into the
// depth limit.
INSTANTIATE_TEST_SUITE_P(
    Values, JsonEncodeError,
    ::testing::Values(
        EncodeErrorCase{"", "bad argument #1 to 'encode' (value expected)"},
        EncodeErrorCase{"{1, 2, x = 3}", "neither a sequence nor a string-keyed map"},
        EncodeErrorCase{"{[1] = 1, [3] = 3}", "neither a sequence nor a string-keyed map"},
        EncodeErrorCase{"{[true] = 1}", "neither a sequence nor a string-keyed map"},
        EncodeErrorCase{"json.object({[true] = 1})", "cannot encode a table key of type boolean"},
        EncodeErrorCase{"(function() local t = {} t.self = t return t end)()", "cannot encode a table that contains itself"},
        EncodeErrorCase{"print", "cannot encode a function"}, EncodeErrorCase{"{f = print}", "cannot encode a function"},
        EncodeErrorCase{"{io.stdout}", "cannot encode a userdata"},
        EncodeErrorCase{"coroutine.create(print)", "cannot encode a thread"},
        EncodeErrorCase{"0/0", "cannot encode NaN or infinity"},
        EncodeErrorCase{"{x = math.huge}", "cannot encode NaN or infinity"},
        EncodeErrorCase{"{-math.huge}", "cannot encode NaN or infinity"}));

// Options that are not a table, and max_depth values out of range.
INSTANTIATE_TEST_SUITE_P(
    Options, JsonEncodeError,
    ::testing::Values(EncodeErrorCase{"{}, 5", "bad argument #2 to 'encode' (table expected, got number)"},
                      EncodeErrorCase{"{}, 'pretty'", "bad argument #2 to 'encode' (table expected, got string)"},
                      EncodeErrorCase{"{}, true", "bad argument #2 to 'encode' (table expected, got boolean)"},
                      EncodeErrorCase{"{}, {max_depth = -1}", "(max_depth must be an integer from 0 to 1000)"},
                      EncodeErrorCase{"{}, {max_depth = 1001}", "(max_depth must be an integer from 0 to 1000)"},
                      EncodeErrorCase{"{}, {max_depth = 2.5}", "(max_depth must be an integer from 0 to 1000)"},
                      EncodeErrorCase{"{}, {max_depth = '3'}", "(max_depth must be an integer from 0 to 1000)"}));

TEST_F(Json, MaxDepthLimitsTheNestingOfTables) {
    // nest(n) makes n tables one inside another, with the innermost empty: nest(3) is {{{}}},
    // which encodes as [[{}]].
    lua.DoString("function nest(n) local t = {} for i = 2, n do t = {t} end return t end");
    EXPECT_EQ(Str("return json.encode(nest(3), {max_depth = 3})"), "[[{}]]");
    // A float is accepted as max_depth if its value is integral, so 2.0 works while 2.5 is
    // refused.
    EXPECT_EQ(Str("return json.encode({{}, 1}, {max_depth = 2.0})"), "[{},1]");
    EXPECT_EQ(Str("return json.encode(5, {max_depth = 0})"), "5");
    EXPECT_THAT(ErrorOf("json.encode(nest(4), {max_depth = 3})"), HasSubstr("cannot encode tables nested deeper than 3"));
    // An empty table counts as a level too, so max_depth 0 admits scalars but not {}.
    EXPECT_THAT(ErrorOf("json.encode({}, {max_depth = 0})"), HasSubstr("cannot encode tables nested deeper than 0"));
    // The default is the limit decode reads back: what encodes decodes.
    EXPECT_TRUE(Bool("return json.decode(json.encode(nest(1000))) ~= nil"));
    EXPECT_THAT(ErrorOf("json.encode(nest(1001))"), HasSubstr("cannot encode tables nested deeper than 1000"));
    // dump takes the same option, and exceeding it raises as it does in encode.
    EXPECT_THAT(ErrorOf("json.dump(nest(3), 'x.json', {max_depth = 2})"), HasSubstr("nested deeper than 2"));
}

// The cycle check may reject only a table found inside itself. Here s appears twice side by side,
// so it is written out twice.
TEST_F(Json, SharedSubtablesThatAreNotCyclesEncode) {
    EXPECT_EQ(Str("local s = {1} return json.encode({s, s})"), "[[1],[1]]");
}

TEST_F(Json, DecodeKeepsIntegersFloatsAndNull) {
    EXPECT_TRUE(Bool(R"(
        local v = json.decode([[{"i": 3, "f": 3.0, "e": 1e2, "n": null, "s": "\u00e9", "a": [true, false]}]])
        return math.type(v.i) == "integer" and math.type(v.f) == "float" and v.e == 100.0
            and v.n == json.null and v.s == "\xc3\xa9" and v.a[1] == true and v.a[2] == false
    )"));
}

// Offsets count from 0: in {"a": } the brace at 6 stands where a value was due, and in [1] x the x
// is at 4. The text is passed as a global to avoid quoting it inside the script.
TEST_F(Json, InvalidTextGivesNilAndAMessageWithTheOffset) {
    for (auto [text, message] : {std::pair{"{\"a\": }", "Invalid value. (at offset 6)"},
                                 std::pair{"[1] x", "The document root must not be followed by other values. (at offset 4)"},
                                 std::pair{"", "The document is empty. (at offset 0)"}}) {
        lua.SetGlobal("text", Any(std::string(text)));
        auto r = Run("return json.decode(text)");
        ASSERT_EQ(r.size(), 2u) << text;
        EXPECT_TRUE(r[0].IsNone()) << text;
        EXPECT_EQ(r[1].AsString(), message);
    }
}

// A number is refused even though Lua's own string functions would convert it. The message
// separates an explicit nil from a missing argument, and names a Document by its type.
TEST_F(Json, DecodeOfAnythingButAStringRaises) {
    for (auto [argument, type] : {std::pair{"5", "number"}, std::pair{"nil", "nil"}, std::pair{"{}", "table"},
                                  std::pair{"", "no value"}, std::pair{"json.Document()", "rapidjson.Document"}}) {
        EXPECT_EQ(ErrorOf(std::string("json.decode(") + argument + ")"),
                  std::string("[string \"test\"]:1: bad argument #1 to 'decode' (string expected, got ") + type + ")");
    }
}

TEST_F(Json, NumbersDecodeToTheNearestDoubleOrAnInteger) {
    // rapidjson 1.1.0's full-precision conversion got these wrong ("0e300" gave -2.2e-75, "1.8e308" NaN).
    EXPECT_TRUE(Bool(R"(
        local floats = {["0e300"] = 0.0, ["-0.0e300"] = -0.0, ["0.000E+23"] = 0.0, ["0.0001e4"] = 1.0,
                        ["1.7976931348623157e308"] = 1.7976931348623157e308, ["1000e305"] = 1e308,
                        ["184467440737095516159"] = 1.8446744073709552e20, ["9223372036854775808"] = 2.0^63,
                        ["-9223372036854775809"] = -2.0^63, ["1e-400"] = 0.0, ["-1e-99999999999999999999"] = -0.0,
                        ["2e-324"] = 0.0, ["3e-324"] = 5e-324, ["-1.5e300"] = -1.5e300}
        for text, want in pairs(floats) do
            local v = json.decode("[" .. text .. "]")[1]
            if v ~= want or math.type(v) ~= "float" or 1 / v ~= 1 / want then
                error(text .. " gave " .. string.format("%.17g", v))
            end
        end
        local integers = {["-0"] = 0, ["9223372036854775807"] = math.maxinteger, ["-9223372036854775808"] = math.mininteger}
        for text, want in pairs(integers) do
            local v = json.decode(text)
            if v ~= want or math.type(v) ~= "integer" then error(text .. " gave " .. tostring(v)) end
        end
        return true
    )"));
    // 1000e305 above is accepted as 1e308, while 1000e306 is ten times that and exceeds the
    // largest double, about 1.797e308. Such numbers are an error and do not become infinity.
    // Offset 4 is where the number starts, after "[1, ".
    for (const char* text : {"[1, 1.8e308]", "[1, 1000e306]", "[1, 17976931348623159e292]", "[1, 1e309]"}) {
        auto r = Run(std::string("return json.decode('") + text + "')");
        EXPECT_TRUE(r[0].IsNone()) << text;
        EXPECT_EQ(r[1].AsString(), "Number too big to be stored in double. (at offset 4)") << text;
    }
}

// With 1001 brackets the offending one is the last, at offset 1000 counting from 0. A scalar
// inside 1000 arrays adds no level.
TEST_F(Json, ContainersNestAtMost1000Deep) {
    EXPECT_TRUE(Bool("return json.decode(string.rep('[', 1000) .. '1' .. string.rep(']', 1000)) ~= nil"));
    auto r = Run("return json.decode(string.rep('[', 1001) .. string.rep(']', 1001))");
    EXPECT_TRUE(r[0].IsNone());
    EXPECT_EQ(r[1].AsString(), "JSON nested deeper than 1000 levels (at offset 1000)");
    // Far deeper input stops at the limit instead of exhausting the stack.
    r = Run("return json.decode(string.rep('{\"a\":', 200000) .. string.rep('}', 200000))");
    EXPECT_TRUE(r[0].IsNone());
    EXPECT_THAT(r[1].AsString(), HasSubstr("nested deeper than 1000 levels"));
}

// An empty Lua table has no shape of its own, so without the remembered kind [] would come back
// out as {}.
TEST_F(Json, DecodedContainersRememberTheirKindSoEmptyOnesRoundTrip) {
    EXPECT_EQ(Str(R"(return json.encode(json.decode('{"a":[],"b":{}}'), {sort_keys = true}))"), R"({"a":[],"b":{}})");
    EXPECT_TRUE(Bool(R"(local v = json.decode('{"a":[],"b":{}}') return json.isarray(v.a) and json.isobject(v.b))"));
}

// An unmarked empty table counts as an object, matching what encode writes for it. A marker wins
// over the shape, so json.object({1}) is an object although it holds a sequence. A table with
// mixed keys and no marker is neither kind.
TEST_F(Json, KindChecksFollowMarkersThenTheTablesShape) {
    EXPECT_TRUE(Bool(R"(
        return json.isarray({1, 2}) and not json.isobject({1, 2})
            and json.isobject({a = 1}) and not json.isarray({a = 1})
            and json.isobject({}) and not json.isarray({})
            and json.isarray(json.array({})) and json.isobject(json.object({1}))
            and not json.isarray(5) and not json.isobject({1, x = 2})
    )"));
}

// The mark is written into the metatable the table already has, so __index keeps working. Other
// tables using that same metatable share the __jsontype field.
TEST_F(Json, MarkersReuseAScriptsOwnMetatable) {
    EXPECT_TRUE(Bool(R"(
        local mt = {__index = {kind = "mine"}}
        local t = json.array(setmetatable({}, mt))
        return getmetatable(t) == mt and mt.__jsontype == "array" and t.kind == "mine" and json.encode(t) == "[]"
    )"));
    // Marking a table again replaces its earlier kind.
    EXPECT_TRUE(Bool("local t = json.object(json.array()) return json.encode(t) == '{}'"));
    EXPECT_THAT(ErrorOf("json.array(3)"), HasSubstr("bad argument #1 to 'array' (table expected, got number)"));
}

// Lua compares integers and floats by value, so the number type needs its own check: a whole
// number below 2^53 must return as an integer, a larger one as a float. The fixed seed makes the
// random values repeatable. Adding 0.0 turns the random integers into floats, which tests large
// integral values that need a fraction in the text to stay floats.
TEST_F(Json, FloatsRoundTrip) {
    // The same double comes back; integral floats below 2^53 come back as integers.
    EXPECT_TRUE(Bool(R"(
        local values = {0.1, 1/3, 2^-1074, 1.7976931348623157e308, 123456.789e-10, -2.5, 5e-324, 0.30000000000000004,
                        1e21, 1e-7, 2.0^53, 2.0^53 - 1, 1e22, 1e-6, 9.999999999999999e20}
        math.randomseed(7)
        for i = 1, 2000 do values[#values + 1] = (math.random() - 0.5) * 10 ^ math.random(-300, 300) end
        for i = 1, 200 do values[#values + 1] = math.random(-2^60, 2^60) + 0.0 end
        for _, v in ipairs(values) do
            local back = json.decode(json.encode(v))
            local integral = v == math.floor(v) and math.abs(v) < 2^53
            if back ~= v or math.type(back) ~= (integral and "integer" or "float") then
                error("lost " .. string.format("%.17g", v))
            end
        end
        return true
    )"));
}

// json.null keeps the none field alive through the trip, since assigning nil would leave the key
// out of the table.
TEST_F(Json, NestedValuesRoundTrip) {
    EXPECT_TRUE(Bool(R"(
        local v = {name = "hero", level = 12, stats = {hp = 10.5, tags = {"a", "b"}}, none = json.null}
        local back = json.decode(json.encode(v))
        return back.name == "hero" and back.level == 12 and back.stats.hp == 10.5 and back.stats.tags[2] == "b"
            and back.none == json.null
    )"));
}

TEST_F(JsonFiles, DumpWritesAtomicallyAndLoadReadsBack) {
    std::string path = (dir / "save.json").string();
    // Gives dump an existing file, so the test covers replacing content and not just creating it.
    Write(path, "old");
    EXPECT_TRUE(Bool("return json.dump({hp = 3, items = json.array()}, dir .. '/save.json', {sort_keys = true})"));
    EXPECT_EQ(Read(path), R"({"hp":3,"items":[]})");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    // The empty items array was marked when dumped and is written as [], and load must mark it
    // again.
    EXPECT_TRUE(Bool("local v = json.load(dir .. '/save.json') return v.hp == 3 and json.isarray(v.items)"));

    // A target that cannot be opened gives nil and a message, whereas a value that cannot be
    // encoded or an argument of the wrong type raises.
    auto r = Run("return json.dump({}, dir .. '/not/a/dir/x.json')");
    EXPECT_TRUE(r[0].IsNone());
    EXPECT_THAT(r[1].AsString(), HasSubstr("cannot open"));
    EXPECT_THAT(ErrorOf("json.dump({print}, dir .. '/save.json')"), HasSubstr("cannot encode a function"));
    EXPECT_THAT(ErrorOf("json.dump({}, 5)"), HasSubstr("bad argument #2 to 'dump' (string expected, got number)"));
    EXPECT_THAT(ErrorOf("json.dump({}, dir .. '/x.json', 5)"), HasSubstr("bad argument #3 to 'dump' (table expected, got number)"));
}

// Callers of load have two failures to handle: a missing file or a directory raises an error
// naming the path, while a file with bad JSON returns nil and a message.
TEST_F(JsonFiles, LoadRaisesForAFileItCannotOpenAndReturnsNilForInvalidText) {
    EXPECT_EQ(ErrorOf("json.load(dir .. '/missing.json')"),
              "[string \"test\"]:1: cannot open '" + (dir / "missing.json").string() + "' (No such file or directory)");
    EXPECT_EQ(ErrorOf("json.load(dir)"), "[string \"test\"]:1: cannot open '" + dir.string() + "' (it is a directory)");
    EXPECT_THAT(ErrorOf("json.load()"), HasSubstr("bad argument #1 to 'load' (string expected, got no value)"));
    // The literal breaks off after tru, so the error is at offset 9, the closing brace found where
    // the e should be.
    Write(dir / "bad.json", "{\"a\": tru}");
    auto r = Run("return json.load(dir .. '/bad.json')");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_TRUE(r[0].IsNone());
    EXPECT_EQ(r[1].AsString(), "Invalid value. (at offset 9)");
}

}  // namespace
}  // namespace vornel::lua::test
