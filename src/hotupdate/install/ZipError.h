#pragma once

#include <stdexcept>

namespace vornel::game {

// An archive that cannot be opened or read as a whole: missing, unreadable, not a ZIP archive, or its central
// directory is damaged. The message names the file and the reason.
class ZipError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace vornel::game
