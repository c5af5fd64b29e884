#pragma once

#include <memory>
#include <string>

#include "platform/core/Any.h"
#include "platform/core/Object.h"

namespace vornel::bt {

// A named value of a behaviour tree (a tree variable, a task's own variable or a global one). Each kind
// holds one C++ type; "none" is a variable without a value, which reads as its type's default.
class SharedVariable : public Object {
public:
    // The registered type of the dynamic kind, else the base entry.
    const TypeInfo* Type() const override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // The kind's name as assets and scripts write it ("SharedInt").
    virtual std::string KindName() const = 0;
    virtual bool HasValue() const = 0;
    // None when the variable has no value. Lists come back as a copy.
    virtual Any GetValue() const = 0;
    // None clears the value; throws AnyError when the value does not fit the kind.
    virtual void SetValue(const Any& value) = 0;
    // Sets the value from an asset literal (scalars, Literal lists and tables); throws AnyError.
    virtual void SetFromLiteral(const Any& literal) { SetValue(literal); }
    // Takes other's value (not its name); false, with nothing changed, when it does not fit this kind.
    virtual bool CopyFrom(const SharedVariable& other);
    // A new variable of the same kind with the same name and value.
    virtual std::shared_ptr<SharedVariable> Clone() const = 0;

    bool IsSameKind(const SharedVariable& other) const;
    std::string ToString() const;

private:
    std::string name_;
};

}  // namespace vornel::bt
