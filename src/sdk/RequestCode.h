#pragma once

#include <cstdint>
#include <string>

namespace vornel::game {

// The request kinds of the SDK's answers.
enum class RequestCode : std::int32_t {
    Init = 0,
    Login = 1,
    TrackingData = 3,
    Exit = 4,
    Execute = 5,
    LogOut = 6,
    Notify = 7,
};

// The code's name ("Login"); a number without a name gives its digits.
std::string RequestCodeName(std::int32_t code);

}  // namespace vornel::game
