#include "platform/framework/resource/LoadAgentPool.h"

#include <algorithm>

namespace vornel::fw {

LoadAgentPool::LoadAgentPool(int agentCount) {
    int n = std::max(1, agentCount);
    threads_.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) threads_.emplace_back([this] { Run(); });
}

LoadAgentPool::~LoadAgentPool() {
    std::deque<Task> dropped;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        dropped.swap(tasks_);
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

void LoadAgentPool::Submit(Task task) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void LoadAgentPool::Run() {
    for (;;) {
        Task task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            if (stopping_) return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
    }
}

}  // namespace vornel::fw
