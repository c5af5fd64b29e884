#pragma once

#include "src/app/boot/ProcedureBase.h"

namespace vornel::game {

// The hot-update path's resource update: brings the read-write resources up to the answer's version list,
// then changes to ProcedurePreLoad. For now its hooks only run the framework's own.
class ProcedureUpdatableMode : public ProcedureBase {
public:
    const TypeInfo* Type() const override;
    bool UseNative() const override { return true; }
};

}  // namespace vornel::game
