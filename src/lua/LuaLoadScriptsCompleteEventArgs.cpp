/*
 * Fill overwrites both counters unchecked and returns a shared pointer to the event, so a caller
 * can fill it and pass it on in one expression.
 */
#include "src/lua/LuaLoadScriptsCompleteEventArgs.h"

namespace vornel::game {

std::shared_ptr<LuaLoadScriptsCompleteEventArgs> LuaLoadScriptsCompleteEventArgs::Fill(std::int32_t progress,
                                                                                       std::int32_t maxProgress) {
    Progress = progress;
    MaxProgress = maxProgress;
    return SharedAs<LuaLoadScriptsCompleteEventArgs>();
}

}  // namespace vornel::game
