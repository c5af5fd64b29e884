#pragma once

#include <memory>
#include <string>

#include "platform/core/Object.h"
#include "platform/engine/ContentError.h"
#include "platform/engine/ObjectDescription.h"

namespace vornel {

class SceneObject;
class Transform;

// A loaded object template (".tpl"): a tree of objects with their transforms, activity, layers, tags and
// components with member values. Component types are looked up in the registry by name and members are set
// through it, so a member named in a template is the member scripts read.
class ObjectTemplate final : public Object {
public:
    static constexpr const char* kExtension = ".tpl";

    ObjectTemplate(std::string name, std::string source, ObjectDescription root);
    const TypeInfo* Type() const override;

    // From the content root by asset name; throws ContentError.
    static std::shared_ptr<ObjectTemplate> Load(const std::string& assetName);
    // From a file; `source` names it in error messages (the file path when empty). Throws ContentError.
    static std::shared_ptr<ObjectTemplate> LoadFile(const std::string& file, const std::string& source = {});
    // From JSON text; throws ContentError.
    static std::shared_ptr<ObjectTemplate> Parse(const std::string& json, const std::string& source);

    // The file name without folder and extension.
    const std::string& Name() const { return name_; }
    const std::string& Source() const { return source_; }
    const ObjectDescription& Root() const { return root_; }

    // Creates the objects below parent, or as a root of the active scene; then Awake and OnEnable run in
    // hierarchy order. Throws ContentError when a member value is refused by its setter.
    std::shared_ptr<SceneObject> Instantiate(const std::shared_ptr<Transform>& parent = nullptr) const;

private:
    std::string name_;
    std::string source_;
    ObjectDescription root_;
};

}  // namespace vornel
