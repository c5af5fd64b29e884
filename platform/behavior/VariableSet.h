#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/behavior/SharedVariable.h"

namespace vornel::bt {

// Named variables in declaration order: a tree's variables or the global set. Setting a variable that
// exists copies the value into it, so every task bound to it sees the change; a new name adds a copy.
class VariableSet {
public:
    // Null when there is none of that name.
    std::shared_ptr<SharedVariable> Get(const std::string& name) const;
    // Adds the variable itself under its own name (replacing nothing: false when the name is taken).
    bool Add(std::shared_ptr<SharedVariable> variable);
    // Copies variable's value into the one named `name`, or adds a copy named `name`. False (with a warning)
    // when the value does not fit the existing variable's kind, or when variable is null.
    bool Set(const std::string& name, const SharedVariable* variable);
    // Sets the value of an existing variable; false when there is none or the value does not fit.
    bool SetValue(const std::string& name, const Any& value);
    const std::vector<std::shared_ptr<SharedVariable>>& All() const { return variables_; }
    std::size_t Count() const { return variables_.size(); }
    void Clear();

private:
    std::vector<std::shared_ptr<SharedVariable>> variables_;
    std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace vornel::bt
