#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "platform/core/TypeBuilder.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenPool.h"
#include "platform/tween/TweenValue.h"

namespace vornel::tween {

// A tween of one value read through a getter and written through a setter (float, int, Vector3, Color,
// Quaternion: see TweenValue). The start value is read when the tween starts; each frame the setter gets the
// value mixed between start and end at the eased progress.
template <class T>
class ValueTween final : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    ValueTween(Token, Getter getter, Setter setter, const T& from, const T& end, float duration)
        : Tween(duration),
          getter_(std::move(getter)),
          setter_(std::move(setter)),
          start_(from),
          end_(end),
          endGiven_(end),
          current_(from) {}

    // From the getter's value (read at the start) to end over duration seconds (a speed once speed-based).
    static std::shared_ptr<ValueTween> To(Getter getter, Setter setter, const T& end, float duration) {
        return Launch(TweenPool::Make<ValueTween>(Token{}, std::move(getter), std::move(setter), T{}, end, duration));
    }
    // A tween of a value of `target` (a transform's position, say), bound to it for good: a missing or
    // destroyed target gives a tween that is already inactive.
    static std::shared_ptr<ValueTween> Bound(const std::shared_ptr<Object>& target, Getter getter, Setter setter,
                                             const T& end, float duration) {
        auto tween = TweenPool::Make<ValueTween>(Token{}, std::move(getter), std::move(setter), T{}, end, duration);
        tween->LockTarget(target);
        return Launch(std::move(tween));
    }
    // From `from` to `to`; the tween keeps the value itself, and the setter (may be empty) receives it.
    static std::shared_ptr<ValueTween> Between(const T& from, const T& to, float duration, Setter setter) {
        return Launch(TweenPool::Make<ValueTween>(Token{}, Getter{}, std::move(setter), from, to, duration));
    }

    // A new end value (an offset from the new start for a relative tween) reached from the current value: the
    // start becomes the value now, and the tween runs its first loop again from time 0 over newDuration (a
    // speed for speed-based tweens; < 0 keeps the old one), playing, without its delay. A tween that has not
    // started only takes the new end and duration. Nothing happens to a killed tween.
    ValueTween& ChangeEndValue(const T& end, float newDuration = -1.0f) {
        if (!Usable()) return *this;
        endGiven_ = end;
        if (IsStarted()) {
            start_ = Read();
            end_ = IsRelative() ? TweenValue<T>::Add(start_, end) : end;
        }
        RestartFromCurrent(newDuration);
        return *this;
    }
    bool ChangeEndFrom(const Any& value, float newDuration) override {
        ChangeEndValue(AnyConvert<T>::From(value), newDuration);
        return true;
    }

    // The values read or reached so far: start and end are known once the tween has started.
    const T& StartValue() const { return start_; }
    const T& EndValue() const { return end_; }
    // The value last applied (for Between tweens, `from` before the first frame).
    const T& Value() const { return current_; }

protected:
    void Startup() override {
        start_ = Read();
        end_ = IsRelative() ? TweenValue<T>::Add(start_, endGiven_) : endGiven_;
        current_ = start_;
    }
    void Render(float progress) override {
        current_ = TweenValue<T>::Lerp(start_, end_, progress);
        if (setter_) setter_(current_);
    }
    float Distance() const override {
        if (IsRelative()) return TweenValue<T>::Distance(T{}, endGiven_);
        return TweenValue<T>::Distance(IsStarted() ? start_ : Read(), endGiven_);
    }
    void ReleaseBindings() override {
        getter_ = nullptr;
        setter_ = nullptr;
        Tween::ReleaseBindings();
    }

private:
    T Read() const { return getter_ ? getter_() : current_; }

    Getter getter_;
    Setter setter_;
    T start_;
    T end_;
    T endGiven_;  // the end value as given (an offset for relative tweens)
    T current_;
};

using FloatTween = ValueTween<float>;
using IntTween = ValueTween<std::int32_t>;
using Vector3Tween = ValueTween<Vector3>;
using ColorTween = ValueTween<Color>;
using QuaternionTween = ValueTween<Quaternion>;

}  // namespace vornel::tween
