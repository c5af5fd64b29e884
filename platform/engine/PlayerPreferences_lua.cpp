/*
 * Registers the preference calls as static members in the reflection type info, so that a caller
 * needs no preferences object. The lambdas forward to PlayerPreferences through one shared
 * accessor, and the getters are registered twice, once for each argument count.
 */
#include "platform/engine/PlayerPreferences.h"
#include "platform/engine/ReflectionHelpers.h"

namespace vornel {

void ReflectPlayerPreferences() {
    using S = std::string;
    TypeInfo& info = reflection::StaticClass<PlayerPreferences>("PlayerPreferences").Info();
    // The set is looked up at the time of each call and not here, so the registered members follow
    // whichever engine is running then.
    auto p = [] { return &PlayerPreferences::Current(); };
    reflection::Static<void, S, std::int32_t>(info, "SetInt", [p](const S& k, std::int32_t v) { p()->SetInt(k, v); });
    reflection::Static<void, S, float>(info, "SetFloat", [p](const S& k, float v) { p()->SetFloat(k, v); });
    reflection::Static<void, S, S>(info, "SetString", [p](const S& k, const S& v) { p()->SetString(k, v); });
    // A lambda carries no default arguments, so the short form is an overload of its own: for a
    // missing key, GetInt("lives") gives 0 and GetInt("lives", 3) gives 3.
    reflection::Static<std::int32_t, S>(info, "GetInt", [p](const S& k) { return p()->GetInt(k); });
    reflection::Static<std::int32_t, S, std::int32_t>(info, "GetInt",
                                                      [p](const S& k, std::int32_t d) { return p()->GetInt(k, d); });
    reflection::Static<float, S>(info, "GetFloat", [p](const S& k) { return p()->GetFloat(k); });
    reflection::Static<float, S, float>(info, "GetFloat", [p](const S& k, float d) { return p()->GetFloat(k, d); });
    reflection::Static<S, S>(info, "GetString", [p](const S& k) { return p()->GetString(k); });
    reflection::Static<S, S, S>(info, "GetString", [p](const S& k, const S& d) { return p()->GetString(k, d); });
    reflection::Static<bool, S>(info, "HasKey", [p](const S& k) { return p()->HasKey(k); });
    reflection::Static<void, S>(info, "DeleteKey", [p](const S& k) { p()->DeleteKey(k); });
    reflection::Static<void>(info, "DeleteAll", [p] { p()->DeleteAll(); });
    reflection::Static<bool>(info, "Save", [p] { return p()->Save(); });
}

}  // namespace vornel
