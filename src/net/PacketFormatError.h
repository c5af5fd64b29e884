#pragma once

#include <stdexcept>

namespace vornel::game {

// A frame header or packet the game-server channel cannot use: a header that is not 4 bytes, a length that
// is not a positive multiple of 16, a packet of a kind that cannot be serialised.
class PacketFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace vornel::game
