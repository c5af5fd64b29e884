/*
 * Keeps variables in a vector for declaration order and a name-to-position index for lookup. Both
 * setters go through Get, and Set falls back to Add for a new name, so the two containers grow
 * together.
 */
#include "platform/behavior/VariableSet.h"

#include "platform/engine/EngineLog.h"

namespace vornel::bt {

std::shared_ptr<SharedVariable> VariableSet::Get(const std::string& name) const {
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : variables_[it->second];
}

bool VariableSet::Add(std::shared_ptr<SharedVariable> variable) {
    if (!variable || index_.count(variable->Name())) return false;
    // Must come before the push: the current size is the new element's position, and the name is
    // read before the pointer is moved away.
    index_.emplace(variable->Name(), variables_.size());
    variables_.push_back(std::move(variable));
    return true;
}

bool VariableSet::Set(const std::string& name, const SharedVariable* variable) {
    if (!variable) return false;
    if (auto existing = Get(name)) {
        if (existing->CopyFrom(*variable)) return true;
        EngineLog::LogWarning("variable '" + name + "' is a " + existing->KindName() + "; the value of a " +
                              variable->KindName() + " does not fit it");
        return false;
    }
    // Cloning keeps the caller's variable out of the set, so later changes to it do not show here.
    auto copy = variable->Clone();
    copy->SetName(name);
    return Add(std::move(copy));
}

bool VariableSet::SetValue(const std::string& name, const Any& value) {
    auto existing = Get(name);
    if (!existing) return false;
    try {
        existing->SetValue(value);
        return true;
    } catch (const AnyError& e) {
        EngineLog::LogWarning("variable '" + name + "' (" + existing->KindName() + "): " + e.what());
        return false;
    }
}

void VariableSet::Clear() {
    variables_.clear();
    index_.clear();
}

}  // namespace vornel::bt
