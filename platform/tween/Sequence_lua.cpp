/*
 * Makes Sequence available to Lua through reflection, with Tween as its base. Each adding method
 * wraps the C++ one in a lambda that returns a shared pointer to the same sequence, so that
 * scripts can chain the calls.
 */
#include <functional>
#include <memory>

#include "platform/engine/ReflectionHelpers.h"
#include "platform/luabind/Handler.h"
#include "platform/tween/Sequence.h"

namespace vornel::tween {
namespace {

using Ptr = std::shared_ptr<Sequence>;
using TweenPtr = std::shared_ptr<Tween>;
using Callback = std::function<void()>;

// The C++ methods return a reference; this recovers shared ownership from it and needs a sequence
// that a shared pointer already owns, as Create gives.
Ptr Share(Sequence& s) { return std::static_pointer_cast<Sequence>(s.shared_from_this()); }

}  // namespace

void ReflectSequence() {
    auto b = TypeBuilder<Sequence>("Sequence");
    b.Base<Tween>();
    TypeInfo& info = b.Info();
    info.AddConstructor({{}, [](std::span<Any>) { return Any(Sequence::Create()); }});
    // A refused step gives the sequence back as well, so the chain goes on.
    reflection::Method<Sequence, Ptr, TweenPtr>(info, "Append",
                                                [](Sequence& s, const TweenPtr& t) { return Share(s.Append(t)); });
    reflection::Method<Sequence, Ptr, TweenPtr>(info, "Join",
                                                [](Sequence& s, const TweenPtr& t) { return Share(s.Join(t)); });
    reflection::Method<Sequence, Ptr, float, TweenPtr>(
        info, "Insert", [](Sequence& s, float at, const TweenPtr& t) { return Share(s.Insert(at, t)); });
    reflection::Method<Sequence, Ptr, float>(
        info, "AppendInterval", [](Sequence& s, float seconds) { return Share(s.AppendInterval(seconds)); });
    reflection::Method<Sequence, Ptr, Callback>(
        info, "AppendCallback", [](Sequence& s, const Callback& f) { return Share(s.AppendCallback(f)); });
    reflection::Method<Sequence, Ptr, float, Callback>(
        info, "InsertCallback",
        [](Sequence& s, float at, const Callback& f) { return Share(s.InsertCallback(at, f)); });
    b.Property("stepCount", &Sequence::StepCount);
}

}  // namespace vornel::tween
