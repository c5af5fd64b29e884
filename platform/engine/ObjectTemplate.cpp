#include "platform/engine/ObjectTemplate.h"

#include "platform/core/FileUtil.h"
#include "platform/core/Type.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/ObjectBuilder.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace vornel {
namespace {

std::string NameOf(const std::string& source) {
    std::string name = FileUtil::FileName(source);
    std::string ext = FileUtil::Extension(name);
    if (!ext.empty()) name.resize(name.size() - ext.size());
    return name;
}

}  // namespace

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
    return Parse(*text, name);
}

std::shared_ptr<ObjectTemplate> ObjectTemplate::Parse(const std::string& json, const std::string& source) {
    return std::make_shared<ObjectTemplate>(NameOf(source), source, ObjectDescription::Read(json, source));
}

std::shared_ptr<SceneObject> ObjectTemplate::Instantiate(const std::shared_ptr<Transform>& parent) const {
    auto parentObject = parent ? parent->GetSceneObject() : nullptr;
    if (parent && !parentObject) {
        EngineLog::LogError(source_ + ": cannot be created below a destroyed object");
        return nullptr;
    }
    ObjectBuilder builder(source_);
    auto root = builder.Build(root_);
    if (parentObject) {
        root->Link(parentObject.get(), nullptr);
    } else if (Engine* engine = Engine::Current()) {
        if (auto scene = engine->Scenes().GetActiveScene()) root->Link(nullptr, scene.get());
    }
    root->SetSuspended(false);
    return root;
}

}  // namespace vornel
