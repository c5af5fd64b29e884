#pragma once

#include "platform/engine/Component.h"
#include "platform/framework/ShutdownType.h"

namespace vornel::fw {

// Base of every framework and game component. It registers with the ComponentRegistry when
// it awakes on its object and leaves it when destroyed. A subclass that overrides Awake or
// OnDestroy calls this class's version (Awake first, OnDestroy last).
class FrameworkComponent : public Component {
public:
    const TypeInfo* Type() const override;

    void Awake() override;
    void OnDestroy() override;

    // Called by ComponentRegistry::ShutdownAll when the framework shuts down.
    virtual void OnShutdown(ShutdownType /*shutdownType*/) {}
};

}  // namespace vornel::fw
