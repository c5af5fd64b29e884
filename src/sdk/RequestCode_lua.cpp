/*
 * Registers the request kinds as an enum for Lua.
 */
#include "platform/core/TypeBuilder.h"
#include "src/sdk/RequestCode.h"

namespace vornel::game {

void ReflectRequestCode() {
    // The numbers are written out a second time here and must match the enum, the gap at 2
    // included. A new kind needs an entry here, in the enum and in RequestCodeName.
    ReflectEnum<RequestCode>("RequestCode", {
                                                {"Init", 0},
                                                {"Login", 1},
                                                {"TrackingData", 3},
                                                {"Exit", 4},
                                                {"Execute", 5},
                                                {"LogOut", 6},
                                                {"Notify", 7},
                                            });
}

}  // namespace vornel::game
