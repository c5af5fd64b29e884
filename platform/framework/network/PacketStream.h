#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/core/Any.h"
#include "platform/core/Object.h"

namespace vornel::fw {

// The bytes a network channel and its packet helper hand each other: a header or a body to read, or a
// destination that a packet is serialised into. Reads start at Position; writes append at the end. A
// channel reuses its streams, so a helper must not keep one beyond the call it was given in.
class PacketStream : public Object {
public:
    PacketStream() = default;
    explicit PacketStream(Bytes bytes) : bytes_(std::move(bytes)) {}
    const TypeInfo* Type() const override;

    std::int64_t Length() const { return static_cast<std::int64_t>(bytes_.size()); }
    std::int64_t Position() const { return static_cast<std::int64_t>(position_); }
    // Clamped to 0 .. Length.
    void SetPosition(std::int64_t position);

    // The bytes from Position to the end, without moving Position.
    std::span<const std::uint8_t> Remaining() const { return std::span<const std::uint8_t>(bytes_).subspan(position_); }
    // Up to count bytes from Position (fewer at the end), moving Position past them.
    Bytes Read(std::int32_t count);
    Bytes ReadToEnd();

    void Write(const Bytes& bytes) { Write(bytes.data(), bytes.size()); }
    void Write(const std::uint8_t* data, std::size_t size) { bytes_.insert(bytes_.end(), data, data + size); }

    // Every byte, whatever Position is.
    const Bytes& Data() const { return bytes_; }
    Bytes ToArray() const { return bytes_; }

    // Replaces the contents and rewinds.
    void Reset(Bytes bytes) {
        bytes_ = std::move(bytes);
        position_ = 0;
    }
    void Assign(const std::uint8_t* data, std::size_t size) {
        bytes_.assign(data, data + size);
        position_ = 0;
    }
    // Drops the bytes from size on (no effect when size is not below Length).
    void Truncate(std::size_t size);
    // Empties the stream and rewinds, keeping the storage.
    void Clear() {
        bytes_.clear();
        position_ = 0;
    }
    // Gives the storage away (for swapping write buffers without copying); the stream is left empty.
    void Swap(Bytes& other) {
        bytes_.swap(other);
        position_ = 0;
    }

private:
    Bytes bytes_;
    std::size_t position_ = 0;
};

}  // namespace vornel::fw
