#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>

#include "platform/core/Any.h"
#include "platform/core/Format.h"
#include "platform/core/Object.h"

namespace vornel::game {

// The numbered texts of the boot and the loading screen, from the built-in text asset "Lang/" + language: one
// JSON object of id -> composite format text.
class Lang : public Object {
public:
    const TypeInfo* Type() const override;

    static std::shared_ptr<Lang> GetInstance();

    // Replaces the table with the file of ClientApp.systemLanguage, else of ClientApp.baseLanguage. Leaves it
    // as it was, with an error log, when neither exists or the file is not a JSON object.
    static void Load();
    // Replaces the table with the JSON object text; false (table unchanged) when it is not one. Members whose
    // value is not a string are skipped.
    static bool LoadText(const std::string& json);

    // The text of id formatted with args; "" when the table has no such id. Formatting errors throw FormatError.
    static std::string GetLang(std::int32_t id, std::span<const Any> args);
    static std::string GetLang(const std::string& id, std::span<const Any> args);

    template <class... A>
        requires(std::constructible_from<Any, const A&> && ...)
    static std::string GetLang(std::int32_t id, const A&... args) {
        return GetLang(std::to_string(id), args...);
    }
    template <class... A>
        requires(std::constructible_from<Any, const A&> && ...)
    static std::string GetLang(const std::string& id, const A&... args) {
        const Any values[sizeof...(A) + 1] = {::vornel::detail::FormatArgument(args)..., Any()};
        return GetLang(id, std::span<const Any>(values, sizeof...(A)));
    }

    static std::unordered_map<std::string, std::string> langdic;

private:
    static std::shared_ptr<Lang> _instance;
};

}  // namespace vornel::game
