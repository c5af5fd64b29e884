#pragma once

#include "platform/luabind/Handler.h"
#include "src/app/boot/ProcedureBase.h"

namespace vornel::game {

// The last procedure of the boot: starts the Lua module "main" and hands every frame to the Lua global
// "OnGameUpdate" for the rest of the run.
class ProcedureLua : public ProcedureBase {
public:
    const TypeInfo* Type() const override;
    bool UseNative() const override { return true; }

    // An error raised by the main script passes on; isDone then stays false.
    void OnEnter() override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    bool isDone = false;
    lua::Handler<void(float, float)> luaOnUpdate;
};

}  // namespace vornel::game
