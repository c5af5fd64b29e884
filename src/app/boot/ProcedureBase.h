#pragma once

#include "platform/framework/ProcedureBase.h"

namespace vornel::game {

// Base of the game's boot procedures.
class ProcedureBase : public fw::ProcedureBase {
public:
    const TypeInfo* Type() const override;

    // Whether the procedure runs before the Lua scripts take over.
    virtual bool UseNative() const = 0;
};

}  // namespace vornel::game
