/*
 * Builds and drives the runtime side of a skeletal component. Awake or a data change leads to
 * Initialize, which makes a new skeleton and, in the SkeletalAnimation override, a new animation
 * state over the current data. Until the first Initialize, the setters only store their values,
 * and Initialize picks them up.
 */
#include "platform/engine/animation/SkeletalComponent.h"

#include "platform/core/Type.h"
#include "platform/engine/Time.h"
#include "platform/engine/animation/SkeletalAnimation.h"
#include "platform/engine/animation/SkeletonAnimator.h"
#include "platform/engine/render/Material.h"

namespace vornel {

const TypeInfo* SkeletalComponent::Type() const { return TypeRegistry::Instance().Find<SkeletalComponent>(); }
const TypeInfo* SkeletalAnimation::Type() const { return TypeRegistry::Instance().Find<SkeletalAnimation>(); }
const TypeInfo* SkeletonAnimator::Type() const { return TypeRegistry::Instance().Find<SkeletonAnimator>(); }

void SkeletalComponent::Awake() { Initialize(false); }

void SkeletalComponent::SetData(const std::shared_ptr<SkeletonData>& data) {
    data_ = data;
    if (data && skeletonDataName.empty()) skeletonDataName = data->name;
    // Data set before the first build is only stored. Later data forces a rebuild, since the
    // existing animation state was made from the old data.
    if (IsValid()) Initialize(true);
}

const std::vector<std::shared_ptr<Material>>& SkeletalComponent::MaskMaterials() const {
    return MaskMaterials(maskInteraction);
}

const std::vector<std::shared_ptr<Material>>& SkeletalComponent::MaskMaterials(
    SkeletonMaskInteraction interaction) const {
    static const std::vector<std::shared_ptr<Material>> none;
    switch (interaction) {
        case SkeletonMaskInteraction::MaskDisabled:
            return maskDisabledMaterials;
        case SkeletonMaskInteraction::InsideMask:
            return insideMaskMaterials;
        case SkeletonMaskInteraction::OutsideMask:
            return outsideMaskMaterials;
    }
    // Reached only by a value outside the enum; the static empty vector keeps the returned
    // reference valid.
    return none;
}

void SkeletalComponent::Initialize(bool overwrite) {
    if (IsValid() && !overwrite) return;
    skeleton_ = std::make_shared<Skeleton>();
}

void SkeletalAnimation::Initialize(bool overwrite) {
    if (IsValid() && !overwrite) return;
    // Passes true because the decision to rebuild is already made; false would keep an old
    // skeleton.
    SkeletalComponent::Initialize(true);
    state_ = std::make_shared<SkeletalAnimationState>(data_);
    if (!animationName_.empty() && data_) state_->SetAnimation(0, animationName_, loop);
}

void SkeletalAnimation::SetAnimationName(const std::string& name) {
    animationName_ = name;
    // Without a state, the stored name waits for Initialize, which starts it on track 0.
    if (!state_) return;
    if (name.empty())
        state_->ClearTrack(0);
    else
        state_->SetAnimation(0, name, loop);
}

void SkeletalAnimation::Update() {
    if (state_) state_->Update(Time::DeltaTime() * timeScale);
}

}  // namespace vornel
