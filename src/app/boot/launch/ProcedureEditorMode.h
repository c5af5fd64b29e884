#pragma once

#include "src/app/boot/ProcedureBase.h"

namespace vornel::game {

// The editor resource mode's content path: assets come straight from the source folder, so there is
// nothing to prepare. Sets ClientApp.Version, shows the version with the build identifier on the loading
// screen, and changes to ProcedurePreLoad in its first per-frame hook.
class ProcedureEditorMode : public ProcedureBase {
public:
    const TypeInfo* Type() const override;
    bool UseNative() const override { return false; }

    void OnEnter() override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
};

}  // namespace vornel::game
