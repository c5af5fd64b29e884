#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Type.h"
#include "platform/luabind/LuaContext.h"
#include "platform/luabind/LuaFunction.h"
#include "platform/luabind/LuaTable.h"

struct lua_State;

namespace vornel::lua {

// Owns one Lua state with the standard libraries open and the binding installed. Main thread
// only, except that references made from it may be copied and dropped on any thread.
class LuaState {
public:
    // Throws LuaError when the state cannot be created.
    LuaState();
    ~LuaState();
    LuaState(const LuaState&) = delete;
    LuaState& operator=(const LuaState&) = delete;

    lua_State* L() const { return L_; }

    // Loads and runs a chunk; with an environment table the chunk runs with it as its globals.
    // Returns the chunk's results; throws LuaError (syntax or runtime error, with traceback).
    std::vector<Any> DoString(std::string_view code, const std::string& chunkName = "chunk",
                              const LuaTable& env = {});
    // Loads a chunk without running it.
    LuaFunction LoadBuffer(std::string_view bytes, const std::string& chunkName, const LuaTable& env = {});
    LuaFunction LoadBuffer(const Bytes& bytes, const std::string& chunkName, const LuaTable& env = {});
    std::vector<Any> Call(const LuaFunction& fn, std::span<const Any> args = {});

    LuaTable Globals() const;
    Any GetGlobal(const std::string& name) const;
    void SetGlobal(const std::string& name, const Any& value);
    LuaTable NewTable();

    // Makes reflected types visible to scripts (see ClassBinder).
    void ExposeType(const TypeInfo& type);
    void ExposeTypes();

    // Lets `require` ask the loader before the other searchers.
    void AddLoader(ScriptLoader loader);

    // Per-frame step: frees the references dropped on other threads; returns how many.
    std::size_t Housekeeping();
    void CollectGarbage();

private:
    lua_State* L_ = nullptr;
    std::unique_ptr<LuaContext> context_;
};

}  // namespace vornel::lua
