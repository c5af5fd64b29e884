#pragma once

#include <functional>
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
//
// Assets. A member value {"asset": "file.ext"} names a file beside the template (a path relative to the
// template's folder), loaded with the template and owned by it; every instance shares it. By extension:
// ".png" a Texture2D, ".wav" and ".ogg" an AudioClip, anything else a TextAsset; the asset is named after the
// file without folder and extension. A file that is missing or does not load fails the whole template.
class ObjectTemplate final : public Object {
public:
    static constexpr const char* kExtension = ".tpl";

    // Reads the file an asset reference names: `name` is the template's folder joined with the reference's path
    // (an asset name for content templates, a file path for LoadFile). Throws ContentError saying why it cannot.
    using AssetReader = std::function<Bytes(const std::string& name)>;

    // While one lives, templates parsed by Parse(json, source) on this thread read their assets through
    // `reader` (the resource manager's verified reads); scopes nest.
    class ScopedAssetReader {
    public:
        explicit ScopedAssetReader(AssetReader reader);
        ~ScopedAssetReader();
        ScopedAssetReader(const ScopedAssetReader&) = delete;
        ScopedAssetReader& operator=(const ScopedAssetReader&) = delete;

    private:
        AssetReader reader_;
        const AssetReader* previous_;
    };

    ObjectTemplate(std::string name, std::string source, ObjectDescription root);
    const TypeInfo* Type() const override;

    // From the content root by asset name; assets beside it in the content root. Throws ContentError.
    static std::shared_ptr<ObjectTemplate> Load(const std::string& assetName);
    // From a file; `source` names it in error messages (the file path when empty). Assets are files beside it.
    // Throws ContentError.
    static std::shared_ptr<ObjectTemplate> LoadFile(const std::string& file, const std::string& source = {});
    // From JSON text whose asset name is `source`; assets beside it in the content root, or through the
    // innermost ScopedAssetReader of this thread. Throws ContentError.
    static std::shared_ptr<ObjectTemplate> Parse(const std::string& json, const std::string& source);
    // The same with assets read through `reader`, by the folder of `source` joined with their path.
    static std::shared_ptr<ObjectTemplate> Parse(const std::string& json, const std::string& source,
                                                 const AssetReader& reader);
    // The asset a file of this name and bytes makes, by its extension (see above). Throws ContentError naming
    // `name` for a damaged image or sound.
    static std::shared_ptr<Object> MakeAsset(const std::string& name, Bytes bytes);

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
