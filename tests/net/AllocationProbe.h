#pragma once

#include <cstddef>

namespace vornel::game::test {

// The largest single allocation made by any thread of the test program between Start and Stop (the
// program's operator new is replaced to watch it).
class AllocationProbe {
public:
    static void Start();
    static std::size_t Stop();
};

}  // namespace vornel::game::test
