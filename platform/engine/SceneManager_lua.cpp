/*
 * Registers scene loading, lookup and unloading with the reflection registry, so that callers that
 * know only names and argument types can use them. ReflectSceneManager has to run before those
 * names can be resolved. The registered functions hold no scene state and forward to the manager
 * that is current at the time of the call.
 */
#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"

namespace vornel {

void ReflectSceneManager() {
    using ScenePtr = std::shared_ptr<Scene>;
    // The numbers are written by hand, so a change to the values of LoadSceneMode has to be
    // repeated here.
    ReflectEnum<LoadSceneMode>("LoadSceneMode", {{"Single", 0}, {"Additive", 1}});
    TypeBuilder<SceneLoadOperation>("SceneLoadOperation")
        .Property("isDone", &SceneLoadOperation::IsDone)
        .Property("progress", &SceneLoadOperation::Progress)
        .Property("error", &SceneLoadOperation::Error)
        .Property("scene", &SceneLoadOperation::GetScene);

    // Scripts reach the running engine's scenes through statics.
    TypeInfo& info = reflection::StaticClass<SceneManager>("SceneManager").Info();
    // The manager is looked up inside each call, not once at registration, so the bindings keep
    // working when another manager becomes current.
    auto m = [] { return &SceneManager::Current(); };
    reflection::Static<ScenePtr>(info, "GetActiveScene", [m] { return m()->GetActiveScene(); });
    reflection::Static<bool, ScenePtr>(info, "SetActiveScene", [m](const ScenePtr& s) { return m()->SetActiveScene(s); });
    reflection::Static<ScenePtr, std::string>(info, "GetSceneByName",
                                              [m](const std::string& n) { return m()->GetSceneByName(n); });
    reflection::Static<ScenePtr, std::string>(info, "GetSceneByPath",
                                              [m](const std::string& p) { return m()->GetSceneByPath(p); });
    reflection::Static<ScenePtr, int>(info, "GetSceneAt", [m](int i) { return m()->GetSceneAt(i); });
    reflection::Static<int>(info, "GetSceneCount", [m] { return m()->SceneCount(); });
    reflection::Static<ScenePtr, std::string>(info, "LoadScene", [m](const std::string& n) { return m()->LoadScene(n); });
    // Shares its name with the registration above and is told apart by its argument list; the
    // shorter form leaves the mode to the C++ declaration.
    reflection::Static<ScenePtr, std::string, LoadSceneMode>(
        info, "LoadScene", [m](const std::string& n, LoadSceneMode mode) { return m()->LoadScene(n, mode); });
    reflection::Static<std::shared_ptr<SceneLoadOperation>, std::string, LoadSceneMode>(
        info, "LoadSceneAsync",
        [m](const std::string& n, LoadSceneMode mode) { return m()->LoadSceneAsync(n, mode); });
    reflection::Static<bool, std::string>(info, "UnloadScene", [m](const std::string& n) { return m()->UnloadScene(n); });
    reflection::Static<bool, std::shared_ptr<SceneObject>, ScenePtr>(
        info, "MoveObjectToScene",
        [m](const std::shared_ptr<SceneObject>& o, const ScenePtr& s) { return m()->MoveObjectToScene(o, s); });
}

}  // namespace vornel
