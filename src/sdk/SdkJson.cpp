/*
 * Parses JSON text into an object and copies single fields out of it, reporting bad input by
 * exception. ParseObject comes first, since both Read overloads look up a member and need an
 * object for that.
 */
#include "src/sdk/SdkJson.h"

#include <stdexcept>

#include <rapidjson/error/en.h>

namespace vornel::game::sdkjson {

rapidjson::Document ParseObject(const std::string& json, bool emptyIsObject) {
    rapidjson::Document doc;
    // With the flag off, blank text goes on to the parser, which reports it as an error.
    if (emptyIsObject && json.find_first_not_of(" \t\r\n") == std::string::npos) {
        doc.SetObject();
        return doc;
    }
    doc.Parse(json.data(), json.size());
    if (doc.HasParseError())
        throw std::runtime_error(std::string(rapidjson::GetParseError_En(doc.GetParseError())) + " (at offset " +
                                 std::to_string(doc.GetErrorOffset()) + ")");
    // Text such as [1] is valid JSON, so it passes the parser and is refused here.
    if (!doc.IsObject()) throw std::runtime_error("the JSON text is not an object");
    return doc;
}

void Read(const rapidjson::Value& object, const char* key, std::string& out) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd()) return;
    if (!it->value.IsString()) throw std::runtime_error(std::string("'") + key + "' is not a string");
    out.assign(it->value.GetString(), it->value.GetStringLength());
}

void Read(const rapidjson::Value& object, const char* key, std::int32_t& out) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd()) return;
    // 2147483648 is one above the largest value and throws, as do 1.5 and null; out is then left
    // as it was.
    if (!it->value.IsInt()) throw std::runtime_error(std::string("'") + key + "' is not a 32-bit integer");
    out = it->value.GetInt();
}

}  // namespace vornel::game::sdkjson
