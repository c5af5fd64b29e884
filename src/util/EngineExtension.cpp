/*
 * Stateless operations on engine objects: each call tests its target for null first, then acts on
 * it directly or on the components and children gathered from it. No data is kept between calls.
 * Lookups that fail return a fixed value such as -1 or null, while an unknown layer or stream name
 * goes to the engine log. Material changes go to shared materials, so they also reach renderers
 * outside the given object.
 */
#include "src/util/EngineExtension.h"

#include <vector>

#include "platform/engine/EngineLog.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/animation/TimelineDirector.h"
#include "platform/engine/animation/Timeline.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/SkinnedMeshRenderer.h"

namespace vornel::game {

void EngineExtension::Release(const std::shared_ptr<Object>& object, bool immediate) {
    // The leading :: is needed: inside this class a plain IsNull finds the member that takes an
    // Any and hides the engine's function.
    if (::vornel::IsNull(object)) return;
    if (immediate)
        SceneObject::DestroyImmediate(object);
    else
        SceneObject::Destroy(object);
}

void EngineExtension::ChangeLayer(const std::shared_ptr<SceneObject>& object, const std::string& layerName, bool all) {
    if (::vornel::IsNull(object)) return;
    const int layer = LayerMask::NameToLayer(layerName);
    // A negative index means the name is unknown. Testing it before the first SetLayer keeps a
    // failed call from changing part of the tree.
    if (layer < 0) {
        EngineLog::LogError("ChangeLayer: no layer named \"" + layerName + "\"");
        return;
    }
    object->SetLayer(layer);
    if (!all) return;
    // The object's own layer is set above whether it is active or not; the walk below starts at
    // its children and leaves inactive ones out.
    const std::vector<std::shared_ptr<SceneObject>> children = object->Children();
    for (const auto& child : children)
        child->Visit(
            [layer](SceneObject& o) {
                o.SetLayer(layer);
                // True keeps the walk going; FindName returns false from its visitor to end it.
                return true;
            },
            false);
}

void EngineExtension::EnableShaderPass(const std::shared_ptr<SceneObject>& object, const std::string& passName,
                                       bool enabled) {
    if (::vornel::IsNull(object)) return;
    // One shared material per renderer is switched here, whereas SetToonShaderParam goes through
    // the renderer's whole material list.
    for (const auto& renderer : object->GetComponentsInChildren<SkinnedMeshRenderer>(false))
        if (auto material = renderer->GetSharedMaterial(); !::vornel::IsNull(material))
            material->SetShaderPassEnabled(passName, enabled);
}

std::shared_ptr<SceneObject> EngineExtension::FindName(const std::shared_ptr<SceneObject>& object,
                                                       const std::string& name) {
    if (::vornel::IsNull(object)) return nullptr;
    std::shared_ptr<SceneObject> found;
    object->Visit(
        [&](SceneObject& o) {
            // Testing found first keeps the earliest match even if the visitor is called again
            // after it has returned false.
            if (!found && o.Name() == name) found = o.SharedAs<SceneObject>();
            return !found;
        },
        true);
    return found;
}

void EngineExtension::RemoveAllChild(const std::shared_ptr<SceneObject>& object) {
    if (::vornel::IsNull(object)) return;
    // The loop runs over its own list of children, so destroying them cannot disturb the
    // iteration.
    const std::vector<std::shared_ptr<SceneObject>> children = object->Children();
    for (const auto& child : children) SceneObject::Destroy(child);
}

bool EngineExtension::IsNull(const Any& object) {
    if (object.IsNone()) return true;
    // A value that is neither none nor an object, a number for example, counts as not null.
    if (object.GetKind() != Any::Kind::Object) return false;
    return ::vornel::IsNull(object.AsObject());
}

bool EngineExtension::PlayAnimation(const std::shared_ptr<SceneObject>& object, const std::string& stateName) {
    if (::vornel::IsNull(object)) return false;
    for (const auto& animator : object->GetComponentsInChildren<Animator>(false)) {
        // Animators without a controller are passed over before Play, and so are disabled ones;
        // the loop goes on, so several animators can start the same state.
        if (!animator->HasController() || !animator->IsActiveAndEnabled()) continue;
        const auto owner = animator->GetSceneObject();
        if (!owner || !owner->ActiveSelf()) continue;
        animator->Play(stateName, 0, 0.0f);
    }
    return false;
}

float EngineExtension::GetAnimationLength(const std::shared_ptr<SceneObject>& object, const std::string& clipName) {
    // -1 cannot be confused with a real clip, whose length is zero or more.
    if (::vornel::IsNull(object)) return -1.0f;
    for (const auto& animator : object->GetComponentsInChildren<Animator>(false)) {
        if (!animator->HasController()) continue;
        // Animators are searched in the order they were gathered, and the first clip with the name
        // ends the search, even if a later controller has a longer one.
        for (const auto& clip : animator->Controller()->AnimationClips())
            if (clip && clip->name == clipName) return clip->length;
    }
    return -1.0f;
}

bool EngineExtension::isPlayAnimation(const std::shared_ptr<SceneObject>& object, const std::string& stateName) {
    if (::vornel::IsNull(object)) return false;
    // Looks at the object's own animator, so a state that PlayAnimation started on a child's
    // animator is not reported here.
    const auto animator = object->GetComponent<Animator>();
    return animator && animator->HasController() && animator->GetCurrentAnimatorStateInfo(0).IsName(stateName);
}

void EngineExtension::SetBindValue(const std::shared_ptr<TimelineDirector>& director, const std::string& streamName,
                                   const std::shared_ptr<Object>& value) {
    if (::vornel::IsNull(director)) return;
    if (const auto& timeline = director->GetPlayableAsset()) {
        for (const auto& output : timeline->Outputs()) {
            if (output.streamName != streamName) continue;
            director->SetGenericBinding(output.key, value);
            // Returning here binds one output even when several share the name, and skips the
            // error below. A director without a timeline reaches that same error.
            return;
        }
    }
    EngineLog::LogError("没找到: " + streamName);
}

void EngineExtension::SetLightIntensity(const std::shared_ptr<SceneObject>& object, float intensity) {
    if (::vornel::IsNull(object)) return;
    if (auto light = object->GetComponent<Light>()) light->intensity = intensity;
}

float EngineExtension::GetLightIntensity(const std::shared_ptr<SceneObject>& object) {
    if (::vornel::IsNull(object)) return 0.0f;
    const auto light = object->GetComponent<Light>();
    // 0 can also be the intensity of an existing light, so the result does not tell whether there
    // is one.
    return light ? light->intensity : 0.0f;
}

void EngineExtension::SetToonShaderParam(const std::shared_ptr<SceneObject>& object, const Color& color,
                                         float shadowThreshold, float rimThreshold, float rimPower,
                                         float specularScale, float edgeSmoothness, float outlineWidth) {
    if (::vornel::IsNull(object)) return;
    // Plain float properties go through this table; colour and outline width are handled apart
    // because one has another type and the other an exception by material name.
    const std::pair<const char*, float> floats[] = {{"_ShadowThreshold", shadowThreshold},
                                                    {"_RimThreshold", rimThreshold},
                                                    {"_RimPower", rimPower},
                                                    {"_SpecularScale", specularScale},
                                                    {"_EdgeSmoothness", edgeSmoothness}};
    for (const auto& renderer : object->GetComponentsInChildren<SkinnedMeshRenderer>(true)) {
        for (const auto& material : renderer->GetSharedMaterials()) {
            // Empty material slots are skipped. A material used by two renderers is written twice
            // with the same values.
            if (::vornel::IsNull(material)) continue;
            if (material->HasProperty("_Color")) material->SetColor("_Color", color);
            for (const auto& [name, value] : floats)
                if (material->HasProperty(name)) material->SetFloat(name, value);
            if (material->HasProperty("_OutlineWidth"))
                material->SetFloat("_OutlineWidth", material->Name() == "ren6" ? 0.0f : outlineWidth);
        }
    }
}

}  // namespace vornel::game
