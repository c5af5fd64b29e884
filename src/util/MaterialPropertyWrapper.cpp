/*
 * Checks each write against the renderer's material, then stores it in one block kept for the
 * wrapper's lifetime and applies that whole block.
 */
#include "src/util/MaterialPropertyWrapper.h"

#include "platform/engine/render/Material.h"
#include "platform/engine/render/MaterialPropertyBlock.h"
#include "platform/engine/render/Renderer.h"

namespace vornel::game {

MaterialPropertyWrapper::MaterialPropertyWrapper(const std::shared_ptr<Renderer>& renderer)
    : renderer_(renderer), block_(std::make_shared<MaterialPropertyBlock>()) {
    // For a null renderer material_ stays empty, so HasProperty and both setters return false.
    if (IsNull(renderer)) return;
    material_ = renderer->GetMaterial();
    renderer->GetPropertyBlock(block_);
}

bool MaterialPropertyWrapper::HasProperty(const std::string& name) const {
    return !IsNull(material_) && material_->HasProperty(name);
}

bool MaterialPropertyWrapper::Usable(const std::string& name) const {
    // The renderer is held weakly and can go away between calls, so each setter tests it here
    // before locking it again.
    return HasProperty(name) && !IsNull(renderer_.lock());
}

bool MaterialPropertyWrapper::SetFloat(const std::string& name, float value) {
    if (!Usable(name)) return false;
    block_->SetFloat(name, value);
    renderer_.lock()->SetPropertyBlock(block_);
    return true;
}

bool MaterialPropertyWrapper::SetColor(const std::string& name, const Color& value) {
    if (!Usable(name)) return false;
    block_->SetColor(name, value);
    renderer_.lock()->SetPropertyBlock(block_);
    return true;
}

}  // namespace vornel::game
