#pragma once

#include <memory>

#include "platform/core/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Texture2D.h"

namespace vornel {

// An image element of a scene object: a texture drawn tinted by a colour (white shows the texture as it is;
// alpha 0 hides it). Headless, both are state for whoever presents the scene; without a texture the element
// is a plain rectangle of its colour.
class Image final : public Component {
public:
    const TypeInfo* Type() const override;

    Color color = Color::white;
    std::shared_ptr<Texture2D> texture;
};

}  // namespace vornel
