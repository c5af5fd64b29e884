/*
 * Turns JSON text into material values and reports bad content as ContentError. Parse yields a
 * document whose root is an object, and ReadValue then converts single members of it. Every
 * failure goes through Fail, which puts the source name before the message.
 */
#include "platform/engine/render/RenderContent.h"

#include <rapidjson/error/en.h>

#include "platform/engine/ContentError.h"

namespace vornel::render_content {

void Fail(const std::string& source, const std::string& what) { throw ContentError(source + ": " + what); }

rapidjson::Document Parse(const std::string& json, const std::string& source) {
    rapidjson::Document doc;
    // The iterative parser keeps its stack on the heap, so deeply nested input cannot exhaust the
    // call stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (doc.HasParseError())
        Fail(source, "invalid JSON at offset " + std::to_string(doc.GetErrorOffset()) + ": " +
                         rapidjson::GetParseError_En(doc.GetParseError()));
    if (!doc.IsObject()) Fail(source, "expects a JSON object");
    return doc;
}

// Passing the length keeps embedded null characters. The value must be a string.
std::string Str(const rapidjson::Value& v) { return std::string(v.GetString(), v.GetStringLength()); }

namespace {

Vector4 Numbers(const rapidjson::Value& v, std::size_t least, const Vector4& fill, const std::string& source,
                const std::string& where) {
    if (!v.IsArray() || v.Size() < least || v.Size() > 4)
        Fail(source, where + ": expects an array of " + std::to_string(least) + " to 4 numbers");
    // Starts from the fill, so missing components keep it: the colour [1, 0.5, 0] becomes (1, 0.5,
    // 0, 1).
    float out[4] = {fill.x, fill.y, fill.z, fill.w};
    for (rapidjson::SizeType i = 0; i < v.Size(); ++i) {
        if (!v[i].IsNumber()) Fail(source, where + ": expects numbers");
        out[i] = static_cast<float>(v[i].GetDouble());
    }
    return {out[0], out[1], out[2], out[3]};
}

}  // namespace

MaterialValue ReadValue(const rapidjson::Value& v, const std::string& source, const std::string& where) {
    if (v.IsNumber()) return MaterialValue::Float(static_cast<float>(v.GetDouble()));
    // Exactly one member is required, so an object with both "color" and "vector" is rejected.
    if (v.IsObject() && v.MemberCount() == 1) {
        const auto& m = *v.MemberBegin();
        const std::string kind = Str(m.name);
        if (kind == "color") return MaterialValue::Vector(Numbers(m.value, 3, {0, 0, 0, 1}, source, where));
        if (kind == "vector") return MaterialValue::Vector(Numbers(m.value, 1, {0, 0, 0, 0}, source, where));
        if (kind == "texture") {
            if (!m.value.IsNull()) Fail(source, where + ": a texture property is declared with null");
            return MaterialValue::Texture(nullptr);
        }
    }
    // Unknown keys also end here.
    Fail(source, where + ": expects a number, {\"color\": [...]}, {\"vector\": [...]} or {\"texture\": null}");
}

}  // namespace vornel::render_content
