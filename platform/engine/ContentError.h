#pragma once

#include <stdexcept>

namespace vornel {

// A content file (template, scene) that is missing or does not describe valid objects. The message names the
// file, the object path and the member.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace vornel
