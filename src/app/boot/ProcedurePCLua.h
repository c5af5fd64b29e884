#pragma once

#include <string>

#include "src/app/boot/ProcedureBase.h"

namespace vornel::game {

// Desktop entrance: loads the plain scripts listed in "LuaScripts/prefileList.bytes" below the current working
// folder into the script store, then changes to ProcedureLua.
class ProcedurePCLua : public ProcedureBase {
public:
    static constexpr const char* kFolder = "/LuaScripts/";
    static constexpr const char* kListName = "prefileList.bytes";
    static constexpr const char* kStorePrefix = "Assets/Game/BuildResources/LuaScripts/";

    const TypeInfo* Type() const override;
    bool UseNative() const override { return true; }

    void OnEnter() override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    // Stores every listed script of folder (ending in "/") and returns how many were stored. Empty pieces of
    // the list (a trailing line feed, say) are skipped, a carriage return ending a piece is dropped, "\\" in a
    // piece counts as "/", and a listed file that cannot be read is skipped with an error log.
    static int LoadScripts(const std::string& folder);

    bool isDone = false;
};

}  // namespace vornel::game
