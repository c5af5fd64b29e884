/*
 * Frees registry references on the main thread: Release does it at once there and queues
 * elsewhere, and Drain empties that queue until Close stops both.
 */
#include "platform/luabind/LuaRoot.h"

#include <lua.hpp>

namespace vornel::lua {

LuaRoot::LuaRoot(lua_State* L) : L_(L), main_(std::this_thread::get_id()) {}

void LuaRoot::Release(int ref) {
    if (ref == LUA_NOREF || ref == LUA_REFNIL) return;
    if (OnMainThread()) {
        if (!closed_) luaL_unref(L_, LUA_REGISTRYINDEX, ref);
        return;
    }
    std::lock_guard lock(mutex_);
    if (!closed_) pending_.push_back(ref);
}

std::size_t LuaRoot::Drain() {
    std::vector<int> refs;
    {
        std::lock_guard lock(mutex_);
        // Swapping the queue out keeps the lock short, so other threads can go on queuing while
        // the references are freed.
        refs.swap(pending_);
    }
    if (!closed_)
        for (int ref : refs) luaL_unref(L_, LUA_REGISTRYINDEX, ref);
    return refs.size();
}

std::size_t LuaRoot::Pending() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

void LuaRoot::Close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    pending_.clear();
}

}  // namespace vornel::lua
