/*
 * Publishes UIExtension to scripts as a static class. The stacks and the two calls that edit them
 * are plain statics, while the operations that take the UI component first are extensions, so
 * scripts can call them on that component. GetTopUIFromList, EscapeFromApp and ClearLists are left
 * out of this registration.
 */
#include "platform/engine/ReflectionHelpers.h"
#include "platform/framework/ui/UIComponent.h"
#include "platform/luabind/ContainerConvert.h"
#include "src/ui/UIExtension.h"
#include "src/ui/UILuaData.h"

namespace vornel::game {

void ReflectUIExtension() {
    using X = UIExtension;
    reflection::StaticClass<X>("UIExtension")
        .StaticField("s_UIGroupList", &X::s_UIGroupList, false)
        .StaticField("s_BoxGroupList", &X::s_BoxGroupList, false)
        .StaticField("s_GuideGroupList", &X::s_GuideGroupList, false)
        .Static("AddUIToList", &X::AddUIToList)
        .Static("DelUIFromList", &X::DelUIFromList)
        .Extension("EscapeUI", &X::EscapeUI)
        .Extension("OpenUI", &X::OpenUI)
        .Extension("SafeCloseUIForm", &X::SafeCloseUIForm)
        .Extension("CloseAllUI", &X::CloseAllUI)
        .Extension("CloseGroupUI", &X::CloseGroupUI)
        .Extension("CloseGroupUIEx", &X::CloseGroupUIEx);
}

}  // namespace vornel::game
