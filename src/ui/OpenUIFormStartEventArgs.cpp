/*
 * Holds the serial id, asset path and user data of an open request while its start event is
 * handled.
 */
#include "src/ui/OpenUIFormStartEventArgs.h"

namespace vornel::game {

std::shared_ptr<OpenUIFormStartEventArgs> OpenUIFormStartEventArgs::Fill(std::int32_t serialId,
                                                                         const std::string& uiAssetName,
                                                                         const Any& userData) {
    SerialId = serialId;
    UIAssetName = uiAssetName;
    UserData = userData;
    return SharedAs<OpenUIFormStartEventArgs>();
}

void OpenUIFormStartEventArgs::Clear() {
    // Goes back to the field's initial value, so a cleared event does not carry the id of an
    // earlier request.
    SerialId = -1;
    UIAssetName.clear();
    UserData = Any();
}

}  // namespace vornel::game
