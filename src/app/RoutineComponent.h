#pragma once

#include <memory>

#include "platform/framework/FrameworkComponent.h"
#include "src/app/RoutineRunner.h"

namespace vornel::game {

// Owns the routine runners on its object; destroying it ends their routines.
class RoutineComponent : public fw::FrameworkComponent {
public:
    const TypeInfo* Type() const override;

    // A new runner on this component's object.
    std::shared_ptr<RoutineRunner> CreateRunner();

protected:
    void OnDestroy() override;
};

}  // namespace vornel::game
