/*
 * Copies loose Lua scripts from disk into the Lua component's store and then hands over to
 * ProcedureLua. OnEnter does the whole load in one go and sets isDone however many scripts were
 * stored. The change of state waits for OnUpdate, so the store is filled before ProcedureLua
 * starts the main script.
 */
#include "src/app/boot/ProcedurePCLua.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/core/FileUtil.h"
#include "platform/framework/FrameworkLog.h"
#include "src/app/ClientApp.h"
#include "src/app/boot/ProcedureLua.h"
#include "src/lua/LuaComponent.h"

namespace vornel::game {

namespace {

std::string CurrentFolder() {
    // With an error_code, current_path reports failure there instead of throwing; the fallback "."
    // then makes the folder "./LuaScripts/".
    std::error_code ec;
    auto path = std::filesystem::current_path(ec);
    return ec ? std::string(".") : path.generic_string();
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // The bound is <= so that whatever follows the last line feed also becomes a piece, even when
    // empty: "a\n" has size 2 and gives "a" and "".
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

}  // namespace

int ProcedurePCLua::LoadScripts(const std::string& folder) {
    auto lua = ClientApp::Lua.Lock();
    if (!lua) {
        fw::FrameworkLog::Error("The Lua component is missing; no script is loaded.");
        return 0;
    }
    if (!FileUtil::IsFolder(folder)) return 0;
    auto list = FileUtil::ReadAllText(folder + kListName);
    if (!list) return 0;
    int stored = 0;
    for (std::string piece : SplitLines(*list)) {
        // Done before the empty check, so a line holding just a carriage return is skipped too.
        if (!piece.empty() && piece.back() == '\r') piece.pop_back();
        if (piece.empty()) continue;
        // Lists written on Windows separate folders with "\\"; the file is read and stored with "/".
        std::replace(piece.begin(), piece.end(), '\\', '/');
        auto bytes = FileUtil::ReadAllBytes(folder + piece);
        if (!bytes) {
            fw::FrameworkLog::Error("Lua script " + folder + piece + " cannot be read.");
            continue;
        }
        lua->AddScripts(kStorePrefix + piece, *bytes);
        ++stored;
    }
    return stored;
}

void ProcedurePCLua::OnEnter() {
    ProcedureBase::OnEnter();
    LoadScripts(CurrentFolder() + kFolder);
    isDone = true;
}

void ProcedurePCLua::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    ProcedureBase::OnUpdate(elapseSeconds, realElapseSeconds);
    if (isDone) ChangeState<ProcedureLua>();
}

}  // namespace vornel::game
