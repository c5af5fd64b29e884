#pragma once

#include <string>

#include "platform/core/Object.h"

namespace vornel::game {

// One text of an XML dictionary.
class StringItem : public Object {
public:
    const TypeInfo* Type() const override;

    std::string ID;
    std::string text;
};

}  // namespace vornel::game
