#pragma once

#include <stdexcept>

namespace vornel::fw {

// The framework's own error: misuse of a framework service, or a Fatal log raised by the log sink.
class FrameworkException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace vornel::fw
