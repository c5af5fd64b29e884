#pragma once

#include "src/app/boot/ProcedureBase.h"

namespace vornel::game {

// An entrance for configurations that run no boot at all: its hooks only run the framework's own.
class ProcedureTest : public ProcedureBase {
public:
    const TypeInfo* Type() const override;
    bool UseNative() const override { return true; }
};

}  // namespace vornel::game
