/*
 * Exercises the real ping over loopback sockets: address parsing, TCP and ICMP probes, fallback
 * between them, and the end of abandoned workers. Each probe runs on a background worker, so the
 * tests poll with a time limit instead of expecting a result at once. Small socket helpers supply
 * ports that accept, refuse or never answer. Where the machine lacks IPv6 or unprivileged ICMP,
 * the tests concerned are skipped.
 */
#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Ping.h"

namespace vornel::test {
namespace {

using namespace std::chrono_literals;

// A loopback TCP socket on an ephemeral port: listening, or only bound (connections are refused).
class LoopbackPort {
public:
    // Any failing step leaves fd_ at -1, so callers must check Valid() before using the port.
    LoopbackPort(int family, bool listening, int backlog = 16) {
        fd_ = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd_ < 0) return;
        // Zeroed storage large enough for either family. The port stays 0, which asks the kernel
        // to choose a free one, so tests do not collide on a fixed number.
        sockaddr_storage a{};
        socklen_t size = 0;
        if (family == AF_INET) {
            auto* in = reinterpret_cast<sockaddr_in*>(&a);
            in->sin_family = AF_INET;
            in->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            size = sizeof(sockaddr_in);
        } else {
            auto* in6 = reinterpret_cast<sockaddr_in6*>(&a);
            in6->sin6_family = AF_INET6;
            in6->sin6_addr = in6addr_loopback;
            size = sizeof(sockaddr_in6);
        }
        // getsockname overwrites the address with the one really bound, which is how the chosen
        // port becomes known.
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), size) != 0 || (listening && ::listen(fd_, backlog) != 0) ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &size) != 0) {
            Close();
            return;
        }
        port_ = ntohs(family == AF_INET ? reinterpret_cast<sockaddr_in*>(&a)->sin_port
                                        : reinterpret_cast<sockaddr_in6*>(&a)->sin6_port);
    }
    ~LoopbackPort() { Close(); }
    // The object owns its descriptor; a copy would close it a second time.
    LoopbackPort(const LoopbackPort&) = delete;
    LoopbackPort& operator=(const LoopbackPort&) = delete;

    bool Valid() const { return fd_ >= 0; }
    int Port() const { return port_; }

private:
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int fd_ = -1;
    int port_ = 0;
};

// A listener whose accept queue is full: further connects get no answer.
class JammedPort {
public:
    // With a backlog of 0, Linux still queues one completed connection. The filler takes that
    // place and is never accepted, so later connection attempts are left waiting.
    JammedPort() : listener_(AF_INET, true, 0) {
        if (!listener_.Valid()) return;
        filler_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<std::uint16_t>(listener_.Port()));
        // This succeeds without an accept, since the kernel completes the handshake by itself.
        if (::connect(filler_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(filler_);
            filler_ = -1;
        }
    }
    ~JammedPort() {
        if (filler_ >= 0) ::close(filler_);
    }
    JammedPort(const JammedPort&) = delete;
    JammedPort& operator=(const JammedPort&) = delete;

    // Depends on the filler and not on the listener alone: without it the queue is not full and a
    // ping would be answered.
    bool Valid() const { return filler_ >= 0; }
    int Port() const { return listener_.Port(); }

private:
    LoopbackPort listener_;
    int filler_ = -1;
};

// Opening the socket is itself the check: on Linux, datagram ICMP sockets are open only to the
// groups in ping_group_range, so the answer varies by machine. The casts give both arms of the
// conditional one type.
bool IcmpAllowed(int family) {
    int fd = ::socket(family, SOCK_DGRAM, family == AF_INET ? static_cast<int>(IPPROTO_ICMP)
                                                            : static_cast<int>(IPPROTO_ICMPV6));
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// Waits (bounded) for the ping to finish.
bool WaitDone(const Ping& ping, std::chrono::milliseconds limit = 3000ms) {
    // A steady clock keeps the limit right if the system time is changed.
    auto end = std::chrono::steady_clock::now() + limit;
    while (!ping.isDone() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(2ms);
    // Asked once more after the loop, so a ping that finished during the last sleep still counts.
    return ping.isDone();
}

bool WaitForWorkers(std::int32_t count, std::chrono::milliseconds limit = 3000ms) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (Ping::RunningWorkers() > count && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(2ms);
    // Fewer than count is accepted too, as workers left by earlier tests may end during the wait.
    return Ping::RunningWorkers() <= count;
}

class PingTest : public ::testing::Test {
protected:
    // Both settings are static and shared by every ping in the process, so a test that changes
    // them must not leak into the next.
    void TearDown() override {
        Ping::FallbackPort = 80;
        Ping::PreferIcmp = true;
    }
};

// One address and what parsing should yield; a port of -1 means that none was given. For invalid
// addresses host and port are not compared.
struct AddressCase {
    const char* address;
    bool valid;
    const char* host;
    int port;
};

TEST_F(PingTest, AddressesSplitIntoHostAndPort) {
    // A single colon separates a port, while several without brackets make the whole text an IPv6
    // address: in fe80::1:2 the 2 is not a port. Ports run from 1 to 65535, so 0 and 65536 are
    // rejected, as are trailing characters after a port or bracket.
    const std::vector<AddressCase> cases{
        {"127.0.0.1", true, "127.0.0.1", -1},   {"127.0.0.1:7000", true, "127.0.0.1", 7000},
        {"example.org:1", true, "example.org", 1}, {"::1", true, "::1", -1},
        {"[::1]", true, "::1", -1},             {"[::1]:65535", true, "::1", 65535},
        {"fe80::1:2", true, "fe80::1:2", -1},   {"", false, "", -1},
        {":80", false, "", -1},                 {"host:", false, "", -1},
        {"host:0", false, "", -1},              {"host:65536", false, "", -1},
        {"host:8x", false, "", -1},             {"[::1]x", false, "", -1},
        {"[::1", false, "", -1},                {"[]:80", false, "", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        std::string host;
        // Starts at 0 so that the expected -1 must have been written by the parser.
        std::int32_t port = 0;
        ASSERT_EQ(Ping::ParseAddress(c.address, host, port), c.valid);
        if (!c.valid) continue;
        EXPECT_EQ(host, c.host);
        EXPECT_EQ(port, c.port);
    }
}

TEST_F(PingTest, TcpToAListeningPortFinishes) {
    // Nothing ever accepts on this socket; a completed handshake is enough for the ping.
    LoopbackPort server(AF_INET, true);
    ASSERT_TRUE(server.Valid());
    Ping ping("127.0.0.1:" + std::to_string(server.Port()));
    EXPECT_EQ(ping.ip(), "127.0.0.1:" + std::to_string(server.Port()));
    ASSERT_TRUE(WaitDone(ping));
    EXPECT_GE(ping.time(), 0);
    EXPECT_LT(ping.time(), 1000);
}

TEST_F(PingTest, ARefusedConnectionIsAnAnswer) {
    // Binding without listening reserves the port, so no other process can be listening there and
    // the kernel refuses the connection. The refusal still took a round trip, which is the time
    // measured.
    LoopbackPort closed(AF_INET, false);
    ASSERT_TRUE(closed.Valid());
    Ping ping("127.0.0.1:" + std::to_string(closed.Port()));
    ASSERT_TRUE(WaitDone(ping));
    EXPECT_GE(ping.time(), 0);
}

TEST_F(PingTest, TcpOverIpv6Loopback) {
    LoopbackPort server(AF_INET6, true);
    if (!server.Valid()) GTEST_SKIP() << "no IPv6 loopback";
    Ping ping("[::1]:" + std::to_string(server.Port()));
    ASSERT_TRUE(WaitDone(ping));
    EXPECT_GE(ping.time(), 0);
}

TEST_F(PingTest, ABareHostFallsBackToTcpOnTheFallbackPort) {
    LoopbackPort server(AF_INET, true);
    ASSERT_TRUE(server.Valid());
    // Points the fallback at a port known to listen instead of relying on port 80 of the test
    // machine.
    Ping::FallbackPort = server.Port();
    Ping::PreferIcmp = false;
    Ping forced("127.0.0.1");
    Ping::FallbackPort = 80;  // read when the ping started
    ASSERT_TRUE(WaitDone(forced));
    EXPECT_GE(forced.time(), 0);

    if (IcmpAllowed(AF_INET)) return;  // the ICMP case below covers bare hosts there
    // Reached only where ICMP sockets are refused: the ping prefers ICMP, cannot open it, and must
    // fall back to TCP by itself.
    Ping::PreferIcmp = true;
    Ping::FallbackPort = server.Port();
    Ping refusedIcmp("127.0.0.1");
    ASSERT_TRUE(WaitDone(refusedIcmp));
    EXPECT_GE(refusedIcmp.time(), 0);
}

TEST_F(PingTest, IcmpEchoToLoopback) {
    if (!IcmpAllowed(AF_INET)) GTEST_SKIP() << "unprivileged ICMP echo sockets are not allowed here";
    Ping ping("127.0.0.1");
    ASSERT_TRUE(WaitDone(ping));
    EXPECT_GE(ping.time(), 0);
    EXPECT_LT(ping.time(), 1000);
}

TEST_F(PingTest, IcmpEchoToIpv6Loopback) {
    // Used only to find out whether IPv6 loopback exists; the ping goes to the host, not to this
    // port.
    LoopbackPort probe(AF_INET6, false);
    if (!probe.Valid() || !IcmpAllowed(AF_INET6)) GTEST_SKIP() << "no unprivileged ICMPv6 echo over IPv6 loopback";
    Ping ping("::1");
    ASSERT_TRUE(WaitDone(ping));
    EXPECT_GE(ping.time(), 0);
}

TEST_F(PingTest, WithoutAnAnswerAPingStaysUndone) {
    const std::vector<std::string> addresses{"127.0.0.1:0", "bad:port:", "[::1"};
    for (const auto& a : addresses) {
        SCOPED_TRACE(a);
        Ping ping(a);
        // A ping that cannot succeed looks the same as one still waiting: not done, with a time of
        // -1. Callers therefore need a time limit of their own.
        EXPECT_FALSE(WaitDone(ping, 50ms));
        EXPECT_EQ(ping.time(), -1);
    }
}

// Covers two ways of giving up on a ping: destroying it while the object is still held, and
// dropping the last reference. Both must end the waiting worker.
TEST_F(PingTest, AnAbandonedPingEndsItsWorker) {
    JammedPort jammed;
    if (!jammed.Valid()) GTEST_SKIP() << "cannot fill a loopback accept queue";
    // Workers are counted against this starting value, since the counter covers the whole process.
    const auto before = Ping::RunningWorkers();
    auto ping = std::make_shared<Ping>("127.0.0.1:" + std::to_string(jammed.Port()));
    auto released = std::make_shared<Ping>("127.0.0.1:" + std::to_string(jammed.Port()));
    EXPECT_EQ(Ping::RunningWorkers(), before + 2);
    EXPECT_FALSE(WaitDone(*ping, 100ms));
    ping->DestroyPing();
    EXPECT_TRUE(ping->IsDestroyed());
    released.reset();  // dropped while the worker still waits
    ASSERT_TRUE(WaitForWorkers(before));
    // A worker told to stop must not report a result afterwards.
    EXPECT_FALSE(ping->isDone());
    EXPECT_EQ(ping->time(), -1);
}

}  // namespace
}  // namespace vornel::test
