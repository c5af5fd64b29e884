#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vornel::fw {

// The resource manager's worker threads: tasks start in submission order, each on the first agent that takes
// it. A free agent takes its share of the queue at once (the queue divided among the agents, at most
// kMaxBatch tasks), so a burst of small tasks costs a lock per share instead of one per task, and an agent
// is woken only when none is awake to take the task. Destruction drops the tasks not started yet (those
// taken in a share included), lets running ones finish and joins the threads.
class LoadAgentPool {
public:
    using Task = std::function<void()>;
    static constexpr std::size_t kMaxBatch = 32;

    // At least one agent.
    explicit LoadAgentPool(int agentCount);
    ~LoadAgentPool();
    LoadAgentPool(const LoadAgentPool&) = delete;
    LoadAgentPool& operator=(const LoadAgentPool&) = delete;

    void Submit(Task task);
    int AgentCount() const { return agentCount_; }

private:
    void Run();

    const int agentCount_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> tasks_;
    // Agents waiting for work, and tasks submitted that no agent has been woken for yet.
    int sleeping_ = 0;
    int wakesPending_ = 0;
    std::atomic<bool> stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace vornel::fw
