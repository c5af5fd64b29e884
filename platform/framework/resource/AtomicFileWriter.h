#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vornel::fw {

// Writes a file in pieces under a temporary name beside the target ("." + name + ".tmp.<pid>.<n>") and puts it
// in place with Commit: flushed to the device, renamed over the target, the folder synced. Readers see the old
// file or the whole new one, never a part. A writer destroyed without a successful Commit removes its temporary.
// Missing parent folders are created. One thread at a time.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::string targetPath);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // False (with Error() set) when the temporary cannot be created; Write and Commit then fail too.
    bool Open();
    bool Write(std::span<const std::uint8_t> bytes);
    bool Commit();

    const std::string& Error() const { return error_; }
    const std::string& TemporaryPath() const { return temporary_; }

private:
    std::string target_;
    std::string temporary_;
    std::string error_;
    int fd_ = -1;
    bool committed_ = false;
};

}  // namespace vornel::fw
