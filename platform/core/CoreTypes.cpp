#include "platform/core/CoreTypes.h"

#include <mutex>

namespace vornel {

void RegisterCoreTypes() {
    // The registry adds members on every call, so the descriptions must run exactly once.
    static std::once_flag once;
    std::call_once(once, [] {
        ReflectMathUtil();
        ReflectVector2();
        ReflectVector3();
        ReflectVector4();
        ReflectQuaternion();
        ReflectMatrix4x4();
        ReflectColor();
        ReflectColor32();
        ReflectRect();
    });
}

}  // namespace vornel
