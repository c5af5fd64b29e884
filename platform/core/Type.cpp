/*
 * Implements lookup and registration for reflected types. Registration fills the member lists of a
 * TypeInfo, and lookups by name scan those lists from the type itself up the base_ chain, so the
 * nearest declaration wins. Get and Set use that lookup to run the stored accessors. TypeRegistry
 * owns its TypeInfo objects through unique_ptr, while its two maps hold plain pointers to them.
 */
#include "platform/core/Type.h"

namespace vornel {

const std::int64_t* EnumInfo::Find(const std::string& name) const {
    for (const auto& [n, v] : values)
        if (n == name) return &v;
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        if (t == &other) return true;
    return false;
}

void TypeInfo::SetOuter(const TypeInfo* outer) {
    outer_ = outer;
    // All leaves nested types out, so this entry in the outer type's list is how a caller walking
    // the types reaches them.
    if (outer) const_cast<TypeInfo*>(outer)->nested_.push_back(this);
}

const PropertyInfo* TypeInfo::FindProperty(const std::string& name) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const auto& p : t->props_)
            if (p.name == name) return &p;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(const std::string& name) const {
    // The first entry with the name ends the search, so a derived type's method hides the base
    // overloads of that name instead of adding to them.
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const auto& m : t->methods_)
            if (m.name == name) return &m;
    return nullptr;
}

Any TypeInfo::Get(void* self, const std::string& name) const {
    const PropertyInfo* p = FindProperty(name);
    if (!p) throw TypeError(name_ + " has no member '" + name + "'");
    return p->get(self);
}

void TypeInfo::Set(void* self, const std::string& name, const Any& value) const {
    const PropertyInfo* p = FindProperty(name);
    if (!p) throw TypeError(name_ + " has no member '" + name + "'");
    if (!p->set) throw TypeError(name_ + "." + name + " is read-only");
    try {
        // A conversion failure is rethrown as TypeError with the type and member in front, for
        // example "Quaternion.x: " and then the converter's message.
        p->set(self, value);
    } catch (const AnyError& e) {
        throw TypeError(name_ + "." + name + ": " + e.what());
    }
}

ConstructorInfo& TypeInfo::AddConstructor(ConstructorInfo c) {
    ctors_.push_back(std::move(c));
    return ctors_.back();
}

PropertyInfo& TypeInfo::AddProperty(PropertyInfo p) {
    // A property registered again replaces the old one in place and keeps its position.
    for (auto& existing : props_)
        if (existing.name == p.name) return existing = std::move(p);
    props_.push_back(std::move(p));
    return props_.back();
}

MethodInfo& TypeInfo::AddMethod(const std::string& name, bool isStatic, Overload o, bool isExtension) {
    for (auto& m : methods_) {
        if (m.name == name && m.isStatic == isStatic) {
            m.overloads.push_back(std::move(o));
            return m;
        }
    }
    MethodInfo m{name, isStatic, isExtension, {}};
    m.overloads.push_back(std::move(o));
    methods_.push_back(std::move(m));
    return methods_.back();
}

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Add(const std::string& name, std::type_index cpp, bool valueType) {
    // A C++ type that is already registered keeps its entry and first name; the new name and
    // valueType are ignored.
    if (auto it = byCpp_.find(cpp); it != byCpp_.end()) return *it->second;
    types_.push_back(std::make_unique<TypeInfo>(name, cpp, valueType));
    TypeInfo* t = types_.back().get();
    byName_.emplace(name, t);
    byCpp_.emplace(cpp, t);
    return *t;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index cpp) const {
    auto it = byCpp_.find(cpp);
    return it == byCpp_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    for (const auto& t : types_)
        if (!t->Outer()) out.push_back(t.get());
    return out;
}

}  // namespace vornel
