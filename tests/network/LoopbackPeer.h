#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Any.h"

namespace vornel::test {

// The far end of a channel under test: a TCP listener on 127.0.0.1 (any free port) driven step by step
// from the test's thread. Every wait is bounded by a timeout.
class LoopbackPeer {
public:
    // backlog 0 with connections left unaccepted fills the accept queue (for connect timeouts); a small
    // receive buffer makes a peer that stops reading push back soon.
    explicit LoopbackPeer(int backlog = 8, int receiveBufferBytes = 0) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (receiveBufferBytes > 0)
            ::setsockopt(listener_, SOL_SOCKET, SO_RCVBUF, &receiveBufferBytes, sizeof receiveBufferBytes);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listener_, backlog);
        socklen_t len = sizeof a;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~LoopbackPeer() {
        Close();
        CloseIdle();
        if (listener_ >= 0) ::close(listener_);
    }
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    int Port() const { return port_; }

    // A port nobody listens on (bound and closed again).
    static int ClosedPort() {
        LoopbackPeer p;
        return p.Port();
    }

    bool Accept(std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        if (!Wait(listener_, POLLIN, timeout)) return false;
        conn_ = ::accept(listener_, nullptr, nullptr);
        if (conn_ < 0) return false;
        int one = 1;
        ::setsockopt(conn_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        return true;
    }
    bool Accepted() const { return conn_ >= 0; }

    bool Write(const Bytes& bytes) { return Write(bytes.data(), bytes.size()); }
    bool Write(const std::string& text) {
        return Write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    }
    bool Write(const std::uint8_t* data, std::size_t size) {
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = ::send(conn_, data + done, size - done, MSG_NOSIGNAL);
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }
    // One send per byte, each leaving the peer on its own.
    bool WriteEachByte(const Bytes& bytes) {
        for (std::uint8_t b : bytes) {
            if (!Write(&b, 1)) return false;
            ::usleep(200);
        }
        return true;
    }

    // Exactly n bytes, or nothing when they do not arrive in time.
    std::optional<Bytes> Read(std::size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        Bytes out;
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (out.size() < n) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !Wait(conn_, POLLIN, left)) return std::nullopt;
            std::uint8_t buffer[65536];
            const std::size_t want = std::min(sizeof buffer, n - out.size());
            const ssize_t got = ::recv(conn_, buffer, want, 0);
            if (got <= 0) return std::nullopt;
            out.insert(out.end(), buffer, buffer + got);
        }
        return out;
    }
    // True when the channel closed its end (end of stream) within the timeout; data before it is skipped.
    bool ReadsEndOfStream(std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !Wait(conn_, POLLIN, left)) return false;
            std::uint8_t buffer[4096];
            const ssize_t got = ::recv(conn_, buffer, sizeof buffer, 0);
            if (got == 0) return true;
            if (got < 0) return true;  // reset: closed as well
        }
    }

    // Closes the connection in order (the channel reads the end of the stream).
    void Close() {
        if (conn_ >= 0) ::close(conn_);
        conn_ = -1;
    }
    // Closes with a reset.
    void Reset() {
        if (conn_ < 0) return;
        linger l{1, 0};
        ::setsockopt(conn_, SOL_SOCKET, SO_LINGER, &l, sizeof l);
        Close();
    }

    // Makes a client connection of its own to the listener, left unaccepted (fills the accept queue).
    int ConnectIdle() {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<std::uint16_t>(port_));
        timeval tv{0, 200000};
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
        ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        idle_.push_back(fd);
        return fd;
    }

    void CloseIdle() {
        for (int fd : idle_) ::close(fd);
        idle_.clear();
    }

private:
    static bool Wait(int fd, short events, std::chrono::milliseconds timeout) {
        pollfd p{fd, events, 0};
        return ::poll(&p, 1, static_cast<int>(timeout.count())) > 0;
    }

    int listener_ = -1;
    int conn_ = -1;
    int port_ = 0;
    std::vector<int> idle_;
};

}  // namespace vornel::test
