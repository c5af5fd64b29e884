#pragma once

#include <memory>
#include <type_traits>

namespace vornel {

class TypeInfo;

// Base of every runtime object that scripts, content or "any object" slots can hold.
// Objects are shared (std::shared_ptr); an owner that ends an object's life calls
// MarkDestroyed(), after which every holder reads it as none (IsNull).
class Object : public std::enable_shared_from_this<Object> {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // Dynamic reflected type; null for classes that are not reflected.
    virtual const TypeInfo* Type() const { return nullptr; }

    bool IsDestroyed() const { return destroyed_; }

    template <class T>
    std::shared_ptr<T> SharedAs() {
        return std::dynamic_pointer_cast<T>(shared_from_this());
    }

protected:
    void MarkDestroyed() { destroyed_ = true; }

private:
    bool destroyed_ = false;
};

// True when p is absent or its object was destroyed.
template <class T>
bool IsNull(const std::shared_ptr<T>& p) {
    if constexpr (std::is_base_of_v<Object, T>) {
        return !p || p->IsDestroyed();
    } else {
        return !p;
    }
}

// A checked, non-owning reference: reads as null once the object is gone or destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const std::shared_ptr<T>& p) : ptr_(p) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const std::shared_ptr<U>& p) : ptr_(std::shared_ptr<T>(p)) {}

    std::shared_ptr<T> Lock() const {
        auto p = ptr_.lock();
        if (::vornel::IsNull(p)) return nullptr;
        return p;
    }
    T* Get() const { return Lock().get(); }
    bool IsNull() const { return Lock() == nullptr; }
    explicit operator bool() const { return !IsNull(); }
    void Reset() { ptr_.reset(); }

    friend bool operator==(const Ref& a, const Ref& b) {
        return !a.ptr_.owner_before(b.ptr_) && !b.ptr_.owner_before(a.ptr_);
    }

private:
    std::weak_ptr<T> ptr_;
};

}  // namespace vornel
