/*
 * Fills and resets the event data for an opened form, handing back the same object from Fill.
 */
#include "platform/framework/ui/OpenUIFormSuccessEventArgs.h"

#include "platform/framework/ui/UIForm.h"

namespace vornel::fw {

std::shared_ptr<OpenUIFormSuccessEventArgs> OpenUIFormSuccessEventArgs::Fill(const std::shared_ptr<fw::UIForm>& uiForm,
                                                                             float duration, const Any& userData) {
    UIForm = uiForm;
    Duration = duration;
    UserData = userData;
    return SharedAs<OpenUIFormSuccessEventArgs>();
}

void OpenUIFormSuccessEventArgs::Clear() {
    // Releases the form, which a cleared event would otherwise keep alive through its shared
    // pointer.
    UIForm.reset();
    Duration = 0;
    UserData = Any();
}

}  // namespace vornel::fw
