/*
 * Registers the stage's type, its shared instance and its read-only pointer and touch queries for
 * reflection.
 */
#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/SceneObject.h"
#include "platform/uikit/Stage.h"

namespace vornel::ui {

void ReflectStage() {
    using S = Stage;
    auto b = TypeBuilder<S>("Stage");
    b.Base<DisplayContainer>()
        .StaticProperty("inst", &S::Instance)
        .Property("touchCount", &S::TouchCount)
        .Property("touchPosition", &S::TouchPosition)
        .Property("isTouchOnUI", &S::IsTouchOnUI)
        .Method("GetTouchPosition", &S::GetTouchPosition)
        .Method("IsTouchDown", &S::IsTouchDown)
        .Static("FromScreen", &S::FromScreen)
        .Static("ToScreen", &S::ToScreen);
    // Bound through a lambda because reading it can create the camera object; scripts can read the
    // property but not assign it.
    reflection::ReadOnly<S, std::shared_ptr<SceneObject>>(b.Info(), "camera", [](S& s) { return s.Camera(); });
}

}  // namespace vornel::ui
