/*
 * Maps kind names to factories and builds new variables from them. The one shared registry fills
 * itself with the built-in kinds in its constructor; later registrations land in the same map that
 * Create searches.
 */
#include "platform/behavior/VariableKindRegistry.h"

#include "platform/behavior/SharedBool.h"
#include "platform/behavior/SharedFloat.h"
#include "platform/behavior/SharedInt.h"
#include "platform/behavior/SharedIntList.h"
#include "platform/behavior/SharedSceneObject.h"
#include "platform/behavior/SharedSceneObjectList.h"
#include "platform/behavior/SharedString.h"
#include "platform/behavior/SharedStringList.h"
#include "platform/behavior/SharedVector3.h"

namespace vornel::bt {

VariableKindRegistry& VariableKindRegistry::Instance() {
    // C++ runs this initialisation once even if threads race here, but the map has no lock of its
    // own for later Register calls.
    static VariableKindRegistry registry;
    return registry;
}

VariableKindRegistry::VariableKindRegistry() {
    Register<SharedInt>();
    Register<SharedFloat>();
    Register<SharedBool>();
    Register<SharedString>();
    Register<SharedVector3>();
    Register<SharedSceneObject>();
    Register<SharedIntList>();
    Register<SharedStringList>();
    Register<SharedSceneObjectList>();
}

void VariableKindRegistry::Register(const std::string& kind, Factory factory) {
    // Assigning through operator[] lets a later factory win; emplace would keep the first.
    factories_[kind] = std::move(factory);
}

std::shared_ptr<SharedVariable> VariableKindRegistry::Create(const std::string& kind) const {
    auto it = factories_.find(kind);
    return it == factories_.end() ? nullptr : it->second();
}

std::vector<std::string> VariableKindRegistry::Names() const {
    std::vector<std::string> names;
    names.reserve(factories_.size());
    // std::map iterates in key order, so the names come out sorted, not in registration order.
    for (const auto& [name, f] : factories_) names.push_back(name);
    return names;
}

}  // namespace vornel::bt
