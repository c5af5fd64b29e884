#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/render/Bounds.h"
#include "platform/engine/render/MaterialPropertyBlock.h"

namespace vornel {

class Material;
class Transform;

// What draws an object: its material slots, a property block over them, and a box in the space of its transform
// (localBounds, a unit cube about the origin by default) whose world box is `bounds`.
//
// Shared and own materials: `sharedMaterial(s)` are the slots as assigned (content assigns these). Reading
// `material(s)` gives the renderer its own copy of each slot's material, made on the first read and kept, and the
// slot holds that copy from then on (so `sharedMaterial` then reads the copy too). Assigning `material(s)` makes
// the given materials the renderer's own, except that a copy made for another renderer is copied again. Copies a
// renderer made are destroyed with it.
//
// Active and enabled renderers are listed for the running engine (ActiveRenderers) in no particular order; the
// camera library marks them visible while a camera sees them.
class Renderer : public Component {
public:
    const TypeInfo* Type() const override;

    std::shared_ptr<Material> GetSharedMaterial() const;
    void SetSharedMaterial(const std::shared_ptr<Material>& material);
    std::vector<std::shared_ptr<Material>> GetSharedMaterials() const;
    void SetSharedMaterials(const std::vector<std::shared_ptr<Material>>& materials);
    // The renderer's own material of slot 0 (made when needed); null without a material.
    std::shared_ptr<Material> GetMaterial();
    void SetMaterial(const std::shared_ptr<Material>& material);
    std::vector<std::shared_ptr<Material>> GetMaterials();
    void SetMaterials(const std::vector<std::shared_ptr<Material>>& materials);
    int MaterialCount() const { return static_cast<int>(slots_.size()); }
    // Whether slot `index` holds a copy this renderer made or a material assigned as its own.
    bool HasOwnMaterial(int index) const;

    // The block's values are copied in; an empty block or null removes them.
    void SetPropertyBlock(const std::shared_ptr<MaterialPropertyBlock>& block);
    // Fills `block` with the renderer's values (it is emptied first).
    void GetPropertyBlock(const std::shared_ptr<MaterialPropertyBlock>& block) const;
    bool HasPropertyBlock() const { return !block_.IsEmpty(); }
    const MaterialPropertyBlock& PropertyBlock() const { return block_; }

    const Bounds& LocalBounds() const { return localBounds_; }
    void SetLocalBounds(const Bounds& bounds) { localBounds_ = bounds; }
    // The world box of the local bounds (through the transform's position, rotation and scale).
    Bounds GetBounds() const;
    // The transform the local bounds are in.
    virtual std::shared_ptr<Transform> BoundsTransform() const;

    // The colour it is drawn in headless pictures: the property block's "_Color", else slot 0's "_Color", else
    // its "_MainColor", else white; alpha from the same value.
    Color DrawColor() const;

    bool IsVisible() const { return visible_; }
    // Set by the camera library's visibility pass; true when the value changed.
    bool SetVisible(bool visible);
    std::int32_t SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(std::int32_t order) { sortingOrder_ = order; }
    bool InStaticBatch() const { return staticBatchRoot_ != nullptr || staticBatched_; }
    void MarkStaticBatched(const std::shared_ptr<Transform>& root);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The active and enabled renderers of the running engine.
    static const std::vector<Renderer*>& ActiveRenderers();

private:
    struct Slot {
        std::shared_ptr<Material> material;
        bool own = false;
    };
    std::shared_ptr<Material> OwnMaterial(std::size_t index);
    std::shared_ptr<Material> Adopt(const std::shared_ptr<Material>& material);

    std::vector<Slot> slots_;
    std::vector<std::weak_ptr<Material>> made_;  // copies this renderer made
    MaterialPropertyBlock block_;
    Bounds localBounds_{Vector3::zero, Vector3::one};
    bool visible_ = false;
    bool listed_ = false;
    std::size_t listIndex_ = 0;
    std::int32_t sortingOrder_ = 0;
    bool staticBatched_ = false;
    std::shared_ptr<Transform> staticBatchRoot_;
};

}  // namespace vornel
