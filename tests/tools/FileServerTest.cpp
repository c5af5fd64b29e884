/*
 * Starts a VersionService on a free loopback port over a temporary folder and checks what it
 * answers to raw HTTP requests. The fixture lays out a served folder and a neighbouring file that
 * must stay unreachable, then each test asks for files, ranges or encoded names and compares
 * status, headers and bytes. Two tests go further: one calls Answer() directly and decodes the
 * result, the other starts a second service with a rate and a log callback. The service must be
 * gone before its folder is removed, which TearDown takes care of.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/FileUtil.h"
#include "platform/framework/resource/PatchLayout.h"
#include "src/hotupdate/version/ResourceExtension.h"
#include "src/hotupdate/version/ResourceVersionInfo.h"
#include "tests/tools/RawHttp.h"
#include "tools/vornel/VersionService.h"

namespace vornel::tools {
namespace {

using test::Answer;
using test::Raw;

namespace fs = std::filesystem;

const std::string kKey = "Tr5uWq8eYn3oKa6j";

// Only dir_ is handed to the service. base_ is its parent and holds secret.txt, so a request that
// climbs one level or follows an outward link has something real to find.
class FileServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name and process id keep tests that run in parallel out of each other's folder.
        base_ = fs::temp_directory_path() /
                ("vornel-files-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                 std::to_string(::getpid()));
        // A leftover folder of the same name would make the create_symlink calls below throw,
        // because they do not overwrite.
        fs::remove_all(base_);
        dir_ = base_ / "served";
        fs::create_directories(dir_ / "sub");
        // The letters repeat every 26 bytes, so a range that starts a little off gives different
        // text: offset 10 must begin with 'k'.
        for (int i = 0; i < 1000; ++i) data_ += static_cast<char>('a' + i % 26);
        ASSERT_TRUE(FileUtil::WriteAllText((dir_ / "data.bin").string(), data_));
        ASSERT_TRUE(FileUtil::WriteAllText((dir_ / "empty.bin").string(), ""));
        ASSERT_TRUE(FileUtil::WriteAllText((dir_ / "sub/with space.txt").string(), "spaced"));
        ASSERT_TRUE(FileUtil::WriteAllText((base_ / "secret.txt").string(), "SECRET"));
        // Two links lead out of the served folder, one to a file and one to a folder; the third
        // stays inside and must keep working.
        fs::create_symlink(base_ / "secret.txt", dir_ / "link-out");
        fs::create_directory_symlink(base_, dir_ / "folder-out");
        fs::create_symlink(dir_ / "data.bin", dir_ / "sub/link-in");
        service_ = std::make_unique<VersionService>(dir_.string(), kKey);
        std::string error;
        // Port 0 lets the system pick a free port, so the requests below have to ask Port() for
        // the real one.
        ASSERT_TRUE(service_->Start("127.0.0.1", 0, error)) << error;
    }
    void TearDown() override {
        service_.reset();
        fs::remove_all(base_);
    }

    // The name goes into the path as it is, so callers encode it themselves where needed. An empty
    // range sends no Range header at all, and a header line has to bring its own line end.
    Answer Get(const std::string& name, const std::string& range = "") {
        return Raw(service_->Port(), "GET", "/files/" + name, range.empty() ? "" : "Range: " + range + "\r\n");
    }

    fs::path base_, dir_;
    std::string data_;
    std::unique_ptr<VersionService> service_;
};

TEST_F(FileServerTest, RangesGetTheirBytesAndExactLengths) {
    struct Case {
        const char* range;
        int status;
        std::string contentRange;  // "" when there must be none
        std::size_t first, count;  // the body: data_.substr(first, count)
    };
    // Ends past the file are cut to its last byte, and a suffix longer than the file means all of
    // it. "bytes=-5" starts at 1000 - 5 = 995, while "bytes=999-5000" leaves the single byte 999.
    const std::vector<Case> cases = {
        {"", 200, "", 0, 1000},
        {"bytes=10-19", 206, "bytes 10-19/1000", 10, 10},
        {"bytes=990-", 206, "bytes 990-999/1000", 990, 10},
        {"bytes=0-", 206, "bytes 0-999/1000", 0, 1000},
        {"bytes=-5", 206, "bytes 995-999/1000", 995, 5},
        {"bytes=-5000", 206, "bytes 0-999/1000", 0, 1000},
        {"bytes=999-5000", 206, "bytes 999-999/1000", 999, 1},
        // The download manager resumes a complete leftover with its own length: not satisfiable.
        {"bytes=1000-", 416, "bytes */1000", 0, 0},
        {"bytes=2000-2100", 416, "bytes */1000", 0, 0},
        // Several ranges: the whole file.
        {"bytes=0-1,5-6", 200, "", 0, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        const Answer a = Get("data.bin", c.range);
        EXPECT_EQ(a.status, c.status);
        EXPECT_TRUE(a.complete) << a.body.size() << " bytes, announced " << a.Header("content-length");
        EXPECT_EQ(a.Header("content-range"), c.contentRange);
        // A 416 is judged by its status and Content-Range alone; the zeros in its case are not
        // used.
        if (c.status != 416) {
            EXPECT_EQ(a.body, data_.substr(c.first, c.count));
            EXPECT_EQ(a.Header("accept-ranges"), "bytes");
        }
    }
    // An empty file: whole, and no range of it is satisfiable.
    const Answer empty = Get("empty.bin");
    EXPECT_EQ(empty.status, 200);
    EXPECT_EQ(empty.Header("content-length"), "0");
    // With a length of 0 even offset 0 lies past the end, so the open range that gives all of
    // data.bin is refused here.
    const Answer emptyRange = Get("empty.bin", "bytes=0-");
    EXPECT_EQ(emptyRange.status, 416);
    EXPECT_EQ(emptyRange.Header("content-range"), "bytes */0");
    // HEAD: the length without the body.
    const Answer head = Raw(service_->Port(), "HEAD", "/files/data.bin");
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.Header("content-length"), "1000");
    EXPECT_TRUE(head.body.empty());
}

TEST_F(FileServerTest, NothingOutsideTheFolderIsServed) {
    // The targets cover parent segments, plain and percent-encoded, absolute paths, links that
    // leave the folder, an encoded backslash, folders instead of files, a "." segment, a missing
    // name and an encoded zero byte after a valid name.
    const std::vector<std::string> refused = {
        "/files/../secret.txt",      "/files/%2e%2e/secret.txt", "/files/sub/../../secret.txt",
        "/files//etc/passwd",        "/files/%2Fetc%2Fpasswd",   "/files/link-out",
        "/files/folder-out/secret.txt", "/files/..%5csecret.txt", "/files/sub",
        "/files/",                   "/files/./data.bin",        "/files/nowhere.bin",
        "/files/data.bin%00.txt",
    };
    for (const std::string& target : refused) {
        SCOPED_TRACE(target);
        const Answer a = Raw(service_->Port(), "GET", target);
        // Either status will do: what matters is that the target is refused and that no outside
        // content comes with it.
        EXPECT_TRUE(a.status == 404 || a.status == 400) << a.status;
        EXPECT_EQ(a.body.find("SECRET"), std::string::npos);
        // Entries of /etc/passwd usually include one starting with "root:", so this notices that
        // file in a body.
        EXPECT_EQ(a.body.find("root:"), std::string::npos);
    }
    // A link that stays inside is followed; a percent-encoded name is decoded as the client encodes it.
    EXPECT_EQ(Get("sub/link-in").body, data_);
    const std::string encoded = fw::PatchLayout::Uri("/files", "sub/with space.txt");
    EXPECT_EQ(encoded, "/files/sub/with%20space.txt");
    EXPECT_EQ(Raw(service_->Port(), "GET", encoded).body, "spaced");
}

TEST_F(FileServerTest, TheAnswerPointsClientsAtTheFilesWithATrailingSeparator) {
    const std::string answer = service_->Answer("7b9dacd0", "0", "abc", "1.0.0");
    auto info = game::ResourceExtension::DecodeAnswer(Bytes(answer.begin(), answer.end()));
    // This has to be an ASSERT, since the next lines index the first element.
    ASSERT_EQ(info->updateUrlList.size(), 1u);
    EXPECT_EQ(info->updateUrlList[0], service_->FilesUrl());
    EXPECT_EQ(info->updateUrlList[0], "http://127.0.0.1:" + std::to_string(service_->Port()) + "/files/");

    // Resource servers named by the file itself are kept; an empty list is replaced.
    ASSERT_TRUE(FileUtil::WriteAllText((dir_ / "versionInfo.json").string(),
                                       R"({"patchNo": 3, "updateUrlList": ["http://127.0.0.1:1/a/"]})"));
    // The file appeared while the service was running and after an earlier answer, yet this answer
    // must already reflect it.
    const std::string named = service_->Answer("7b9dacd0", "0", "abc", "1.0.0");
    EXPECT_EQ(game::ResourceExtension::DecodeAnswer(Bytes(named.begin(), named.end()))->updateUrlList,
              std::vector<std::string>{"http://127.0.0.1:1/a/"});
    ASSERT_TRUE(FileUtil::WriteAllText((dir_ / "versionInfo.json").string(), R"({"patchNo": 3, "updateUrlList": []})"));
    const std::string empty = service_->Answer("7b9dacd0", "0", "abc", "1.0.0");
    EXPECT_EQ(game::ResourceExtension::DecodeAnswer(Bytes(empty.begin(), empty.end()))->updateUrlList,
              std::vector<std::string>{service_->FilesUrl()});
}

TEST_F(FileServerTest, ARateLimitSlowsEachAnswerAndEveryRequestIsLogged) {
    // The fixture's service is already running, so a second one is set up here with its log and
    // rate in place before Start.
    VersionService slow(dir_.string(), kKey);
    std::vector<std::string> lines;
    std::mutex mutex;
    // The callback may run on a thread of the service, so the lines are guarded by a mutex.
    slow.SetLog([&](const std::string& line) {
        std::lock_guard lock(mutex);
        lines.push_back(line);
    });
    slow.SetRate(2000);
    std::string error;
    ASSERT_TRUE(slow.Start("127.0.0.1", 0, error)) << error;
    // A steady clock cannot be moved by a change of the system time during the measurement.
    const auto started = std::chrono::steady_clock::now();
    const Answer a = Raw(slow.Port(), "GET", "/files/data.bin", "Range: bytes=200-\r\n");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(a.status, 206);
    EXPECT_EQ(a.body, data_.substr(200));
    // 800 bytes at 2000 bytes per second: never much faster than 0.4 s.
    EXPECT_GE(seconds, 0.3);
    Raw(slow.Port(), "GET", "/files/nowhere");
    // The service is stopped before the lines are compared, and the lock is still taken because
    // the callback writes under it.
    slow.Stop();
    std::lock_guard lock(mutex);
    // The requests were sent one after the other, which fixes the order. A partial answer is
    // logged with its resolved range, 200-999, not with the open range that was asked for.
    EXPECT_EQ(lines, (std::vector<std::string>{"file 206 data.bin (bytes 200-999/1000)", "file 404 nowhere"}));
}

}  // namespace
}  // namespace vornel::tools
