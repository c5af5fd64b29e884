#pragma once

#include <memory>
#include <string>

#include <rapidjson/document.h>

#include "platform/engine/render/MaterialValue.h"

namespace vornel {
class Shader;
}

namespace vornel::render_content {

// Readers shared by the shader and material descriptions; every error is a ContentError that starts with
// `source` and names the key.
rapidjson::Document Parse(const std::string& json, const std::string& source);
std::string Str(const rapidjson::Value& v);
// A property value: a number (float), {"color": [r, g, b(, a)]}, {"vector": [x(, y, z, w)]} or {"texture": null}.
MaterialValue ReadValue(const rapidjson::Value& v, const std::string& source, const std::string& where);
// A shader description (Shader::Parse reads one from text).
std::shared_ptr<Shader> ReadShader(const rapidjson::Value& v, const std::string& source);
[[noreturn]] void Fail(const std::string& source, const std::string& what);

}  // namespace vornel::render_content
