/*
 * Publishes the text operations as static functions of one reflected class, each under its C++
 * name, with no instance needed to call them.
 */
#include "platform/engine/ReflectionHelpers.h"
#include "src/util/StringUtility.h"

namespace vornel::game {

void ReflectStringUtility() {
    using X = StringUtility;
    reflection::StaticClass<X>("StringUtility")
        .Static("GetStringLength", &X::GetStringLength)
        .Static("GetOneChar", &X::GetOneChar)
        .Static("CheckStringTypeByUnicode", &X::CheckStringTypeByUnicode)
        .Static("GetSubString", &X::GetSubString);
}

}  // namespace vornel::game
