#pragma once

#include <string>
#include <utility>

#include "platform/core/Object.h"

namespace vornel::game {

// An effect to show: its asset name and the entity group it is shown in.
class EffectData : public Object {
public:
    EffectData() = default;
    explicit EffectData(std::string effectAssetName) : EffectAssetName(std::move(effectAssetName)) {}
    const TypeInfo* Type() const override;

    std::string EffectAssetName;
    std::string GroupName;
};

}  // namespace vornel::game
