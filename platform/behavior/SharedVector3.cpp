/*
 * Turns an asset literal into a vector: a list by position, a table by field name, and a plain
 * value through SetValue. The vector is complete before Set is called, so a bad component or field
 * throws with the variable unchanged.
 */
#include "platform/behavior/SharedVector3.h"

namespace vornel::bt {

namespace {

float Component(const Any& v, const char* axis) {
    if (!v.IsNumber()) throw AnyError(std::string("the ") + axis + " component must be a number");
    return static_cast<float>(v.AsFloat());
}

}  // namespace

void SharedVector3::SetFromLiteral(const Any& literal) {
    const Literal* l = Literal::Of(literal);
    if (!l) {
        SetValue(literal);
        return;
    }
    if (l->IsList()) {
        const auto& items = l->Items();
        if (items.size() != 3) throw AnyError("a vector is written as [x, y, z]");
        Set(Vector3(Component(items[0], "x"), Component(items[1], "y"), Component(items[2], "z")));
        return;
    }
    // Fields left out keep what a default-built Vector3 holds, so {"y": 2} assigns y alone.
    Vector3 v;
    for (const auto& [name, value] : l->Fields()) {
        if (name == "x") {
            v.x = Component(value, "x");
        } else if (name == "y") {
            v.y = Component(value, "y");
        } else if (name == "z") {
            v.z = Component(value, "z");
        } else {
            throw AnyError("a vector has no field '" + name + "'");
        }
    }
    Set(v);
}

}  // namespace vornel::bt
