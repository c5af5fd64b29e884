/*
 * Carries a form's window, together with the names and ids that identify it, to the event's
 * receivers.
 */
#include "src/ui/GetOrCreateWindowEventArgs.h"

#include "platform/uikit/UiObject.h"

namespace vornel::game {

std::shared_ptr<GetOrCreateWindowEventArgs> GetOrCreateWindowEventArgs::Fill(
    const std::string& uiAssetName, const std::string& windowName, const std::shared_ptr<ui::UiObject>& window,
    std::int32_t serialId, const std::string& groupname, const Any& userData) {
    UIAssetName = uiAssetName;
    WindowName = windowName;
    Window = window;
    SerialId = serialId;
    GroupName = groupname;
    UserData = userData;
    return SharedAs<GetOrCreateWindowEventArgs>();
}

void GetOrCreateWindowEventArgs::Clear() {
    UIAssetName.clear();
    // The event shares ownership of the window, so without this reset an event object kept for
    // later would keep the window alive.
    Window.reset();
    UserData = Any();
}

}  // namespace vornel::game
