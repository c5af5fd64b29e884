#include "platform/framework/resource/LoadAgentPool.h"

#include <algorithm>

namespace vornel::fw {

LoadAgentPool::LoadAgentPool(int agentCount) : agentCount_(std::max(1, agentCount)) {
    threads_.reserve(static_cast<std::size_t>(agentCount_));
    for (int i = 0; i < agentCount_; ++i) threads_.emplace_back([this] { Run(); });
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
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        tasks_.push_back(std::move(task));
        // An agent that is awake, or already woken, takes the task when it comes for more.
        if (sleeping_ > wakesPending_) {
            ++wakesPending_;
            wake = true;
        }
    }
    if (wake) wake_.notify_one();
}

void LoadAgentPool::Run() {
    const auto agents = static_cast<std::size_t>(agentCount_);
    std::vector<Task> share;
    share.reserve(kMaxBatch);
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            while (!stopping_ && tasks_.empty()) {
                ++sleeping_;
                wake_.wait(lock);
                --sleeping_;
                // Also after a spurious return: one signal fewer to wait for is at worst one wake too many.
                if (wakesPending_ > 0) --wakesPending_;
            }
            if (stopping_) return;
            std::size_t n = std::clamp<std::size_t>(tasks_.size() / agents, 1, kMaxBatch);
            for (std::size_t i = 0; i < n; ++i) {
                share.push_back(std::move(tasks_.front()));
                tasks_.pop_front();
            }
        }
        for (auto& task : share) {
            if (stopping_) break;
            task();
        }
        share.clear();
    }
}

}  // namespace vornel::fw
