/*
 * Implements the checked reads, equality and text form of Any on top of its variant. GetKind is
 * the variant's index, so the Kind enumerators and the variant's alternatives must stay in the
 * same order. Most readers throw AnyError through WrongKind on a mismatch, while AsObject and
 * Boxed return null. A destroyed object counts as none throughout, which is why equality and
 * ToString test IsNone before they look at the kind.
 */
#include "platform/core/Any.h"

#include <cmath>
#include <sstream>

#include "platform/core/Type.h"

namespace vornel {

namespace {
[[noreturn]] void WrongKind(const char* wanted, Any::Kind got) {
    throw AnyError(std::string("expected ") + wanted + ", got " + Any::KindName(got));
}
}  // namespace

bool Any::IsNone() const {
    // The pointer can be dereferenced unchecked because the constructor stores an object only when
    // it is non-null.
    if (auto* o = std::get_if<std::shared_ptr<Object>>(&v_)) return (*o)->IsDestroyed();
    return GetKind() == Kind::None;
}

bool Any::AsBool() const {
    if (auto* b = std::get_if<bool>(&v_)) return *b;
    WrongKind("bool", GetKind());
}

std::int64_t Any::AsInt() const {
    if (auto* i = std::get_if<std::int64_t>(&v_)) return *i;
    if (auto* d = std::get_if<double>(&v_)) {
        // The bounds are -2^63 and 2^63. The lower one fits an int64 and is included; the upper
        // one is one past the maximum and is excluded, as casting it would be undefined. So 3.0
        // gives 3, while 3.5, NaN and infinity throw.
        if (std::isfinite(*d) && std::floor(*d) == *d && *d >= -9.2233720368547758e18 && *d < 9.2233720368547758e18)
            return static_cast<std::int64_t>(*d);
        throw AnyError("number has no integer representation");
    }
    WrongKind("integer", GetKind());
}

double Any::AsFloat() const {
    if (auto* d = std::get_if<double>(&v_)) return *d;
    // Integers beyond 2^53 in magnitude may be rounded, since a double cannot hold them all.
    if (auto* i = std::get_if<std::int64_t>(&v_)) return static_cast<double>(*i);
    WrongKind("number", GetKind());
}

const std::string& Any::AsString() const {
    if (auto* s = std::get_if<std::string>(&v_)) return *s;
    WrongKind("string", GetKind());
}

const Bytes& Any::AsBytes() const {
    if (auto* b = std::get_if<Bytes>(&v_)) return *b;
    WrongKind("byte array", GetKind());
}

std::shared_ptr<Object> Any::AsObject() const {
    if (auto* o = std::get_if<std::shared_ptr<Object>>(&v_)) {
        if (!(*o)->IsDestroyed()) return *o;
    }
    // Reached for a destroyed object and also for any other kind, so a string gives null here
    // instead of an error.
    return nullptr;
}

const std::shared_ptr<ForeignValue>& Any::AsForeign() const {
    if (auto* f = std::get_if<std::shared_ptr<ForeignValue>>(&v_)) return *f;
    WrongKind("foreign value", GetKind());
}

const BoxedValue* Any::Boxed() const {
    if (auto* b = std::get_if<std::shared_ptr<const BoxedValue>>(&v_)) return b->get();
    return nullptr;
}

bool operator==(const Any& a, const Any& b) {
    if (a.IsNone() && b.IsNone()) return true;
    if (a.IsNumber() && b.IsNumber()) {
        // Two integers are compared as integers to keep large values exact; a mixed pair goes
        // through double, so 3 equals 3.0.
        if (a.GetKind() == Any::Kind::Int && b.GetKind() == Any::Kind::Int) return a.AsInt() == b.AsInt();
        return a.AsFloat() == b.AsFloat();
    }
    // No conversion happens outside numbers: true and 1 differ, as do a live object and none.
    if (a.GetKind() != b.GetKind()) return false;
    switch (a.GetKind()) {
        case Any::Kind::Bool: return a.AsBool() == b.AsBool();
        case Any::Kind::String: return a.AsString() == b.AsString();
        case Any::Kind::Bytes: return a.AsBytes() == b.AsBytes();
        case Any::Kind::Object: return a.AsObject() == b.AsObject();
        case Any::Kind::Value: return a.Boxed()->Equals(*b.Boxed());
        case Any::Kind::Foreign: return a.AsForeign()->Equals(*b.AsForeign());
        default: return false;
    }
}

const char* Any::KindName(Kind k) {
    switch (k) {
        case Kind::None: return "none";
        case Kind::Bool: return "bool";
        case Kind::Int: return "integer";
        case Kind::Float: return "float";
        case Kind::String: return "string";
        case Kind::Bytes: return "byte array";
        case Kind::Object: return "object";
        case Kind::Value: return "value";
        case Kind::Foreign: return "foreign value";
    }
    return "?";
}

std::string Any::ToString() const {
    // Returning early for a destroyed object means the Object case below does not have to handle
    // the null that AsObject would give.
    if (IsNone()) return "none";
    std::ostringstream out;
    switch (GetKind()) {
        case Kind::Bool: out << (AsBool() ? "true" : "false"); break;
        case Kind::Int: out << AsInt(); break;
        // Default stream precision is six significant digits, so 1234567.0 prints as 1.23457e+06
        // and the text may not read back to the same value.
        case Kind::Float: out << AsFloat(); break;
        case Kind::String: out << AsString(); break;
        case Kind::Bytes: out << "bytes[" << AsBytes().size() << "]"; break;
        case Kind::Object: {
            auto o = AsObject();
            const TypeInfo* t = o->Type();
            out << (t ? t->Name() : std::string("object"));
            break;
        }
        case Kind::Value: out << "value"; break;
        case Kind::Foreign: out << AsForeign()->Describe(); break;
        default: break;
    }
    return out.str();
}

}  // namespace vornel
