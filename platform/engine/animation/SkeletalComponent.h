#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/animation/Skeleton.h"
#include "platform/engine/animation/SkeletonData.h"

namespace vornel {

class Material;

// How a skeletal model draws against a sprite mask.
enum class SkeletonMaskInteraction : std::int32_t { MaskDisabled = 0, InsideMask = 1, OutsideMask = 2 };

// The base of the 2D skeletal components: the skeleton data (by name and as data), the posed skeleton, and the
// three material sets it draws with by mask interaction.
class SkeletalComponent : public Component {
public:
    const TypeInfo* Type() const override;

    void Awake() override;

    std::string skeletonDataName;
    SkeletonMaskInteraction maskInteraction = SkeletonMaskInteraction::MaskDisabled;
    std::vector<std::shared_ptr<Material>> maskDisabledMaterials;
    std::vector<std::shared_ptr<Material>> insideMaskMaterials;
    std::vector<std::shared_ptr<Material>> outsideMaskMaterials;

    const std::shared_ptr<SkeletonData>& Data() const { return data_; }
    void SetData(const std::shared_ptr<SkeletonData>& data);
    const std::shared_ptr<Skeleton>& GetSkeleton() const { return skeleton_; }
    // Whether the skeleton has been built.
    bool IsValid() const { return skeleton_ != nullptr; }

    // The material set of the current mask interaction.
    const std::vector<std::shared_ptr<Material>>& MaskMaterials() const;
    const std::vector<std::shared_ptr<Material>>& MaskMaterials(SkeletonMaskInteraction interaction) const;

    // Builds the skeleton (and its animation state) afresh; without `overwrite`, only when not built yet.
    virtual void Initialize(bool overwrite);

protected:
    std::shared_ptr<SkeletonData> data_;
    std::shared_ptr<Skeleton> skeleton_;
};

}  // namespace vornel
