#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "platform/behavior/TaskVariableSlot.h"

namespace vornel::bt {

namespace detail {
template <class V, class = void>
struct SlotValue {
    using type = void;
};
template <class V>
struct SlotValue<V, std::void_t<typename V::ValueType>> {
    using type = typename V::ValueType;
};
}  // namespace detail

// A task variable of kind V, declared as a member of the task:
//
//   TaskVar<SharedInt> EntityID{this, "EntityID", -1};
//   TaskVar<SharedSceneObject> checkSceneObject{this, "checkSceneObject"};   // default: none
//   TaskVar<SharedVariable> argument1{this, "argument1"};                    // any kind, default: missing
//
// Value() reads the variable (the type's default when it is none or missing), SetValue() writes it.
template <class V>
class TaskVar final : public TaskVariableSlot {
public:
    static constexpr bool kAnyKind = std::is_same_v<V, SharedVariable>;
    using ValueType = typename detail::SlotValue<V>::type;

    TaskVar(Task* task, std::string name) : TaskVariableSlot(task, std::move(name)) { Initialize(); }
    template <class D>
        requires(!kAnyKind && std::is_constructible_v<ValueType, D>)
    TaskVar(Task* task, std::string name, D defaultValue)
        : TaskVariableSlot(task, std::move(name)), default_(ValueType(std::move(defaultValue))), hasDefault_(true) {
        Initialize();
    }

    // Null when missing.
    V* Get() const { return typed_; }
    V* operator->() const { return typed_; }
    std::shared_ptr<V> Shared() const { return std::static_pointer_cast<V>(Variable()); }
    bool HasValue() const { return typed_ && typed_->HasValue(); }

    template <class U = V>
        requires(!kAnyKind)
    const typename U::ValueType& Value() const {
        static const typename U::ValueType empty{};
        return typed_ ? typed_->Value() : empty;
    }
    // Writes through to the bound variable; ignored while the slot is missing.
    template <class U = V>
        requires(!kAnyKind)
    void SetValue(typename U::ValueType value) {
        if (typed_) typed_->Set(std::move(value));
    }

    std::string KindName() const override {
        if constexpr (kAnyKind) {
            return "SharedVariable";
        } else {
            return V::kKind;
        }
    }
    bool Accepts(const SharedVariable& variable) const override {
        if constexpr (kAnyKind) {
            return true;
        } else {
            return dynamic_cast<const V*>(&variable) != nullptr;
        }
    }
    std::shared_ptr<SharedVariable> MakeDefault() const override {
        if constexpr (kAnyKind) {
            return nullptr;
        } else {
            auto v = hasDefault_ ? std::make_shared<V>(default_) : std::make_shared<V>();
            v->SetName(Name());
            return v;
        }
    }
    std::shared_ptr<SharedVariable> MakeEmpty() const override {
        if constexpr (kAnyKind) {
            return nullptr;
        } else {
            auto v = std::make_shared<V>();
            v->SetName(Name());
            return v;
        }
    }

private:
    struct NoValue {};
    using Stored = std::conditional_t<kAnyKind, NoValue, ValueType>;

    void OnVariableChanged() override { typed_ = static_cast<V*>(Variable().get()); }

    [[no_unique_address]] Stored default_{};
    bool hasDefault_ = false;
    V* typed_ = nullptr;
};

}  // namespace vornel::bt
