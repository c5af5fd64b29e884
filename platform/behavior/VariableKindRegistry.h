#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/behavior/SharedVariable.h"

namespace vornel::bt {

// The variable kinds that assets may declare, by kind name. The runtime's own kinds are registered when
// the registry is first used; game code registers its own with Register<Kind>().
class VariableKindRegistry {
public:
    using Factory = std::function<std::shared_ptr<SharedVariable>()>;

    static VariableKindRegistry& Instance();
    VariableKindRegistry(const VariableKindRegistry&) = delete;
    VariableKindRegistry& operator=(const VariableKindRegistry&) = delete;

    template <class Kind>
    void Register() {
        Register(Kind::kKind, [] { return std::make_shared<Kind>(); });
    }
    // A later registration of the same name replaces the earlier one.
    void Register(const std::string& kind, Factory factory);

    bool Has(const std::string& kind) const { return factories_.count(kind) != 0; }
    // A new variable without a value; null for an unknown kind.
    std::shared_ptr<SharedVariable> Create(const std::string& kind) const;
    std::vector<std::string> Names() const;

private:
    VariableKindRegistry();

    std::map<std::string, Factory> factories_;
};

}  // namespace vornel::bt
