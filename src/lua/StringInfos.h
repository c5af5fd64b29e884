#pragma once

#include <memory>
#include <string>

#include "platform/core/Object.h"
#include "platform/luabind/Array.h"
#include "src/lua/StringItem.h"

namespace vornel::game {

// A group of texts of an XML dictionary; the key only organizes the file.
class StringInfos : public Object {
public:
    const TypeInfo* Type() const override;

    std::string key;
    lua::Array<std::shared_ptr<StringItem>> value;
};

}  // namespace vornel::game
