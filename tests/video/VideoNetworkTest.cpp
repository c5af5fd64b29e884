/*
 * Plays and opens videos over real sockets on the loopback interface. One test serves a clip from
 * an HTTP server on its own thread and compares a good address with one that has no content. The
 * other opens an address whose server accepts and stays silent, then sets the cancel flag from the
 * test thread while the reader thread is blocked.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include <gmock/gmock.h>
#include <httplib.h>

#include "platform/engine/ContentError.h"
#include "platform/engine/video/VideoDemuxer.h"
#include "tests/video/VideoFixture.h"

namespace vornel::test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

using VideoNetworkTest = VideoTest;

TEST_F(VideoNetworkTest, PlaysAClipServedOverHttpOnLoopback) {
    const Bytes mp4 = ReadData(kMp4.file);
    httplib::Server server;
    // The route matches the path without the query, so "?v=2" below still lands here. The handler
    // runs on the server's side and reads mp4 by reference, which therefore has to outlive the
    // serving thread.
    server.Get("/videos/intro.mp4", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(mp4.begin(), mp4.end()), "video/mp4");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread serving([&] { server.listen_after_bind(); });

    PlayerJournal journal;
    auto player = MakePlayer(journal, "http://127.0.0.1:" + std::to_string(port) + "/videos/intro.mp4?v=2");
    player->Play();
    // The wait also ends on an error, so the empty error list is what proves success.
    EXPECT_TRUE(WaitPrepared(journal));
    EXPECT_THAT(journal.errors, IsEmpty());
    EXPECT_NEAR(player->Length(), kMp4.length, 1e-3);
    EXPECT_EQ(player->Width(), kMp4.width);
    // The name comes from the last path segment, without extension or query: "intro.mp4?v=2" gives
    // "intro".
    EXPECT_EQ(player->PreparedClip()->Name(), "intro");
    EXPECT_TRUE(player->IsPlaying());

    // An address with nothing behind it is an error that names it.
    PlayerJournal missing;
    const std::string gone = "http://127.0.0.1:" + std::to_string(port) + "/videos/gone.mp4";
    MakePlayer(missing, gone)->Play();
    EXPECT_TRUE(WaitPrepared(missing));
    ASSERT_THAT(missing.errors, SizeIs(1));
    EXPECT_THAT(missing.errors[0], HasSubstr(gone + ": cannot be opened"));

    // stop() makes listen_after_bind return; without it the join would wait forever.
    server.stop();
    serving.join();
}

// A loopback listener that accepts one connection and never answers.
class SilentServer {
public:
    // The port is left at 0, so the system picks a free one and getsockname reads it back. If a
    // step fails, Port() stays 0 and no thread is started, which callers check.
    SilentServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof addr;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 1) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &length) != 0)
            return;
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] {
            const int client = ::accept(fd_, nullptr, nullptr);
            {
                std::lock_guard lock(mutex_);
                accepted_ = client >= 0;
                // The connection is kept open: closing it would end the client's read and defeat
                // the test.
                client_ = client;
            }
            changed_.notify_all();
        });
    }
    // Shutting the listener down wakes an accept that is still blocked, so the join can finish.
    // The descriptors are closed after the join, when the thread no longer uses them and client_
    // can be read without the lock.
    ~SilentServer() {
        if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
        if (thread_.joinable()) thread_.join();
        if (client_ >= 0) ::close(client_);
        if (fd_ >= 0) ::close(fd_);
    }

    int Port() const { return port_; }
    bool WaitAccepted() {
        std::unique_lock lock(mutex_);
        // The predicate covers a connection accepted before the wait began. A failed accept leaves
        // accepted_ false, so the result is false after ten seconds.
        return changed_.wait_for(lock, std::chrono::seconds(10), [this] { return accepted_; });
    }

private:
    int fd_ = -1;
    int port_ = 0;
    int client_ = -1;
    bool accepted_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::thread thread_;
};

TEST_F(VideoNetworkTest, CancellingInterruptsAReadThatWaitsForTheServer) {
    // Without the interrupt the read would end only at the network timeout, with a timeout's message.
    SilentServer server;
    ASSERT_GT(server.Port(), 0);
    std::atomic<bool> cancel{false};
    std::string error;
    std::thread reader([&] {
        // If Open returned normally, error would stay empty and the last check would fail.
        try {
            VideoDemuxer::Open("http://127.0.0.1:" + std::to_string(server.Port()) + "/stall.mp4", &cancel);
        } catch (const ContentError& e) {
            error = e.what();
        }
    });
    // Cancelling only after the accept makes sure a connection exists. An EXPECT is used so that a
    // failure still reaches the cancel and the join.
    EXPECT_TRUE(server.WaitAccepted());
    cancel = true;
    reader.join();
    EXPECT_THAT(error, HasSubstr("/stall.mp4: cancelled"));
}

}  // namespace
}  // namespace vornel::test
