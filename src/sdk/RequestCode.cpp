/*
 * Gives a readable name for the request number of an SDK answer, as used in the log.
 */
#include "src/sdk/RequestCode.h"

namespace vornel::game {

std::string RequestCodeName(std::int32_t code) {
    switch (static_cast<RequestCode>(code)) {
        case RequestCode::Init: return "Init";
        case RequestCode::Login: return "Login";
        case RequestCode::TrackingData: return "TrackingData";
        case RequestCode::Exit: return "Exit";
        case RequestCode::Execute: return "Execute";
        case RequestCode::LogOut: return "LogOut";
        case RequestCode::Notify: return "Notify";
    }
    // Code 2 has no enumerator, so it leaves the switch without a match and gives "2".
    return std::to_string(code);
}

}  // namespace vornel::game
