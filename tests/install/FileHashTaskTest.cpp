/*
 * Checks a task that computes a file's MD5 in the background. Each test writes its input into the
 * fixture's folder, starts a task by constructing it, and either polls IsDone or blocks in Wait
 * before reading the outcome. A finished task has either a hash or an error text, and SameHash
 * then compares hashes without regard to letter case.
 */
#include <gmock/gmock.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "src/hotupdate/install/FileHashTask.h"
#include "src/hotupdate/version/CryptUtility.h"
#include "tests/install/InstallFixture.h"

namespace vornel::game::test {
namespace {

using ::testing::HasSubstr;

class FileHashTaskTest : public InstallFixture {
protected:
    void WriteBytes(const std::string& name, const std::string& bytes) {
        std::ofstream(Path(name), std::ios::binary | std::ios::trunc) << bytes;
    }
    // Polls as the procedure does between frames, bounded.
    static void PollUntilDone(const FileHashTask& task) {
        // Up to 5000 sleeps of at least 1 ms, so a stuck task fails after some five seconds or
        // more instead of hanging the run.
        for (int i = 0; i < 5000 && !task.IsDone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(task.IsDone());
    }
};

TEST_F(FileHashTaskTest, HashesFilesToKnownLowerCaseValues) {
    struct Case {
        std::string name, content, md5;
    };
    const std::vector<Case> cases = {
        {"empty.bin", "", "d41d8cd98f00b204e9800998ecf8427e"},
        {"fox.txt", "The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        {"zeros.bin", std::string(1000000, '\0'), "879f4bba57ed37c9ec5e5aedf9864698"},
    };
    for (const auto& c : cases) {
        WriteBytes(c.name, c.content);
        FileHashTask task(Path(c.name));
        PollUntilDone(task);
        EXPECT_TRUE(task.Succeeded()) << c.name << ": " << task.Error();
        EXPECT_EQ(task.Hash(), c.md5) << c.name;
        EXPECT_EQ(task.Error(), "");
    }
}

// A file spanning several reads hashes as the same bytes do in memory; the upper-case text of the
// version service's MD5 is the same hash to the comparison the package check makes.
TEST_F(FileHashTaskTest, LargeFilesMatchTheInMemoryHashWhateverTheLetterCase) {
    std::string text;
    // Stops at the first line that brings the text to 3145745 bytes or more, a little over 3 MiB.
    for (int i = 0; text.size() < 3 * 1024 * 1024 + 17; ++i) text += "line " + std::to_string(i) + "\n";
    WriteBytes("big.txt", text);
    FileHashTask task(Path("big.txt"));
    task.Wait();
    ASSERT_TRUE(task.Succeeded()) << task.Error();
    const std::string upper = CryptUtility::EnMD5(text);
    // Proves that the two texts really differ in case, so the comparisons below aren't trivially
    // true. Both orders are tried.
    EXPECT_NE(task.Hash(), upper);
    EXPECT_TRUE(FileHashTask::SameHash(task.Hash(), upper));
    EXPECT_TRUE(FileHashTask::SameHash(upper, task.Hash()));
}

TEST_F(FileHashTaskTest, MissingOrUnreadableFilesFailClearly) {
    // A folder exists under its name but can't be read as a file, unlike the missing one.
    std::filesystem::create_directories(Path("a-folder"));
    for (const char* name : {"missing.bin", "a-folder"}) {
        FileHashTask task(Path(name));
        PollUntilDone(task);
        EXPECT_FALSE(task.Succeeded()) << name;
        EXPECT_EQ(task.Hash(), "");
        EXPECT_THAT(task.Error(), HasSubstr(Path(name)));
    }
}

TEST_F(FileHashTaskTest, ResultsAreEmptyUntilDoneAndDestroyingARunningTaskReturns) {
    WriteBytes("big.bin", std::string(16 * 1024 * 1024, 'x'));
    auto task = std::make_unique<FileHashTask>(Path("big.bin"));
    // The worker may already have finished, so the empty results are checked only if it was still
    // running a moment ago.
    if (!task->IsDone()) {
        EXPECT_FALSE(task->Succeeded());
        EXPECT_EQ(task->Hash(), "");
        EXPECT_EQ(task->Error(), "");
    }
    task.reset();  // stops the worker at its next read
}

TEST(SameHashTest, IgnoresLetterCaseOnly) {
    struct Case {
        std::string a, b;
        bool same;
    };
    // The third pair differs in its last digit, and the fourth is one character short, so a common
    // prefix is not enough.
    const std::vector<Case> cases = {
        {"9e107d9d372bb6826bd81d3542a419d6", "9E107D9D372BB6826BD81D3542A419D6", true},
        {"9e107d9d372bb6826bd81d3542a419d6", "9e107d9d372bb6826bd81d3542a419d6", true},
        {"9e107d9d372bb6826bd81d3542a419d6", "9e107d9d372bb6826bd81d3542a419d7", false},
        {"9e107d9d372bb6826bd81d3542a419d6", "9e107d9d372bb6826bd81d3542a419d", false},
        {"", "", false},  // a failed hash never matches an empty expectation
    };
    for (const auto& c : cases) EXPECT_EQ(FileHashTask::SameHash(c.a, c.b), c.same) << c.a << " vs " << c.b;
}

}  // namespace
}  // namespace vornel::game::test
