/*
 * Holds lists and tables whose C++ type is not yet known and converts them once a target type is
 * given. As is the entry point: it calls itself for list elements and Build for tables, and Build
 * calls As again for each field, so nesting can go to any depth. Each level puts its element or
 * field in front of an error, so the message reads as a path to the bad value.
 */
#include "platform/behavior/Literal.h"

namespace vornel::bt {

namespace {

ParamInfo ElementOf(const TypeInfo* element) {
    // Without a known element type the items are treated as Any, so nested literals pass through
    // unconverted.
    if (!element) return ParamInfo{ValueType::Any};
    if (element->Enum()) return ParamInfo{ValueType::Enum, element};
    return ParamInfo{element->IsValueType() ? ValueType::Value : ValueType::Object, element};
}

const ConstructorInfo* DefaultConstructor(const TypeInfo& type) {
    for (const auto& c : type.Constructors())
        if (c.params.empty()) return &c;
    return nullptr;
}

// Builds a reflected object or value from a table literal, field by field.
Any Build(const Literal& table, const TypeInfo& type) {
    const ConstructorInfo* ctor = DefaultConstructor(type);
    if (!ctor) throw AnyError("'" + type.Name() + "' cannot be written as a table (no default constructor)");
    Any made = ctor->create({});
    void* self = nullptr;
    if (type.IsValueType()) {
        // The box is new and not shared yet, so filling it in place is safe.
        self = const_cast<void*>(made.Boxed()->Data());
    } else {
        self = static_cast<void*>(made.AsObject().get());
    }
    for (const auto& [name, value] : table.Fields()) {
        const PropertyInfo* p = type.FindProperty(name);
        // Static properties are refused as well, since a table fills one instance.
        if (!p || p->isStatic) throw AnyError("'" + type.Name() + "' has no field '" + name + "'");
        if (!p->set) throw AnyError("field '" + name + "' of '" + type.Name() + "' is read-only");
        try {
            // The nested value is converted before it is set, so an enum name reaches the setter
            // as its number.
            p->set(self, Literal::As(value, p->value));
        } catch (const AnyError& e) {
            throw AnyError("field '" + name + "': " + e.what());
        }
    }
    return made;
}

}  // namespace

Any Literal::List(std::vector<Any> items) {
    auto l = std::make_shared<Literal>();
    l->items_ = std::move(items);
    return Any(std::shared_ptr<ForeignValue>(std::move(l)));
}

Any Literal::Table(std::vector<std::pair<std::string, Any>> fields) {
    auto l = std::make_shared<Literal>();
    // A new Literal starts as a list, so a table has to clear the flag.
    l->isList_ = false;
    l->fields_ = std::move(fields);
    return Any(std::shared_ptr<ForeignValue>(std::move(l)));
}

const Literal* Literal::Of(const Any& v) {
    // The kind is checked before AsForeign, and the cast then yields null for foreign values of
    // other classes.
    if (v.GetKind() != Any::Kind::Foreign) return nullptr;
    return dynamic_cast<const Literal*>(v.AsForeign().get());
}

Any Literal::As(const Any& literal, const ParamInfo& target) {
    // This comes before the literal check because an enum name is a plain string, which would
    // otherwise be returned unchanged. A number given for an enum takes that unchanged path.
    if (target.kind == ValueType::Enum && literal.GetKind() == Any::Kind::String && target.type &&
        target.type->Enum()) {
        if (const std::int64_t* n = target.type->Enum()->Find(literal.AsString())) return Any(*n);
        throw AnyError("'" + literal.AsString() + "' is not a value of '" + target.type->Name() + "'");
    }
    const Literal* l = Of(literal);
    if (!l) return literal;
    switch (target.kind) {
        case ValueType::List:
        case ValueType::Array: {
            if (!l->IsList()) throw AnyError("a list expected, got a table");
            ParamInfo element = ElementOf(target.type);
            std::vector<Any> items;
            items.reserve(l->Items().size());
            for (std::size_t i = 0; i < l->Items().size(); ++i) {
                try {
                    items.push_back(As(l->Items()[i], element));
                } catch (const AnyError& e) {
                    // A bad field x in the third item gives "element 2: field 'x': ...", as
                    // indices start at 0.
                    throw AnyError("element " + std::to_string(i) + ": " + e.what());
                }
            }
            // The result is again a list literal, now with converted items, not yet the final
            // container.
            return List(std::move(items));
        }
        case ValueType::Value:
        case ValueType::Object:
            if (l->IsList()) throw AnyError("a table expected, got a list");
            if (!target.type) throw AnyError("this value cannot be written as a table");
            return Build(*l, *target.type);
        case ValueType::Any: return literal;
        default: throw AnyError(std::string(l->IsList() ? "a list" : "a table") + " does not fit this field");
    }
}

bool Literal::ReadSequence(std::vector<Any>& out) const {
    // A table is refused and out stays untouched; a list is appended after whatever out already
    // holds.
    if (!isList_) return false;
    out.insert(out.end(), items_.begin(), items_.end());
    return true;
}

bool Literal::ReadPairs(std::vector<std::pair<Any, Any>>& out) const {
    out.reserve(out.size() + (isList_ ? items_.size() : fields_.size()));
    if (isList_) {
        for (std::size_t i = 0; i < items_.size(); ++i) {
            out.emplace_back();
            // List items get zero-based integer keys, so a list of "a" and "b" is read as (0, "a")
            // and (1, "b").
            out.back().first = Any(static_cast<std::int64_t>(i));
            out.back().second = items_[i];
        }
    } else {
        for (const auto& [k, v] : fields_) {
            out.emplace_back();
            out.back().first = Any(k);
            out.back().second = v;
        }
    }
    return true;
}

}  // namespace vornel::bt
