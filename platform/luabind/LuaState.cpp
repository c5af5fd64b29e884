/*
 * Owns a Lua state from creation to shutdown and gives C++ its entry points. Source is compiled by
 * LoadBuffer into a LuaFunction, which DoString then calls; globals and new tables are handed out
 * as registry references. LuaContext sits beside the state, holding the binder, the script loaders
 * and the root that those references share. Housekeeping must be called regularly, or references
 * dropped on other threads pile up in that root.
 */
#include "platform/luabind/LuaState.h"

#include <lua.hpp>

#include "platform/luabind/Guard.h"
#include "platform/luabind/LuaError.h"
#include "platform/luabind/LuaStack.h"
#include "platform/luabind/LuaValue.h"
#include "platform/luabind/StackGuard.h"

namespace vornel::lua {

namespace {

int Panic(lua_State* L) {
    const char* msg = lua_tostring(L, -1);
    std::fprintf(stderr, "unprotected Lua error: %s\n", msg ? msg : "(error object is not a string)");
    std::fflush(stderr);
    return 0;  // Lua aborts
}

// A `require` searcher asking the custom loaders in the order they were added.
int SearchLoaders(lua_State* L) {
    // The upvalue is the context AddLoader bound, so loaders added later are seen too.
    auto* ctx = static_cast<LuaContext*>(lua_touserdata(L, lua_upvalueindex(1)));
    std::string name = luaL_checkstring(L, 1);
    for (const auto& loader : ctx->loaders) {
        auto found = loader(name);
        if (!found) continue;
        const std::string& chunk = found->first;
        // '@' makes Lua show the chunk name as a file name in messages and tracebacks.
        std::string chunkName = !chunk.empty() && (chunk[0] == '@' || chunk[0] == '=') ? chunk : "@" + chunk;
        const Bytes& bytes = found->second;
        // A script that is found but does not compile ends the search with an error; later loaders
        // are not asked.
        if (luaL_loadbuffer(L, reinterpret_cast<const char*>(bytes.data()), bytes.size(), chunkName.c_str()) !=
            LUA_OK)
            throw LuaError("error loading module '" + name + "' from '" + chunk + "':\n\t" + lua_tostring(L, -1));
        // require passes this name to the chunk as its second argument.
        lua_pushlstring(L, chunk.data(), chunk.size());
        return 2;
    }
    lua_pushfstring(L, "no script '%s' from the script loaders", name.c_str());
    return 1;
}

// Replaces the chunk's first upvalue (_ENV) with the table at envIdx.
void SetEnvironment(lua_State* L, const LuaTable& env) {
    if (env.Type() != LUA_TTABLE) return;
    env.Push(L);
    // lua_setupvalue pops the table only on success, so a chunk without upvalues needs the pop
    // here.
    if (!lua_setupvalue(L, -2, 1)) lua_pop(L, 1);
}

}  // namespace

LuaState::LuaState() {
    L_ = luaL_newstate();
    if (!L_) throw LuaError("cannot create the Lua state");
    // Set before luaL_openlibs, which runs outside a protected call.
    lua_atpanic(L_, Panic);
    luaL_openlibs(L_);
    context_ = std::make_unique<LuaContext>(L_);
}

LuaState::~LuaState() {
    // Close comes first because lua_close runs finalizers that may drop references, and those must
    // no longer touch the registry. context_ is destroyed after this body, so it outlives them.
    context_->root->Close();
    lua_close(L_);
}

LuaFunction LuaState::LoadBuffer(std::string_view bytes, const std::string& chunkName, const LuaTable& env) {
    StackGuard guard(L_);
    if (luaL_loadbuffer(L_, bytes.data(), bytes.size(), chunkName.c_str()) != LUA_OK) {
        const char* msg = lua_tostring(L_, -1);
        throw LuaError(msg ? msg : "cannot load the chunk");
    }
    SetEnvironment(L_, env);
    return LuaFunction(LuaRef::Pop(L_));
}

LuaFunction LuaState::LoadBuffer(const Bytes& bytes, const std::string& chunkName, const LuaTable& env) {
    return LoadBuffer(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), chunkName, env);
}

std::vector<Any> LuaState::DoString(std::string_view code, const std::string& chunkName, const LuaTable& env) {
    return LoadBuffer(code, chunkName, env).Call();
}

std::vector<Any> LuaState::Call(const LuaFunction& fn, std::span<const Any> args) { return fn.Call(args); }

LuaTable LuaState::Globals() const {
    lua_pushglobaltable(L_);
    return LuaTable(LuaRef::Pop(L_));
}

Any LuaState::GetGlobal(const std::string& name) const { return Globals().Get(name); }

void LuaState::SetGlobal(const std::string& name, const Any& value) { Globals().Set(name, value); }

LuaTable LuaState::NewTable() {
    lua_newtable(L_);
    return LuaTable(LuaRef::Pop(L_));
}

void LuaState::ExposeType(const TypeInfo& type) {
    StackGuard guard(L_);
    context_->binder.Expose(L_, type);
}

void LuaState::ExposeTypes() {
    StackGuard guard(L_);
    context_->binder.ExposeAll(L_);
}

void LuaState::AddLoader(ScriptLoader loader) {
    context_->loaders.push_back(std::move(loader));
    // One searcher serves the whole list, so only the first loader changes package.searchers.
    if (context_->loaders.size() > 1) return;
    StackGuard guard(L_);
    lua_getglobal(L_, "package");
    if (lua_getfield(L_, -1, "searchers") != LUA_TTABLE) return;
    int searchers = lua_gettop(L_);
    // Shifts from the end so that no entry is overwritten: four searchers move 4 to 5, 3 to 4, 2
    // to 3 and 1 to 2, which frees slot 1.
    for (auto i = static_cast<lua_Integer>(lua_rawlen(L_, searchers)); i >= 1; --i) {
        lua_rawgeti(L_, searchers, i);
        lua_rawseti(L_, searchers, i + 1);
    }
    lua_pushlightuserdata(L_, context_.get());
    lua_pushcclosure(L_, Guarded<SearchLoaders>, 1);
    lua_rawseti(L_, searchers, 1);
}

std::size_t LuaState::Housekeeping() { return context_->root->Drain(); }

void LuaState::CollectGarbage() { lua_gc(L_, LUA_GCCOLLECT); }

}  // namespace vornel::lua
