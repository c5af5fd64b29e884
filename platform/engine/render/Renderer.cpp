/*
 * Manages a renderer's material slots, property block and world box, and keeps the list of enabled
 * renderers. The shared getters leave the slots alone, while GetMaterial and GetMaterials go
 * through OwnMaterial, which swaps a private copy into the slot. SetMaterial and SetMaterials go
 * through Adopt, which copies only what belongs to another renderer. Both record their copies in
 * made_, which OnDestroy uses to destroy them.
 */
#include "platform/engine/render/Renderer.h"

#include <array>

#include "platform/core/Type.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/EngineLocal.h"
#include "platform/engine/render/Material.h"

namespace vornel {
namespace {

// The pointers do not own anything, so a listed renderer must get OnDisable before it is freed.
struct RendererList {
    std::vector<Renderer*> renderers;
};

RendererList& List() {
    static auto* local = new EngineLocal<RendererList>;
    return local->Get();
}

}  // namespace

const TypeInfo* Renderer::Type() const { return TypeRegistry::Instance().Find<Renderer>(); }

std::shared_ptr<Material> Renderer::GetSharedMaterial() const {
    return slots_.empty() || IsNull(slots_[0].material) ? nullptr : slots_[0].material;
}

void Renderer::SetSharedMaterial(const std::shared_ptr<Material>& material) {
    if (slots_.empty()) slots_.resize(1);
    // Replacing the whole slot also clears the own flag, so the next GetMaterial copies the new
    // material. A copy made earlier stays in made_ and is still destroyed with the renderer if it
    // lives that long.
    slots_[0] = Slot{material, false};
}

std::vector<std::shared_ptr<Material>> Renderer::GetSharedMaterials() const {
    std::vector<std::shared_ptr<Material>> out;
    out.reserve(slots_.size());
    for (const auto& s : slots_) out.push_back(IsNull(s.material) ? nullptr : s.material);
    return out;
}

void Renderer::SetSharedMaterials(const std::vector<std::shared_ptr<Material>>& materials) {
    slots_.clear();
    for (const auto& m : materials) slots_.push_back(Slot{m, false});
}

bool Renderer::HasOwnMaterial(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < slots_.size() && slots_[static_cast<std::size_t>(index)].own;
}

// The index must be below the slot count; the callers check that. The first read of a slot holding
// "Body" puts "Body (Instance)" in its place, and later reads return that same copy.
std::shared_ptr<Material> Renderer::OwnMaterial(std::size_t index) {
    Slot& slot = slots_[index];
    if (IsNull(slot.material)) return nullptr;
    if (slot.own) return slot.material;
    auto copy = std::make_shared<Material>(*slot.material);
    copy->SetName(slot.material->Name() + " (Instance)");
    // This mark is how Adopt in another renderer recognises the copy as someone else's.
    copy->SetCopyOwner(shared_from_this());
    made_.push_back(copy);
    slot = Slot{copy, true};
    return copy;
}

// A material with no copy owner is taken as it is, so two renderers given the same one share it
// and see each other's changes.
std::shared_ptr<Material> Renderer::Adopt(const std::shared_ptr<Material>& material) {
    if (IsNull(material)) return material;
    auto owner = material->CopyOwner();
    if (!owner || owner.get() == this) return material;
    // Another renderer's own copy (as Instantiate copies it): this renderer gets a copy of its own.
    auto copy = std::make_shared<Material>(*material);
    // The copy now belongs to this renderer, so assigning it here again does not copy it a second
    // time. No name suffix is added, unlike in OwnMaterial.
    copy->SetCopyOwner(shared_from_this());
    made_.push_back(copy);
    return copy;
}

std::shared_ptr<Material> Renderer::GetMaterial() { return slots_.empty() ? nullptr : OwnMaterial(0); }

void Renderer::SetMaterial(const std::shared_ptr<Material>& material) {
    if (slots_.empty()) slots_.resize(1);
    slots_[0] = Slot{Adopt(material), true};
}

std::vector<std::shared_ptr<Material>> Renderer::GetMaterials() {
    std::vector<std::shared_ptr<Material>> out;
    out.reserve(slots_.size());
    for (std::size_t i = 0; i < slots_.size(); ++i) out.push_back(OwnMaterial(i));
    return out;
}

void Renderer::SetMaterials(const std::vector<std::shared_ptr<Material>>& materials) {
    slots_.clear();
    for (const auto& m : materials) slots_.push_back(Slot{Adopt(m), true});
}

void Renderer::SetPropertyBlock(const std::shared_ptr<MaterialPropertyBlock>& block) {
    if (block)
        block_.CopyFrom(*block);
    else
        block_.Clear();
}

void Renderer::GetPropertyBlock(const std::shared_ptr<MaterialPropertyBlock>& block) const {
    if (block) block->CopyFrom(block_);
}

std::shared_ptr<Transform> Renderer::BoundsTransform() const { return GetTransform(); }

// Transforms all eight corners, because under rotation any of them can become the extreme. With
// extents of 1 and a turn of 45 degrees about y, the x and z extents grow to about 1.414 while y
// stays 1.
Bounds Renderer::GetBounds() const {
    auto t = BoundsTransform();
    if (!t) return localBounds_;
    const Vector3 c = localBounds_.center;
    const Vector3 e = localBounds_.extents;
    // Starts as an empty box at the transformed centre, which lies inside the result; starting at
    // the world origin would stretch the box to include it.
    Bounds out(t->TransformPoint(c), Vector3::zero);
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks the sign on one axis: i = 5 gives +x, -y, +z.
        const Vector3 corner(c.x + ((i & 1) ? e.x : -e.x), c.y + ((i & 2) ? e.y : -e.y), c.z + ((i & 4) ? e.z : -e.z));
        out.Encapsulate(t->TransformPoint(corner));
    }
    return out;
}

Color Renderer::DrawColor() const {
    if (const auto* v = block_.FindValue("_Color")) return v->AsColor();
    auto m = GetSharedMaterial();
    if (!m) return Color::white;
    if (m->HasProperty("_Color") || m->FindValue("_Color")) return m->GetColor("_Color");
    if (m->HasProperty("_MainColor") || m->FindValue("_MainColor")) return m->GetColor("_MainColor");
    return Color::white;
}

bool Renderer::SetVisible(bool visible) {
    if (visible_ == visible) return false;
    visible_ = visible;
    return true;
}

void Renderer::MarkStaticBatched(const std::shared_ptr<Transform>& root) {
    staticBatched_ = true;
    staticBatchRoot_ = root;
}

void Renderer::OnEnable() {
    // A second entry would overwrite listIndex_, and OnDisable could then remove only one of the
    // two.
    if (listed_) return;
    auto& list = List().renderers;
    listIndex_ = list.size();
    list.push_back(this);
    listed_ = true;
}

void Renderer::OnDisable() {
    if (!listed_) return;
    auto& list = List().renderers;
    if (listIndex_ < list.size() && list[listIndex_] == this) {
        // Removal without a search: the last renderer moves into the gap and has its index
        // corrected. Removing the first of three leaves the third at index 0, then the second.
        // When this renderer is itself the last, it is assigned to itself and popped.
        list[listIndex_] = list.back();
        list[listIndex_]->listIndex_ = listIndex_;
        list.pop_back();
    }
    listed_ = false;
    visible_ = false;
}

void Renderer::OnDestroy() {
    // Covers copies that have since left their slots, and also those other code still holds. The
    // pointers are weak, so a copy nobody kept is already gone and is skipped.
    for (auto& weak : made_)
        if (auto m = weak.lock()) m->Destroy();
    made_.clear();
}

// This is the live list, not a snapshot: enabling or disabling a renderer while looping over it
// can move entries or invalidate iterators.
const std::vector<Renderer*>& Renderer::ActiveRenderers() { return List().renderers; }

}  // namespace vornel
