#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Object.h"

namespace vornel {

namespace detail {
struct PingState;
}

// A round-trip probe of one address, started at once on a worker thread (name resolution included).
//
// A bare host ("10.0.0.1", "::1", "example.org") is pinged with one ICMP echo over an unprivileged datagram
// socket; where the system refuses such sockets, a TCP connect to FallbackPort is timed instead. A host with a
// port ("10.0.0.1:7000", "[::1]:7000") is always probed by a TCP connect to that port. A refused connection
// counts as an answer. Without an answer the ping never becomes done; its worker gives up after
// kWorkerTimeoutMs. Destroying or releasing the ping never waits for the worker: they share only a small
// state, and the worker notices the abandonment within a short poll slice.
class Ping : public Object {
public:
    static constexpr std::int32_t kWorkerTimeoutMs = 10000;

    explicit Ping(const std::string& address);
    ~Ping() override;
    const TypeInfo* Type() const override;

    bool isDone() const;
    // Milliseconds of the round trip; -1 until done.
    std::int32_t time() const;
    const std::string& ip() const { return ip_; }
    // Abandons the probe and releases the ping (it reads as none afterwards).
    void DestroyPing();

    // The TCP port a bare host is probed on when ICMP echo is not available (read when a ping starts).
    static std::int32_t FallbackPort;
    // False makes bare hosts skip ICMP and go straight to the TCP fallback (read when a ping starts).
    static bool PreferIcmp;

    // Workers still running, abandoned ones included.
    static std::int32_t RunningWorkers();

    // Splits an address into host and port (-1 for a bare host). False when the host is empty or the port is
    // not a number in 1..65535.
    static bool ParseAddress(const std::string& address, std::string& host, std::int32_t& port);

protected:
    struct NoProbe {};
    // A ping whose result is set by Finish (stand-ins for tests); no worker runs.
    Ping(const std::string& address, NoProbe);
    void Finish(std::int32_t milliseconds);

private:
    std::string ip_;
    std::shared_ptr<detail::PingState> state_;
};

}  // namespace vornel
