#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Any.h"
#include "platform/engine/Component.h"

namespace vornel::game {

// A test aid: when told that a toolkit component was created, selects a page of one of its controllers.
class UITest : public Component {
public:
    const TypeInfo* Type() const override;

    // The child of the created component to work on (the component itself when empty).
    std::string componentPath;
    std::string CtlName;
    std::int32_t CtlIndex = 0;

    // The "created" notification: the first element is the created component. Stops when the child is missing or
    // not a component; a controller the component does not have is skipped.
    void OnCreated(const std::vector<Any>& args);
};

}  // namespace vornel::game
