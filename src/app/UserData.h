#pragma once

#include <cstdint>

#include "platform/core/Any.h"
#include "platform/core/Object.h"

namespace vornel::game {

// A tagged payload: tree variables wrap script values in it.
class UserData : public Object {
public:
    const TypeInfo* Type() const override;

    std::int32_t id = 0;
    Any value;
};

}  // namespace vornel::game
