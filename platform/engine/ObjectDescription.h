#pragma once

#include <functional>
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

    // Gives the asset that an asset reference ({"asset": path}) names. `path` is relative to the folder of the
    // described file and already checked: not empty, not absolute, no backslash, no empty, "." or ".." step.
    // Throws ContentError saying why there is none; the reader adds the file, object and member.
    using AssetLoader = std::function<std::shared_ptr<Object>(const std::string& path)>;

    // Reads the JSON of one object; `source` names the file in error messages. Asset references are loaded
    // through `assets` while reading; without a loader they are refused. Throws ContentError, also for
    // children nested deeper than kMaxDepth.
    static ObjectDescription Read(const std::string& json, const std::string& source, const AssetLoader& assets = {});
    // Reads a list of root objects ({"objects": [...]}); asset references are refused.
    static std::vector<ObjectDescription> ReadList(const std::string& json, const std::string& source);
};

}  // namespace vornel
