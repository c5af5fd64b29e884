/*
 * Moves the read position over the byte buffer and copies bytes out, keeping position_ between 0
 * and the buffer size so that the offsets computed here stay in range.
 */
#include "platform/framework/network/PacketStream.h"

#include <algorithm>

namespace vornel::fw {

void PacketStream::SetPosition(std::int64_t position) {
    position_ = static_cast<std::size_t>(std::clamp<std::int64_t>(position, 0, Length()));
}

Bytes PacketStream::Read(std::int32_t count) {
    // A negative count reads nothing. With 10 bytes and Position 8, Read(5) returns 2 bytes and
    // leaves Position at 10.
    const std::size_t n = std::min(bytes_.size() - position_, static_cast<std::size_t>(std::max(count, 0)));
    const auto first = bytes_.begin() + static_cast<std::ptrdiff_t>(position_);
    Bytes out(first, first + static_cast<std::ptrdiff_t>(n));
    position_ += n;
    return out;
}

Bytes PacketStream::ReadToEnd() {
    Bytes out(bytes_.begin() + static_cast<std::ptrdiff_t>(position_), bytes_.end());
    position_ = bytes_.size();
    return out;
}

void PacketStream::Truncate(std::size_t size) {
    if (size >= bytes_.size()) return;
    bytes_.resize(size);
    // A position left past the new end would make the unsigned subtraction in Read wrap.
    position_ = std::min(position_, size);
}

}  // namespace vornel::fw
