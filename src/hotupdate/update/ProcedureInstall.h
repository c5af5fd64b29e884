#pragma once

#include "src/app/boot/ProcedureBase.h"

namespace vornel::game {

// The hot-update path's install package step: fetches, checks and unzips an install package when the version
// answer names one, then changes to ProcedureUpdatableMode. For now its hooks only run the framework's own.
class ProcedureInstall : public ProcedureBase {
public:
    const TypeInfo* Type() const override;
    bool UseNative() const override { return true; }
};

}  // namespace vornel::game
