/*
 * Exercises json.Document from Lua: building it from text or values, reading and changing it by
 * JSON pointer, parsing, writing, files and finalization. Parameterized suites cover the pointer
 * rules, with each test starting from a document its fixture's constructor has just parsed.
 * Results are compared as JSON text, mostly with sort_keys so that member order does not matter.
 * The tests also fix which failures raise a Lua error and which come back as a result with a
 * message, and that a failed change leaves the document as it was.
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

struct DocumentCase {
    const char* code;  // an expression
    const char* json;  // what it gives, as JSON text (sorted keys)
};

// The constructor's argument: nothing, JSON text, a Lua value or another Document.
class JsonDocumentOf : public Json, public ::testing::WithParamInterface<DocumentCase> {};

// The row's code is pasted between the parentheses as Lua source, so it can be any expression the
// constructor takes.
TEST_P(JsonDocumentOf, HoldsTheValue) {
    EXPECT_EQ(Str(std::string("return json.Document(") + GetParam().code + "):stringify({sort_keys = true})"),
              GetParam().json);
}

// A float with an integral value is written without a fraction, so '5.0' gives 5 and {1, 2.0}
// gives [1,2]. A plain empty table becomes an object, and json.array() is needed to get [].
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonDocumentOf,
    ::testing::Values(DocumentCase{"", "null"}, DocumentCase{"nil", "null"}, DocumentCase{"json.null", "null"},
                      DocumentCase{"' {\"b\": [1, 2.5, \"x\"], \"a\": {}} '", R"({"a":{},"b":[1,2.5,"x"]})"},
                      DocumentCase{"'5.0'", "5"}, DocumentCase{"'1e300'", "1e300"}, DocumentCase{"true", "true"},
                      DocumentCase{"{b = 2, a = {1, 2.0}}", R"({"a":[1,2],"b":2})"}, DocumentCase{"{}", "{}"},
                      DocumentCase{"json.array()", "[]"}, DocumentCase{"0.1", "0.1"},
                      DocumentCase{"json.Document('[1, {\"x\": null}]')", R"([1,{"x":null}])"}));

// Offset 1 is the end of the one-character text, where a member name was due. A table mixing a
// sequence with string keys has no JSON form, and 1001 brackets are one more than the nesting
// limit.
TEST_F(Json, DocumentConstructorErrors) {
    EXPECT_EQ(ErrorOf("json.Document('{')"),
              "[string \"test\"]:1: bad argument #1 to 'Document' (Missing a name for object member. (at offset 1))");
    EXPECT_THAT(ErrorOf("json.Document({f = print})"), HasSubstr("cannot encode a function"));
    EXPECT_THAT(ErrorOf("json.Document({1, x = 2})"), HasSubstr("neither a sequence nor a string-keyed map"));
    EXPECT_THAT(ErrorOf("json.Document(string.rep('[', 1001) .. string.rep(']', 1001))"),
                HasSubstr("JSON nested deeper than 1000 levels"));
}

// Setting element 0 of b must not reach a, so the constructor has to copy the other document's
// contents.
TEST_F(Json, ACopiedDocumentIsIndependent) {
    EXPECT_EQ(Str(R"(
        local a = json.Document({1, 2})
        local b = json.Document(a)
        b:set("/0", "changed")
        return a:stringify() .. " " .. b:stringify()
    )"),
              R"([1,2] ["changed",2])");
}

struct GetCase {
    const char* pointer;
    const char* result;  // encode of what get gives, "nil" when nothing
};

// A document with escaped and empty names, a null, duplicate names and nested containers.
class JsonDocumentGet : public Json, public ::testing::WithParamInterface<GetCase> {
protected:
    // The document stays in the Lua global doc, which the test scripts read. The two raw literals
    // join into one script.
    JsonDocumentGet() {
        lua.DoString(R"(doc = json.Document('{"a": [10, {"b": "x"}, []], "m~n": {"p/q": 5}, "": {"": 1},)"
                     R"( "n": null, "dup": 1, "dup": 2, "10": "ten"}'))");
    }
};

// The pointer goes in as a global, so its characters need no escaping in the script. A stored null
// comes back as json.null, which differs from nil, so it prints "null" while a missing value
// prints "nil".
TEST_P(JsonDocumentGet, FindsTheValueAtThePointer) {
    lua.SetGlobal("pointer", Any(std::string(GetParam().pointer)));
    EXPECT_EQ(Str("local v = doc:get(pointer) return v == nil and 'nil' or json.encode(v, {sort_keys = true})"),
              GetParam().result);
}

// In a pointer ~1 stands for '/' and ~0 for '~', so /m~0n/p~1q reads member "m~n" and then "p/q".
// For duplicate names the last one wins, hence 2 for /dup. On an object 10 is a plain member name,
// while on an array an index may not have a leading zero, so /a/01 finds nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonDocumentGet,
    ::testing::Values(GetCase{"/a/0", "10"}, GetCase{"/a/1/b", "\"x\""}, GetCase{"/a/2", "[]"},
                      GetCase{"/a", R"([10,{"b":"x"},[]])"}, GetCase{"/m~0n/p~1q", "5"}, GetCase{"/m~0n", R"({"p/q":5})"},
                      GetCase{"/", R"({"":1})"}, GetCase{"//", "1"}, GetCase{"/n", "null"}, GetCase{"/dup", "2"},
                      GetCase{"/10", "\"ten\""},
                      // Nothing there:
                      GetCase{"/a/3", "nil"}, GetCase{"/a/-", "nil"}, GetCase{"/a/01", "nil"}, GetCase{"/a/x", "nil"},
                      GetCase{"/a/0/x", "nil"}, GetCase{"/m~1n", "nil"}, GetCase{"/missing/x", "nil"},
                      GetCase{"/a/99999999999", "nil"}));

TEST_F(JsonDocumentGet, TheRootAndDefaults) {
    EXPECT_EQ(Str(R"(return json.encode(doc:get(""), {sort_keys = true}))"),
              R"({"":{"":1},"10":"ten","a":[10,{"b":"x"},[]],"dup":2,"m~n":{"p/q":5},"n":null})");
    // The default is used only where the pointer finds nothing. /n exists and holds null, so it
    // gives json.null and not 7.
    EXPECT_TRUE(Bool(R"(return doc:get("/missing", 7) == 7 and doc:get("/n", 7) == json.null and doc:get("/a/9", nil) == nil)"));
    // Containers come back as decode gives them: marked, so empty ones keep their kind.
    EXPECT_TRUE(Bool(R"(return json.isarray(doc:get("/a/2")) and json.isobject(doc:get("/m~0n")))"));
    // get builds a new Lua table, so writing to it leaves the document alone. The Lua index 1
    // corresponds to pointer index 0.
    EXPECT_TRUE(Bool(R"(local t = doc:get("/a") t[1] = 0 return doc:get("/a/0") == 10)"));
}

// A malformed pointer raises, unlike a well-formed one that finds nothing. The number 0 is refused
// as well, although Lua often converts numbers to strings.
TEST_F(JsonDocumentGet, InvalidPointersRaise) {
    EXPECT_EQ(ErrorOf("doc:get('a/b')"),
              "[string \"test\"]:1: bad argument #1 to 'Document.get' (invalid JSON pointer 'a/b': it must be empty or "
              "begin with '/')");
    EXPECT_THAT(ErrorOf("doc:get('/a~2')"), HasSubstr("(invalid JSON pointer '/a~2': '~' must be followed by 0 or 1)"));
    EXPECT_THAT(ErrorOf("doc:get('/a~')"), HasSubstr("'~' must be followed by 0 or 1"));
    EXPECT_THAT(ErrorOf("doc:get('#/a')"), HasSubstr("it must be empty or begin with '/'"));
    EXPECT_THAT(ErrorOf("doc:get(0)"), HasSubstr("bad argument #1 to 'Document.get' (string expected, got number)"));
    EXPECT_THAT(ErrorOf("doc:set('a', 1)"), HasSubstr("bad argument #1 to 'Document.set' (invalid JSON pointer 'a'"));
}

struct SetCase {
    const char* pointer;
    const char* value;  // a Lua expression
    const char* json;   // the document afterwards (sorted keys)
};

class JsonDocumentSet : public Json, public ::testing::WithParamInterface<SetCase> {
protected:
    // Parsed again for each test, so no row sees another row's changes.
    JsonDocumentSet() { lua.DoString(R"(doc = json.Document('{"a": [1, 2], "o": {}, "z": null}'))"); }
};

// Unlike the pointer, the value is pasted in as source, which lets a row pass a table, nil or
// another Document.
TEST_P(JsonDocumentSet, ChangesTheDocument) {
    lua.SetGlobal("pointer", Any(std::string(GetParam().pointer)));
    lua.DoString(std::string("doc:set(pointer, ") + GetParam().value + ")", "test");
    EXPECT_EQ(Str("return doc:stringify({sort_keys = true})"), GetParam().json);
}

// Missing parents are created, and the next token picks their kind: 0 or - makes an array,
// anything else an object. So /new/0/x gives [{"x":1}], while /new/5 gives {"5":1}. A null on the
// way is replaced in the same manner. On an existing array the index equal to its length appends,
// as /a/2 does on two elements. Passing nil stores null and does not remove the member.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonDocumentSet,
    ::testing::Values(SetCase{"/a/0", "9", R"({"a":[9,2],"o":{},"z":null})"},
                      SetCase{"/a/2", "3", R"({"a":[1,2,3],"o":{},"z":null})"},
                      SetCase{"/a/-", "{x = 1}", R"({"a":[1,2,{"x":1}],"o":{},"z":null})"},
                      SetCase{"/o/k", "'v'", R"({"a":[1,2],"o":{"k":"v"},"z":null})"},
                      SetCase{"/o/m~0n/p~1q", "true", R"({"a":[1,2],"o":{"m~n":{"p/q":true}},"z":null})"},
                      SetCase{"/new/0/x", "1", R"({"a":[1,2],"new":[{"x":1}],"o":{},"z":null})"},
                      SetCase{"/new/-", "1", R"({"a":[1,2],"new":[1],"o":{},"z":null})"},
                      SetCase{"/new/5", "1", R"({"a":[1,2],"new":{"5":1},"o":{},"z":null})"},
                      SetCase{"/z/k", "2.0", R"({"a":[1,2],"o":{},"z":{"k":2}})"},
                      SetCase{"/z/0", "json.null", R"({"a":[1,2],"o":{},"z":[null]})"},
                      SetCase{"/a", "json.array()", R"({"a":[],"o":{},"z":null})"},
                      SetCase{"/a", "nil", R"({"a":null,"o":{},"z":null})"},
                      SetCase{"/o", "json.Document('[1]')", R"({"a":[1,2],"o":[1],"z":null})"},
                      SetCase{"", "{1, 'x'}", R"([1,"x"])"}, SetCase{"", "5", "5"}));

// All the cases run against one document, so a case that changed anything would also spoil the
// ones after it. The depth limit counts the whole document: the root object is level 1, so a value
// nested 1000 deep under /o would reach 1001. The pointer with 1000 extra tokens fails likewise,
// since the parents it would create also count.
TEST_F(JsonDocumentSet, RaisesWhereItCannotSetAndLeavesTheDocumentAsItWas) {
    const std::string before = R"({"a":[1,2],"o":{},"z":null})";
    for (auto [code, message] :
         {std::pair{"doc:set('/a/5', 1)", "cannot set '/a/5': '/a' has 2 elements, so the index 5 is past its end"},
          std::pair{"doc:set('/a/x', 1)", "cannot set '/a/x': '/a' is an array and 'x' is not an index"},
          std::pair{"doc:set('/a/01', 1)", "cannot set '/a/01': '/a' is an array and '01' is not an index"},
          std::pair{"doc:set('/a/0/x', 1)", "cannot set '/a/0/x': '/a/0' is a number, not an object or array"},
          std::pair{"doc:set('/o', print)", "cannot encode a function"},
          std::pair{"doc:set('/o')", "bad argument #2 to 'Document.set' (value expected)"},
          std::pair{"doc:set('/o' .. string.rep('/x', 1000), 1)",
                    "the document would nest deeper than 1000 levels"},
          std::pair{"local t = {} for i = 2, 1000 do t = {t} end doc:set('/o', t)",
                    "cannot set '/o': the document would nest deeper than 1000 levels"},
          std::pair{"doc:set('/o', json.Document(string.rep('[', 1000) .. string.rep(']', 1000)))",
                    "the document would nest deeper than 1000 levels"}}) {
        EXPECT_THAT(ErrorOf(code), HasSubstr(message)) << code;
        EXPECT_EQ(Str("return doc:stringify({sort_keys = true})"), before) << code;
    }
    // At the limit it still works.
    EXPECT_TRUE(Bool("local t = {} for i = 2, 999 do t = {t} end doc:set('/o', t) return true"));
}

// Bad text is reported through the results, false and a message, and the earlier content
// {"x":[true]} survives. Offset 6 is the closing brace, where a value was due. An argument of the
// wrong type raises instead.
TEST_F(Json, ParseReplacesTheDocumentOrLeavesItAsItWas) {
    auto r = Run(R"(
        local doc = json.Document({1})
        local ok1 = doc:parse('{"x": [true]}')
        local text1 = doc:stringify()
        local ok2, message = doc:parse('{"x": }')
        return ok1, text1, ok2, message, doc:stringify()
    )");
    ASSERT_EQ(r.size(), 5u);
    EXPECT_TRUE(r[0].AsBool());
    EXPECT_EQ(r[1].AsString(), R"({"x":[true]})");
    EXPECT_FALSE(r[2].AsBool());
    EXPECT_EQ(r[3].AsString(), "Invalid value. (at offset 6)");
    EXPECT_EQ(r[4].AsString(), R"({"x":[true]})");
    EXPECT_THAT(ErrorOf("json.Document():parse({})"), HasSubstr("bad argument #1 to 'Document.parse' (string expected, got table)"));
}

// Pretty output indents by four spaces and keeps an empty container on one line.
TEST_F(Json, StringifyWritesLikeEncode) {
    EXPECT_EQ(Str(R"(return json.Document('{"b": [1.0, 1e-7, 2.5], "a": {}}'):stringify({pretty = true, sort_keys = true}))"),
              "{\n    \"a\": {},\n    \"b\": [\n        1,\n        1e-7,\n        2.5\n    ]\n}");
    // Without sort_keys members keep the document's order.
    EXPECT_EQ(Str(R"(return json.Document('{"b": 1, "a": 2}'):stringify())"), R"({"b":1,"a":2})");
    EXPECT_THAT(ErrorOf("json.Document():stringify('pretty')"),
                HasSubstr("bad argument #1 to 'Document.stringify' (table expected, got string)"));
}

TEST_F(JsonFiles, SaveAndLoadRoundTrip) {
    EXPECT_TRUE(Bool(R"(
        local doc = json.Document({name = "hero", bag = {"sword", {count = 2}}})
        return doc:save(dir .. "/hero.json", {sort_keys = true})
    )"));
    EXPECT_EQ(Read(dir / "hero.json"), R"({"bag":["sword",{"count":2}],"name":"hero"})");
    // No temporary file may be left beside the target after a successful save.
    EXPECT_FALSE(std::filesystem::exists(dir / "hero.json.tmp"));
    // Pointer indexes start at 0, so /bag/1 is the second entry, the one Lua would call bag[2].
    EXPECT_TRUE(Bool(R"(
        local doc = json.Document()
        return doc:load(dir .. "/hero.json") == true and doc:get("/bag/1/count") == 2
    )"));

    // The text ends after three characters, so the error is at offset 3. The document must still
    // hold [1] after the failed load.
    Write(dir / "bad.json", "[1,");
    auto r = Run(R"(local doc = json.Document({1}) local ok, message = doc:load(dir .. "/bad.json") return ok, message, doc:stringify())");
    EXPECT_FALSE(r[0].AsBool());
    EXPECT_EQ(r[1].AsString(), "Invalid value. (at offset 3)");
    EXPECT_EQ(r[2].AsString(), "[1]");

    // A file that cannot be opened for loading raises, whereas save returns false and a message
    // when it cannot open its target. Options of the wrong type raise in either case.
    EXPECT_EQ(ErrorOf("json.Document():load(dir .. '/missing.json')"),
              "[string \"test\"]:1: cannot open '" + (dir / "missing.json").string() + "' (No such file or directory)");
    r = Run("return json.Document():save(dir .. '/no/such/dir/x.json')");
    EXPECT_FALSE(r[0].AsBool());
    EXPECT_THAT(r[1].AsString(), HasSubstr("cannot open"));
    EXPECT_THAT(ErrorOf("json.Document():save(dir .. '/x.json', true)"),
                HasSubstr("bad argument #2 to 'Document.save' (table expected, got boolean)"));
}

TEST_F(Json, MethodsCheckTheirSelfAndUnknownNamesRaise) {
    lua.DoString("doc = json.Document()");
    // The dot call passes '/a' as self, which is why the message points to the colon syntax.
    EXPECT_EQ(ErrorOf("doc.get('/a')"),
              "[string \"test\"]:1: bad self to 'Document.get' (rapidjson.Document expected, got string; call methods with ':')");
    EXPECT_THAT(ErrorOf("doc.stringify(json.SchemaDocument({}))"),
                HasSubstr("(rapidjson.Document expected, got rapidjson.SchemaDocument;"));
    // A misspelled member raises instead of giving nil, so the mistake shows at the access.
    EXPECT_EQ(ErrorOf("return doc.size"), "[string \"test\"]:1: attempt to access unknown member 'size' of 'rapidjson.Document'");
    EXPECT_THAT(Str("return tostring(doc)"), StartsWith("rapidjson.Document: "));
}

// Calling __gc by hand does not cancel the call Lua makes at collection, so the finalizer must
// cope with running twice on one document. It can also be handed foreign values here, which it has
// to tell apart from its own type.
TEST_F(Json, DocumentsAreCollected) {
    // Calling the finalizer by hand: other values are left alone, and a finalized document refuses use.
    EXPECT_TRUE(Bool(R"(
        local gc = getmetatable(json.Document()).__gc
        gc({}) gc(io.stdout) gc(json.SchemaDocument({}))
        local doc = json.Document({1})
        gc(doc) gc(doc)
        local ok, message = pcall(doc.stringify, doc)
        return not ok and message:find("attempt to use a collected rapidjson.Document", 1, true) ~= nil
    )"));
    // Lua runs finalizers in one cycle and frees the userdata in a later one, hence the two
    // collections. The check is that the script gets through to its end.
    EXPECT_TRUE(Bool(R"(
        for i = 1, 200 do json.Document('[' .. string.rep('[1, {"a": "text"}], ', 50) .. '0]') end
        collectgarbage() collectgarbage()
        return true
    )"));
}

}  // namespace
}  // namespace vornel::lua::test
