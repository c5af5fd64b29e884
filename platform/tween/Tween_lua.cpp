/*
 * Describes Tween to reflection so that scripts can make, configure and control tweens. Settings
 * and callbacks return the tween they were called on, which lets a script chain them as C++ does.
 * Where C++ allows an argument to be left out, each argument count is registered as its own
 * overload, and the short form leaves the default to the C++ method. The value factories come from
 * one template, instantiated per kind of value.
 */
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/engine/ReflectionHelpers.h"
#include "platform/luabind/Handler.h"
#include "platform/tween/Tween.h"
#include "platform/tween/ValueTween.h"

namespace vornel::tween {
namespace {

using Ptr = std::shared_ptr<Tween>;
using Callback = std::function<void()>;

// The C++ setters return a plain reference; this turns it back into a pointer that shares
// ownership with the existing ones. The tween must already be owned by a shared_ptr, or
// shared_from_this throws.
Ptr Share(Tween& t) { return std::static_pointer_cast<Tween>(t.shared_from_this()); }

// None gives a null pointer, which WithTarget receives as no object; other kinds that are not
// objects throw. Unlike a raw pointer, the result shares ownership while the call runs.
std::shared_ptr<Object> ObjectOf(const Any& target) {
    if (target.IsNone()) return nullptr;
    if (target.GetKind() != Any::Kind::Object) throw AnyError("the target must be an object");
    return target.AsObject();
}

// Getter/setter and from-to factories of one value kind under Lua names "<Kind>" and "<Kind>Between".
template <class T>
void ValueFactories(TypeInfo& info, const std::string& kind) {
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;
    // The getter is not called here: the start value is read when the tween starts, so changes
    // made before then count. Returning Ptr converts the typed tween to its base, so scripts see a
    // Tween whatever the value kind.
    reflection::Static<Ptr, Getter, Setter, T, float>(
        info, kind, [](const Getter& get, const Setter& set, const T& end, float duration) -> Ptr {
            return ValueTween<T>::To(get, set, end, duration);
        });
    // There is no getter, so the tween starts from its own stored value, which is `from`. The
    // setter comes last here, while the getter form takes it second.
    reflection::Static<Ptr, T, T, float, Setter>(
        info, kind + "Between", [](const T& from, const T& to, float duration, const Setter& set) -> Ptr {
            return ValueTween<T>::Between(from, to, duration, set);
        });
}

}  // namespace

void ReflectTween() {
    auto b = TypeBuilder<Tween>("Tween");
    TypeInfo& info = b.Info();
    // Tween becomes the enum's outer type, so LoopMode is described as nested in it.
    ReflectEnum<LoopMode>("LoopMode", {{"Restart", 0}, {"Yoyo", 1}}).SetOuter(&info);

    // Settings.
    reflection::Method<Tween, Ptr, Ease>(info, "WithEase", [](Tween& t, Ease e) { return Share(t.WithEase(e)); });
    reflection::Method<Tween, Ptr, Ease, float>(info, "WithEase",
                                                [](Tween& t, Ease e, float k) { return Share(t.WithEase(e, k)); });
    reflection::Method<Tween, Ptr, Ease, float, float>(
        info, "WithEase", [](Tween& t, Ease e, float k, float p) { return Share(t.WithEase(e, k, p)); });
    reflection::Method<Tween, Ptr, std::function<float(float)>>(
        info, "WithCurve", [](Tween& t, const std::function<float(float)>& c) { return Share(t.WithCurve(c)); });
    reflection::Method<Tween, Ptr, float>(info, "WithDelay", [](Tween& t, float s) { return Share(t.WithDelay(s)); });
    reflection::Method<Tween, Ptr, std::int32_t>(info, "WithLoops",
                                                 [](Tween& t, std::int32_t n) { return Share(t.WithLoops(n)); });
    reflection::Method<Tween, Ptr, std::int32_t, LoopMode>(
        info, "WithLoops", [](Tween& t, std::int32_t n, LoopMode m) { return Share(t.WithLoops(n, m)); });
    // The duration given to the factory is then read as a speed. For a value tween going from 2 to
    // 10 the distance it covers is 8.
    reflection::Method<Tween, Ptr>(info, "WithSpeedBased", [](Tween& t) { return Share(t.WithSpeedBased()); });
    reflection::Method<Tween, Ptr, bool>(info, "WithSpeedBased",
                                         [](Tween& t, bool on) { return Share(t.WithSpeedBased(on)); });
    // Such a tween advances by the unscaled delta of TweenManager::Tick, so a changed time scale
    // does not affect it.
    reflection::Method<Tween, Ptr>(info, "WithUnscaledTime", [](Tween& t) { return Share(t.WithUnscaledTime()); });
    reflection::Method<Tween, Ptr, bool>(info, "WithUnscaledTime",
                                         [](Tween& t, bool on) { return Share(t.WithUnscaledTime(on)); });
    // For value tweens the end becomes an offset added to the start value at startup: a start of 3
    // and an end of 5 finish at 8, and the distance for a speed is 5.
    reflection::Method<Tween, Ptr>(info, "WithRelativeEnd", [](Tween& t) { return Share(t.WithRelativeEnd()); });
    reflection::Method<Tween, Ptr, bool>(info, "WithRelativeEnd",
                                         [](Tween& t, bool on) { return Share(t.WithRelativeEnd(on)); });
    reflection::Method<Tween, Ptr, Any>(
        info, "WithTarget", [](Tween& t, const Any& target) { return Share(t.WithTarget(ObjectOf(target))); });
    reflection::Method<Tween, Ptr, bool>(info, "WithAutoKill",
                                         [](Tween& t, bool on) { return Share(t.WithAutoKill(on)); });

    // Callbacks.
    reflection::Method<Tween, Ptr, Callback>(info, "WhenStarted",
                                             [](Tween& t, const Callback& f) { return Share(t.WhenStarted(f)); });
    reflection::Method<Tween, Ptr, Callback>(info, "WhenUpdated",
                                             [](Tween& t, const Callback& f) { return Share(t.WhenUpdated(f)); });
    reflection::Method<Tween, Ptr, Callback>(info, "WhenLoopCompleted",
                                             [](Tween& t, const Callback& f) { return Share(t.WhenLoopCompleted(f)); });
    reflection::Method<Tween, Ptr, Callback>(info, "WhenCompleted",
                                             [](Tween& t, const Callback& f) { return Share(t.WhenCompleted(f)); });
    reflection::Method<Tween, Ptr, Callback>(info, "WhenKilled",
                                             [](Tween& t, const Callback& f) { return Share(t.WhenKilled(f)); });

    // Control.
    reflection::Method<Tween, void>(info, "Complete", [](Tween& t) { t.Complete(); });
    reflection::Method<Tween, void>(info, "Kill", [](Tween& t) { t.Kill(); });
    reflection::Method<Tween, void, bool>(info, "Kill", [](Tween& t, bool complete) { t.Kill(complete); });
    reflection::Method<Tween, Ptr>(info, "Pause", [](Tween& t) { return Share(t.Pause()); });
    reflection::Method<Tween, Ptr>(info, "Play", [](Tween& t) { return Share(t.Play()); });
    reflection::Method<Tween, Ptr>(info, "Restart", [](Tween& t) { return Share(t.Restart()); });
    reflection::Method<Tween, Ptr, bool>(info, "Restart",
                                         [](Tween& t, bool includeDelay) { return Share(t.Restart(includeDelay)); });
    // Shared by both overloads. The value arrives as Any because its type depends on the tween:
    // ValueTween converts it to its own T. A false result means the tween has no end value, and
    // the script gets an error rather than a call without effect. Example: a started float tween
    // now at 4, given 20, runs again from 4 to 20; if relative, it runs from 4 to 24.
    auto changeEnd = [](Tween& t, const Any& value, float newDuration) {
        if (!t.ChangeEndFrom(value, newDuration)) throw AnyError("this kind of tween has no end value to change");
        return Share(t);
    };
    // A negative duration keeps the one the tween already has.
    reflection::Method<Tween, Ptr, Any>(info, "ChangeEndValue",
                                        [changeEnd](Tween& t, const Any& value) { return changeEnd(t, value, -1.0f); });
    reflection::Method<Tween, Ptr, Any, float>(info, "ChangeEndValue", changeEnd);

    // State.
    b.Method("IsActive", &Tween::IsActive)
        .Method("IsPlaying", &Tween::IsPlaying)
        .Method("IsComplete", &Tween::IsComplete)
        .Method("IsStarted", &Tween::IsStarted)
        .Method("IsNested", &Tween::IsNested)
        .Method("Delay", &Tween::Delay)
        .Method("Loops", &Tween::Loops)
        .Method("CompletedLoops", &Tween::CompletedLoops);
    // Lambdas rather than member pointers, because the argument can be left out and a member
    // pointer would always require it.
    reflection::Method<Tween, float>(info, "Elapsed", [](Tween& t) { return t.Elapsed(); });
    reflection::Method<Tween, float, bool>(info, "Elapsed", [](Tween& t, bool loops) { return t.Elapsed(loops); });
    reflection::Method<Tween, float>(info, "Duration", [](Tween& t) { return t.Duration(); });
    reflection::Method<Tween, float, bool>(info, "Duration", [](Tween& t, bool loops) { return t.Duration(loops); });
    reflection::Method<Tween, Any>(info, "Target", [](Tween& t) { return Any(t.Target()); });

    // Value tweens and the default ease.
    ValueFactories<float>(info, "Float");
    // Results are rounded, not cut off: from 0 to 5 at eased progress 0.5 the mix is 2.5 and the
    // setter gets 3.
    ValueFactories<std::int32_t>(info, "Int");
    ValueFactories<Vector3>(info, "Vector3");
    ValueFactories<Color>(info, "Color");
    // A static property: it is the default shared by tweens, not a setting of one tween.
    b.StaticProperty("defaultEase", &Tween::DefaultEase, &Tween::SetDefaultEase);
}

}  // namespace vornel::tween
