#include "src/lua/LuaInitProgressEventArgs.h"

namespace vornel::game {

std::shared_ptr<LuaInitProgressEventArgs> LuaInitProgressEventArgs::Fill(std::int32_t progress) {
    Progress = progress;
    return SharedAs<LuaInitProgressEventArgs>();
}

}  // namespace vornel::game
