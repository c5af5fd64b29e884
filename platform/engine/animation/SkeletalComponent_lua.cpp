/*
 * Describes the skeletal animation types to reflection under the names that scripts and content
 * use. Plain members bind straight to fields and methods, while those that need a conversion get a
 * lambda or a hand-built PropertyInfo. Writes to skeletonData and animationName go through
 * setters, so they take effect on a component that is already built.
 */
#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/animation/SkeletalAnimation.h"
#include "platform/engine/animation/SkeletonAnimator.h"
#include "platform/engine/render/Material.h"
#include "platform/luabind/ContainerConvert.h"

namespace vornel {
namespace {

// A material set: materials, or material files ({"asset": "Body.mat"}) in content.
void MaterialSet(TypeInfo& info, const std::string& name,
                 std::vector<std::shared_ptr<Material>> SkeletalComponent::*member) {
    // The list declares no element type; the setter below decides what an item may be by passing
    // each one to Material::FromAny.
    PropertyInfo p;
    p.name = name;
    p.value = ParamInfo{ValueType::List, nullptr};
    // The lambdas outlive this call, so they capture the member pointer by value.
    p.get = [member](void* self) {
        return AnyConvert<lua::Array<std::shared_ptr<Material>>>::To(
            TypeBuilder<SkeletalComponent>::Self(self)->*member);
    };
    p.set = [member](void* self, const Any& v) {
        // Fills a separate vector first: if FromAny throws on an item, the component keeps its
        // previous set. On success the whole set is replaced, and an empty list clears it.
        std::vector<std::shared_ptr<Material>> materials;
        for (const Any& item : AnyConvert<std::vector<Any>>::From(v)) materials.push_back(Material::FromAny(item));
        TypeBuilder<SkeletalComponent>::Self(self)->*member = std::move(materials);
    };
    info.AddProperty(std::move(p));
}

}  // namespace

void ReflectSkeletalComponent() {
    // The numbers repeat those of the C++ enum and must change with it, because MaskMaterials
    // switches on the stored value.
    ReflectEnum<SkeletonMaskInteraction>("SkeletonMaskInteraction",
                                         {{"MaskDisabled", 0}, {"InsideMask", 1}, {"OutsideMask", 2}});
    auto data = TypeBuilder<SkeletonData>("SkeletonData");
    data.Constructor<>()
        .Field("name", &SkeletonData::name)
        .Method("AddAnimation", &SkeletonData::AddAnimation)
        .Method("HasAnimation", &SkeletonData::HasAnimation)
        .Method("GetDuration", &SkeletonData::Duration)
        .Static("Parse", &SkeletonData::Parse);
    reflection::Method<SkeletonData, lua::Array<std::string>>(
        data.Info(), "GetAnimationNames", [](SkeletonData& d) { return lua::Array<std::string>(d.AnimationNames()); });
    TypeBuilder<Skeleton>("Skeleton")
        .Field("color", &Skeleton::color)
        .Property("alpha", &Skeleton::Alpha, &Skeleton::SetAlpha)
        .Method("SetToSetupPose", &Skeleton::SetToSetupPose);
    TypeBuilder<SkeletonTrackEntry>("SkeletonTrackEntry")
        .Field("trackIndex", &SkeletonTrackEntry::trackIndex, false)
        .Field("animationName", &SkeletonTrackEntry::animationName, false)
        .Field("loop", &SkeletonTrackEntry::loop)
        .Field("time", &SkeletonTrackEntry::time)
        .Field("duration", &SkeletonTrackEntry::duration, false)
        .Field("timeScale", &SkeletonTrackEntry::timeScale)
        .Field("delay", &SkeletonTrackEntry::delay)
        .Property("isComplete", &SkeletonTrackEntry::IsComplete)
        .Property("completedLoops", &SkeletonTrackEntry::CompletedLoops);
    TypeBuilder<SkeletalAnimationState>("SkeletalAnimationState")
        .Field("timeScale", &SkeletalAnimationState::timeScale)
        .Property("trackCount", &SkeletalAnimationState::TrackCount)
        .Method("SetAnimation", &SkeletalAnimationState::SetAnimation)
        .Method("AddAnimation", &SkeletalAnimationState::AddAnimation)
        .Method("GetCurrent", &SkeletalAnimationState::GetCurrent)
        .Method("ClearTrack", &SkeletalAnimationState::ClearTrack)
        .Method("ClearTracks", &SkeletalAnimationState::ClearTracks)
        .Method("Update", &SkeletalAnimationState::Update);

    using S = SkeletalComponent;
    // No constructor is registered for this base, unlike for the two derived types at the end.
    // Writing skeletonDataName stores the name only; the data itself arrives through skeletonData
    // below.
    auto b = TypeBuilder<S>("SkeletalComponent");
    b.Base<Component>()
        .Field("skeletonDataName", &S::skeletonDataName)
        .Field("maskInteraction", &S::maskInteraction)
        .Property("skeleton", &S::GetSkeleton)
        .Property("valid", &S::IsValid)
        .Method("Initialize", &S::Initialize);
    TypeInfo& info = b.Info();
    // Skeleton data, or a skeleton data file ({"asset": "Hero.skeleton"}) in content.
    PropertyInfo dataProperty;
    dataProperty.name = "skeletonData";
    // Declared as Any so that both data objects and text assets reach FromAny, which tells them
    // apart. SetData then rebuilds a component that already has a skeleton.
    dataProperty.value = ParamOf<Any>();
    dataProperty.get = [](void* self) { return Any(TypeBuilder<S>::Self(self)->Data()); };
    dataProperty.set = [](void* self, const Any& v) { TypeBuilder<S>::Self(self)->SetData(SkeletonData::FromAny(v)); };
    info.AddProperty(std::move(dataProperty));
    MaterialSet(info, "maskDisabledMaterials", &S::maskDisabledMaterials);
    MaterialSet(info, "insideMaskMaterials", &S::insideMaskMaterials);
    MaterialSet(info, "outsideMaskMaterials", &S::outsideMaskMaterials);
    // Follows maskInteraction on each read: with InsideMask it gives insideMaskMaterials.
    reflection::ReadOnly<S, lua::Array<std::shared_ptr<Material>>>(
        info, "maskMaterials", [](S& s) { return lua::Array<std::shared_ptr<Material>>(s.MaskMaterials()); });

    // A write to animationName must reach the running state, hence the setter. SetAnimationName
    // reads loop at that moment, so a script that wants a looping animation sets loop first.
    TypeBuilder<SkeletalAnimation>("SkeletalAnimation")
        .Base<SkeletalComponent>()
        .Constructor<>()
        .Field("timeScale", &SkeletalAnimation::timeScale)
        .Field("loop", &SkeletalAnimation::loop)
        .Property("animationName", &SkeletalAnimation::AnimationName, &SkeletalAnimation::SetAnimationName)
        .Property("state", &SkeletalAnimation::State);
    TypeBuilder<SkeletonAnimator>("SkeletonAnimator").Base<SkeletalComponent>().Constructor<>();
}

}  // namespace vornel
