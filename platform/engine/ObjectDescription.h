#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Any.h"
#include "platform/core/Type.h"

namespace vornel {

// One member value of a described component, checked against the registry when read.
struct FieldDescription {
    std::string name;
    const PropertyInfo* property = nullptr;
    Any value;
    // A reference to an object of the same tree: a path of names from its root ("" is the root itself),
    // optionally a component of that object by type.
    bool isReference = false;
    std::string referencePath;
    const TypeInfo* referenceComponent = nullptr;
};

struct ComponentDescription {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    std::vector<FieldDescription> fields;
};

// A scene object as content describes it: the source of templates and scenes.
struct ObjectDescription {
    // The deepest nesting of children a description may have.
    static constexpr int kMaxDepth = 1000;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    std::vector<FieldDescription> transform;
    std::vector<ComponentDescription> components;
    std::vector<ObjectDescription> children;

    // Reads the JSON of one object; `source` names the file in error messages. Throws ContentError, also for
    // children nested deeper than kMaxDepth.
    static ObjectDescription Read(const std::string& json, const std::string& source);
    // Reads a list of root objects ({"objects": [...]}).
    static std::vector<ObjectDescription> ReadList(const std::string& json, const std::string& source);
};

}  // namespace vornel
