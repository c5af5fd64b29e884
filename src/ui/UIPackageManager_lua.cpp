/*
 * Registers the package manager for scripts. RemovePackage, SetButtonSound and RefCount are bound
 * directly; AddPackage goes through a lambda, because a script's loader returns a bare object
 * where the toolkit expects a LoadedResource that also says how to destroy it.
 */
#include <functional>

#include "platform/core/TypeBuilder.h"
#include "platform/engine/ReflectionHelpers.h"
#include "platform/luabind/ContainerConvert.h"
#include "platform/luabind/Handler.h"
#include "src/ui/UIPackageManager.h"

namespace vornel::game {

const TypeInfo* UIPackageManager::Type() const { return TypeRegistry::Instance().Find<UIPackageManager>(); }

void ReflectUIPackageManager() {
    using M = UIPackageManager;
    // A script's resource loader answers (name, extension, type) with the asset; the toolkit never destroys it.
    using ScriptLoader = std::function<std::shared_ptr<Object>(std::string, std::string, std::string)>;
    auto b = TypeBuilder<M>("UIPackageManager");
    b.Base<fw::FrameworkComponent>()
        .Constructor<>()
        .Field("PackagePool", &M::PackagePool, false)
        .Method("RemovePackage", &M::RemovePackage)
        .Method("SetButtonSound", &M::SetButtonSound)
        .Method("RefCount", &M::RefCount);
    reflection::Method<M, std::shared_ptr<ui::UiPackage>, Bytes, std::string, ScriptLoader>(
        b.Info(), "AddPackage", [](M& m, const Bytes& bytes, const std::string& name, const ScriptLoader& loader) {
            // Without a script loader this stays an empty function, which the toolkit can test
            // for. Wrapping an empty loader would give a callable that looks usable but throws
            // std::bad_function_call when called.
            ui::UiPackage::ResourceLoader resources;
            if (loader)
                resources = [loader](const std::string& n, const std::string& ext, const std::string& type) {
                    return ui::LoadedResource{loader(n, ext, type), ui::DestroyMethod::None};
                };
            return m.AddPackage(bytes, name, std::move(resources));
        });
}

}  // namespace vornel::game
