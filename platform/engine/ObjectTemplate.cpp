/*
 * Turns template JSON into a description tree with its assets loaded, and builds scene objects
 * from that tree. Load goes through LoadFile; LoadFile and Parse both wrap a byte reader with
 * LoaderFor, which joins each asset path to the template's folder and hands the bytes to
 * MakeAsset. Instantiate only reads the stored description, so one template can be instantiated
 * repeatedly. The Parse without a reader depends on a per-thread pointer that a ScopedAssetReader
 * sets for its lifetime.
 */
#include "platform/engine/ObjectTemplate.h"

#include "platform/core/FileUtil.h"
#include "platform/core/Type.h"
#include "platform/engine/Application.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/ObjectBuilder.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TextAsset.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/Transform.h"

namespace vornel {
namespace {

// For "props/crate.tpl" the folder goes first, then the extension is cut from the end, leaving
// "crate".
std::string NameOf(const std::string& source) {
    std::string name = FileUtil::FileName(source);
    std::string ext = FileUtil::Extension(name);
    if (!ext.empty()) name.resize(name.size() - ext.size());
    return name;
}

// Points into the innermost living ScopedAssetReader of this thread without owning it; null makes
// Parse read from the content root.
thread_local const ObjectTemplate::AssetReader* scopedReader = nullptr;

// Reads files below a folder of the disk.
ObjectTemplate::AssetReader FileReader() {
    return [](const std::string& file) -> Bytes {
        if (!FileUtil::IsFile(file)) throw ContentError("file not found (" + file + ")");
        auto bytes = FileUtil::ReadAllBytes(file);
        if (!bytes) throw ContentError("cannot read " + file);
        return std::move(*bytes);
    };
}

// Reads assets of the content root by asset name.
ObjectTemplate::AssetReader ContentReader() {
    return [](const std::string& assetName) -> Bytes { return FileReader()(Application::ContentFile(assetName)); };
}

// Asset references resolved against `folder` and read through `reader`.
ObjectDescription::AssetLoader LoaderFor(std::string folder, ObjectTemplate::AssetReader reader) {
    // Folder and reader are captured by value because the loader is called after this function has
    // returned. The joined name serves both as the key for the reader and as the name of the
    // asset.
    return [folder = std::move(folder), reader = std::move(reader)](const std::string& path) {
        std::string name = FileUtil::Join(folder, path);
        return ObjectTemplate::MakeAsset(name, reader(name));
    };
}

}  // namespace

// The outer reader is saved before the body replaces it. Since the pointer leads to a member of
// this object, scopes must end on the same thread and in reverse order of their creation.
ObjectTemplate::ScopedAssetReader::ScopedAssetReader(AssetReader reader)
    : reader_(std::move(reader)), previous_(scopedReader) {
    scopedReader = &reader_;
}

ObjectTemplate::ScopedAssetReader::~ScopedAssetReader() { scopedReader = previous_; }

ObjectTemplate::ObjectTemplate(std::string name, std::string source, ObjectDescription root)
    : name_(std::move(name)), source_(std::move(source)), root_(std::move(root)) {}

const TypeInfo* ObjectTemplate::Type() const { return TypeRegistry::Instance().Find<ObjectTemplate>(); }

std::shared_ptr<ObjectTemplate> ObjectTemplate::Load(const std::string& assetName) {
    return LoadFile(Application::ContentFile(assetName), assetName);
}

std::shared_ptr<ObjectTemplate> ObjectTemplate::LoadFile(const std::string& file, const std::string& source) {
    std::string name = source.empty() ? file : source;
    auto text = FileUtil::ReadAllText(file);
    if (!text) throw ContentError(name + ": template file not found (" + file + ")");
    // Assets are resolved against the folder of the real file, not of `name`, which may be only a
    // label for messages.
    return std::make_shared<ObjectTemplate>(
        NameOf(name), name, ObjectDescription::Read(*text, name, LoaderFor(FileUtil::FolderName(file), FileReader())));
}

std::shared_ptr<ObjectTemplate> ObjectTemplate::Parse(const std::string& json, const std::string& source) {
    return Parse(json, source, scopedReader ? *scopedReader : ContentReader());
}

std::shared_ptr<ObjectTemplate> ObjectTemplate::Parse(const std::string& json, const std::string& source,
                                                      const AssetReader& reader) {
    return std::make_shared<ObjectTemplate>(
        NameOf(source), source, ObjectDescription::Read(json, source, LoaderFor(FileUtil::FolderName(source), reader)));
}

std::shared_ptr<Object> ObjectTemplate::MakeAsset(const std::string& name, Bytes bytes) {
    const std::string ext = FileUtil::Extension(FileUtil::FileName(name));
    if (ext == Texture2D::kPngExtension) return Texture2D::FromPng(bytes, name);
    if (ext == AudioClip::kWavExtension) return AudioClip::ReadWav(bytes, name);
    if (ext == AudioClip::kOggExtension) return AudioClip::ReadOgg(bytes, name);
    return std::make_shared<TextAsset>(NameOf(name), std::move(bytes));
}

std::shared_ptr<SceneObject> ObjectTemplate::Instantiate(const std::shared_ptr<Transform>& parent) const {
    auto parentObject = parent ? parent->GetSceneObject() : nullptr;
    // No parent means a root object, but a parent whose object is gone is an error: it is logged
    // and gives null instead of an exception.
    if (parent && !parentObject) {
        EngineLog::LogError(source_ + ": cannot be created below a destroyed object");
        return nullptr;
    }
    ObjectBuilder builder(source_);
    auto root = builder.Build(root_);
    // The whole tree is built before anything is linked, so a refused member value throws while
    // the scene is still untouched.
    if (parentObject) {
        root->Link(parentObject.get(), nullptr);
    } else if (Engine* engine = Engine::Current()) {
        // Without an engine or an active scene the root stays unlinked and is still returned.
        if (auto scene = engine->Scenes().GetActiveScene()) root->Link(nullptr, scene.get());
    }
    // Lifted only after linking, so that Awake and OnEnable find the object already in its place.
    root->SetSuspended(false);
    return root;
}

}  // namespace vornel
