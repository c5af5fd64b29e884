#pragma once

#include <memory>
#include <string>

#include "platform/core/Color.h"

namespace vornel {
class Material;
class MaterialPropertyBlock;
class Renderer;
}  // namespace vornel

namespace vornel::game {

// Sets values on a renderer through its property block, only for properties its own material has: the block is
// read from the renderer when the wrapper is made, and every set writes the value into it and applies it to the
// renderer again. The material itself is not changed. A destroyed renderer makes every set do nothing.
class MaterialPropertyWrapper {
public:
    explicit MaterialPropertyWrapper(const std::shared_ptr<Renderer>& renderer);

    bool HasProperty(const std::string& name) const;
    // False when the material lacks the property (nothing is written then).
    bool SetFloat(const std::string& name, float value);
    bool SetColor(const std::string& name, const Color& value);

private:
    bool Usable(const std::string& name) const;

    std::weak_ptr<Renderer> renderer_;
    std::shared_ptr<Material> material_;
    std::shared_ptr<MaterialPropertyBlock> block_;
};

}  // namespace vornel::game
