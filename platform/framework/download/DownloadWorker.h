#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/framework/download/DownloadCheck.h"
#include "platform/framework/download/DownloadSpeedMeter.h"

namespace vornel::fw {

// Two threads doing every download of a download component. The transfer thread runs a curl multi
// handle and owns the curl handles and the open files: it writes "<path>.download", resumes it with a
// range request, checks its length, and checks and renames a small complete file itself. The finishing
// thread takes each larger complete file, checks its hashes and renames it into place, so that a long
// hash does not hold up the transfers. The owner hands tasks in and takes results out, both under the
// worker's mutex, and never waits for the network or the disk. Every method is called from the owner's
// thread except Speed, which any thread may call.
class DownloadWorker {
public:
    struct Task {
        std::int32_t serialId = 0;
        std::string path;  // the target; the transfer writes path + ".download"
        std::string uri;
        DownloadCheck check;
        int retries = 0;             // further attempts after a failed one
        std::int64_t timeoutMs = 0;  // without a received byte before an attempt fails
    };

    struct Result {
        enum class Kind : std::uint8_t { Start, Update, Success, Failure };
        Kind kind = Kind::Start;
        std::int32_t serialId = 0;
        std::int64_t currentLength = 0;  // bytes in the file so far; the final length on success
        std::string errorMessage;        // Failure
    };

    // Appended to a target's path to name the file its transfer writes.
    static constexpr const char* kTempSuffix = ".download";
    // Between two Update results of one download.
    static constexpr int kUpdateIntervalMs = 250;
    // Before the n-th retry: n times this, at most kMaxRetryDelayMs.
    static constexpr int kRetryDelayMs = 200;
    static constexpr int kMaxRetryDelayMs = 2000;

    explicit DownloadWorker(int agentCount);
    ~DownloadWorker();
    DownloadWorker(const DownloadWorker&) = delete;
    DownloadWorker& operator=(const DownloadWorker&) = delete;

    // Transfers that run at the same time. A download waiting for its retry keeps its agent; one whose
    // complete file is being checked and moved into place holds none. A smaller count lets the running
    // ones finish.
    int AgentCount() const { return agentCount_.load(); }
    void SetAgentCount(int agentCount);
    // While paused no transfer starts or retries and the running ones receive nothing.
    void SetPaused(bool paused);

    // Queues a task; the thread starts with the first one. The thread posts Start when the first
    // attempt begins, Update at most every kUpdateIntervalMs while bytes arrive, then Success or
    // Failure once; an unusable path or URI gives Failure alone.
    void Add(Task task);
    // Drops the task, or aborts its transfer and deletes its ".download" file; no result of it is
    // posted afterwards.
    void Cancel(std::int32_t serialId);
    void CancelAll();
    // Posts a failure the owner decided, after every result posted so far.
    void PostFailure(std::int32_t serialId, std::string errorMessage);

    // The results posted since the last call, in posting order.
    std::deque<Result> TakeResults();

    // Bytes per second written by every transfer over the last second.
    float Speed() const;

    // Aborts every transfer and check (keeping the ".download" files), ends the threads and drops
    // queued tasks and results; the next Add starts new threads.
    void Stop();

private:
    struct Job;  // one download on the transfer thread: its file, its curl handle, its attempts

    // A complete file for the finishing thread, and what became of it.
    struct Finish {
        std::int32_t serialId = 0;
        std::string temp;
        std::string path;
        DownloadCheck check;
    };
    struct Finished {
        std::int32_t serialId = 0;
        std::string temp;
        std::string error;  // empty: the file is in place
        bool retryable = false;
    };

    void Run();
    void RunFinisher();
    void Post(Result result);
    void QueueFinish(Finish finish);
    // The transfer thread drops a job whose file is with the finishing thread: the file is deleted before
    // this returns (after the finishing thread lets go of it), unless it was moved into place already.
    void AbandonFinish(std::int32_t serialId, const std::string& temp);

    std::atomic<int> agentCount_;
    void* multi_ = nullptr;  // CURLM*
    std::thread thread_;
    std::thread finisher_;
    DownloadSpeedMeter speed_;

    std::mutex mutex_;
    bool stop_ = false;
    bool paused_ = false;
    bool cancelAll_ = false;
    std::deque<Task> incoming_;
    std::vector<std::int32_t> cancelled_;
    std::deque<Result> results_;
    std::deque<Finished> finished_;  // from the finishing thread to the transfer thread

    // The finishing thread's queue, and the file it works on. Only the worker's threads take this lock.
    std::mutex finishMutex_;
    std::condition_variable finishWake_;  // work for the finishing thread
    std::condition_variable finishDone_;  // the finishing thread let go of a file
    std::deque<Finish> finishQueue_;
    std::int32_t finishing_ = 0;  // serial id, 0 for none
    bool abandonFinishing_ = false;
    bool finishStop_ = false;
    std::atomic<bool> interruptFinishing_{false};
};

}  // namespace vornel::fw
