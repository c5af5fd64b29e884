#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Color.h"
#include "platform/core/Matrix4x4.h"
#include "platform/core/Object.h"
#include "platform/core/Vector4.h"

namespace vornel {

// One named shader property value of a material, a property block or the global set. Colours and vectors share
// the four-component slot, so a colour property reads as a vector and back.
struct MaterialValue {
    enum class Kind : std::uint8_t { Float, Vector, Texture, Matrix };

    Kind kind = Kind::Float;
    float number = 0;
    Vector4 vector;
    std::shared_ptr<Object> texture;  // a Texture2D or a RenderTexture
    Matrix4x4 matrix = Matrix4x4::identity;

    static MaterialValue Float(float f) {
        MaterialValue v;
        v.number = f;
        return v;
    }
    static MaterialValue Vector(const Vector4& x) {
        MaterialValue v;
        v.kind = Kind::Vector;
        v.vector = x;
        return v;
    }
    static MaterialValue Colour(const Color& c) { return Vector(c.ToVector4()); }
    static MaterialValue Texture(std::shared_ptr<Object> t) {
        MaterialValue v;
        v.kind = Kind::Texture;
        v.texture = std::move(t);
        return v;
    }
    static MaterialValue Matrix(const Matrix4x4& m) {
        MaterialValue v;
        v.kind = Kind::Matrix;
        v.matrix = m;
        return v;
    }

    float AsFloat() const { return kind == Kind::Float ? number : kind == Kind::Vector ? vector.x : 0.0f; }
    Vector4 AsVector() const {
        return kind == Kind::Vector  ? vector
               : kind == Kind::Float ? Vector4(number, number, number, number)
                                     : Vector4();
    }
    Color AsColor() const { return Color::FromVector4(AsVector()); }
    // Null when it holds no texture or the texture was destroyed.
    std::shared_ptr<Object> AsTexture() const { return kind == Kind::Texture && !IsNull(texture) ? texture : nullptr; }
};

}  // namespace vornel
