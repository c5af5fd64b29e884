/*
 * Registers UiTransition with the reflection system. Properties go through the builder, while Play
 * and Stop are added once per argument list, each lambda forwarding to the C++ call with the same
 * number of arguments.
 */
#include <functional>

#include "platform/engine/ReflectionHelpers.h"
#include "platform/luabind/Handler.h"
#include "platform/uikit/UiComponent.h"
#include "platform/uikit/UiTransition.h"

namespace vornel::ui {

void ReflectUiTransition() {
    using T = UiTransition;
    using Callback = std::function<void()>;
    auto b = TypeBuilder<T>("UiTransition");
    // No constructor is registered here, and only the two autoplay entries can be written.
    b.Property("name", &T::Name)
        .Property("owner", &T::Owner)
        .Property("playing", &T::Playing)
        .Property("totalDuration", &T::TotalDuration)
        .Property("autoPlay", &T::AutoPlay, &T::SetAutoPlay)
        .Property("autoPlayTimes", &T::AutoPlayTimes, &T::SetAutoPlayTimes);
    TypeInfo& info = b.Info();
    // Plays one round without delay or callback.
    reflection::Method<T, void>(info, "Play", [](T& t) { t.Play(); });
    reflection::Method<T, void, Callback>(info, "Play", [](T& t, const Callback& f) { t.Play(f); });
    reflection::Method<T, void, int, float, Callback>(
        info, "Play", [](T& t, int times, float delay, const Callback& f) { t.Play(times, delay, f); });
    // The defaults of the C++ method apply: items jump to their end values and the callback is
    // dropped. Passing false leaves the values where they are.
    reflection::Method<T, void>(info, "Stop", [](T& t) { t.Stop(); });
    reflection::Method<T, void, bool>(info, "Stop", [](T& t, bool complete) { t.Stop(complete); });
    reflection::Method<T, void, bool, bool>(info, "Stop",
                                            [](T& t, bool complete, bool callback) { t.Stop(complete, callback); });
}

}  // namespace vornel::ui
