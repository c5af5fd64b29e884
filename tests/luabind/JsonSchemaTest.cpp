/*
 * Exercises JSON Schema validation from the Lua side: json.SchemaDocument compiles a schema,
 * json.SchemaValidator wraps the result, and validate checks a value against it. Two parameterised
 * tables carry the bulk of it, one running documents through a single large schema, the other
 * giving SchemaDocument schemas it must refuse. A document that breaks the schema is an ordinary
 * result (false, message, pointer, keyword), whereas a bad schema, a bad argument or a validation
 * that grows too large raises a Lua error, which ErrorOf turns into a string. Every test gets a
 * fresh Lua state from its fixture, so globals set in one don't reach another.
 */
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/luabind/JsonTestSupport.h"

namespace vornel::lua::test {
namespace {

using ::testing::HasSubstr;

// A character message: most keywords, a definition reached through $ref, a recursive part.
constexpr char kHeroSchema[] = R"({
    "type": "object",
    "required": ["name", "hp"],
    "additionalProperties": false,
    "properties": {
        "name": {"type": "string", "pattern": "^[a-z][a-z0-9_]*$", "maxLength": 12},
        "hp": {"type": "integer", "minimum": 0, "maximum": 100},
        "class": {"enum": ["knight", "mage", 7, 1e300]},
        "speed": {"type": "number", "exclusiveMinimum": true, "minimum": 0, "multipleOf": 0.5},
        "tags": {"type": "array", "items": {"type": "string"}, "uniqueItems": true, "maxItems": 3},
        "pos": {"$ref": "#/definitions/point"},
        "party": {"type": "array", "items": {"$ref": "#"}},
        "pet": {"anyOf": [{"type": "null"}, {"$ref": "#/definitions/point"}]},
        "mood": {"not": {"enum": ["angry"]}}
    },
    "definitions": {
        "point": {"type": "array", "items": [{"type": "number"}, {"type": "number"}], "additionalItems": false}
    }
})";

// One document and the outcome expected from kHeroSchema. The pointer is empty both for a valid
// document and for a failure at the root, so the keyword decides which of the two a row means.
struct ValidateCase {
    const char* document;  // JSON text
    const char* keyword;   // "" when valid
    const char* pointer;   // of the failing value
};

class JsonValidate : public Json, public ::testing::WithParamInterface<ValidateCase> {
protected:
    // The Json base constructor has already set the global json, which the snippet here needs. It
    // runs again for each row, so the schema is compiled anew and no row sees state left by
    // another.
    JsonValidate() {
        // Passing the text as a global instead of splicing it into Lua source keeps its quotes and
        // backslashes from needing a second round of escaping.
        lua.SetGlobal("schemaText", Any(std::string(kHeroSchema)));
        lua.DoString("validator = json.SchemaValidator(json.SchemaDocument(schemaText))");
    }
};

// The number of results depends on the outcome: true alone when the document is valid, otherwise
// false, the message, the pointer and the keyword, in that order.
TEST_P(JsonValidate, ReportsTheKeywordAndPointerOfTheFailure) {
    lua.SetGlobal("text", Any(std::string(GetParam().document)));
    auto r = Run("return validator:validate(json.Document(text))");
    std::string keyword = GetParam().keyword;
    if (keyword.empty()) {
        // Exactly one result, so a valid document must not bring an empty message or pointer
        // along.
        ASSERT_EQ(r.size(), 1u);
        EXPECT_TRUE(r[0].AsBool());
        return;
    }
    // ASSERT and not EXPECT, because the lines below index up to r[3] and would read past the end
    // of a shorter vector.
    ASSERT_EQ(r.size(), 4u);
    EXPECT_FALSE(r[0].AsBool());
    EXPECT_EQ(r[2].AsString(), GetParam().pointer);
    EXPECT_EQ(r[3].AsString(), keyword);
    // For hp 101 the message has to contain: invalid "maximum" in document at '/hp'.
    EXPECT_THAT(r[1].AsString(), HasSubstr("invalid \"" + keyword + "\" in document at '" + GetParam().pointer + "'"));
}

// Rows with less obvious outcomes: 7.0 equals the enum's 7, but 1e299 is not 1e300. The name of 13
// letters is one over maxLength. Speed 0 fails because exclusiveMinimum shuts out the bound
// itself, yet the keyword reported is "minimum"; 1.25 is 2.5 steps of 0.5. A third number in pos
// is reported as "items", although additionalItems forbids it. A duplicate tag points at the
// second copy, too many tags at the array. In the last row the pointer escapes ~ as ~0 and / as
// ~1, so "a~b/c" becomes /a~0b~1c.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonValidate,
    ::testing::Values(
        ValidateCase{R"({"name": "ann", "hp": 5})", "", ""},
        ValidateCase{R"({"name": "ann", "hp": 5, "class": "mage", "speed": 1.5, "tags": ["a", "b"], "pos": [1, 2.5],
                        "party": [{"name": "bob", "hp": 0, "party": [{"name": "cy", "hp": 100}]}], "pet": null,
                        "mood": "calm"})",
                     "", ""},
        ValidateCase{R"({"name": "ann", "hp": 5, "class": 7.0, "pet": [0, 0]})", "", ""},
        ValidateCase{R"({"name": "ann", "hp": 5, "class": 1e300})", "", ""},
        ValidateCase{R"([])", "type", ""}, ValidateCase{R"({"name": "ann"})", "required", ""},
        ValidateCase{R"({"name": "ann", "hp": 5, "gold": 1})", "additionalProperties", "/gold"},
        ValidateCase{R"({"name": "Ann", "hp": 5})", "pattern", "/name"},
        ValidateCase{R"({"name": "abcdefghijklm", "hp": 5})", "maxLength", "/name"},
        ValidateCase{R"({"name": "ann", "hp": 5.5})", "type", "/hp"},
        ValidateCase{R"({"name": "ann", "hp": -1})", "minimum", "/hp"},
        ValidateCase{R"({"name": "ann", "hp": 101})", "maximum", "/hp"},
        ValidateCase{R"({"name": "ann", "hp": 5, "class": "thief"})", "enum", "/class"},
        ValidateCase{R"({"name": "ann", "hp": 5, "class": 1e299})", "enum", "/class"},
        ValidateCase{R"({"name": "ann", "hp": 5, "speed": 0})", "minimum", "/speed"},
        ValidateCase{R"({"name": "ann", "hp": 5, "speed": 1.25})", "multipleOf", "/speed"},
        ValidateCase{R"({"name": "ann", "hp": 5, "tags": ["a", "a"]})", "uniqueItems", "/tags/1"},
        ValidateCase{R"({"name": "ann", "hp": 5, "tags": ["a", "b", "c", "d"]})", "maxItems", "/tags"},
        ValidateCase{R"({"name": "ann", "hp": 5, "tags": [1]})", "type", "/tags/0"},
        ValidateCase{R"({"name": "ann", "hp": 5, "pos": [1, "2"]})", "type", "/pos/1"},
        ValidateCase{R"({"name": "ann", "hp": 5, "pos": [1, 2, 3]})", "items", "/pos/2"},
        ValidateCase{R"({"name": "ann", "hp": 5, "party": [{"name": "bob", "hp": 1, "party": [{"hp": 1}]}]})",
                     "required", "/party/0/party/0"},
        ValidateCase{R"({"name": "ann", "hp": 5, "pet": "cat"})", "anyOf", "/pet"},
        ValidateCase{R"({"name": "ann", "hp": 5, "mood": "angry"})", "not", "/mood"},
        ValidateCase{R"({"name": "ann", "hp": 5, "a~b/c": 1})", "additionalProperties", "/a~0b~1c"}));

// The three sources spell the same schema, so the same six checks must come out alike for each.
TEST_F(Json, SchemasComeFromTextTablesOrDocumentsAndValidateAnyValue) {
    // In Lua 10 / 2 is the float 5.0, which passes as an integer, while 1.5 does not. A string
    // argument is parsed as JSON text and not checked as a string value, and {1, 2} fails because
    // it is an array where an object is required.
    EXPECT_TRUE(Bool(R"(
        local sources = {
            '{"type": "object", "properties": {"hp": {"type": "integer"}}}',
            {type = "object", properties = {hp = {type = "integer"}}},
            json.Document('{"type": "object", "properties": {"hp": {"type": "integer"}}}'),
        }
        for _, source in ipairs(sources) do
            local v = json.SchemaValidator(json.SchemaDocument(source))
            -- A Document, a Lua value (an integral float counts as an integer, as it encodes) or JSON text.
            assert(v:validate(json.Document('{"hp": 1}')))
            assert(v:validate({hp = 10 / 2}))
            assert(v:validate('{"hp": 2}'))
            assert(not v:validate({hp = 1.5}))
            assert(not v:validate('{"hp": "x"}'))
            assert(not v:validate({1, 2}))
        end
        return true
    )"));
}

// After the first line nothing in Lua names the SchemaDocument any more, so the validator has to
// keep it alive itself. Two collections are run because Lua calls an object's finalizer in one
// cycle and frees its memory in a later one. The loop alternates a failure with a success, so an
// error left over from one call would spoil the next.
TEST_F(Json, AValidatorKeepsItsSchemaAndCanBeReused) {
    EXPECT_TRUE(Bool(R"(
        local v = json.SchemaValidator(json.SchemaDocument({type = "object", required = {"id"}}))
        collectgarbage() collectgarbage()
        for i = 1, 3 do
            assert(not v:validate({}))
            assert(v:validate({id = i}))
        end
        return true
    )"));
}

// A schema that must be refused and a part of the expected error. The message is matched as a
// substring, so a row can leave out the wording around it.
struct SchemaErrorCase {
    const char* schema;
    const char* message;
};

// Schemas refused before rapidjson 1.1.0's schema support compiles them: each of these crashed it, made it
// recurse without end or silently dropped a keyword.
class JsonSchemaError : public Json, public ::testing::WithParamInterface<SchemaErrorCase> {};

// The error has to come from SchemaDocument itself, before a validator exists. If nothing is
// raised, ErrorOf returns "<no error>", which contains none of the expected messages, so the row
// fails.
TEST_P(JsonSchemaError, IsRefused) {
    lua.SetGlobal("schemaText", Any(std::string(GetParam().schema)));
    // The schema is printed on failure because the generated test names carry just a row number.
    EXPECT_THAT(ErrorOf("json.SchemaDocument(schemaText)"), HasSubstr(GetParam().message)) << GetParam().schema;
}

// A $ref to "#" is refused under anyOf but allowed under items, as in the party of kHeroSchema:
// anyOf applies the schema to the same value again without end, while items moves down to a child
// and stops with the document. The pattern a{1000}{1000} would need 1000 x 1000 = 1,000,000 copies
// against a limit of 2000 states, and a{3,2} has its minimum above its maximum. Rows written with
// R"j( need that delimiter because their text contains )" and would otherwise end the literal
// early.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonSchemaError,
    ::testing::Values(
        SchemaErrorCase{"5", "bad argument #1 to 'SchemaDocument' (a schema is a JSON object)"},
        SchemaErrorCase{"{", "bad argument #1 to 'SchemaDocument' (Missing a name for object member. (at offset 1))"},
        SchemaErrorCase{R"({"$ref": "#"})", "invalid schema: the $ref '#' at '' leads back to itself"},
        SchemaErrorCase{R"({"definitions": {"a": {"$ref": "#/definitions/b"}, "b": {"$ref": "#/definitions/a"}}})",
                        "leads back to itself"},
        SchemaErrorCase{R"({"enum": [{"$ref": "#/enum"}]})", "the $ref '#/enum' at '/enum/0' does not refer to an object"},
        SchemaErrorCase{R"({"anyOf": [{"$ref": "#"}]})",
                        "the schema at '' applies itself to the same value again"},
        SchemaErrorCase{R"({"$ref": "#/definitions/a", "definitions": {"a": {"allOf": [{"not": {"$ref": "#/definitions/a"}}]}}})",
                        "the schema at '/definitions/a' applies itself to the same value again"},
        SchemaErrorCase{R"({"not": 5})", "'/not' is not a schema (an object)"},
        SchemaErrorCase{R"({"allOf": [{}, true]})", "'/allOf/1' is not a schema (an object)"},
        SchemaErrorCase{R"({"items": [{}, 5]})", "'/items/1' is not a schema (an object)"},
        SchemaErrorCase{R"({"patternProperties": 5})", "'patternProperties' at '' is not an object"},
        SchemaErrorCase{R"({"patternProperties": {"^a": 5}})", "'/patternProperties/^a' is not a schema (an object)"},
        SchemaErrorCase{R"({"dependencies": {"kids": {}, "kids": {}}})", "'/dependencies' has the member 'kids' twice"},
        SchemaErrorCase{R"({"definitions": {"a": {"dependencies": {"x": ["y", 2]}}}})",
                        "'/definitions/a/dependencies/x' lists something other than property names"},
        SchemaErrorCase{R"({"anyOf": [{"$ref": "#/nothing"}]})", "the $ref '#/nothing' at '/anyOf/0' refers to nothing"},
        SchemaErrorCase{R"({"properties": {"a": {"$ref": "other.json#/a"}}})",
                        "the $ref 'other.json#/a' at '/properties/a' is not a reference within the schema"},
        SchemaErrorCase{R"({"not": {"$ref": 5}})", "'$ref' at '/not' is not a string"},
        SchemaErrorCase{R"({"not": {"$ref": "#/definitions/1"}, "definitions": {"1": {}}})",
                        "cannot be resolved (it names a member with digits)"},
        SchemaErrorCase{R"({"pattern": "\\d+"})", "the pattern '\\d+' at '/pattern': an escape is not supported"},
        SchemaErrorCase{R"({"pattern": "(a"})", "a '(' is not closed"},
        SchemaErrorCase{R"j({"pattern": "a)"})j", "a ')' has no '('"},
        SchemaErrorCase{R"j({"pattern": "a()"})j", "a group or alternative is empty"},
        SchemaErrorCase{R"({"pattern": "a||b"})", "an alternative is empty"},
        SchemaErrorCase{R"({"pattern": "{2}"})", "a quantifier has nothing to repeat"},
        SchemaErrorCase{R"({"pattern": "(|a){2}"})", "an alternative is empty"},
        SchemaErrorCase{R"({"pattern": "a{3,2}"})", "a repetition's bounds are invalid"},
        SchemaErrorCase{R"({"pattern": "[]"})", "a character class is empty"},
        SchemaErrorCase{R"({"pattern": "a{1000}{1000}"})", "it expands beyond 2000 states"},
        SchemaErrorCase{R"({"properties": {"x": {"patternProperties": {"(": {}}}}})",
                        "the pattern '(' at '/properties/x/patternProperties/(': a '(' is not closed"},
        // Compiled even where no validation reaches it:
        SchemaErrorCase{R"({"default": {"pattern": "(("}})", "the pattern '((' at '/default/pattern'"}));

// The counterpart of the refused patterns: open-ended repetition, nested groups, a trailing dash
// in a class and stacked quantifiers must all compile.
TEST_F(Json, SupportedPatternsCompile) {
    // The literal needs the lua delimiter because "((a))" contains )". Lua then halves the
    // backslashes, so "[^\\]]" reaches the compiler as [^\]]. In the final checks "abcdx" is ab,
    // cd, x and matches; "abc" leaves a lone c and fails; 5 passes because a pattern constrains
    // strings and nothing else.
    EXPECT_TRUE(Bool(R"lua(
        local patterns = {"^[a-z][a-z0-9_]{2,15}$", "^(ab|cd)+x?$", "a{0,}b{2,}c{3}", "[^\\]]", "\\.\\*\\n",
                          "^é+$", "a|b|c", "((a))", "[a-]", "a**"}
        for _, p in ipairs(patterns) do json.SchemaDocument({pattern = p}) end
        local v = json.SchemaValidator(json.SchemaDocument({pattern = "^(ab|cd)+x?$"}))
        return v:validate('"abcdx"') and not v:validate('"abc"') and v:validate('5')
    )lua"));
}

// The bytes \xf0 and \xf4 each open a four-byte UTF-8 character, and \xe2\x82 is two bytes of a
// three-byte one. They are put at the end of keys as well as values because patternProperties runs
// its patterns over the member names.
TEST_F(Json, StringsCutInTheMiddleOfACharacterValidate) {
    // rapidjson 1.1.0 completed the cut sequence from the bytes after the string (found by fuzz_json_decode,
    // a heap overflow under the address sanitizer); long strings are the ones outside the value itself.
    EXPECT_TRUE(Bool(R"(
        local v = json.SchemaValidator(json.SchemaDocument({
            properties = {s = {pattern = "^a", maxLength = 3}},
            patternProperties = {["[0-9]{2,3}$"] = {type = "integer"}}}))
        local long = string.rep("a", 40)
        return v:validate({s = long .. "\xf0", [long .. "\xf4"] = 1, ["k\xe2\x82"] = 2})
            and v:validate({s = "a\xf0\x9f"})
            and not v:validate({s = "b" .. long .. "\xf0"})
    )"));
}

// The enum holds just {}, so it is what rejects {"a": 1}; the empty keywords forbid nothing. The
// second check thus shows that the schema is still enforced and not skipped.
TEST_F(Json, EmptyKeywordsValidate) {
    // An empty "dependencies" made rapidjson 1.1.0 clear a state of no bytes through a null pointer
    // (found by fuzz_json_decode, undefined behaviour).
    EXPECT_TRUE(Bool(R"(
        local v = json.SchemaValidator(json.SchemaDocument(
            '{"dependencies": {}, "patternProperties": {}, "properties": {}, "items": [], "enum": [{}], "required": []}'))
        return v:validate('{}') and not v:validate('{"a": 1}')
    )"));
}

// -2^63 is even and equal to the minimum, so it passes the first schema, while 2^63 - 1 is odd and
// fails. For 3, 2^63 leaves a remainder of 2, so -2^63 fails and -9223372036854775806, two closer
// to zero, passes.
TEST_F(Json, IntegersAtTheEndsOfTheRangeValidate) {
    // rapidjson 1.1.0 negated the integer for an integral multipleOf, overflowing for -2^63.
    EXPECT_TRUE(Bool(R"(
        local v = json.SchemaValidator(json.SchemaDocument('{"multipleOf": 2, "minimum": -9223372036854775808}'))
        local odd = json.SchemaValidator(json.SchemaDocument('{"multipleOf": 3}'))
        return v:validate(math.mininteger) and v:validate(-4) and not v:validate(-3) and not v:validate(math.maxinteger)
            and not odd:validate(math.mininteger) and odd:validate(-9223372036854775806)
    )"));
}

// The first schema has no cycle, since d40 ends at the empty d41, so a count has to stop it:
// doubling already gives 2^10 = 1024 after ten steps. The second schema compiles, because items
// moves down to a child, and its cost shows only with a deep document. There "children" stands
// before "kind", so neither branch can be ruled out until the children are read, and 30 levels
// would mean about 2^30 branches. The assert on a shallow document shows that the schema itself
// works.
TEST_F(Json, SchemaBranchesThatMultiplyAreStopped) {
    // Definitions doubling at each step would apply 2^40 schemas to one value.
    EXPECT_THAT(ErrorOf(R"(
        local defs = {}
        for i = 1, 40 do
            defs[#defs + 1] = string.format('"d%d": {"anyOf": [{"$ref": "#/definitions/d%d"}, {"$ref": "#/definitions/d%d"}]}', i, i + 1, i + 1)
        end
        json.SchemaDocument('{"$ref": "#/definitions/d1", "definitions": {' .. table.concat(defs, ",") .. ', "d41": {}}}')
    )"),
                HasSubstr("applies more than 1000 schemas to one value"));
    // Two branches that both stay valid double the validators at each level of the document.
    EXPECT_THAT(ErrorOf(R"(
        local v = json.SchemaValidator(json.SchemaDocument([[{"oneOf": [
            {"properties": {"kind": {"enum": ["a"]}, "children": {"items": {"$ref": "#"}}}},
            {"properties": {"kind": {"enum": ["b"]}, "children": {"items": {"$ref": "#"}}}}]}]]))
        local text = '{"kind": "a"}'
        for i = 1, 30 do text = '{"children": [' .. text .. '], "kind": "a"}' end
        assert(v:validate('{"children": [{"kind": "a"}], "kind": "a"}'))
        v:validate(text)
    )"),
                HasSubstr("SchemaValidator.validate: the validation needs more than 256 MiB"));
}

TEST_F(Json, SchemaArgumentErrors) {
    // A global, not a local, because each ErrorOf call below runs as a separate chunk.
    lua.DoString("v = json.SchemaValidator(json.SchemaDocument({}))");
    // A plain table is a fine argument for SchemaDocument but not here: the validator wants a
    // schema that is already compiled.
    EXPECT_THAT(ErrorOf("json.SchemaValidator({})"),
                HasSubstr("bad argument #1 to 'SchemaValidator' (rapidjson.SchemaDocument expected, got table)"));
    EXPECT_THAT(ErrorOf("json.SchemaDocument()"), HasSubstr("bad argument #1 to 'SchemaDocument' (value expected)"));
    // The argument number leaves out self, so the value after the colon call is #1.
    EXPECT_THAT(ErrorOf("v:validate()"), HasSubstr("bad argument #1 to 'SchemaValidator.validate' (value expected)"));
    EXPECT_THAT(ErrorOf("v:validate('{')"), HasSubstr("bad argument #1 to 'SchemaValidator.validate' (Missing a name"));
    // Called with a dot, the table lands in the place of self, and the error says so instead of
    // blaming argument #1.
    EXPECT_THAT(ErrorOf("v.validate({})"), HasSubstr("bad self to 'SchemaValidator.validate' (rapidjson.SchemaValidator expected, got table;"));
    // Reading an unknown member raises an error where a plain Lua table would give nil.
    EXPECT_THAT(ErrorOf("return v.check"), HasSubstr("attempt to access unknown member 'check' of 'rapidjson.SchemaValidator'"));
}

}  // namespace
}  // namespace vornel::lua::test
