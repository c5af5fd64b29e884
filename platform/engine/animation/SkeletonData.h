#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Any.h"
#include "platform/core/Object.h"

namespace vornel {

// A 2D skeletal model's data as the headless engine keeps it: its name and its animations with their durations
// (docs/formats.md).
class SkeletonData final : public Object {
public:
    static constexpr const char* kExtension = ".skeleton";

    const TypeInfo* Type() const override;

    // Throws ContentError naming `source`.
    static std::shared_ptr<SkeletonData> Parse(const std::string& json, const std::string& source);
    // Skeleton data as it is, or the data a TextAsset describes (one per asset); none gives null. Throws AnyError
    // for other values and ContentError for a bad description.
    static std::shared_ptr<SkeletonData> FromAny(const Any& value);

    std::string name;

    void AddAnimation(const std::string& animation, float duration);
    bool HasAnimation(const std::string& animation) const { return Duration(animation) >= 0; }
    // -1 for an animation the data does not have.
    float Duration(const std::string& animation) const;
    std::vector<std::string> AnimationNames() const;

private:
    std::vector<std::pair<std::string, float>> animations_;
};

}  // namespace vornel
