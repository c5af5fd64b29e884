/*
 * Registers the toolkit helpers as extensions, so that scripts call each one as a method of the
 * object in its first parameter. The class is registered as static, without a constructor, because
 * its functions keep no state of their own. The toolkit headers are needed for the types in the
 * bound signatures, which UiKitExtension.h only declares forward.
 */
#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/SceneObject.h"
#include "platform/luabind/Handler.h"
#include "platform/tween/Tween.h"
#include "platform/uikit/DisplayObject.h"
#include "platform/uikit/ModelHolder.h"
#include "platform/uikit/UiComponent.h"
#include "platform/uikit/UiEventContext.h"
#include "platform/uikit/UiGraph.h"
#include "platform/uikit/UiList.h"
#include "src/ui/UiKitExtension.h"

namespace vornel::game {

void ReflectUiKitExtension() {
    using X = UiKitExtension;
    reflection::StaticClass<X>("UiKitExtension")
        .Extension("SetOnClick", &X::SetOnClick)
        .Extension("FindChild", &X::FindChild)
        .Extension("RemoveDisplayObject", &X::RemoveDisplayObject)
        .Extension("SetNativeObjectEx", &X::SetNativeObjectEx)
        .Extension("SetModelHolderTarget", &X::SetModelHolderTarget)
        .Extension("SetDisplayObjectAnimation", &X::SetDisplayObjectAnimation)
        .Extension("AddItemFromPoolAt", &X::AddItemFromPoolAt)
        .Extension("TweenMove", &X::TweenMove)
        .Extension("StopTransition", &X::StopTransition);
}

}  // namespace vornel::game
