#pragma once

#include <mutex>
#include <thread>
#include <vector>

struct lua_State;

namespace vornel::lua {

// What references share about their Lua state: the state itself while it is open, and the
// queue of references dropped on other threads, freed by Drain() on the main thread.
class LuaRoot {
public:
    explicit LuaRoot(lua_State* L);

    // Null once the state is closing or closed.
    lua_State* State() const { return closed_ ? nullptr : L_; }
    bool OnMainThread() const { return std::this_thread::get_id() == main_; }

    // Any thread. On the main thread the reference is freed at once, elsewhere it is queued.
    void Release(int ref);
    // Main thread: frees the queued references; returns how many.
    std::size_t Drain();
    std::size_t Pending() const;
    // Called before the state closes: from then on releases do nothing.
    void Close();

private:
    lua_State* L_;
    std::thread::id main_;
    mutable std::mutex mutex_;
    std::vector<int> pending_;
    bool closed_ = false;
};

}  // namespace vornel::lua
