#pragma once

#include <memory>
#include <string>

#include "platform/core/Any.h"
#include "platform/luabind/LuaRoot.h"

namespace vornel::lua {

// A Lua value held in the registry. Copies share one registry slot, so copying and dropping
// are safe on any thread; the slot is freed on the main thread (see LuaRoot). An empty
// reference stands for nil, and so does every reference once its state has closed.
class LuaRef {
public:
    LuaRef() = default;

    // Takes the value at the top of L's stack (popping it) or copies the value at idx.
    static LuaRef Pop(lua_State* L);
    static LuaRef At(lua_State* L, int idx);

    bool IsNil() const;
    // The Lua type (LUA_TNIL and so on); LUA_TNONE (-1) when empty or closed.
    int Type() const;
    std::string TypeName() const;
    // Pushes the value, nil when empty or closed.
    void Push(lua_State* L) const;
    // Pushes the value of a reference known to be live (State() was not null).
    void PushLive(lua_State* L) const;
    // The main state this reference belongs to; null when empty or closed.
    lua_State* State() const { return slot_ ? slot_->root->State() : nullptr; }
    const std::shared_ptr<LuaRoot>& Root() const;
    // The value as an Any slot holds it (none when empty).
    Any ToAny() const;

    // Lua raw equality of the referenced values (two empty references are equal).
    friend bool operator==(const LuaRef& a, const LuaRef& b);

private:
    struct Slot {
        Slot(std::shared_ptr<LuaRoot> r, int rf, int t) : root(std::move(r)), ref(rf), type(t) {}
        Slot(const Slot&) = delete;
        Slot& operator=(const Slot&) = delete;
        ~Slot() { root->Release(ref); }

        std::shared_ptr<LuaRoot> root;
        int ref;
        int type;
    };
    std::shared_ptr<Slot> slot_;
};

}  // namespace vornel::lua
