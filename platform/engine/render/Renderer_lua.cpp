/*
 * Describes Renderer to the reflection registry: its plain properties and property block methods,
 * the shared material slots, and the renderer's own materials. The shared properties are built by
 * hand as PropertyInfo records because their setters accept more than a material object. The order
 * of registration matters to cloning.
 */
#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Renderer.h"
#include "platform/luabind/ContainerConvert.h"

namespace vornel {

void ReflectRenderer() {
    using Ptr = std::shared_ptr<Material>;
    using List = lua::Array<Ptr>;
    auto b = TypeBuilder<Renderer>("Renderer");
    b.Base<Component>()
        .Property("isVisible", &Renderer::IsVisible)
        .Property("bounds", &Renderer::GetBounds)
        .Property("localBounds", &Renderer::LocalBounds, &Renderer::SetLocalBounds)
        .Property("sortingOrder", &Renderer::SortingOrder, &Renderer::SetSortingOrder)
        .Property("inStaticBatch", &Renderer::InStaticBatch)
        .Method("SetPropertyBlock", &Renderer::SetPropertyBlock)
        .Method("GetPropertyBlock", &Renderer::GetPropertyBlock)
        .Method("HasPropertyBlock", &Renderer::HasPropertyBlock);
    TypeInfo& info = b.Info();

    // The shared slots are what content assigns: a material, or a material file ({"asset": "Body.mat"}). They are
    // described before the own materials, so that copying a renderer (SceneObject::Instantiate) ends with the
    // copies of the original's own materials in the clone.
    PropertyInfo shared;
    shared.name = "sharedMaterial";
    // Declared as Any so that the setter receives the raw value and Material::FromAny can turn it
    // into a material.
    shared.value = ParamOf<Any>();
    shared.get = [](void* self) { return Any(TypeBuilder<Renderer>::Self(self)->GetSharedMaterial()); };
    shared.set = [](void* self, const Any& v) {
        TypeBuilder<Renderer>::Self(self)->SetSharedMaterial(Material::FromAny(v));
    };
    info.AddProperty(std::move(shared));

    PropertyInfo sharedList;
    sharedList.name = "sharedMaterials";
    sharedList.value = ParamInfo{ValueType::List, nullptr};
    sharedList.get = [](void* self) {
        return AnyConvert<List>::To(List(TypeBuilder<Renderer>::Self(self)->GetSharedMaterials()));
    };
    sharedList.set = [](void* self, const Any& v) {
        List materials;
        for (const Any& item : AnyConvert<std::vector<Any>>::From(v)) materials.push_back(Material::FromAny(item));
        // The slots are replaced only after every item has been converted, so an item that throws
        // leaves the renderer as it was. The slot count becomes the length of the list.
        TypeBuilder<Renderer>::Self(self)->SetSharedMaterials(materials);
    };
    info.AddProperty(std::move(sharedList));

    // Reading this property has a side effect: GetMaterial may put a copy into slot 0, after which
    // "sharedMaterial" returns that copy too. Code that only inspects a renderer should read the
    // shared properties. The same holds for "materials" and all slots.
    reflection::Property<Renderer, Ptr>(
        info, "material", [](Renderer& r) { return r.GetMaterial(); },
        [](Renderer& r, const Ptr& m) { r.SetMaterial(m); });
    reflection::Property<Renderer, List>(
        info, "materials", [](Renderer& r) { return List(r.GetMaterials()); },
        [](Renderer& r, const List& m) { r.SetMaterials(m); });
}

}  // namespace vornel
