/*
 * Turns one JSON text into a checked object whose members are copied into typed fields on request.
 * The constructor parses and throws unless the root is an object, so the Read overloads can look
 * keys up freely. Each overload goes through Find, checks the type, and writes its field only
 * after the check passes.
 */
#include "platform/core/JsonFields.h"

#include <rapidjson/error/en.h>

namespace vornel {

JsonFields::JsonFields(const std::string& json, std::string record, bool emptyIsObject) : record_(std::move(record)) {
    // Tested before parsing because RapidJSON reports an empty text as a parse error.
    if (emptyIsObject && json.find_first_not_of(" \t\r\n") == std::string::npos) {
        doc_.SetObject();
        return;
    }
    doc_.Parse(json.data(), json.size());
    if (doc_.HasParseError())
        throw JsonFieldError(record_ + ": " + rapidjson::GetParseError_En(doc_.GetParseError()) + " (at offset " +
                             std::to_string(doc_.GetErrorOffset()) + ")");
    if (!doc_.IsObject()) throw JsonFieldError(record_ + ": expected a JSON object");
}

const rapidjson::Value* JsonFields::Find(const char* key) const {
    // If a key is repeated, the first occurrence is the one found.
    auto it = doc_.FindMember(key);
    if (it == doc_.MemberEnd() || it->value.IsNull()) return nullptr;
    return &it->value;
}

void JsonFields::Fail(const char* key, const char* expected) const {
    throw JsonFieldError(record_ + "." + key + ": expected " + expected);
}

void JsonFields::Read(const char* key, std::int32_t& field) const {
    if (const auto* v = Find(key)) {
        // 3000000000 fails here as too large, and 1.0 fails because it is parsed as a double.
        if (!v->IsInt()) Fail(key, "an integer within int32");
        field = v->GetInt();
    }
}

void JsonFields::Read(const char* key, std::int64_t& field) const {
    if (const auto* v = Find(key)) {
        if (!v->IsInt64()) Fail(key, "an integer within int64");
        field = v->GetInt64();
    }
}

void JsonFields::Read(const char* key, bool& field) const {
    if (const auto* v = Find(key)) {
        if (!v->IsBool()) Fail(key, "true or false");
        field = v->GetBool();
    }
}

void JsonFields::Read(const char* key, std::string& field) const {
    if (const auto* v = Find(key)) {
        if (!v->IsString()) Fail(key, "a string");
        field.assign(v->GetString(), v->GetStringLength());
    }
}

void JsonFields::Read(const char* key, std::vector<std::string>& field) const {
    if (const auto* v = Find(key)) {
        if (!v->IsArray()) Fail(key, "an array of strings");
        // Collected aside, so a bad element throws with the field untouched.
        std::vector<std::string> out;
        for (const auto& e : v->GetArray()) {
            if (!e.IsString()) Fail(key, "an array of strings");
            out.emplace_back(e.GetString(), e.GetStringLength());
        }
        field = std::move(out);
    }
}

}  // namespace vornel
