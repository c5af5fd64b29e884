/*
 * Fills and resets the event data for a form that could not be opened, echoing the request's
 * details beside the error text.
 */
#include "platform/framework/ui/OpenUIFormFailureEventArgs.h"

namespace vornel::fw {

std::shared_ptr<OpenUIFormFailureEventArgs> OpenUIFormFailureEventArgs::Fill(std::int32_t serialId,
                                                                             const std::string& uiFormAssetName,
                                                                             const std::string& uiGroupName,
                                                                             bool pauseCoveredUIForm,
                                                                             const std::string& errorMessage,
                                                                             const Any& userData) {
    SerialId = serialId;
    UIFormAssetName = uiFormAssetName;
    // The group is recorded by name, not by pointer, so this event holds no reference to a group
    // object.
    UIGroupName = uiGroupName;
    PauseCoveredUIForm = pauseCoveredUIForm;
    ErrorMessage = errorMessage;
    UserData = userData;
    return SharedAs<OpenUIFormFailureEventArgs>();
}

// Restores the same values the fields have on construction, so no detail of one failure shows up
// in the next use. A field added to Fill must be reset here too.
void OpenUIFormFailureEventArgs::Clear() {
    SerialId = 0;
    UIFormAssetName.clear();
    UIGroupName.clear();
    PauseCoveredUIForm = false;
    ErrorMessage.clear();
    UserData = Any();
}

}  // namespace vornel::fw
