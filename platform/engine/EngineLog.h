#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>

namespace vornel {

// Numbers are part of the script contract (log kinds handed to Lua).
enum class LogType : std::int32_t { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

// The engine log: a sink for every message plus a notification that subscribers receive on the main thread.
// Messages written from other threads reach the sink at once and the subscribers at the start of the next frame.
class EngineLog {
public:
    using Handler = std::function<void(const std::string& message, const std::string& stackTrace, LogType type)>;
    using Sink = std::function<void(const std::string& message, const std::string& stackTrace, LogType type)>;
    using SubscriptionId = std::uint64_t;

    static void Log(const std::string& message);
    static void LogWarning(const std::string& message);
    static void LogError(const std::string& message);
    static void LogAssert(const std::string& message);
    static void LogException(const std::exception& error);
    static void LogException(const std::string& message, const std::string& stackTrace = {});
    static void Write(LogType type, const std::string& message, const std::string& stackTrace = {});

    // Identity is the returned id: unsubscribing removes exactly that subscription. Returns false for an
    // unknown id. Subscribing or unsubscribing while a message is being delivered is safe.
    static SubscriptionId Subscribe(Handler handler);
    static bool Unsubscribe(SubscriptionId id);
    static void UnsubscribeAll();

    // Replaces the default sink (stdout for Log, stderr for the rest); an empty sink silences output.
    static void SetSink(Sink sink);
    static void RestoreDefaultSink();
    static void DefaultSink(const std::string& message, const std::string& stackTrace, LogType type);

    // The thread whose messages are delivered to subscribers at once; the engine sets it when it starts.
    static void SetMainThread();
    // Delivers messages queued by other threads; the engine calls it at the start of every frame.
    static void DeliverQueued();

    static const char* TypeName(LogType type);
};

}  // namespace vornel
