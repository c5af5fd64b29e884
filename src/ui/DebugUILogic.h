#pragma once

#include "src/ui/UINativeLogic.h"

namespace vornel::game {

// A native form for debugging: its window is made hidden and stays so until a script shows it.
class DebugUILogic : public UINativeLogic {
public:
    const TypeInfo* Type() const override;

    void Start() override {}
    void Update() override {}
};

}  // namespace vornel::game
