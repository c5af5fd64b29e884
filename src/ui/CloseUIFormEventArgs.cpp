/*
 * Loads the details of a closed form into an event object and lets go of its user data afterwards.
 */
#include "src/ui/CloseUIFormEventArgs.h"

namespace vornel::game {

std::shared_ptr<CloseUIFormEventArgs> CloseUIFormEventArgs::Fill(const std::string& uiAssetName, std::int32_t serialId,
                                                                 const std::string& groupname, const Any& userData) {
    UIAssetName = uiAssetName;
    SerialId = serialId;
    GroupName = groupname;
    UserData = userData;
    // Returns this same object, so filling it again changes what earlier receivers see.
    return SharedAs<CloseUIFormEventArgs>();
}

void CloseUIFormEventArgs::Clear() {
    UIAssetName.clear();
    UserData = Any();
}

}  // namespace vornel::game
