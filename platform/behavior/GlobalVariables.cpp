/*
 * Provides the single shared variable set, created on the first call to Instance, and looks up its
 * type description.
 */
#include "platform/behavior/GlobalVariables.h"

#include "platform/core/Type.h"

namespace vornel::bt {

const std::shared_ptr<GlobalVariables>& GlobalVariables::Instance() {
    static const std::shared_ptr<GlobalVariables> instance = std::make_shared<GlobalVariables>();
    return instance;
}

const TypeInfo* GlobalVariables::Type() const { return TypeRegistry::Instance().Find<GlobalVariables>(); }

}  // namespace vornel::bt
