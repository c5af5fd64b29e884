/*
 * Keeps the list of loaded scenes and the active one, and carries out loading, unloading and
 * moving objects between them. A load reads the text, builds the objects, links them into a new
 * scene and only then removes old scenes and notifies listeners. Queued loads take the same path
 * when RunQueuedLoads is called, and removals go through DestroyScene, which also chooses a new
 * active scene. The scene for kept objects is held apart from the list, so list-based counts,
 * lookups and replacements pass over it.
 */
#include "platform/engine/SceneManager.h"

#include <stdexcept>

#include "platform/core/FileUtil.h"
#include "platform/core/Type.h"
#include "platform/engine/Application.h"
#include "platform/engine/ContentError.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/ObjectBuilder.h"
#include "platform/engine/ObjectDescription.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"

namespace vornel {
namespace {

bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Makes both spellings equal: "maps/cave" and "maps/cave.scn" give "maps/cave.scn", which is also
// the form stored as a scene's path.
std::string WithExtension(const std::string& assetName) {
    return EndsWith(assetName, SceneManager::kSceneExtension) ? assetName : assetName + SceneManager::kSceneExtension;
}

}  // namespace

const TypeInfo* SceneLoadOperation::Type() const { return TypeRegistry::Instance().Find<SceneLoadOperation>(); }

void SceneLoadOperation::OnCompleted(Completed callback) {
    if (!callback) return;
    if (done_) {
        callback(*this);
        return;
    }
    callbacks_.push_back(std::move(callback));
}

void SceneLoadOperation::Finish(std::shared_ptr<Scene> scene, std::string error) {
    scene_ = std::move(scene);
    error_ = std::move(error);
    done_ = true;
    // The results are set before callbacks run, so they can read them. A callback that registers
    // another finds the operation done and has it called at once, leaving this loop's list
    // unchanged.
    auto callbacks = std::move(callbacks_);
    callbacks_.clear();
    for (auto& c : callbacks) c(*this);
}

SceneManager::SceneManager() = default;
SceneManager::~SceneManager() = default;

SceneManager& SceneManager::Current() {
    Engine* engine = Engine::Current();
    if (!engine) throw std::logic_error("no engine runs");
    return engine->Scenes();
}

std::string SceneManager::SceneFile(const std::string& assetName) {
    return Application::ContentFile(WithExtension(assetName));
}

// For example, "maps/cave.scn" gives "cave".
std::string SceneManager::SceneNameOf(const std::string& assetName) {
    std::string name = FileUtil::FileName(assetName);
    if (EndsWith(name, kSceneExtension)) name.resize(name.size() - std::string(kSceneExtension).size());
    return name;
}

std::shared_ptr<Scene> SceneManager::LoadScene(const std::string& assetName, LoadSceneMode mode) {
    std::string asset = WithExtension(assetName);
    std::string file = Application::ContentFile(asset);
    auto text = FileUtil::ReadAllText(file);
    if (!text) throw ContentError(asset + ": scene file not found (" + file + ")");
    return LoadSceneContent(asset, *text, mode);
}

std::shared_ptr<Scene> SceneManager::LoadSceneContent(const std::string& assetName, const std::string& content,
                                                      LoadSceneMode mode) {
    std::string asset = WithExtension(assetName);
    // Parsing and building come before the scene list is touched, so malformed content throws with
    // the loaded scenes unchanged.
    auto descriptions = ObjectDescription::ReadList(content, asset);

    ObjectBuilder builder(asset);
    std::vector<std::shared_ptr<SceneObject>> roots;
    for (const auto& d : descriptions) roots.push_back(builder.Build(d));

    auto scene = std::make_shared<Scene>(SceneNameOf(asset), asset);
    scenes_.push_back(scene);
    for (const auto& root : roots) root->Link(nullptr, scene.get());

    if (mode == LoadSceneMode::Single) {
        // The old scene is held here so that listeners still receive it after its destruction.
        // Setting active_ first keeps DestroyScene from choosing a temporary replacement among the
        // old scenes.
        auto previous = active_;
        active_ = scene;
        // DestroyScene erases from scenes_, hence the copy.
        for (const auto& old : std::vector(scenes_))
            if (old != scene) DestroyScene(old);
        activeSceneChanged_.Invoke(previous, scene);
    } else if (!active_) {
        active_ = scene;
    }
    // Suspension is lifted only once the new scene is in place and replaced scenes are gone. Code
    // run since linking, or by an earlier root, may have destroyed a root, so each is checked.
    for (const auto& root : roots)
        if (!root->IsDestroyed()) root->SetSuspended(false);
    sceneLoaded_.Invoke(scene, mode);
    return scene;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& assetName, LoadSceneMode mode) {
    auto op = std::make_shared<SceneLoadOperation>(assetName, mode);
    queued_.push_back(op);
    return op;
}

void SceneManager::RunQueuedLoads() {
    // Taking the queue first means that a load requested by a callback or a loading scene waits
    // for the next call. A load that fails is logged and the remaining ones still run.
    auto queued = std::move(queued_);
    queued_.clear();
    for (const auto& op : queued) {
        try {
            op->Finish(LoadScene(op->AssetName(), op->Mode()), {});
        } catch (const std::exception& e) {
            EngineLog::LogError(e.what());
            op->Finish(nullptr, e.what());
        }
    }
}

bool SceneManager::UnloadScene(const std::shared_ptr<Scene>& scene) {
    if (!scene || !scene->IsLoaded() || scene == kept_) return false;
    if (std::find(scenes_.begin(), scenes_.end(), scene) == scenes_.end()) return false;
    // At least one scene stays loaded; the kept scene does not count towards this and was already
    // refused above.
    if (scenes_.size() == 1) {
        EngineLog::LogError("the last loaded scene \"" + scene->Name() + "\" cannot be unloaded");
        return false;
    }
    // DestroyScene replaces active_, so this must be noted before it runs.
    bool wasActive = active_ == scene;
    DestroyScene(scene);
    if (wasActive) activeSceneChanged_.Invoke(scene, active_);
    return true;
}

bool SceneManager::UnloadScene(const std::string& nameOrPath) {
    // The path is tried first: "cave" looks for "cave.scn", then for a scene named "cave". Scenes
    // made at run time have no path and are found by name.
    auto scene = GetSceneByPath(WithExtension(nameOrPath));
    if (!scene) scene = GetSceneByName(nameOrPath);
    return UnloadScene(scene);
}

std::shared_ptr<Scene> SceneManager::CreateScene(const std::string& name) {
    auto scene = std::make_shared<Scene>(name, std::string());
    scenes_.push_back(scene);
    if (!active_) active_ = scene;
    return scene;
}

std::shared_ptr<Scene> SceneManager::GetActiveScene() const { return active_; }

bool SceneManager::SetActiveScene(const std::shared_ptr<Scene>& scene) {
    if (!scene || !scene->IsValid() || std::find(scenes_.begin(), scenes_.end(), scene) == scenes_.end())
        return false;
    if (scene == active_) return true;
    auto previous = active_;
    active_ = scene;
    activeSceneChanged_.Invoke(previous, scene);
    return true;
}

std::shared_ptr<Scene> SceneManager::GetSceneAt(int index) const {
    if (index < 0 || index >= SceneCount()) return nullptr;
    return scenes_[static_cast<std::size_t>(index)];
}

std::shared_ptr<Scene> SceneManager::GetSceneByName(const std::string& name) const {
    for (const auto& s : scenes_)
        if (s->Name() == name) return s;
    return nullptr;
}

std::shared_ptr<Scene> SceneManager::GetSceneByPath(const std::string& path) const {
    // Without the check, an empty path would match a scene made at run time.
    for (const auto& s : scenes_)
        if (!s->Path().empty() && s->Path() == path) return s;
    return nullptr;
}

std::shared_ptr<Scene> SceneManager::KeptScene() {
    // Left out of scenes_, so a Single load does not destroy it.
    if (!kept_) kept_ = std::make_shared<Scene>(kKeptSceneName, std::string());
    return kept_;
}

std::vector<std::shared_ptr<Scene>> SceneManager::AllScenes() const {
    auto all = scenes_;
    if (kept_) all.push_back(kept_);
    return all;
}

bool SceneManager::MoveObjectToScene(const std::shared_ptr<SceneObject>& object, const std::shared_ptr<Scene>& scene) {
    if (IsNull(object) || !scene || !scene->IsValid()) return false;
    if (scene != kept_ && std::find(scenes_.begin(), scenes_.end(), scene) == scenes_.end()) return false;
    // Only roots belong to a scene's list, so moving a child moves the whole hierarchy above and
    // below it.
    SceneObject* root = object.get();
    while (root->parent_) root = root->parent_;
    if (root->scene_ == scene.get()) return true;
    // Keeps the object alive while it has left one scene and not yet joined the other.
    auto keep = root->SharedAs<SceneObject>();
    root->Unlink();
    root->Link(nullptr, scene.get());
    return true;
}

void SceneManager::UnloadAll() {
    // Queued operations are dropped without being completed, so their callbacks do not run from
    // here.
    queued_.clear();
    for (const auto& s : AllScenes()) DestroyScene(s);
    kept_.reset();
    active_.reset();
}

void SceneManager::DestroyScene(const std::shared_ptr<Scene>& scene) {
    // The scene leaves the list before its objects are destroyed, so code run by their destruction
    // no longer finds it there. With A, B and C loaded and B active, destroying B makes A active;
    // listeners are told of the unload last, when the scene is empty.
    std::erase(scenes_, scene);
    if (active_ == scene) active_ = scenes_.empty() ? nullptr : scenes_.front();
    // Roots are unlinked as they are destroyed; objects made during destruction land in another scene.
    for (const auto& root : std::vector(scene->RootObjects())) root->DestroyNow();
    scene->Unload();
    sceneUnloaded_.Invoke(scene);
}

}  // namespace vornel
