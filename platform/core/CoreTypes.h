#pragma once

namespace vornel {

// Describes the core value types (vectors, quaternion, matrix, colours, rectangle) and MathUtil
// in the reflection registry. Safe to call more than once.
//
// Besides fields, properties, methods and statics, each value type describes its operators as
// statics named after the Lua metamethods: "__add", "__sub", "__mul", "__div", "__unm", "__eq"
// and "__tostring".
void RegisterCoreTypes();

// One per type, in the file beside it; RegisterCoreTypes calls them in this order.
void ReflectMathUtil();
void ReflectVector2();
void ReflectVector3();
void ReflectVector4();
void ReflectQuaternion();
void ReflectMatrix4x4();
void ReflectColor();
void ReflectColor32();
void ReflectRect();

}  // namespace vornel
