#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <rapidjson/document.h>

namespace vornel {

// A JSON text that does not fit the record read from it.
class JsonFieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the members of one JSON object into record fields by name, for records whose keys are their field
// names. A missing key leaves the field as it is; a present key of the wrong type throws JsonFieldError
// naming the record and the key. null counts as missing.
class JsonFields {
public:
    // Parses the text; it must be a JSON object. `record` names it in messages. With emptyIsObject a blank
    // text reads as an empty object (every field keeps its default).
    JsonFields(const std::string& json, std::string record, bool emptyIsObject = false);

    void Read(const char* key, std::int32_t& field) const;
    void Read(const char* key, std::int64_t& field) const;
    void Read(const char* key, bool& field) const;
    void Read(const char* key, std::string& field) const;
    void Read(const char* key, std::vector<std::string>& field) const;

    const rapidjson::Document& Document() const { return doc_; }

private:
    const rapidjson::Value* Find(const char* key) const;
    [[noreturn]] void Fail(const char* key, const char* expected) const;

    rapidjson::Document doc_;
    std::string record_;
};

}  // namespace vornel
