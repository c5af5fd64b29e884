#pragma once

#include "src/app/boot/ProcedureBase.h"

namespace vornel::game {

// The package resource mode's content path: asks the resource manager to read its version list, sets
// ClientApp.Version and shows it on the loading screen, and changes to ProcedurePreLoad in the first
// per-frame hook after the resources are initialised. A list that cannot be read is reported by the resource
// manager; the step then waits.
class ProcedurePackageMode : public ProcedureBase {
public:
    const TypeInfo* Type() const override;
    bool UseNative() const override { return false; }

    void OnEnter() override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    // Set when the resource manager reported its resources initialised.
    bool IsDone = false;
};

}  // namespace vornel::game
