/*
 * Plays nested tweens and callbacks along one timeline. The adding methods check a step, fix its
 * place and stretch the length; Render then turns progress into a timeline position and hands the
 * stretch since the last one to Forward or Backward. A callback or nested tween may end or restart
 * the sequence in the middle of such a pass, so both check active_ and generation_ after running
 * one and stop at once if the sequence is no longer the same.
 */
#include "platform/tween/Sequence.h"

#include <exception>
#include <string>

#include "platform/core/Type.h"
#include "platform/engine/EngineLog.h"
#include "platform/tween/TweenPool.h"

namespace vornel::tween {
namespace {

// Timeline positions come from float progress; ends closer than this count as reached.
constexpr double kTimeEpsilon = 1e-5;

}  // namespace

Sequence::Sequence(Token) : Tween(0.0f) {
    ForbidSpeed();
    WithEase(Ease::Linear);
}

std::shared_ptr<Sequence> Sequence::Create() { return Launch(TweenPool::Make<Sequence>(Token{})); }

const TypeInfo* Sequence::Type() const {
    static const TypeInfo* type = nullptr;
    if (!type) type = TypeRegistry::Instance().Find<Sequence>();
    return type;
}

std::shared_ptr<Tween> Sequence::Share(Tween& tween) {
    return std::static_pointer_cast<Tween>(tween.shared_from_this());
}

bool Sequence::CanGrow(const char* operation) const {
    if (!active_) return false;
    if (started_) {
        EngineLog::LogWarning(std::string("Sequence.") + operation +
                              ": steps cannot be added once the sequence has started");
        return false;
    }
    return true;
}

bool Sequence::Accept(const std::shared_ptr<Tween>& tween, const char* operation) {
    if (!CanGrow(operation)) return false;
    const char* why = nullptr;
    if (!tween) {
        why = "no tween given";
    } else if (!tween->active_) {
        why = "the tween is no longer active";
    } else if (tween->owner_) {
        why = "the tween belongs to a sequence already";
    } else if (tween->started_) {
        why = "the tween has started";
    } else {
        // Walking up the owners also catches indirect loops: if A holds B, adding A to B is
        // refused.
        for (const Sequence* s = this; s; s = s->owner_)
            if (s == tween.get()) why = "a sequence cannot contain itself";
    }
    if (!why) return true;
    EngineLog::LogWarning(std::string("Sequence.") + operation + ": " + why);
    return false;
}

void Sequence::Grow(double end) {
    if (end > length_) length_ = end;
    duration_ = static_cast<float>(length_);
    given_ = duration_;
}

// The tween's delay becomes part of its place: with delay 0.5 and span 1, placed at 2, it lies at
// 2.5 and moves the end to 3.5. Both are read once here, so changing them later does not move the
// step.
void Sequence::Place(const std::shared_ptr<Tween>& tween, double at) {
    tween->Nest(this);
    Step step;
    step.tween = tween;
    step.at = at + tween->delay_;
    step.span = tween->Span();
    steps_.push_back(std::move(step));
    Grow(steps_.back().at + steps_.back().span);
}

Sequence& Sequence::Append(const std::shared_ptr<Tween>& tween) {
    if (!Accept(tween, "Append")) return *this;
    // Noted before Place moves the end. After appending 1 s and joining 2 s, both steps lie at 0
    // and the next Append at 2.
    lastAppendAt_ = length_;
    Place(tween, length_);
    return *this;
}

Sequence& Sequence::Join(const std::shared_ptr<Tween>& tween) {
    if (Accept(tween, "Join")) Place(tween, lastAppendAt_);
    return *this;
}

Sequence& Sequence::Insert(float at, const std::shared_ptr<Tween>& tween) {
    if (Accept(tween, "Insert")) Place(tween, at > 0.0f ? at : 0.0);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (!CanGrow("AppendInterval")) return *this;
    // An interval counts as appended, so a Join after it starts with the interval; AppendCallback
    // leaves this mark alone.
    lastAppendAt_ = length_;
    Grow(length_ + (seconds > 0.0f ? seconds : 0.0f));
    return *this;
}

Sequence& Sequence::AppendCallback(Callback callback) {
    if (!CanGrow("AppendCallback")) return *this;
    Step step;
    step.callback = std::move(callback);
    step.at = length_;
    steps_.push_back(std::move(step));
    return *this;
}

Sequence& Sequence::InsertCallback(float at, Callback callback) {
    if (!CanGrow("InsertCallback")) return *this;
    Step step;
    step.callback = std::move(callback);
    step.at = at > 0.0f ? at : 0.0;
    steps_.push_back(std::move(step));
    Grow(step.at);
    return *this;
}

void Sequence::Render(float progress) {
    const double to = progress == 1.0f ? length_ : static_cast<double>(progress) * length_;
    const double from = previous_;
    // Stored before the steps run, because a callback may lead to Rewind, whose -1 must not be
    // overwritten afterwards.
    previous_ = to;
    if (to >= from) {
        Forward(from, to);
    } else {
        Backward(from, to);
    }
}

void Sequence::RunCallback(std::size_t index) {
    if (!steps_[index].callback) return;
    // Moved out so that the callable outlives steps_ being released during the call, and so that a
    // nested run of the same step finds it empty and returns. It goes back for the next loop if
    // the sequence and the slot are still there.
    Callback call = std::move(steps_[index].callback);
    steps_[index].callback = nullptr;
    try {
        call();
    } catch (const std::exception& e) {
        EngineLog::LogException(e);
    } catch (...) {
        EngineLog::LogException("a sequence callback failed with an unknown error");
    }
    if (active_ && index < steps_.size() && !steps_[index].callback) steps_[index].callback = std::move(call);
}

void Sequence::Forward(double from, double to) {
    const std::uint32_t generation = generation_;
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        Step& s = steps_[i];
        if (!s.tween) {
            // The start is excluded and the end included, so a callback at 0.5 runs in the frame
            // that ends at 0.5 and not again in the next. Coming from -1, one at 0 is passed too.
            if (from + kTimeEpsilon < s.at && s.at <= to + kTimeEpsilon) {
                RunCallback(i);
                if (!active_ || generation != generation_) return;
            }
            continue;
        }
        Tween* t = s.tween.get();
        if (!t->active_) continue;
        if (t->TargetGone()) {
            t->Die(false);
            continue;
        }
        double local = to - s.at;
        if (local < 0) continue;
        if (local > s.span - kTimeEpsilon) local = s.span;
        // A step already at this time with the right completion state is not moved again.
        if (t->started_ && t->time_ == local && t->complete_ == (local >= s.span)) continue;
        t->NestedMoveTo(local);
        if (!active_ || generation != generation_) return;
    }
}

void Sequence::Backward(double from, double to) {
    const std::uint32_t generation = generation_;
    for (std::size_t i = steps_.size(); i-- > 0;) {
        Step& s = steps_[i];
        if (!s.tween) {
            if (to - kTimeEpsilon <= s.at && s.at < from - kTimeEpsilon) {
                RunCallback(i);
                if (!active_ || generation != generation_) return;
            }
            continue;
        }
        Tween* t = s.tween.get();
        if (!t->active_ || !t->started_) continue;
        if (t->TargetGone()) {
            t->Die(false);
            continue;
        }
        const double raw = to - s.at;
        const double local = raw < kTimeEpsilon ? 0.0 : (raw > s.span ? s.span : raw);
        // A finished step whose end still lies behind the new time stays as it is. One of zero
        // length has time 0 before and after, so raw < 0 tells when it has to be taken back.
        if (t->time_ == local && !(t->complete_ && (local < s.span || raw < 0))) continue;
        t->MoveBack(local);
        if (!active_ || generation != generation_) return;
    }
}

void Sequence::Rewind() {
    // In reverse, so that where several steps change the same value, the start value of the first
    // one is what remains.
    for (std::size_t i = steps_.size(); i-- > 0;) {
        Tween* t = steps_[i].tween.get();
        if (t && t->active_ && t->started_ && !t->TargetGone()) t->NestedRewind();
    }
    previous_ = -1;
}

void Sequence::ShowStart() { Rewind(); }

void Sequence::ReleaseBindings() {
    // The list is emptied first, so code that runs while the steps die finds none, and the index
    // check in RunCallback holds.
    auto steps = std::move(steps_);
    steps_.clear();
    for (auto& s : steps) {
        if (!s.tween) continue;
        s.tween->Die(false);
        s.tween->ReleaseBindings();
    }
    Tween::ReleaseBindings();
}

}  // namespace vornel::tween
