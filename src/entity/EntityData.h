#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "platform/core/Any.h"
#include "platform/core/Object.h"

namespace vornel::game {

// Describes an entity to show: its asset, its Lua module, its id once shown, user data and group.
class EntityData : public Object {
public:
    EntityData() = default;
    // The group comes before the script; an empty module shows the entity without a script.
    EntityData(std::string assetName, std::string group, std::string module, Any userData)
        : AssetName(std::move(assetName)), fn(std::move(module)), UserData(std::move(userData)),
          GroupName(std::move(group)) {}
    const TypeInfo* Type() const override;

    std::string AssetName;
    std::string fn;
    std::int32_t id = -1;
    Any UserData;
    std::string GroupName;
};

}  // namespace vornel::game
