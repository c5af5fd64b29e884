#pragma once

#include <cstdint>

namespace vornel::game {

// The moments an extraction reports; the numbers are what UnZIPProgressEventArgs.EventType carries.
enum class ZipProgressKind : std::int32_t {
    BeforeExtractEntry = 1,
    AfterExtractEntry = 2,
    AfterExtractAll = 3,
};

// "BeforeExtractEntry", ...; "Unknown" for a number that is not a kind.
const char* ZipProgressKindName(ZipProgressKind kind);

}  // namespace vornel::game
