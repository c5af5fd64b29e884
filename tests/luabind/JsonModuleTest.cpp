#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/luabind/JsonModule.h"
#include "platform/luabind/LuaError.h"
#include "platform/luabind/LuaState.h"

namespace vornel::lua {
namespace {

using ::testing::HasSubstr;

class Json : public ::testing::Test {
protected:
    Json() {
        OpenJsonModule(lua.L());
        lua.DoString("json = require('rapidjson')");
    }
    std::string Str(const std::string& code) { return lua.DoString(code, "test")[0].AsString(); }
    bool Bool(const std::string& code) { return lua.DoString(code, "test")[0].AsBool(); }
    std::string ErrorOf(const std::string& code) {
        try {
            lua.DoString(code, "test");
        } catch (const LuaError& e) {
            return e.Message();
        }
        return "<no error>";
    }
    LuaState lua;
};

struct EncodeCase {
    const char* expression;
    const char* json;
};

class JsonEncode : public Json, public ::testing::WithParamInterface<EncodeCase> {};

TEST_P(JsonEncode, WritesTheExpectedText) {
    EXPECT_EQ(Str(std::string("return json.encode(") + GetParam().expression + ")"), GetParam().json);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonEncode,
    ::testing::Values(EncodeCase{"nil", "null"}, EncodeCase{"json.null", "null"}, EncodeCase{"true", "true"},
                      EncodeCase{"42", "42"}, EncodeCase{"-7", "-7"}, EncodeCase{"math.maxinteger", "9223372036854775807"},
                      EncodeCase{"1.0", "1.0"}, EncodeCase{"0.1", "0.1"}, EncodeCase{"-0.0", "-0.0"},
                      EncodeCase{"1e300", "1e+300"}, EncodeCase{"'a\"b\\n'", R"("a\"b\n")"},
                      EncodeCase{"{1, 2, 'x'}", R"([1,2,"x"])"}, EncodeCase{"{a = {b = {}}}", R"({"a":{"b":{}}})"},
                      EncodeCase{"{}", "{}"}, EncodeCase{"{}, {empty_table_as_array = true}", "[]"},
                      EncodeCase{"{b = 1, a = 2, c = 3}, {sort_keys = true}", R"({"a":2,"b":1,"c":3})"},
                      EncodeCase{"{a = {1}}, {pretty = true}", "{\n  \"a\": [\n    1\n  ]\n}"},
                      EncodeCase{"json.array()", "[]"}, EncodeCase{"json.object({})", "{}"},
                      EncodeCase{"json.object({[1] = 'one'})", R"({"1":"one"})"},
                      EncodeCase{"json.array({1, 2, x = 'ignored'})", "[1,2]"},
                      EncodeCase{"{json.null, 1}", "[null,1]"}));

struct EncodeErrorCase {
    const char* expression;
    const char* message;
};

class JsonEncodeError : public Json, public ::testing::WithParamInterface<EncodeErrorCase> {};

TEST_P(JsonEncodeError, RaisesAClearError) {
    EXPECT_THAT(ErrorOf(std::string("return json.encode(") + GetParam().expression + ")"), HasSubstr(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonEncodeError,
    ::testing::Values(
        EncodeErrorCase{"{1, 2, x = 3}", "neither a sequence nor a string-keyed map"},
        EncodeErrorCase{"{[1] = 1, [3] = 3}", "neither a sequence nor a string-keyed map"},
        EncodeErrorCase{"{[true] = 1}", "neither a sequence nor a string-keyed map"},
        EncodeErrorCase{"json.object({[true] = 1})", "cannot encode a table key of type boolean"},
        EncodeErrorCase{"(function() local t = {} t.self = t return t end)()", "cannot encode a table that contains itself"},
        EncodeErrorCase{"(function() local t = {} for i = 1, 2000 do t = {t} end return t end)()",
                        "cannot encode tables nested deeper than 1000"},
        EncodeErrorCase{"print", "cannot encode a function"},
        EncodeErrorCase{"{io.stdout}", "cannot encode a userdata"},
        EncodeErrorCase{"0/0", "cannot encode NaN or infinity"},
        EncodeErrorCase{"{x = math.huge}", "cannot encode NaN or infinity"}));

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

TEST_F(Json, DecodeErrorsReturnNilAndAMessageWithTheOffset) {
    auto r = lua.DoString("return json.decode('{\"a\": }')");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_TRUE(r[0].IsNone());
    EXPECT_THAT(r[1].AsString(), HasSubstr("offset 6"));
    r = lua.DoString("return json.decode('[1] x')");
    EXPECT_TRUE(r[0].IsNone());
    EXPECT_THAT(r[1].AsString(), HasSubstr("offset 4"));
    r = lua.DoString("return json.decode(5)");
    EXPECT_THAT(r[1].AsString(), HasSubstr("string expected"));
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
    for (const char* text : {"[1, 1.8e308]", "[1, 1000e306]", "[1, 17976931348623159e292]", "[1, 1e309]"}) {
        auto r = lua.DoString(std::string("return json.decode('") + text + "')");
        EXPECT_TRUE(r[0].IsNone()) << text;
        EXPECT_EQ(r[1].AsString(), "Number too big to be stored in double. (at offset 4)") << text;
    }
}

TEST_F(Json, DeeplyNestedInputIsAnErrorNotACrash) {
    auto r = lua.DoString("return json.decode(string.rep('[', 100000) .. string.rep(']', 100000))");
    EXPECT_TRUE(r[0].IsNone());
    EXPECT_THAT(r[1].AsString(), HasSubstr("nested deeper than 1000"));
}

TEST_F(Json, DecodedContainersRememberTheirKindSoEmptyOnesRoundTrip) {
    EXPECT_EQ(Str(R"(return json.encode(json.decode('{"a":[],"b":{}}'), {sort_keys = true}))"), R"({"a":[],"b":{}})");
    EXPECT_TRUE(Bool(R"(local v = json.decode('{"a":[],"b":{}}') return json.isarray(v.a) and json.isobject(v.b))"));
}

TEST_F(Json, KindChecksFollowMarkersThenTheTablesShape) {
    EXPECT_TRUE(Bool(R"(
        return json.isarray({1, 2}) and not json.isobject({1, 2})
            and json.isobject({a = 1}) and not json.isarray({a = 1})
            and json.isobject({}) and not json.isarray({})
            and json.isarray(json.array({})) and json.isobject(json.object({1}))
            and not json.isarray(5) and not json.isobject({1, x = 2})
    )"));
}

TEST_F(Json, MarkersReuseAScriptsOwnMetatable) {
    EXPECT_TRUE(Bool(R"(
        local mt = {__index = {kind = "mine"}}
        local t = json.array(setmetatable({}, mt))
        return getmetatable(t) == mt and mt.__jsontype == "array" and t.kind == "mine" and json.encode(t) == "[]"
    )"));
    EXPECT_THAT(ErrorOf("json.array(3)"), HasSubstr("bad argument #1 to 'array' (table expected, got number)"));
}

TEST_F(Json, FloatsRoundTripExactly) {
    EXPECT_TRUE(Bool(R"(
        local values = {0.1, 1/3, 2^-1074, 1.7976931348623157e308, 123456.789e-10, -2.5, 5e-324, 0.30000000000000004}
        math.randomseed(7)
        for i = 1, 2000 do values[#values + 1] = (math.random() - 0.5) * 10 ^ math.random(-300, 300) end
        for _, v in ipairs(values) do
            local back = json.decode(json.encode(v))
            if back ~= v or math.type(back) ~= "float" then error("lost " .. string.format("%.17g", v)) end
        end
        return true
    )"));
}

TEST_F(Json, NestedValuesRoundTrip) {
    EXPECT_TRUE(Bool(R"(
        local v = {name = "hero", level = 12, stats = {hp = 10.5, tags = {"a", "b"}}, none = json.null}
        local back = json.decode(json.encode(v))
        return back.name == "hero" and back.level == 12 and back.stats.hp == 10.5 and back.stats.tags[2] == "b"
            and back.none == json.null
    )"));
}

TEST_F(Json, DumpWritesAtomicallyAndLoadReadsBack) {
    auto dir = std::filesystem::temp_directory_path() / ("vornel_json_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / "save.json").string();
    { std::ofstream(path) << "old"; }
    lua.SetGlobal("path", Any(path));
    EXPECT_TRUE(Bool("return json.dump({hp = 3, items = json.array()}, path, {sort_keys = true})"));
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, R"({"hp":3,"items":[]})");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    EXPECT_TRUE(Bool("local v = json.load(path) return v.hp == 3 and json.isarray(v.items)"));

    auto r = lua.DoString("return json.load(path .. '.missing')");
    EXPECT_TRUE(r[0].IsNone());
    EXPECT_THAT(r[1].AsString(), HasSubstr("cannot open"));
    r = lua.DoString("return json.dump({}, path .. '/not/a/dir/x.json')");
    EXPECT_TRUE(r[0].IsNone());
    EXPECT_THAT(r[1].AsString(), HasSubstr("cannot open"));
    EXPECT_THAT(ErrorOf("json.dump({print}, path)"), HasSubstr("cannot encode a function"));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vornel::lua
