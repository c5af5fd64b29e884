#include "src/lua/LuaEventArgs.h"

namespace vornel::game {

std::shared_ptr<LuaEventArgs> LuaEventArgs::Fill(std::int32_t luaEventid, const Any& userData) {
    LuaEventID = luaEventid;
    UserData = userData;
    return SharedAs<LuaEventArgs>();
}

void LuaEventArgs::Clear() {
    LuaEventID = -1;
    UserData = Any();
}

}  // namespace vornel::game
