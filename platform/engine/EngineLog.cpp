/*
 * Writes a message to the current sink on the calling thread, then hands it to the subscribers,
 * either at once or by way of a queue. Write is the common path: the Log variants call it, and it
 * goes on to Deliver or, when a different thread is set as the main one, stores the message until
 * DeliverQueued runs. One process-wide state holds the sink, the subscriptions and the queue. The
 * sink has a mutex of its own, so slow output does not hold up code that works on the
 * subscriptions or the queue.
 */
#include "platform/engine/EngineLog.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vornel {
namespace {

struct Subscription {
    EngineLog::SubscriptionId id;
    EngineLog::Handler handler;
    // Cleared on removal, so a delivery that has already copied the list skips this subscription.
    bool live;
};

struct Message {
    std::string text;
    std::string stackTrace;
    LogType type;
};

struct LogState {
    std::mutex mutex;
    std::mutex sinkMutex;
    EngineLog::Sink sink = &EngineLog::DefaultSink;
    std::vector<std::shared_ptr<Subscription>> subscriptions;
    EngineLog::SubscriptionId lastId = 0;
    // A default id means no main thread is set; Write then delivers on whichever thread logs.
    std::thread::id mainThread;
    std::vector<Message> queued;
};

LogState& State() {
    static LogState state;
    return state;
}

// A message logged by a subscriber goes to the sink only, so a subscriber that logs cannot loop.
thread_local int deliveryDepth = 0;

void WriteToSink(const std::string& message, const std::string& stackTrace, LogType type) {
    LogState& s = State();
    // The sink runs under this lock, so messages from two threads do not interleave. The mutex is
    // not recursive: a sink must not log or replace the sink.
    std::lock_guard lock(s.sinkMutex);
    if (s.sink) s.sink(message, stackTrace, type);
}

void Deliver(const std::string& message, const std::string& stackTrace, LogType type) {
    // Handlers run from a copy and without the state mutex, so they can subscribe and unsubscribe.
    // The shared pointers keep a handler alive if it removes itself while running, and a
    // subscription added now first sees a later message.
    std::vector<std::shared_ptr<Subscription>> snapshot;
    {
        LogState& s = State();
        std::lock_guard lock(s.mutex);
        snapshot = s.subscriptions;
    }
    ++deliveryDepth;
    for (const auto& sub : snapshot) {
        if (!sub->live) continue;
        try {
            sub->handler(message, stackTrace, type);
        } catch (const std::exception& e) {
            WriteToSink(std::string("log subscriber failed: ") + e.what(), {}, LogType::Exception);
        }
    }
    --deliveryDepth;
}

}  // namespace

void EngineLog::Log(const std::string& message) { Write(LogType::Log, message); }
void EngineLog::LogWarning(const std::string& message) { Write(LogType::Warning, message); }
void EngineLog::LogError(const std::string& message) { Write(LogType::Error, message); }
void EngineLog::LogAssert(const std::string& message) { Write(LogType::Assert, message); }
void EngineLog::LogException(const std::exception& error) { Write(LogType::Exception, error.what()); }
void EngineLog::LogException(const std::string& message, const std::string& stackTrace) {
    Write(LogType::Exception, message, stackTrace);
}

void EngineLog::Write(LogType type, const std::string& message, const std::string& stackTrace) {
    WriteToSink(message, stackTrace, type);
    // Placed after the sink write and before the queue: a message logged inside a handler is
    // written, but neither queued nor delivered.
    if (deliveryDepth > 0) return;
    LogState& s = State();
    {
        std::lock_guard lock(s.mutex);
        if (s.mainThread != std::thread::id() && s.mainThread != std::this_thread::get_id()) {
            s.queued.push_back({message, stackTrace, type});
            return;
        }
    }
    Deliver(message, stackTrace, type);
}

EngineLog::SubscriptionId EngineLog::Subscribe(Handler handler) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // The counter goes up first, so ids start at 1 and 0 matches no subscription.
    auto sub = std::make_shared<Subscription>(Subscription{++s.lastId, std::move(handler), true});
    s.subscriptions.push_back(sub);
    return sub->id;
}

bool EngineLog::Unsubscribe(SubscriptionId id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    for (auto it = s.subscriptions.begin(); it != s.subscriptions.end(); ++it) {
        if ((*it)->id != id) continue;
        (*it)->live = false;
        s.subscriptions.erase(it);
        return true;
    }
    return false;
}

void EngineLog::UnsubscribeAll() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    for (auto& sub : s.subscriptions) sub->live = false;
    s.subscriptions.clear();
}

void EngineLog::SetSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.sinkMutex);
    s.sink = std::move(sink);
}

void EngineLog::RestoreDefaultSink() { SetSink(&EngineLog::DefaultSink); }

void EngineLog::DefaultSink(const std::string& message, const std::string& stackTrace, LogType type) {
    std::FILE* out = type == LogType::Log ? stdout : stderr;
    // Plain messages carry no prefix, while a warning "disk full" is printed as "Warning: disk
    // full".
    if (type == LogType::Log)
        std::fprintf(out, "%s\n", message.c_str());
    else
        std::fprintf(out, "%s: %s\n", TypeName(type), message.c_str());
    if (!stackTrace.empty()) std::fprintf(out, "%s\n", stackTrace.c_str());
    std::fflush(out);
}

void EngineLog::SetMainThread() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.mainThread = std::this_thread::get_id();
}

void EngineLog::DeliverQueued() {
    std::vector<Message> queued;
    {
        LogState& s = State();
        std::lock_guard lock(s.mutex);
        // The swap empties the queue under the lock and lets handlers run without it; messages
        // queued meanwhile wait for the next call. The sink is not involved, as Write has already
        // called it.
        queued.swap(s.queued);
    }
    for (const auto& m : queued) Deliver(m.text, m.stackTrace, m.type);
}

const char* EngineLog::TypeName(LogType type) {
    switch (type) {
        case LogType::Error: return "Error";
        case LogType::Assert: return "Assert";
        case LogType::Warning: return "Warning";
        case LogType::Log: return "Log";
        case LogType::Exception: return "Exception";
    }
    // Reached for a number outside the enum, which a cast can produce.
    return "Log";
}

}  // namespace vornel
