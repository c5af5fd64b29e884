/*
 * Ties registration to the component's life: it enters the ComponentRegistry on Awake and leaves
 * it on OnDestroy.
 */
#include "platform/framework/FrameworkComponent.h"

#include "platform/core/Type.h"
#include "platform/framework/ComponentRegistry.h"

namespace vornel::fw {

// A subclass needs its own override; otherwise the registry's lookup by type sees it as a plain
// FrameworkComponent.
const TypeInfo* FrameworkComponent::Type() const { return TypeRegistry::Instance().Find<FrameworkComponent>(); }

void FrameworkComponent::Awake() { ComponentRegistry::Register(*this); }

void FrameworkComponent::OnDestroy() { ComponentRegistry::Unregister(*this); }

}  // namespace vornel::fw
