#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vornel::fw {

// The resource manager's worker threads: tasks run in submission order on the first free agent. Destruction
// drops the tasks not started yet, lets running ones finish and joins the threads.
class LoadAgentPool {
public:
    using Task = std::function<void()>;

    // At least one agent.
    explicit LoadAgentPool(int agentCount);
    ~LoadAgentPool();
    LoadAgentPool(const LoadAgentPool&) = delete;
    LoadAgentPool& operator=(const LoadAgentPool&) = delete;

    void Submit(Task task);
    int AgentCount() const { return static_cast<int>(threads_.size()); }

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> tasks_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace vornel::fw
