#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/behavior/SharedVariable.h"
#include "platform/behavior/VariableSet.h"
#include "platform/core/Object.h"

namespace vornel::bt {

// The process-wide variable set. Assets bind task variables to it with {"global": name}; a binding to a
// name that does not exist yet creates it, of the task variable's kind.
class GlobalVariables final : public Object {
public:
    static const std::shared_ptr<GlobalVariables>& Instance();
    const TypeInfo* Type() const override;

    std::shared_ptr<SharedVariable> GetVariable(const std::string& name) const { return set_.Get(name); }
    // Copies the value into an existing variable, or adds a copy; false when the kinds do not fit.
    bool SetVariable(const std::string& name, const std::shared_ptr<SharedVariable>& variable) {
        return set_.Set(name, variable.get());
    }
    bool SetVariableValue(const std::string& name, const Any& value) { return set_.SetValue(name, value); }
    std::vector<std::shared_ptr<SharedVariable>> GetAllVariables() const { return set_.All(); }
    VariableSet& Variables() { return set_; }
    // Forgets every variable (tests; tasks already bound keep theirs).
    void Clear() { set_.Clear(); }

private:
    VariableSet set_;
};

}  // namespace vornel::bt
