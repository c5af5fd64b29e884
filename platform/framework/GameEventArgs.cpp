/*
 * Looks up the base event record's reflection entry, which derived records report unless they
 * override Type.
 */
#include "platform/framework/GameEventArgs.h"

#include "platform/core/Type.h"

namespace vornel::fw {

const TypeInfo* GameEventArgs::Type() const { return TypeRegistry::Instance().Find<GameEventArgs>(); }

}  // namespace vornel::fw
