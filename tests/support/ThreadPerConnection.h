#pragma once

#include <httplib.h>

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vornel::fw::test {

// A task queue for the loopback test servers: each connection is served on a thread of its own, joined at
// shutdown, so a held answer never keeps another connection waiting. Handing connections over in this
// (instrumented) code keeps the thread sanitizer aware of the hand-over, which the server library's pool hides.
class ThreadPerConnection : public httplib::TaskQueue {
public:
    void enqueue(std::function<void()> fn) override {
        std::lock_guard lock(mutex_);
        threads_.emplace_back(std::move(fn));
    }
    void shutdown() override {
        std::vector<std::thread> threads;
        {
            std::lock_guard lock(mutex_);
            threads.swap(threads_);
        }
        for (auto& t : threads) t.join();
    }

private:
    std::mutex mutex_;
    std::vector<std::thread> threads_;
};

}  // namespace vornel::fw::test
