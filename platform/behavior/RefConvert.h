#pragma once

#include <memory>

#include "platform/core/Object.h"
#include "platform/core/TypeBuilder.h"

namespace vornel {

// Checked references travel as the object they refer to, none once it is gone.
template <class T>
struct AnyConvert<Ref<T>, std::enable_if_t<std::is_base_of_v<Object, T>>> {
    static constexpr ValueType kind = ValueType::Object;
    static const TypeInfo* Type() { return TypeRegistry::Instance().Find<T>(); }
    static Any To(const Ref<T>& r) { return Any(r.Lock()); }
    static Ref<T> From(const Any& v) { return Ref<T>(AnyConvert<std::shared_ptr<T>>::From(v)); }
};

}  // namespace vornel
