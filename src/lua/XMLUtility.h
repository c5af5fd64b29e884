#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/luabind/Array.h"
#include "src/lua/StringInfos.h"
#include "src/lua/StringItem.h"

namespace vornel::game {

// Malformed XML, or an element or root the requested type does not know.
class XmlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// XML text of the dictionary records. A record is an element named after its class with one child element per
// field in declaration order; an array field holds one element per item, named after the item's class; an array
// at the top is the element "ArrayOf" + the item's class. A null item is an empty element with xsi:nil="true".
// Supported types: std::shared_ptr<StringItem>, std::shared_ptr<StringInfos> and StringInfosArray.
class XMLUtility {
public:
    using StringInfosArray = lua::Array<std::shared_ptr<StringInfos>>;

    template <class T>
    static std::string Serialize(const T& entity);
    // Throws XmlError.
    template <class T>
    static T UnSerialize(const std::string& xmlString);
};

template <>
std::string XMLUtility::Serialize(const std::shared_ptr<StringItem>& entity);
template <>
std::string XMLUtility::Serialize(const std::shared_ptr<StringInfos>& entity);
template <>
std::string XMLUtility::Serialize(const XMLUtility::StringInfosArray& entity);

template <>
std::shared_ptr<StringItem> XMLUtility::UnSerialize(const std::string& xmlString);
template <>
std::shared_ptr<StringInfos> XMLUtility::UnSerialize(const std::string& xmlString);
template <>
XMLUtility::StringInfosArray XMLUtility::UnSerialize(const std::string& xmlString);

}  // namespace vornel::game
