/*
 * Fills and resets the event data for a closed form; Fill returns the object itself, so it can be
 * passed on in the same expression.
 */
#include "platform/framework/ui/CloseUIFormCompleteEventArgs.h"

#include "platform/framework/ui/UIGroup.h"

namespace vornel::fw {

std::shared_ptr<CloseUIFormCompleteEventArgs> CloseUIFormCompleteEventArgs::Fill(
    std::int32_t serialId, const std::string& uiFormAssetName, const std::shared_ptr<fw::UIGroup>& uiGroup,
    const Any& userData) {
    SerialId = serialId;
    UIFormAssetName = uiFormAssetName;
    UIGroup = uiGroup;
    UserData = userData;
    return SharedAs<CloseUIFormCompleteEventArgs>();
}

void CloseUIFormCompleteEventArgs::Clear() {
    SerialId = 0;
    UIFormAssetName.clear();
    // Drops the shared reference, so a cleared instance does not keep the group alive.
    UIGroup.reset();
    UserData = Any();
}

}  // namespace vornel::fw
