#pragma once

// rapidjson.SchemaDocument and rapidjson.SchemaValidator: JSON schemas compiled by rapidjson's schema
// support, with the schema checks that keep its known faults away. See docs/lua.md.

struct lua_State;

namespace vornel::lua::json {

void RegisterSchemaTypes(lua_State* L);
// rapidjson.SchemaDocument(schema): schema is JSON text, a Lua table or a Document.
int NewSchemaDocument(lua_State* L);
// rapidjson.SchemaValidator(schemaDocument).
int NewSchemaValidator(lua_State* L);

}  // namespace vornel::lua::json
