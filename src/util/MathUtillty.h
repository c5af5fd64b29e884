#pragma once

#include <string>

namespace vornel::game {

// Small numeric helpers for scripts and the runtime.
class MathUtillty {
public:
    // A byte count as text: up to 1024 the value itself followed by "B" ("1024B"), above it kilobytes with three
    // decimals ("2.000KB"), above 1024 KB megabytes ("3.000MB"); larger values stay in megabytes. The value is
    // computed in single precision and the decimals are rounded half away from zero.
    static std::string GetSizeString(float bytes);
};

}  // namespace vornel::game
