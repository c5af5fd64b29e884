/*
 * Describes YieldHelper and LogHelper to the reflection registry; EndOfFrame and FixUpdate are
 * functions in C++ but registered as static properties, so reading one runs the function and
 * raises useCount.
 */
#include "platform/core/TypeBuilder.h"
#include "src/app/LogHelper.h"
#include "src/app/YieldHelper.h"

namespace vornel::game {

void ReflectYieldHelper() {
    TypeBuilder<YieldHelper>("YieldHelper")
        .StaticField("Enable", &YieldHelper::Enable)
        .StaticField("useCount", &YieldHelper::useCount)
        .StaticProperty("EndOfFrame", &YieldHelper::EndOfFrame)
        .StaticProperty("FixUpdate", &YieldHelper::FixUpdate)
        .Static("GetWaitForSeconds", &YieldHelper::GetWaitForSeconds)
        .Static("ClearWaitForSeconds", &YieldHelper::ClearWaitForSeconds);
}

// The reflected name is "Log", while the function behind it is Write.
void ReflectLogHelper() { TypeBuilder<LogHelper>("LogHelper").Static("Log", &LogHelper::Write); }

}  // namespace vornel::game
