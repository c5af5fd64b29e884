#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <thread>

namespace vornel::game {

// The MD5 of a file, computed on a worker thread of its own so the frame goes on while a large package is
// hashed. The main thread polls IsDone() and then reads Succeeded() with Hash() (32 lower-case hexadecimal
// digits) or Error() (a missing or unreadable file, naming it). Destroying a running task stops the worker
// at its next read and waits for it.
class FileHashTask {
public:
    explicit FileHashTask(std::string path);
    ~FileHashTask();
    FileHashTask(const FileHashTask&) = delete;
    FileHashTask& operator=(const FileHashTask&) = delete;

    const std::string& Path() const { return path_; }
    bool IsDone() const { return done_.load(std::memory_order_acquire); }
    // Blocks until the worker has finished.
    void Wait();
    // Valid once IsDone().
    bool Succeeded() const { return IsDone() && error_.empty(); }
    const std::string& Hash() const;
    const std::string& Error() const;

    // The MD5 of the file's contents in lower-case hexadecimal, computed on the calling thread; "" with the
    // reason in *error when the file cannot be read. Stops early (with an error) once *stop is set.
    static std::string Md5OfFile(const std::string& path, std::string* error,
                                 const std::atomic<bool>* stop = nullptr);
    // Whether two hexadecimal hashes are the same, ignoring letter case; an empty one matches nothing.
    static bool SameHash(std::string_view a, std::string_view b);

private:
    static const std::string kNone;

    std::string path_;
    std::string hash_;
    std::string error_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{false};
    std::thread worker_;
};

}  // namespace vornel::game
