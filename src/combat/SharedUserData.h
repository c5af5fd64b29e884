#pragma once

#include <memory>

#include "platform/behavior/SharedValue.h"
#include "src/app/UserData.h"

namespace vornel::game {

// A tree variable holding a tagged payload.
class SharedUserData final : public bt::SharedValue<SharedUserData, std::shared_ptr<UserData>> {
public:
    static constexpr const char* kKind = "SharedUserData";
    using SharedValue::SharedValue;
};

}  // namespace vornel::game
