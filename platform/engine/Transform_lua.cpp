/*
 * Describes Transform and the Space enum to the reflection system. Members with a single signature
 * are chained on the builder as member pointers. The parent property and the methods with
 * overloads or default arguments are added afterwards through lambdas, one per signature, on the
 * TypeInfo the builder has been filling.
 */
#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/Transform.h"

namespace vornel {

void ReflectTransform() {
    using Ptr = std::shared_ptr<Transform>;
    // The numbers repeat the values of the C++ enum and must change together with it.
    ReflectEnum<Space>("Space", {{"World", 0}, {"Self", 1}});
    auto b = TypeBuilder<Transform>("Transform");
    // World and local properties share the same stored local values, so setting position also
    // changes localPosition. Properties such as lossyScale, right, up, root and childCount have a
    // getter alone.
    b.Base<Component>()
        .Property("position", &Transform::Position, &Transform::SetPosition)
        .Property("localPosition", &Transform::LocalPosition, &Transform::SetLocalPosition)
        .Property("rotation", &Transform::Rotation, &Transform::SetRotation)
        .Property("localRotation", &Transform::LocalRotation, &Transform::SetLocalRotation)
        .Property("eulerAngles", &Transform::EulerAngles, &Transform::SetEulerAngles)
        .Property("localEulerAngles", &Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles)
        .Property("localScale", &Transform::LocalScale, &Transform::SetLocalScale)
        .Property("lossyScale", &Transform::LossyScale)
        .Property("forward", &Transform::Forward, &Transform::SetForward)
        .Property("right", &Transform::Right)
        .Property("up", &Transform::Up)
        .Property("root", &Transform::Root)
        .Property("childCount", &Transform::ChildCount)
        .Method("GetChild", &Transform::GetChild)
        .Method("Find", &Transform::Find)
        .Method("IsChildOf", &Transform::IsChildOf)
        .Method("GetSiblingIndex", &Transform::GetSiblingIndex)
        .Method("SetSiblingIndex", &Transform::SetSiblingIndex)
        .Method("SetAsFirstSibling", &Transform::SetAsFirstSibling)
        .Method("SetAsLastSibling", &Transform::SetAsLastSibling)
        .Method("DetachChildren", &Transform::DetachChildren)
        .Method("TransformPoint", &Transform::TransformPoint)
        .Method("InverseTransformPoint", &Transform::InverseTransformPoint)
        .Method("TransformDirection", &Transform::TransformDirection)
        .Method("InverseTransformDirection", &Transform::InverseTransformDirection)
        .Method("TransformVector", &Transform::TransformVector)
        .Method("InverseTransformVector", &Transform::InverseTransformVector)
        .Method("SetPositionAndRotation", &Transform::SetPositionAndRotation);
    TypeInfo& info = b.Info();
    // Assigning parent uses the default worldPositionStays of true, so the object keeps its world
    // pose. Keeping the local values instead takes SetParent with false.
    reflection::Property<Transform, Ptr>(
        info, "parent", [](Transform& t) { return t.Parent(); }, [](Transform& t, const Ptr& p) { t.SetParent(p); });
    reflection::Method<Transform, void, Ptr>(info, "SetParent", [](Transform& t, const Ptr& p) { t.SetParent(p); });
    reflection::Method<Transform, void, Ptr, bool>(
        info, "SetParent", [](Transform& t, const Ptr& p, bool stays) { t.SetParent(p, stays); });
    // LookAt accepts a point or a Transform as its first argument. The point may be followed by an
    // up vector.
    reflection::Method<Transform, void, Vector3>(info, "LookAt", [](Transform& t, const Vector3& p) { t.LookAt(p); });
    reflection::Method<Transform, void, Vector3, Vector3>(
        info, "LookAt", [](Transform& t, const Vector3& p, const Vector3& up) { t.LookAt(p, up); });
    // This form takes no up vector, so Vector3::up applies.
    reflection::Method<Transform, void, Ptr>(info, "LookAt", [](Transform& t, const Ptr& target) { t.LookAt(target); });
    // Without a Space the offset follows the object's own axes, since the C++ default is Self.
    reflection::Method<Transform, void, Vector3>(info, "Translate", [](Transform& t, const Vector3& v) { t.Translate(v); });
    reflection::Method<Transform, void, Vector3, Space>(
        info, "Translate", [](Transform& t, const Vector3& v, Space s) { t.Translate(v, s); });
    // A Vector3 alone or followed by a Space holds Euler angles in degrees; followed by a number
    // it is an axis and the number is the angle. The type of the second argument tells the
    // two-argument forms apart.
    reflection::Method<Transform, void, Vector3>(info, "Rotate", [](Transform& t, const Vector3& e) { t.Rotate(e); });
    reflection::Method<Transform, void, Vector3, Space>(
        info, "Rotate", [](Transform& t, const Vector3& e, Space s) { t.Rotate(e, s); });
    reflection::Method<Transform, void, Vector3, float>(
        info, "Rotate", [](Transform& t, const Vector3& axis, float angle) { t.Rotate(axis, angle); });
    // The C++ overload takes the angle before the Space, and the registered parameter list has to
    // keep that order.
    reflection::Method<Transform, void, Vector3, float, Space>(
        info, "Rotate", [](Transform& t, const Vector3& axis, float angle, Space s) { t.Rotate(axis, angle, s); });
}

}  // namespace vornel
