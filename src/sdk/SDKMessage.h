#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Object.h"

namespace vornel::game {

// A record offered to the Lua scripts; the runtime does not read it.
class SDKMessage : public Object {
public:
    const TypeInfo* Type() const override;

    std::int32_t requestCode = 0;
    std::int32_t resultCode = 0;
    std::string resultData;
};

}  // namespace vornel::game
