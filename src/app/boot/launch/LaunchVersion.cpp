/*
 * Turns a version into its underscored form, so 1.2.3 becomes 1_2_3, and reaches the loading
 * screen through LoadingUILogic's current instance.
 */
#include "src/app/boot/launch/LaunchVersion.h"

#include <algorithm>

#include "src/hotupdate/loading/LoadingUILogic.h"

namespace vornel::game {

std::string LaunchVersion::Underscored(const std::string& appVersion) {
    std::string text = appVersion;
    std::replace(text.begin(), text.end(), '.', '_');
    return text;
}

void LaunchVersion::Show(const std::string& text) {
    if (auto loading = LoadingUILogic::Instance()) loading->SetVer(text);
}

}  // namespace vornel::game
