#pragma once

#include <optional>
#include <thread>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>

namespace vornel::fw {

// The network manager's one thread, running every channel's socket work on an I/O context. Start and Stop
// are called from the main thread; work reaches the thread through the context's executor (asio::post is
// safe from any thread).
class NetworkThread {
public:
    NetworkThread() = default;
    ~NetworkThread();
    NetworkThread(const NetworkThread&) = delete;
    NetworkThread& operator=(const NetworkThread&) = delete;

    asio::io_context& Context() { return io_; }

    // Starts the thread unless it runs.
    void Start();
    // Runs the work posted so far, then ends the thread; what that work causes afterwards (the completions of
    // cancelled operations) stays queued until the context is destroyed.
    void Stop();
    bool Running() const { return thread_.joinable(); }

private:
    void Run();

    asio::io_context io_{1};
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work_;
    std::thread thread_;
};

}  // namespace vornel::fw
