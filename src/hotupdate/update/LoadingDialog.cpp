/*
 * Shows a box on the loading screen now, or keeps it until Poll finds that screen.
 */
#include "src/hotupdate/update/LoadingDialog.h"

#include <utility>

#include "platform/framework/FrameworkLog.h"
#include "src/hotupdate/loading/LoadingUILogic.h"

namespace vornel::game {

void LoadingDialog::Open(const std::string& what, Show show) {
    if (auto loading = LoadingUILogic::Instance()) {
        pending_ = nullptr;
        show(*loading);
        return;
    }
    fw::FrameworkLog::Warning("The loading screen is not open; the box (" + what + ") waits for it.");
    pending_ = std::move(show);
}

void LoadingDialog::Poll() {
    if (!pending_) return;
    auto loading = LoadingUILogic::Instance();
    if (!loading) return;
    // Emptied before the call, so a box that show itself queues through Open is not wiped
    // afterwards.
    Show show = std::move(pending_);
    pending_ = nullptr;
    show(*loading);
}

}  // namespace vornel::game
