#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/engine/ContentError.h"

namespace vornel {

// A shader variant collection (".shadervariants", JSON; see docs/formats.md): shaders by name, each with the
// keyword sets of the variants to compile ahead of use. WarmUp asks for them to be compiled now; the headless
// engine only records that it happened. Immutable apart from the warmed-up mark.
class ShaderVariantCollection final : public Object {
public:
    static constexpr const char* kExtension = ".shadervariants";

    struct Shader {
        std::string name;
        // One keyword set per variant; an empty set is the variant without keywords.
        std::vector<std::vector<std::string>> variants;
    };

    ShaderVariantCollection(std::string name, std::string source, std::vector<Shader> shaders);
    const TypeInfo* Type() const override;

    // From JSON text; `source` names it in messages. Throws ContentError naming the source and the entry.
    static std::shared_ptr<ShaderVariantCollection> Parse(const std::string& json, const std::string& source);

    // The file name without folder and extension.
    const std::string& Name() const { return name_; }
    const std::string& Source() const { return source_; }
    const std::vector<Shader>& Shaders() const { return shaders_; }
    int ShaderCount() const { return static_cast<int>(shaders_.size()); }
    // Variants of all shaders together.
    int VariantCount() const;

    // Marks the collection warmed up; a collection counts once in WarmedUpCount however often it is warmed.
    void WarmUp();
    bool IsWarmedUp() const { return warmedUp_; }

    // Collections warmed up in this process (safe from any thread).
    static std::int32_t WarmedUpCount();
    static void ResetWarmedUpCount();

private:
    std::string name_;
    std::string source_;
    std::vector<Shader> shaders_;
    bool warmedUp_ = false;
};

}  // namespace vornel
