/*
 * Reads skeleton descriptions from JSON and answers lookups on their animations. FromAny passes
 * ready data on and sends a text asset through the shared cache to Parse, which fills a new object
 * with AddAnimation. The animations sit in a vector searched from the front, so they keep the
 * order in which they were first added.
 */
#include "platform/engine/animation/SkeletonData.h"

#include <filesystem>

#include "platform/core/Type.h"
#include "platform/engine/render/ParsedAssetCache.h"
#include "platform/engine/render/RenderContent.h"

namespace vornel {
namespace {

ParsedAssetCache<SkeletonData>& Cache() {
    // Allocated once and never deleted, so its destructor does not run during program exit.
    static auto* cache = new ParsedAssetCache<SkeletonData>;
    return *cache;
}

}  // namespace

const TypeInfo* SkeletonData::Type() const { return TypeRegistry::Instance().Find<SkeletonData>(); }

std::shared_ptr<SkeletonData> SkeletonData::Parse(const std::string& json, const std::string& source) {
    using render_content::Fail;
    using render_content::Str;
    auto doc = render_content::Parse(json, source);
    auto data = std::make_shared<SkeletonData>();
    // The default, which a "name" key replaces: source "Hero.skeleton" gives "Hero".
    data->name = std::filesystem::path(source).stem().string();
    for (const auto& m : doc.GetObject()) {
        const std::string key = Str(m.name);
        if (key == "name") {
            if (!m.value.IsString()) Fail(source, "\"name\" must be a string");
            data->name = Str(m.value);
        } else if (key == "animations") {
            if (!m.value.IsObject()) Fail(source, "\"animations\" must be an object of names and durations");
            for (const auto& a : m.value.GetObject()) {
                if (!a.value.IsNumber() || a.value.GetDouble() < 0)
                    Fail(source, "animation \"" + Str(a.name) + "\": expects a duration in seconds");
                data->AddAnimation(Str(a.name), static_cast<float>(a.value.GetDouble()));
            }
        } else {
            Fail(source, "unknown key \"" + key + "\"");
        }
    }
    return data;
}

std::shared_ptr<SkeletonData> SkeletonData::FromAny(const Any& value) {
    if (value.IsNone()) return nullptr;
    if (auto data = value.As<SkeletonData>()) return data;
    // The extension is appended so that stem() in Parse cuts only that: asset "Boss.v2" becomes
    // "Boss.v2.skeleton" and keeps the name "Boss.v2".
    if (auto text = value.As<TextAsset>())
        return Cache().Get(text, [](const TextAsset& t) { return Parse(t.Text(), t.Name() + kExtension); });
    throw AnyError("SkeletonData or a skeleton data asset expected");
}

void SkeletonData::AddAnimation(const std::string& animation, float duration) {
    // Names stay unique: adding "walk" with 1 and then with 0.8 leaves one entry of 0.8 in its
    // first position.
    for (auto& [n, d] : animations_)
        if (n == animation) {
            d = duration;
            return;
        }
    animations_.emplace_back(animation, duration);
}

float SkeletonData::Duration(const std::string& animation) const {
    for (const auto& [n, d] : animations_)
        if (n == animation) return d;
    // HasAnimation relies on this being negative; a duration of 0 still counts as present.
    return -1;
}

std::vector<std::string> SkeletonData::AnimationNames() const {
    std::vector<std::string> out;
    for (const auto& a : animations_) out.push_back(a.first);
    return out;
}

}  // namespace vornel
