/*
 * Exercises the download component from end to end against a local HTTP server: a test tells the
 * server how to answer, adds downloads, and runs frames until their events arrive. Results are
 * then judged from three sides: the events recorded in seen, the files on disk (the target and its
 * temporary file), and the requests the server saw, whose ranges show whether bytes were resumed
 * or fetched anew. Server behaviour has to be set with Put before the frames that start the
 * transfer, because nothing is sent inside AddDownload. Waits go through StepUntil with a
 * condition, and extra Frames calls afterwards give late or duplicate events a chance to show up.
 * Several tests stop the server in the middle of an answer, which fixes the moment at which a
 * download is removed, shut down or counted.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Type.h"
#include "platform/engine/SceneObject.h"
#include "platform/framework/ComponentRegistry.h"
#include "platform/framework/FrameworkException.h"
#include "platform/framework/download/DownloadVerifier.h"
#include "tests/download/DownloadFixture.h"
#include "tests/framework/LogCapture.h"

namespace vornel::fw {
namespace {

using test::Seen;
using Behaviour = test::DownloadServer::Behaviour;

// A loopback port with a bound socket that does not listen: connecting to it is refused.
class RefusingPort {
public:
    // The port is left at zero in the zeroed address, so the kernel picks a free one and
    // getsockname reads it back. The socket stays open for the object's lifetime, which keeps the
    // port taken: no other program can start listening there while a test counts on the refusal.
    RefusingPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        auto* sa = reinterpret_cast<sockaddr*>(&addr);
        EXPECT_EQ(::bind(fd_, sa, len), 0);
        EXPECT_EQ(::getsockname(fd_, sa, &len), 0);
        // The kernel fills in the port in network byte order, so it has to be converted before it
        // goes into a URL as a number.
        port_ = ntohs(addr.sin_port);
    }
    ~RefusingPort() { ::close(fd_); }
    // The destructor closes the descriptor, so a copy would close it a second time, perhaps after
    // the number had been given to another socket.
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    int Port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// CRC-32 and MD5 of a text, through a file (the verifier's own results are checked in DownloadPartsTest).
struct Hashes {
    std::int32_t crc = 0;
    std::string md5;
};
// Writes the text to the scratch path, hashes that file and removes it again, so the scratch file
// never counts as a leftover of a download. A hashing error is only recorded as a test failure;
// the caller still gets a Hashes back and carries on.
Hashes HashesOf(const std::string& content, const std::string& scratch) {
    test::DownloadFixture::Write(scratch, content);
    Hashes h;
    std::string error;
    EXPECT_TRUE(DownloadVerifier::Hash(scratch, true, true, &h.crc, &h.md5, &error)) << error;
    std::filesystem::remove(scratch);
    return h;
}

std::string Upper(std::string s) {
    // toupper is undefined for negative values other than EOF, and a plain char may be signed,
    // hence the step through unsigned char.
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Adds nothing to the fixture; it gives the tests below a suite name of their own.
class DownloadComponentTest : public test::DownloadFixture {};

// Fetches one URL four times at once, with a different check for each target, and expects the same
// event series every time: one start at length 0, updates whose length never falls, one success at
// full size.
TEST_F(DownloadComponentTest, DownloadsIntoPlaceWithStartUpdatesAndOneSuccess) {
    const std::string content = Content(600 * 1024, 1);
    // 40 writes 25 ms apart: about a second, long enough for several update events.
    server.Put("big.bin", content, Behaviour{.chunk = 15 * 1024, .chunkDelayMs = 25});
    const Hashes h = HashesOf(content, Path("scratch"));
    const auto size = static_cast<std::int64_t>(content.size());
    DownloadCheck md5;
    // The same digest in capitals still has to pass, so letter case must not count when MD5 texts
    // are compared.
    md5.MD5 = Upper(h.md5);
    struct Case {
        std::string name;
        DownloadCheck check;
    };
    const std::vector<Case> cases = {
        {"no check", DownloadCheck()},
        {"length", DownloadCheck(size)},
        {"length and CRC-32", DownloadCheck(size, h.crc)},
        {"MD5 in capitals", md5},
    };
    // The default of 3 agents would leave the fourth case waiting for a free one. With an agent
    // for each case the slow transfers overlap, and the test takes about as long as one of them.
    download->SetTotalAgentCount(static_cast<std::int32_t>(cases.size()));
    std::vector<std::int32_t> ids;
    std::vector<std::string> paths;
    for (const auto& c : cases) {
        // No line of this test creates new/folders, so a success also shows that the component
        // makes missing parent folders.
        paths.push_back(Path("new/folders/" + c.name + ".bin"));
        ids.push_back(download->AddDownload(paths.back(), server.Url("big.bin"), c.check, Any(c.name)));
        // The id is known to the component as soon as AddDownload returns, before any frame has
        // run.
        EXPECT_TRUE(download->HasDownload(ids.back()));
    }
    EXPECT_TRUE(seen.empty());  // never raised inside AddDownload
    EXPECT_GT(ids[0], 0);
    EXPECT_GT(ids[1], ids[0]);
    ASSERT_TRUE(StepUntil([&] { return AllFinished(ids); }, 10.0));

    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        auto got = Of(ids[i]);
        // The least that can pass is a start, one update and a success.
        ASSERT_GE(got.size(), 3u);
        EXPECT_EQ(got.front().kind, Seen::Kind::Start);
        EXPECT_EQ(got.front().length, 0);
        EXPECT_EQ(got.back().kind, Seen::Kind::Success);
        EXPECT_EQ(got.back().length, size);
        std::int64_t last = 0;
        // Walks the events between the first and the last. Writing the bound as k + 1 < size
        // avoids size - 1, which would wrap around for an empty list because the type is unsigned.
        for (std::size_t k = 1; k + 1 < got.size(); ++k) {
            EXPECT_EQ(got[k].kind, Seen::Kind::Update);
            EXPECT_GE(got[k].length, last);
            EXPECT_LE(got[k].length, size);
            last = got[k].length;
        }
        // A few updates a second, not one per received chunk.
        double seconds = std::chrono::duration<double>(got.back().when - got.front().when).count();
        // The start and the success are taken off the count. A transfer of 1 second may have 1 * 4
        // + 2 = 6 updates, far fewer than the 40 writes of the server; the 2 leaves room for very
        // short transfers.
        EXPECT_LE(static_cast<double>(got.size() - 2), seconds * 4.0 + 2.0) << got.size() << " in " << seconds;
        for (const auto& s : got) {
            EXPECT_EQ(s.path, paths[i]);
            EXPECT_EQ(s.uri, server.Url("big.bin"));
            EXPECT_EQ(s.userData, Any(cases[i].name));
            // Whatever thread receives the bytes, the events have to be raised on the thread that
            // runs the frames, so listeners need no locking of their own.
            EXPECT_EQ(s.thread, std::this_thread::get_id());
        }
        EXPECT_EQ(Read(paths[i]), content);
        EXPECT_FALSE(Exists(Temp(paths[i])));
        EXPECT_FALSE(download->HasDownload(ids[i]));
    }
    // Delivered records went back to the pool without their user data.
    EXPECT_EQ(ReferencePool::UsingCount<DownloadSuccessEventArgs>(), 0);
    EXPECT_TRUE(ReferencePool::Acquire<DownloadSuccessEventArgs>()->UserData.IsNone());
    EXPECT_EQ(download->WorkingAgentCount() + download->WaitingTaskCount(), 0);
}

// Splits failures into two groups. Requests that reach the network give a start followed by a
// failure; bad URIs and unusable paths are refused beforehand and give the failure alone. Either
// way the error arrives as an event, and AddDownload still returns an id.
TEST_F(DownloadComponentTest, FailuresNameTheirCauseAndLeaveNoFile) {
    RefusingPort refusing;
    server.Put("error500", "", Behaviour{.status = 500});
    Write(Path("plain.txt"), "a file where a folder should be");
    std::filesystem::create_directories(Path("existing"));
    // One retry means at most two attempts, which is the number the request counts at the end of
    // this test rely on.
    download->SetRetries(1);
    struct Case {
        std::string name;
        std::string path;
        std::string uri;
        std::string message;  // the whole message, or a part of it
        bool exact;
        bool started;  // whether a transfer began
    };
    const std::vector<Case> cases = {
        {"not found", Path("a.bin"), server.Url("missing"), "HTTP status 404", true, true},
        {"server error", Path("b.bin"), server.Url("error500"), "HTTP status 500", true, true},
        {"connection refused", Path("c.bin"), "http://127.0.0.1:" + std::to_string(refusing.Port()) + "/c",
         "Couldn't connect", false, true},
        {"empty uri", Path("d.bin"), "", "Download URI is empty.", true, false},
        {"other scheme", Path("e.bin"), "ftp://127.0.0.1/e", "only http and https", false, false},
        {"blank inside", Path("f.bin"), "http://127.0.0.1:1/a b", "is invalid", false, false},
        {"empty path", "", server.Url("x"), "Download path is empty.", true, false},
        {"folder path", Path("dir/"), server.Url("x"), "names a folder", false, false},
        {"existing folder", Path("existing"), server.Url("x"), "names a folder", false, false},
        {"parent is a file", Path("plain.txt/g.bin"), server.Url("x"), "cannot be used", false, false},
    };
    std::vector<std::int32_t> ids;
    for (const auto& c : cases) ids.push_back(download->AddDownload(c.path, c.uri, Any(c.name)));
    ASSERT_TRUE(StepUntil([&] { return AllFinished(ids); }));
    // Extra frames after the last end, so that a second failure event for the same download would
    // be caught by the size check below.
    Frames(5);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        auto got = Of(ids[i]);
        ASSERT_EQ(got.size(), c.started ? 2u : 1u);
        EXPECT_EQ(got[0].kind == Seen::Kind::Start, c.started);
        const Seen& failure = got.back();
        EXPECT_EQ(failure.kind, Seen::Kind::Failure);
        if (c.exact)
            EXPECT_EQ(failure.error, c.message);
        else
            EXPECT_NE(failure.error.find(c.message), std::string::npos) << failure.error;
        EXPECT_EQ(failure.length, 0);
        EXPECT_EQ(failure.uri, c.uri);
        EXPECT_EQ(failure.userData, Any(c.name));
        if (!c.path.empty()) {
            // This folder was made by the test itself and must still be there, so only the other
            // paths are expected to be absent. The case with an empty path is skipped altogether,
            // having no name to look for.
            if (c.name != "existing folder") {
                EXPECT_FALSE(Exists(c.path));
            }
            EXPECT_FALSE(Exists(Temp(c.path)));  // neither the error page nor an empty file
        }
    }
    EXPECT_EQ(server.RequestsFor("missing").size(), 1u);   // a missing file is not asked for again
    EXPECT_EQ(server.RequestsFor("error500").size(), 2u);  // a server error is retried
    // The cases that use this URL are refused because of their path, so the server must never hear
    // of them.
    EXPECT_TRUE(server.RequestsFor("x").empty());
}

// The server breaks off its first answer at byte 100000 of 307200 and answers fully from then on.
// The default retries are in force, and the second attempt has to carry on from the bytes already
// stored.
TEST_F(DownloadComponentTest, ARetryResumesWhereTheServerDroppedTheConnection) {
    const std::string content = Content(300 * 1024, 2);
    server.Put("drops.bin", content, Behaviour{.endsAt = 100000, .endsTimes = 1});
    const Hashes h = HashesOf(content, Path("scratch"));
    const std::string path = Path("drops.bin");
    std::int32_t id =
        download->AddDownload(path, server.Url("drops.bin"), DownloadCheck(static_cast<std::int64_t>(content.size()), h.crc));
    ASSERT_TRUE(StepUntil([&] { return Finished(id); }));
    auto got = Of(id);
    EXPECT_EQ(got.front().kind, Seen::Kind::Start);
    EXPECT_EQ(got.back().kind, Seen::Kind::Success);
    // The retry belongs to the same download, so listeners must not see a second start.
    EXPECT_EQ(std::count_if(got.begin(), got.end(), [](const Seen& s) { return s.kind == Seen::Kind::Start; }), 1);
    EXPECT_EQ(Read(path), content);

    auto requests = server.RequestsFor("drops.bin");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].range, "");
    ASSERT_EQ(requests[1].range.rfind("bytes=", 0), 0u) << requests[1].range;
    // Skips the six characters of "bytes=", and stoll stops at the dash: "bytes=100000-" gives
    // 100000.
    long long from = std::stoll(requests[1].range.substr(6));
    EXPECT_GT(from, 0);
    // Any offset from 1 to 100000 is accepted. A wrong joint, with bytes doubled or missing, would
    // already have shown in the CRC-32 check and in the comparison of the whole content.
    EXPECT_LE(from, 100000);
}

// The leftover makes the component ask from byte 5000, but the server sends the file from its
// beginning. Appending that answer would give 5000 + 204800 = 209800 bytes starting with Z, so the
// leftover has to be discarded as soon as the answer turns out to be the whole file.
TEST_F(DownloadComponentTest, AServerIgnoringTheRangeMakesTheDownloadStartOver) {
    const std::string content = Content(200 * 1024, 3);
    server.Put("noranges.bin", content, Behaviour{.ranges = false});
    const std::string path = Path("noranges.bin");
    Write(Temp(path), std::string(5000, 'Z'));  // left by an earlier run
    std::int32_t id = download->AddDownload(path, server.Url("noranges.bin"));
    ASSERT_TRUE(StepUntil([&] { return Finished(id); }));
    auto got = Of(id);
    EXPECT_EQ(got.front().kind, Seen::Kind::Start);
    EXPECT_EQ(got.front().length, 5000);  // what the file held when the transfer began
    EXPECT_EQ(got.back().kind, Seen::Kind::Success);
    EXPECT_EQ(got.back().length, static_cast<std::int64_t>(content.size()));
    EXPECT_EQ(Read(path), content);
    auto requests = server.RequestsFor("noranges.bin");
    // The full answer is used as it comes; the component must not drop it and ask again without a
    // range.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].range, "bytes=5000-");
}

TEST_F(DownloadComponentTest, ALeftoverFileThatIsCompleteOrTooLongIsSettledWithoutAStrayByte) {
    const std::string content = Content(50 * 1024, 4);
    const auto size = static_cast<std::int64_t>(content.size());
    struct Case {
        std::string name;
        std::string leftover;
        DownloadCheck check;
        // An empty entry is a request for the whole file, while an empty list means that no
        // request is made at all.
        std::vector<std::string> ranges;  // asked of the server, in order
    };
    const std::vector<Case> cases = {
        // The server answers 416 with the length the file has: it is complete.
        {"complete, no check", content, DownloadCheck(), {"bytes=" + std::to_string(size) + "-"}},
        // 416 with another length: the leftover is dropped and the file fetched whole.
        {"too long, no check", content + "garbage", DownloadCheck(),
         {"bytes=" + std::to_string(size + 7) + "-", ""}},
        // The check's length says it is complete: only its check remains, no request.
        {"complete, length known", content, DownloadCheck(size), {}},
        // Longer than the check allows: fetched whole.
        {"too long, length known", content + "garbage", DownloadCheck(size), {""}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // A name of its own for each case keeps the request list below free of the requests made
        // by earlier cases.
        std::string name = "settle" + std::to_string(i);
        server.Put(name, content);
        std::string path = Path(name);
        // With 51200 bytes of content, the leftover is either exactly that long or, with the 7
        // characters of "garbage" added, 51207 bytes. That is where the size + 7 in the expected
        // range comes from.
        Write(Temp(path), c.leftover);
        std::int32_t id = download->AddDownload(path, server.Url(name), c.check);
        ASSERT_TRUE(StepUntil([&] { return Finished(id); }));
        EXPECT_EQ(Of(id).back().kind, Seen::Kind::Success) << Of(id).back().error;
        EXPECT_EQ(Read(path), content);
        EXPECT_FALSE(Exists(Temp(path)));
        std::vector<std::string> ranges;
        for (const auto& r : server.RequestsFor(name)) ranges.push_back(r.range);
        EXPECT_EQ(ranges, c.ranges);
    }
}

// Small files are checked where they were received, files above a megabyte on a thread of their own:
// both ways give the same answers.
TEST_F(DownloadComponentTest, AFileThatFailsItsCheckLeavesNothingBehind) {
    download->SetRetries(1);
    // One size on either side of the megabyte limit, so the same table of cases runs through both
    // ways of checking.
    for (std::size_t bytes : {std::size_t{64 * 1024}, std::size_t{3 * 1024 * 1024}}) {
        SCOPED_TRACE(bytes);
        const std::string content = Content(bytes, 5);
        const auto size = static_cast<std::int64_t>(content.size());
        const Hashes h = HashesOf(content, Path("scratch"));
        const std::string name = "checked" + std::to_string(bytes);
        server.Put(name, content);
        DownloadCheck wrongMd5(size);
        wrongMd5.MD5 = std::string(32, '0');
        // No length is set here, so the size announced by the server cannot reject the file and
        // the CRC-32 comparison has to do it alone.
        DownloadCheck wrongCrcOnly;
        wrongCrcOnly.CheckHashCode = true;
        // Flipping the lowest bit always gives a value different from the real one.
        wrongCrcOnly.HashCode = h.crc ^ 1;
        DownloadCheck right(size, h.crc);
        right.MD5 = h.md5;
        struct Case {
            std::string name;
            DownloadCheck check;
            std::string message;  // empty: it passes
        };
        // The first two cases fail on the length alone: for the small file the server has 65536
        // bytes while the check expects 65537 or 65535. The CRC-32 and MD5 cases have nothing
        // wrong with their length, so they can only fail once the content has been received and
        // hashed.
        const std::vector<Case> cases = {
            {"longer than announced", DownloadCheck(size + 1),
             "Download server has " + std::to_string(size) + " bytes, expected " + std::to_string(size + 1) + "."},
            {"shorter than announced", DownloadCheck(size - 1),
             "Download server has " + std::to_string(size) + " bytes, expected " + std::to_string(size - 1) + "."},
            {"wrong CRC-32", DownloadCheck(size, h.crc + 1),
             "Downloaded file fails its check: CRC-32 is " + std::to_string(h.crc) + ", expected " +
                 std::to_string(h.crc + 1) + "."},
            {"wrong CRC-32, length unknown", wrongCrcOnly, "CRC-32 is " + std::to_string(h.crc)},
            {"wrong MD5", wrongMd5, "MD5 is " + h.md5 + ", expected 000"},
            {"all right", right, ""},
        };
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE(c.name);
            std::string path = Path(name + "-" + std::to_string(i));
            // The cases of one size share a server file, so its request list keeps growing.
            // Remembering the count beforehand lets the test look only at the requests of this
            // case.
            std::size_t before = server.RequestsFor(name).size();
            std::int32_t id = download->AddDownload(path, server.Url(name), c.check);
            ASSERT_TRUE(StepUntil([&] { return Finished(id); }));
            const Seen last = Of(id).back();
            EXPECT_FALSE(Exists(Temp(path)));
            if (c.message.empty()) {
                EXPECT_EQ(last.kind, Seen::Kind::Success) << last.error;
                EXPECT_EQ(last.length, size);
                EXPECT_EQ(Read(path), content);
                continue;
            }
            ASSERT_EQ(last.kind, Seen::Kind::Failure);
            EXPECT_NE(last.error.find(c.message), std::string::npos) << last.error;
            // Rejected bytes are deleted, so the failure reports 0 here, unlike a broken transfer,
            // whose bytes are kept and counted.
            EXPECT_EQ(last.length, 0);
            EXPECT_FALSE(Exists(path));
            // Each attempt started clean.
            auto requests = server.RequestsFor(name);
            // One retry makes two requests: a failed check is tried again just like a failed
            // transfer.
            ASSERT_EQ(requests.size(), before + 2);
            EXPECT_EQ(requests[before].range, "");
            // A range here would mean that the rejected bytes had been kept and resumed, which
            // could only lead to the same failed check.
            EXPECT_EQ(requests[before + 1].range, "");
        }
    }
}

// The leftover has a plausible length but wrong content. Resuming from byte 1000 completes it to
// the right 81920 bytes, so the length looks fine and only the CRC-32 reveals the bad beginning.
// Were the file kept after that, every later attempt would fail in the same way.
TEST_F(DownloadComponentTest, AResumedFileThatFailsItsCheckIsDeletedSoTheNextAttemptStartsClean) {
    const std::string content = Content(80 * 1024, 6);
    const Hashes h = HashesOf(content, Path("scratch"));
    const DownloadCheck check(static_cast<std::int64_t>(content.size()), h.crc);
    server.Put("resumed.bin", content);

    // With a retry left, the retry fetches the whole file.
    const std::string path = Path("resumed.bin");
    Write(Temp(path), std::string(1000, 'Z'));  // not the file's first bytes
    std::int32_t id = download->AddDownload(path, server.Url("resumed.bin"), check);
    ASSERT_TRUE(StepUntil([&] { return Finished(id); }));
    EXPECT_EQ(Of(id).back().kind, Seen::Kind::Success);
    EXPECT_EQ(Read(path), content);
    auto requests = server.RequestsFor("resumed.bin");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].range, "bytes=1000-");
    // The retry asks for the whole file because the failed check removed the temporary file.
    EXPECT_EQ(requests[1].range, "");

    // Without retries the download fails, and the next download of the file starts clean.
    download->SetRetries(0);
    const std::string again = Path("again.bin");
    Write(Temp(again), std::string(1000, 'Z'));
    std::int32_t failing = download->AddDownload(again, server.Url("resumed.bin"), check);
    ASSERT_TRUE(StepUntil([&] { return Finished(failing); }));
    EXPECT_EQ(Of(failing).back().kind, Seen::Kind::Failure);
    EXPECT_NE(Of(failing).back().error.find("fails its check"), std::string::npos);
    EXPECT_FALSE(Exists(again));
    EXPECT_FALSE(Exists(Temp(again)));
    std::int32_t next = download->AddDownload(again, server.Url("resumed.bin"), check);
    ASSERT_TRUE(StepUntil([&] { return Finished(next); }));
    EXPECT_EQ(Of(next).back().kind, Seen::Kind::Success);
    EXPECT_EQ(Read(again), content);
    requests = server.RequestsFor("resumed.bin");
    // Two requests come from the first download, one from the failing download and one from the
    // download after it. The last one, at index 3, must not ask for a range.
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[3].range, "");
}

// Bytes of a broken transfer are worth keeping, in contrast to those of a failed check. The first
// attempt gets 60000 of 102400 bytes; the two retries ask from there and get nothing more, after
// which the download fails with the temporary file still in place.
TEST_F(DownloadComponentTest, ATruncatedAnswerFailsAfterTheRetriesAndKeepsItsBytesForLater) {
    const std::string content = Content(100 * 1024, 7);
    // Every answer ends at byte 60000, whatever range was asked for.
    server.Put("truncated.bin", content, Behaviour{.endsAt = 60000});
    download->SetRetries(2);
    const std::string path = Path("truncated.bin");
    std::int32_t id = download->AddDownload(path, server.Url("truncated.bin"));
    ASSERT_TRUE(StepUntil([&] { return Finished(id); }));
    const Seen last = Of(id).back();
    ASSERT_EQ(last.kind, Seen::Kind::Failure);
    EXPECT_NE(last.error.find("bytes remaining"), std::string::npos) << last.error;
    EXPECT_EQ(last.length, 60000);
    EXPECT_FALSE(Exists(path));
    EXPECT_EQ(SizeOf(Temp(path)), 60000);
    std::vector<std::string> ranges;
    for (const auto& r : server.RequestsFor("truncated.bin")) ranges.push_back(r.range);
    EXPECT_EQ(ranges, (std::vector<std::string>{"", "bytes=60000-", "bytes=60000-"}));

    // A complete answer shorter than its check's length is incomplete.
    server.Put("short.bin", content.substr(0, 1000));
    const std::string shortPath = Path("short.bin");
    Write(Temp(shortPath), content.substr(0, 1000));
    download->SetRetries(0);
    // The leftover equals everything the server has. Without a check that would count as complete,
    // but the check wants 5000 bytes, so the download must fail instead of moving 1000 bytes into
    // place.
    std::int32_t shortId = download->AddDownload(shortPath, server.Url("short.bin"), DownloadCheck(5000));
    ASSERT_TRUE(StepUntil([&] { return Finished(shortId); }));
    EXPECT_EQ(Of(shortId).back().error, "Download is incomplete: 1000 of 5000 bytes.");
    EXPECT_FALSE(Exists(shortPath));
}

// Both attempts run into silence. The first receives 1000 bytes and then waits; the retry asks
// from byte 1000, where the server holds again at once. The stored bytes are still reported when
// the download fails.
TEST_F(DownloadComponentTest, AServerThatStallsTimesOutWithoutHoldingUpTheFrames) {
    server.Put("stalls.bin", Content(20000, 8), Behaviour{.holdAt = 1000});
    download->SetTimeout(0.3f);
    download->SetRetries(1);
    const std::string path = Path("stalls.bin");
    auto start = std::chrono::steady_clock::now();
    std::int32_t id = download->AddDownload(path, server.Url("stalls.bin"));
    ASSERT_TRUE(StepUntil([&] { return Finished(id); }));
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const Seen last = Of(id).back();
    ASSERT_EQ(last.kind, Seen::Kind::Failure);
    EXPECT_EQ(last.error, "Download timed out: no data for 0.3 seconds.");
    EXPECT_EQ(last.length, 1000);
    EXPECT_FALSE(Exists(path));
    // Two attempts of 0.3 seconds need at least about 0.6; the rest is room for the retry and for
    // slow machines.
    EXPECT_LT(seconds, 3.0);
    EXPECT_GT(frames, 20);  // the frames went on meanwhile
    auto requests = server.RequestsFor("stalls.bin");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].range, "bytes=1000-");
}

// Only the first answer is held, at byte 100000 of 262144, so the component is destroyed in the
// middle of a transfer, while the request of its successor is served normally. The link between
// the two is the temporary file alone.
TEST_F(DownloadComponentTest, ANewComponentResumesWhatADestroyedOneLeft) {
    const std::string content = Content(256 * 1024, 9);
    const Hashes h = HashesOf(content, Path("scratch"));
    const DownloadCheck check(static_cast<std::int64_t>(content.size()), h.crc);
    server.Put("restart.bin", content, Behaviour{.holdAt = 100000, .holdTimes = 1});
    const std::string path = Path("restart.bin");
    std::int32_t first = download->AddDownload(path, server.Url("restart.bin"), check);
    ASSERT_TRUE(StepUntil([&] { return server.Held() == 1; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the bytes before the hold arrive
    SceneObject::DestroyImmediate(download);
    // The size is read after the component is gone and is the exact offset the next one must
    // resume from; both the start event and the range are compared with it below.
    const std::int64_t left = SizeOf(Temp(path));
    EXPECT_GT(left, 0);
    EXPECT_LE(left, 100000);
    EXPECT_FALSE(Exists(path));
    Frames(5);
    EXPECT_FALSE(Finished(first));  // destroying raised nothing

    // Events of the first component stay in seen, and its ids could coincide with those of the
    // second. Looking only from this position on keeps the two apart.
    std::size_t mark = seen.size();
    auto second = root->AddComponent<DownloadComponent>();
    std::int32_t id = second->AddDownload(path, server.Url("restart.bin"), check);
    ASSERT_TRUE(StepUntil([&] { return Finished(id, mark); }));
    auto got = Of(id, mark);
    EXPECT_EQ(got.front().kind, Seen::Kind::Start);
    EXPECT_EQ(got.front().length, left);
    EXPECT_EQ(got.back().kind, Seen::Kind::Success);
    EXPECT_EQ(Read(path), content);
    auto requests = server.RequestsFor("restart.bin");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].range, "bytes=" + std::to_string(left) + "-");
}

// Held answers keep transfers busy for as long as the test likes, so the split into working, free
// and waiting can be checked at rest: 5 downloads with 2 agents give 2 working and 3 waiting, with
// 4 agents 4 and 1.
TEST_F(DownloadComponentTest, RunsAtMostTotalAgentCountTransfers) {
    EXPECT_EQ(download->TotalAgentCount(), DownloadComponent::kDefaultAgentCount);
    EXPECT_EQ(download->TotalAgentCount(), 3);
    download->SetTotalAgentCount(2);
    EXPECT_THROW(download->SetTotalAgentCount(0), FrameworkException);
    // The refused value must leave the earlier setting untouched.
    EXPECT_EQ(download->TotalAgentCount(), 2);
    const std::string content = Content(30000, 10);
    // Holding at byte 0 stops every answer before its content, so no transfer can end until the
    // gate is opened.
    server.Put("held.bin", content, Behaviour{.holdAt = 0});
    std::vector<std::int32_t> ids;
    for (int i = 0; i < 5; ++i)
        ids.push_back(download->AddDownload(Path("held" + std::to_string(i)), server.Url("held.bin"), Any(i)));
    // No frame has run yet, so even with free agents nothing has been started.
    EXPECT_EQ(download->WaitingTaskCount(), 5);
    EXPECT_EQ(download->WorkingAgentCount(), 0);
    ASSERT_TRUE(StepUntil([&] { return server.Held() == 2 && download->WorkingAgentCount() == 2; }));
    // Further frames give a third transfer the chance to start wrongly; the counts must stay as
    // they are.
    Frames(15);
    EXPECT_EQ(server.Held(), 2);
    EXPECT_EQ(download->WorkingAgentCount(), 2);
    EXPECT_EQ(download->FreeAgentCount(), 0);
    EXPECT_EQ(download->WaitingTaskCount(), 3);

    download->SetTotalAgentCount(4);  // applies to the waiting ones at once
    ASSERT_TRUE(StepUntil([&] { return server.Held() == 4 && download->WorkingAgentCount() == 4; }));
    EXPECT_EQ(download->WaitingTaskCount(), 1);
    server.OpenGate();
    ASSERT_TRUE(StepUntil([&] { return AllFinished(ids); }));
    // The peak over the whole run: the fifth download may only have begun after one of the four
    // had ended.
    EXPECT_EQ(server.MostActive(), 4);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Of(ids[static_cast<std::size_t>(i)]).back().kind, Seen::Kind::Success);
        EXPECT_EQ(Read(Path("held" + std::to_string(i))), content);
    }
    EXPECT_EQ(download->FreeAgentCount(), 4);
}

TEST_F(DownloadComponentTest, EveryDownloadOfABatchEndsExactlyOnceIncludingAFailingLastOne) {
    constexpr int kCount = 12;
    std::vector<std::int32_t> ids;
    for (int i = 0; i < kCount; ++i) {
        std::string name = "batch" + std::to_string(i);
        // The last name is never given to the server, so that download ends with a 404. The others
        // have from 1000 to 11000 bytes and finish close together, which is where an end could get
        // lost or be raised twice.
        if (i + 1 < kCount) server.Put(name, Content(static_cast<std::size_t>(1000 * (i + 1)), static_cast<unsigned>(i)));
        ids.push_back(download->AddDownload(Path(name), server.Url(name), Any(i)));
    }
    ASSERT_TRUE(StepUntil([&] { return AllFinished(ids); }));
    Frames(10);
    for (int i = 0; i < kCount; ++i) {
        SCOPED_TRACE(i);
        auto id = ids[static_cast<std::size_t>(i)];
        EXPECT_EQ(Ends(id), 1);
        auto got = Of(id);
        EXPECT_EQ(got.back().kind, i + 1 < kCount ? Seen::Kind::Success : Seen::Kind::Failure);
        // The user data comes back with the event of its own download, not with that of a
        // neighbour.
        EXPECT_EQ(got.back().userData.AsInt(), i);
    }
    EXPECT_EQ(Of(ids.back()).back().error, "HTTP status 404");
    EXPECT_EQ(download->WorkingAgentCount() + download->WaitingTaskCount(), 0);
}

TEST_F(DownloadComponentTest, CurrentSpeedFollowsTheBytesOfTheLastSecond) {
    EXPECT_EQ(download->CurrentSpeed(), 0.0f);
    // 16 KiB every 20 ms: about 800 KiB a second for about two seconds.
    const std::string content = Content(1600 * 1024, 11);
    server.Put("paced.bin", content, Behaviour{.chunk = 16 * 1024, .chunkDelayMs = 20});
    std::int32_t id = download->AddDownload(Path("paced.bin"), server.Url("paced.bin"));
    std::vector<float> readings;
    std::chrono::steady_clock::time_point began{};
    ASSERT_TRUE(StepUntil(
        [&] {
            auto got = Of(id);
            if (!got.empty() && began == std::chrono::steady_clock::time_point{}) began = got.front().when;
            // Readings are taken only from 1.1 seconds after the start, once the one-second window
            // is filled with transfer time, and only while the download is running. Earlier or
            // later ones would include idle time and come out too low.
            if (began != std::chrono::steady_clock::time_point{} &&
                std::chrono::steady_clock::now() - began > std::chrono::milliseconds(1100) && !Finished(id))
                readings.push_back(download->CurrentSpeed());
            return Finished(id);
        },
        10.0));
    ASSERT_EQ(Of(id).back().kind, Seen::Kind::Success);
    double seconds = std::chrono::duration<double>(Of(id).back().when - began).count();
    // The measured average is used, not the planned pace, so the limits move along on a slow
    // machine. At 800 KiB a second the median must lie between 400 and 1280.
    double average = static_cast<double>(content.size()) / seconds;
    ASSERT_FALSE(readings.empty());
    std::sort(readings.begin(), readings.end());
    // The median keeps single jumps, such as a late frame, from deciding the result.
    double median = readings[readings.size() / 2];
    EXPECT_GT(median, average * 0.5) << "average " << average;
    EXPECT_LT(median, average * 1.6) << "average " << average;
    // Idle: nothing arrived in the last second.
    ASSERT_TRUE(StepUntil([&] { return download->CurrentSpeed() == 0.0f; }, 1.5));
}

TEST_F(DownloadComponentTest, RemovedDownloadsRaiseNothingFurtherAndLeaveNoFile) {
    const std::string content = Content(200 * 1024, 12);
    server.Put("held.bin", content, Behaviour{.holdAt = 50000});
    server.Put("plain.bin", content);
    // With a single agent the second download is sure to be still waiting when both are removed,
    // so both states are covered.
    download->SetTotalAgentCount(1);
    const std::string working = Path("working.bin");
    const std::string waiting = Path("waiting.bin");
    std::int32_t workingId = download->AddDownload(working, server.Url("held.bin"));
    std::int32_t waitingId = download->AddDownload(waiting, server.Url("plain.bin"));
    // Waiting for the first event as well makes sure the start has already been delivered;
    // anything recorded for this download later would be an event after its removal.
    ASSERT_TRUE(StepUntil([&] { return server.Held() == 1 && !Of(workingId).empty(); }));
    EXPECT_TRUE(download->RemoveDownload(waitingId));
    EXPECT_TRUE(download->RemoveDownload(workingId));
    // Removing twice, or removing an id that was never handed out, is answered with false and not
    // with an exception.
    EXPECT_FALSE(download->RemoveDownload(workingId));
    EXPECT_FALSE(download->HasDownload(workingId));
    EXPECT_FALSE(download->RemoveDownload(12345));
    ASSERT_TRUE(StepUntil([&] { return !Exists(Temp(working)); }));  // deleted on the worker

    // All at once, a running one and a waiting one.
    server.Put("held2.bin", content, Behaviour{.holdAt = 1000});
    const std::string third = Path("third.bin");
    std::int32_t thirdId = download->AddDownload(third, server.Url("held2.bin"));
    std::int32_t fourthId = download->AddDownload(Path("fourth.bin"), server.Url("plain.bin"));
    // The answer of the removed download is still held by the server, so the new one brings the
    // count to 2.
    ASSERT_TRUE(StepUntil([&] { return server.Held() == 2 && !Of(thirdId).empty(); }));
    EXPECT_EQ(download->WaitingTaskCount(), 1);
    download->RemoveAllDownloads();
    EXPECT_EQ(download->WorkingAgentCount() + download->WaitingTaskCount(), 0);
    ASSERT_TRUE(StepUntil([&] { return !Exists(Temp(third)); }));

    // Releasing the held answers, completing another download and running 20 more frames gives the
    // removed transfers every occasion to raise a late event or write a file again.
    server.OpenGate();
    std::int32_t after = download->AddDownload(Path("after.bin"), server.Url("plain.bin"));
    ASSERT_TRUE(StepUntil([&] { return Finished(after); }));
    Frames(20);
    for (auto id : {workingId, waitingId, thirdId, fourthId}) EXPECT_FALSE(Finished(id)) << id;
    EXPECT_TRUE(Of(waitingId).empty());
    for (const auto& path : {working, waiting, third, Path("fourth.bin")}) {
        EXPECT_FALSE(Exists(path)) << path;
        EXPECT_FALSE(Exists(Temp(path))) << path;
    }
    EXPECT_EQ(Read(Path("after.bin")), content);
}

// The timeout measures silence, not the whole duration: 800 KiB in writes of 16 KiB, 20 ms apart,
// are 50 writes or about a second, and that has to succeed with a timeout of 0.3. Time spent
// paused must not count as silence either.
TEST_F(DownloadComponentTest, PausedDownloadsNeitherStartNorTimeOut) {
    const std::string content = Content(800 * 1024, 13);
    server.Put("paced.bin", content, Behaviour{.chunk = 16 * 1024, .chunkDelayMs = 20});
    download->SetTimeout(0.3f);
    // Without retries a timeout caused by the pause ends the download at once and cannot be
    // covered up by a second attempt.
    download->SetRetries(0);
    EXPECT_FALSE(download->Paused());
    download->SetPaused(true);
    std::int32_t id = download->AddDownload(Path("paced.bin"), server.Url("paced.bin"));
    Frames(30);
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_TRUE(Of(id).empty());
    EXPECT_EQ(download->WaitingTaskCount(), 1);

    download->SetPaused(false);
    ASSERT_TRUE(StepUntil([&] { return Of(id).size() >= 2; }));  // started and receiving
    download->SetPaused(true);
    EXPECT_TRUE(download->Paused());
    // Gives the pause time to reach the running transfer before the size is taken for comparison.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::int64_t length = SizeOf(Temp(Path("paced.bin")));
    Frames(150);  // well past the timeout
    ASSERT_FALSE(Finished(id)) << Of(id).back().error;
    // The limit is loose, as some bytes may still come in after the pause: 256 KiB are 16 of the
    // server's writes, about a third of a second at its pace.
    EXPECT_LE(SizeOf(Temp(Path("paced.bin"))) - length, 256 * 1024) << "bytes kept arriving while paused";
    download->SetPaused(false);
    ASSERT_TRUE(StepUntil([&] { return Finished(id); }));
    EXPECT_EQ(Of(id).back().kind, Seen::Kind::Success) << Of(id).back().error;
    EXPECT_EQ(Read(Path("paced.bin")), content);
}

TEST_F(DownloadComponentTest, TwoDownloadsIntoOneFileAreRefused) {
    const std::string content = Content(10000, 14);
    server.Put("one.bin", content);
    std::int32_t first = download->AddDownload(Path("dir/one.bin"), server.Url("one.bin"));
    // A different spelling of the same file. Comparing the texts would miss it and let two
    // transfers write into one temporary file, so the paths have to be normalised first.
    std::int32_t second = download->AddDownload(Path("dir/./one.bin"), server.Url("one.bin"));
    ASSERT_TRUE(StepUntil([&] { return Finished(first) && Finished(second); }));
    EXPECT_EQ(Of(first).back().kind, Seen::Kind::Success);
    auto got = Of(second);
    ASSERT_EQ(got.size(), 1u);
    // The message quotes the path as the caller wrote it, not the normalised form, and names the
    // download that already has the file.
    EXPECT_EQ(got[0].error, "Download path '" + Path("dir/./one.bin") + "' is already being downloaded (serial id " +
                                std::to_string(first) + ").");
    EXPECT_EQ(Read(Path("dir/one.bin")), content);
    // Once the first has finished, the file can be fetched again.
    std::int32_t third = download->AddDownload(Path("dir/one.bin"), server.Url("one.bin"));
    ASSERT_TRUE(StepUntil([&] { return Finished(third); }));
    EXPECT_EQ(Of(third).back().kind, Seen::Kind::Success);
}

TEST_F(DownloadComponentTest, WithoutAnEventComponentDownloadsFinishSilentlyAndOneWarningIsLogged) {
    test::LogCapture log;
    SceneObject::DestroyImmediate(events);
    // Makes sure the registry no longer offers the destroyed component; otherwise the rest would
    // test the ordinary case.
    ASSERT_EQ(ComponentRegistry::Get<EventComponent>(), nullptr);
    server.Put("quiet.bin", Content(5000, 15));
    std::int32_t a = download->AddDownload(Path("quiet.bin"), server.Url("quiet.bin"));
    std::int32_t b = download->AddDownload(Path("missing.bin"), server.Url("missing"));
    // With no events to wait for, the end of a download shows only in its id being forgotten. One
    // succeeds and one fails, so both kinds of end have to cope without a listener.
    ASSERT_TRUE(StepUntil([&] { return !download->HasDownload(a) && !download->HasDownload(b); }));
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(Read(Path("quiet.bin")), Content(5000, 15));
    int warnings = 0;
    for (const auto& [level, message] : log.entries)
        if (level == LogLevel::Warning && message.find("no event component") != std::string::npos) ++warnings;
    // Two downloads have gone by without a listener, yet the warning must not be repeated for
    // each.
    EXPECT_EQ(warnings, 1);
}

TEST_F(DownloadComponentTest, ShutdownAbortsTransfersWithoutEventsAndKeepsTheirBytes) {
    const std::string content = Content(100 * 1024, 16);
    // Only the first answer is held, so the download added after the shutdown gets its bytes
    // without OpenGate being called.
    server.Put("held.bin", content, Behaviour{.holdAt = 40000, .holdTimes = 1});
    const std::string path = Path("held.bin");
    std::int32_t held = download->AddDownload(path, server.Url("held.bin"));
    ASSERT_TRUE(StepUntil([&] { return server.Held() == 1; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the bytes before the hold arrive
    // Called directly, so the component itself lives on and can be used again below. Unlike
    // RemoveDownload, which deletes the temporary file, a shutdown leaves it for resuming.
    download->OnShutdown(ShutdownType::None);
    EXPECT_FALSE(download->HasDownload(held));
    EXPECT_GT(SizeOf(Temp(path)), 0);
    Frames(10);
    EXPECT_FALSE(Finished(held));
    EXPECT_FALSE(Exists(path));

    // Later downloads run on a new worker and resume the file.
    std::int32_t later = download->AddDownload(path, server.Url("held.bin"));
    ASSERT_TRUE(StepUntil([&] { return Finished(later); }));
    EXPECT_EQ(Of(later).back().kind, Seen::Kind::Success);
    EXPECT_EQ(Read(path), content);
    // A range in the last request shows that the kept bytes were used and not fetched again.
    EXPECT_NE(server.RequestsFor("held.bin").back().range, "");
}

TEST_F(DownloadComponentTest, RefusesSettingsOutOfRange) {
    EXPECT_EQ(download->Retries(), 3);
    EXPECT_EQ(download->Timeout(), 30.0f);
    EXPECT_THROW(download->SetRetries(-1), FrameworkException);
    EXPECT_EQ(download->Retries(), 3);
    download->SetRetries(0);
    EXPECT_EQ(download->Retries(), 0);
    // NaN needs its own case because every ordered comparison with it is false, so a test such as
    // value <= 0 would let it through; infinity passes that test too.
    for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        EXPECT_THROW(download->SetTimeout(bad), FrameworkException) << bad;
        EXPECT_EQ(download->Timeout(), 30.0f);
    }
    // The reflected setters are the ones object templates use.
    const TypeInfo* type = download->Type();
    ASSERT_NE(type, nullptr);
    auto* self = static_cast<Object*>(download.get());
    // The value is given as a double while the property is read back as a float, so the reflected
    // setter has to convert it; 2.5 is exact in both types.
    type->Set(self, "Timeout", Any(2.5));
    EXPECT_EQ(download->Timeout(), 2.5f);
    type->Set(self, "TotalAgentCount", Any(5));
    EXPECT_EQ(download->TotalAgentCount(), 5);
    // The range check has to hold on this way in as well, with its exception passing through the
    // reflected call to the caller.
    EXPECT_THROW(type->Set(self, "Retries", Any(-2)), FrameworkException);
}

}  // namespace
}  // namespace vornel::fw
