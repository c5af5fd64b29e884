#pragma once

namespace vornel::fw {

// Describes the network-channel manager's classes in the reflection registry, after the framework's
// (idempotent). It also gives EventComponent the scripts' Subscribe and Unsubscribe.
void RegisterNetworkTypes();

}  // namespace vornel::fw
