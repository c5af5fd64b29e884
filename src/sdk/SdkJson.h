#pragma once

#include <cstdint>
#include <string>

#include <rapidjson/document.h>

namespace vornel::game::sdkjson {

// Reading of the SDK's JSON records by field name. Errors are std::runtime_error with the reason.

// The text as a JSON object; an empty (or blank) text is an empty object when emptyIsObject.
rapidjson::Document ParseObject(const std::string& json, bool emptyIsObject);
// A missing key keeps `out`; a value of another type throws.
void Read(const rapidjson::Value& object, const char* key, std::string& out);
void Read(const rapidjson::Value& object, const char* key, std::int32_t& out);

}  // namespace vornel::game::sdkjson
