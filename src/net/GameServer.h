#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vornel::game {

// A small development game server that speaks the channel's frames, for `vornel serve` and the tests: it
// echoes every message back as it came and answers the heartbeat {"cmd":"heartbeat"} with
// {"cmd":"heartbeat","time":<its clock in milliseconds since 1970>}. A frame whose length is not a positive
// multiple of 16 or beyond the limit, or whose body does not decrypt, ends that connection. It runs on a
// thread of its own; Start and Stop belong to one thread.
class GameServer {
public:
    using LogFunction = std::function<void(const std::string& line)>;

    static constexpr std::int32_t kDefaultMaxFrameBytes = 4 * 1024 * 1024;

    explicit GameServer(std::string key, std::int32_t maxFrameBytes = kDefaultMaxFrameBytes);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Listens on host:port (port 0: any free port); false with the reason when it cannot.
    bool Start(const std::string& host, int port, std::string& error);
    // Closes every connection and ends the thread.
    void Stop();
    bool Running() const;
    // The port listened on; 0 when not running.
    int Port() const;

    // Lines about connections and refused frames, called on the server's thread; set before Start.
    void SetLog(LogFunction log);

    std::int64_t ConnectionCount() const;
    std::int64_t MessageCount() const;    // messages echoed
    std::int64_t HeartBeatCount() const;  // heartbeats answered

    // Whether a text is the heartbeat: a JSON object whose "cmd" is "heartbeat".
    static bool IsHeartBeat(const std::string& text);
    static std::string HeartBeatAnswer(std::int64_t timeMs);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vornel::game
