#pragma once

#include "src/app/boot/ProcedureBase.h"

namespace vornel::game {

// The hot-update path's version check: asks the version service which content and application version the
// client must have, then changes to ProcedureInstall. For now its hooks only run the framework's own.
class ProcedureRequestVersionInfo : public ProcedureBase {
public:
    const TypeInfo* Type() const override;
    bool UseNative() const override { return true; }
};

}  // namespace vornel::game
