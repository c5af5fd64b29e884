/*
 * Measures a round trip on a detached worker thread. The constructor starts the worker, and Probe
 * then splits the address, resolves it and tries an ICMP echo or a timed TCP connect. The Ping and
 * its worker share only a PingState, which both own, so either may end first: the cancel flag
 * travels to the worker and the result travels back. Socket waits go through WaitFor, which
 * watches both that flag and the deadline. An attempt without an answer simply leaves `done`
 * false.
 */
#include "platform/engine/Ping.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <optional>
#include <thread>

namespace vornel {

std::int32_t Ping::FallbackPort = 80;
bool Ping::PreferIcmp = true;

namespace detail {

struct PingState {
    std::atomic<bool> cancelled{false};
    std::atomic<bool> done{false};
    std::atomic<std::int32_t> milliseconds{-1};

    // The value is stored before the flag, so a thread that sees `done` set also sees the final
    // milliseconds.
    void Finish(std::int32_t ms) {
        milliseconds.store(ms);
        done.store(true);
    }
};

}  // namespace detail

namespace {

using Clock = std::chrono::steady_clock;

// Longest single wait, so an abandoned worker notices soon.
constexpr int kPollSliceMs = 50;
constexpr std::size_t kEchoPayload = 32;

// Raised by the Ping constructor and lowered by WorkerExit, or by the constructor itself when no
// thread could be started.
std::atomic<std::int32_t> runningWorkers{0};

// Counts the worker out when it ends (it was counted in before it started).
struct WorkerExit {
    WorkerExit() = default;
    WorkerExit(const WorkerExit&) = delete;
    WorkerExit& operator=(const WorkerExit&) = delete;
    ~WorkerExit() { --runningWorkers; }
};

class Socket {
public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int Fd() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }

private:
    int fd_;
};

// Holds an IPv4 or IPv6 address in one buffer; `length` is the size connect needs for the actual
// family. SetPort treats anything but AF_INET as IPv6.
struct Address {
    sockaddr_storage storage{};
    socklen_t length = 0;
    int Family() const { return storage.ss_family; }
    sockaddr* Raw() { return reinterpret_cast<sockaddr*>(&storage); }

    void SetPort(std::uint16_t port) {
        if (Family() == AF_INET)
            reinterpret_cast<sockaddr_in*>(&storage)->sin_port = htons(port);
        else
            reinterpret_cast<sockaddr_in6*>(&storage)->sin6_port = htons(port);
    }
};

// NotPermitted means ICMP could not be tried at all and sends Probe on to TCP; NoAnswer is final.
enum class Outcome { Answered, NoAnswer, NotPermitted };

std::optional<Address> Resolve(const std::string& host) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Naming one socket type keeps getaddrinfo from listing the same address once per type. Only
    // the first entry is used, so a host is probed over a single family.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &list) != 0 || !list) return std::nullopt;
    Address a;
    std::memcpy(&a.storage, list->ai_addr, list->ai_addrlen);
    a.length = list->ai_addrlen;
    ::freeaddrinfo(list);
    return a;
}

std::int32_t ElapsedMs(Clock::time_point start) {
    return static_cast<std::int32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// Waits for `events` on fd in short slices; false when abandoned, past the deadline or on a poll error.
bool WaitFor(int fd, short events, const detail::PingState& state, Clock::time_point deadline) {
    // With 120 ms left the waits are 50, 50 and 20 ms, and the cancel flag is read before each of
    // them.
    while (!state.cancelled.load()) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd p{fd, events, 0};
        int rc = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, kPollSliceMs)));
        // poll also reports errors and hang-ups that were not asked for, so true means "look at
        // the socket", not "success"; the callers find the error through recv or SO_ERROR.
        if (rc > 0) return true;
        if (rc < 0 && errno != EINTR) return false;
    }
    return false;
}

// Ones' complement sum over big-endian 16-bit words; an odd last byte counts as a high byte.
// Carries are folded back in: 0x1FFFE becomes 0xFFFE + 1 = 0xFFFF, whose complement is 0. The
// bytes 08 00 00 01 sum to 0x0801 and give 0xF7FE.
std::uint16_t Checksum(const unsigned char* data, std::size_t size) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < size; i += 2) sum += static_cast<std::uint32_t>(data[i] << 8 | data[i + 1]);
    if (size % 2) sum += static_cast<std::uint32_t>(data[size - 1] << 8);
    while (sum >> 16) sum = (sum & 0xffff) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

Outcome IcmpEcho(Address address, detail::PingState& state, Clock::time_point deadline, std::int32_t& ms) {
    const bool v4 = address.Family() == AF_INET;
    const int protocol = v4 ? static_cast<int>(IPPROTO_ICMP) : static_cast<int>(IPPROTO_ICMPV6);
    Socket s(::socket(address.Family(), SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, protocol));
    if (!s.Valid()) {
        int e = errno;
        // These errors say that the system does not offer such a socket, which allows the TCP
        // fallback; another failure, such as running out of descriptors, does not.
        bool refused = e == EACCES || e == EPERM || e == EPROTONOSUPPORT || e == EAFNOSUPPORT;
        return refused ? Outcome::NotPermitted : Outcome::NoAnswer;
    }
    address.SetPort(0);
    // Connecting a datagram socket limits what it receives to this peer and lets recv report
    // errors such as an unreachable host.
    if (::connect(s.Fd(), address.Raw(), address.length) != 0) return Outcome::NoAnswer;

    // Echo request: type, code, checksum, identifier (the kernel sets it), sequence, payload.
    const unsigned char requestType = v4 ? 8 : 128;
    const unsigned char replyType = v4 ? 0 : 129;
    const std::uint16_t sequence = 1;
    unsigned char packet[8 + kEchoPayload] = {};
    packet[0] = requestType;
    packet[6] = static_cast<unsigned char>(sequence >> 8);
    packet[7] = static_cast<unsigned char>(sequence & 0xff);
    for (std::size_t i = 0; i < kEchoPayload; ++i) packet[8 + i] = static_cast<unsigned char>('a' + i % 26);
    if (v4) {  // the kernel computes the ICMPv6 checksum itself
        // Bytes 2 and 3 are still zero here, as they must be while the sum is taken over the
        // packet that contains them.
        std::uint16_t sum = Checksum(packet, sizeof packet);
        packet[2] = static_cast<unsigned char>(sum >> 8);
        packet[3] = static_cast<unsigned char>(sum & 0xff);
    }

    // The clock starts after socket setup and packet assembly, so only the exchange itself is
    // timed.
    auto start = Clock::now();
    if (::send(s.Fd(), packet, sizeof packet, 0) < 0) return Outcome::NoAnswer;
    unsigned char reply[512];
    while (WaitFor(s.Fd(), POLLIN, state, deadline)) {
        ssize_t n = ::recv(s.Fd(), reply, sizeof reply, 0);
        if (n < 0) {
            // Nothing could be read despite the wake-up, so waiting resumes under the same
            // deadline.
            if (errno == EAGAIN || errno == EINTR) continue;
            return Outcome::NoAnswer;  // an error report (unreachable) is no echo
        }
        // An echo header takes 8 bytes, with the sequence in bytes 6 and 7. A shorter or different
        // message is skipped and the wait goes on.
        if (n >= 8 && reply[0] == replyType && (reply[6] << 8 | reply[7]) == sequence) {
            ms = ElapsedMs(start);
            return Outcome::Answered;
        }
    }
    return Outcome::NoAnswer;
}

// A connect round trip: an accepted or a refused connection is the host's answer.
Outcome TcpConnect(Address address, std::uint16_t port, detail::PingState& state, Clock::time_point deadline,
                   std::int32_t& ms) {
    Socket s(::socket(address.Family(), SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!s.Valid()) return Outcome::NoAnswer;
    address.SetPort(port);
    auto start = Clock::now();
    int rc = ::connect(s.Fd(), address.Raw(), address.length);
    int error = rc == 0 ? 0 : errno;
    // A non-blocking connect normally ends up here. The socket turns writable once the attempt is
    // decided, and SO_ERROR then replaces `error` with the result, so the check below serves
    // immediate and delayed outcomes alike.
    if (error == EINPROGRESS) {
        if (!WaitFor(s.Fd(), POLLOUT, state, deadline)) return Outcome::NoAnswer;
        socklen_t size = sizeof error;
        if (::getsockopt(s.Fd(), SOL_SOCKET, SO_ERROR, &error, &size) != 0) return Outcome::NoAnswer;
    }
    if (error != 0 && error != ECONNREFUSED) return Outcome::NoAnswer;
    ms = ElapsedMs(start);
    return Outcome::Answered;
}

void Probe(const std::shared_ptr<detail::PingState>& state, const std::string& address, std::int32_t fallbackPort,
           bool preferIcmp) {
    // Set before name resolution, so resolving, the echo and a TCP fallback all draw on one time
    // budget.
    auto deadline = Clock::now() + std::chrono::milliseconds(Ping::kWorkerTimeoutMs);
    std::string host;
    std::int32_t port = -1;
    if (!Ping::ParseAddress(address, host, port)) return;
    auto resolved = Resolve(host);
    // getaddrinfo cannot be interrupted through the cancel flag, so the flag is checked as soon as
    // it returns.
    if (!resolved || state->cancelled.load()) return;
    std::int32_t ms = -1;
    // Starting as NotPermitted sends an address with a port, or a ping with ICMP switched off,
    // straight into the TCP branch.
    Outcome outcome = Outcome::NotPermitted;
    if (port < 0 && preferIcmp) outcome = IcmpEcho(*resolved, *state, deadline, ms);
    if (outcome == Outcome::NotPermitted) {
        if (port < 0) port = fallbackPort;
        // A port from the address has already been checked by ParseAddress; the fallback port is a
        // freely settable static and is checked only here.
        if (port < 1 || port > 65535) return;
        outcome = TcpConnect(*resolved, static_cast<std::uint16_t>(port), *state, deadline, ms);
    }
    if (outcome == Outcome::Answered && !state->cancelled.load()) state->Finish(ms);
}

}  // namespace

Ping::Ping(const std::string& address) : ip_(address), state_(std::make_shared<detail::PingState>()) {
    // Counted before the thread starts, so RunningWorkers includes this worker as soon as the
    // constructor returns.
    ++runningWorkers;
    try {
        // Everything is captured by value and nothing through `this`, because the thread may
        // outlive the Ping. Both static settings are read here on the calling thread, so later
        // changes do not affect this probe.
        std::thread([state = state_, address, port = FallbackPort, icmp = PreferIcmp] {
            WorkerExit exit;
            // An exception leaving a thread function would terminate the process.
            try {
                Probe(state, address, port, icmp);
            } catch (...) {
                // A probe that fails has no answer.
            }
        }).detach();
    } catch (const std::system_error&) {
        --runningWorkers;  // no worker: the ping never finishes
    }
}

Ping::Ping(const std::string& address, NoProbe) : ip_(address), state_(std::make_shared<detail::PingState>()) {}

Ping::~Ping() { state_->cancelled.store(true); }

std::int32_t Ping::RunningWorkers() { return runningWorkers.load(); }

bool Ping::isDone() const { return state_->done.load(); }

std::int32_t Ping::time() const { return state_->done.load() ? state_->milliseconds.load() : -1; }

void Ping::DestroyPing() {
    state_->cancelled.store(true);
    MarkDestroyed();
}

void Ping::Finish(std::int32_t milliseconds) { state_->Finish(milliseconds); }

bool Ping::ParseAddress(const std::string& address, std::string& host, std::int32_t& port) {
    host.clear();
    port = -1;
    std::string portText;
    if (!address.empty() && address.front() == '[') {
        auto close = address.find(']');
        if (close == std::string::npos) return false;
        host = address.substr(1, close - 1);
        std::string rest = address.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return false;
            portText = rest.substr(1);
            if (portText.empty()) return false;
        }
    } else {
        auto colon = address.find(':');
        // Exactly one colon separates a port; with two or more, the text is taken as an IPv6
        // address, which needs brackets to carry a port.
        if (colon != std::string::npos && address.find(':', colon + 1) == std::string::npos) {
            host = address.substr(0, colon);
            portText = address.substr(colon + 1);
            if (portText.empty()) return false;
        } else {
            host = address;  // no colon, or a bare IPv6 address
        }
    }
    if (host.empty()) return false;
    if (!portText.empty()) {
        // Five digits keep the value at 99999 or less, so the loop cannot overflow; the range
        // check then rejects what exceeds 65535. Leading zeros pass: "00080" is port 80.
        if (portText.size() > 5) return false;
        std::int32_t value = 0;
        for (char c : portText) {
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
        }
        if (value < 1 || value > 65535) return false;
        port = value;
    }
    return true;
}

}  // namespace vornel
