#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Any.h"

namespace vornel::fw {

// One thread running every transfer of a web-request component over a curl multi handle. The
// thread owns the curl easy handles; the owner hands tasks in and takes results out, both under
// the worker's mutex, and never waits for the network. Add, Cancel, CancelAll, TakeResults and
// Stop are called from the owner's thread.
class WebRequestWorker {
public:
    struct Task {
        std::int32_t serialId = 0;
        std::string uri;
        bool post = false;
        Bytes body;
        std::string contentType;
        std::int64_t timeoutMs = 0;  // the whole transfer, connect included
        std::int64_t maxResponseBytes = 0;
    };

    struct Result {
        enum class Kind : std::uint8_t { Start, Success, Failure };
        Kind kind = Kind::Start;
        std::int32_t serialId = 0;
        Bytes body;                // Success: the response body
        std::string errorMessage;  // Failure
    };

    explicit WebRequestWorker(int agentCount);
    ~WebRequestWorker();
    WebRequestWorker(const WebRequestWorker&) = delete;
    WebRequestWorker& operator=(const WebRequestWorker&) = delete;

    int AgentCount() const { return agentCount_; }

    // Queues a task; the thread starts with the first one. At most AgentCount() transfers run at
    // once, the others wait in the order added. The thread posts Start when it begins a transfer,
    // then Success or Failure; an unusable URI gives Failure alone.
    void Add(Task task);
    // Drops the task, or aborts its transfer; no result of it is posted afterwards.
    void Cancel(std::int32_t serialId);
    void CancelAll();

    // The results posted since the last call, in posting order.
    std::deque<Result> TakeResults();

    // Aborts every transfer, ends the thread and drops queued tasks and results; the next Add
    // starts a new thread.
    void Stop();

private:
    void Run();
    void Post(Result result);

    const int agentCount_;
    void* multi_ = nullptr;  // CURLM*
    std::thread thread_;

    std::mutex mutex_;
    bool stop_ = false;
    bool cancelAll_ = false;
    std::deque<Task> incoming_;
    std::vector<std::int32_t> cancelled_;
    std::deque<Result> results_;
};

}  // namespace vornel::fw
