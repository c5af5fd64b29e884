/*
 * Checks file reading, writing, listing and deleting on a real disk, and the splitting and joining
 * of paths as plain text. Each disk test gets its own scratch folder, emptied before and removed
 * after, and builds its paths through the fixture. The write tests look at the folder's entries as
 * well as the content, because a write goes through a temporary file that must not be left behind.
 * Failures are expected as false or an empty optional, not as exceptions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/core/FileUtil.h"

using namespace vornel;
namespace fs = std::filesystem;

namespace {

// A fresh folder per test below the test's working folder.
class FileUtilTest : public testing::Test {
protected:
    // The folder carries the test's name, so tests do not see each other's files. It is cleared
    // first because a run that was aborted never reached TearDown; removing a missing folder is
    // not an error.
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::current_path() / "file_util_scratch" / info->name();
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    // Uses forward slashes on each platform, which lets listed paths be compared as strings.
    std::string Path(const std::string& relative) const { return root_.generic_string() + "/" + relative; }
    // Returns bare names of files and folders alike, without going deeper. The order is
    // unspecified, so compare it directly only when one entry is expected.
    std::vector<std::string> EntriesIn(const std::string& folder) const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(Path(folder))) names.push_back(e.path().filename().string());
        return names;
    }

    fs::path root_;
};

}  // namespace

TEST_F(FileUtilTest, WritesAndReadsBackBytesAndText) {
    // The zeros in the middle would cut the data short if it were handled as a C string.
    const Bytes data = {0, 1, 2, 0xFF, 0, 'x'};
    ASSERT_TRUE(FileUtil::WriteAllBytes(Path("a.bin"), data));
    EXPECT_EQ(data, FileUtil::ReadAllBytes(Path("a.bin")));
    ASSERT_TRUE(FileUtil::WriteAllText(Path("t.txt"), "h\xC3\xA9llo\n"));
    EXPECT_EQ("h\xC3\xA9llo\n", FileUtil::ReadAllText(Path("t.txt")));
    // An empty file reads as an empty string, which is a success and differs from the nullopt of a
    // failed read.
    ASSERT_TRUE(FileUtil::WriteAllText(Path("empty"), ""));
    EXPECT_EQ(std::string(), FileUtil::ReadAllText(Path("empty")));
}

TEST_F(FileUtilTest, WriteReplacesWholeFileAndLeavesNoTemporary) {
    ASSERT_TRUE(FileUtil::WriteAllText(Path("f.txt"), "a much longer first content"));
    // The second text is shorter on purpose: writing over the old bytes without replacing the file
    // would leave its tail.
    ASSERT_TRUE(FileUtil::WriteAllText(Path("f.txt"), "short"));
    EXPECT_EQ("short", FileUtil::ReadAllText(Path("f.txt")));
    EXPECT_EQ(std::vector<std::string>{"f.txt"}, EntriesIn(""));
}

TEST_F(FileUtilTest, WriteCreatesParentFolders) {
    ASSERT_TRUE(FileUtil::WriteAllText(Path("x/y/z/deep.txt"), "deep"));
    EXPECT_TRUE(FileUtil::IsFolder(Path("x/y/z")));
    EXPECT_EQ("deep", FileUtil::ReadAllText(Path("x/y/z/deep.txt")));
}

TEST_F(FileUtilTest, FailedWriteKeepsTargetAndRemovesTemporary) {
    // The target is a non-empty folder: the rename fails after the temporary is written.
    ASSERT_TRUE(FileUtil::WriteAllText(Path("target/inside.txt"), "keep"));
    std::string error;
    // The message must name the target, and the folder listing shows that the temporary is gone.
    // The file inside the target proves that a failed write leaves the old content alone.
    EXPECT_FALSE(FileUtil::WriteAllText(Path("target"), "new", &error));
    EXPECT_NE(std::string::npos, error.find("target")) << error;
    EXPECT_EQ(std::vector<std::string>{"target"}, EntriesIn(""));
    EXPECT_EQ("keep", FileUtil::ReadAllText(Path("target/inside.txt")));

    // A parent path that is a file cannot become a folder.
    ASSERT_TRUE(FileUtil::WriteAllText(Path("plain"), "file"));
    EXPECT_FALSE(FileUtil::WriteAllText(Path("plain/child.txt"), "x", &error));
    // A path that ends in a slash has no file name to write to.
    EXPECT_FALSE(FileUtil::WriteAllText(Path("dir/"), "x", &error));
}

TEST_F(FileUtilTest, ReadFailuresAreEmpty) {
    EXPECT_EQ(std::nullopt, FileUtil::ReadAllBytes(Path("missing")));
    EXPECT_EQ(std::nullopt, FileUtil::ReadAllText(Path("missing")));
    // Some platforms let a folder be opened like a file and fail only on reading, so this case is
    // separate from a missing path.
    ASSERT_TRUE(FileUtil::CreateFolders(Path("folder")));
    EXPECT_EQ(std::nullopt, FileUtil::ReadAllBytes(Path("folder")));
}

TEST_F(FileUtilTest, ExistsFoldersAndDelete) {
    ASSERT_TRUE(FileUtil::CreateFolders(Path("a/b")));
    // The result says whether the folder exists afterwards, not whether this call made it. A file
    // already at that path gives false.
    EXPECT_TRUE(FileUtil::CreateFolders(Path("a/b")));  // already there
    ASSERT_TRUE(FileUtil::WriteAllText(Path("a/f"), "x"));
    EXPECT_FALSE(FileUtil::CreateFolders(Path("a/f")));
    EXPECT_TRUE(FileUtil::Exists(Path("a/b")));
    EXPECT_TRUE(FileUtil::IsFolder(Path("a/b")));
    EXPECT_FALSE(FileUtil::IsFile(Path("a/b")));
    EXPECT_TRUE(FileUtil::Exists(Path("a/f")));
    EXPECT_TRUE(FileUtil::IsFile(Path("a/f")));
    EXPECT_FALSE(FileUtil::IsFolder(Path("a/f")));

    EXPECT_TRUE(FileUtil::DeleteFile(Path("a/f")));
    EXPECT_FALSE(FileUtil::Exists(Path("a/f")));
    // Success means that no file is left there, so deleting twice succeeds both times. A folder is
    // refused and stays in place.
    EXPECT_TRUE(FileUtil::DeleteFile(Path("a/f")));  // nothing to delete
    EXPECT_FALSE(FileUtil::DeleteFile(Path("a/b")));  // folders are not files
    EXPECT_TRUE(FileUtil::IsFolder(Path("a/b")));
}

TEST_F(FileUtilTest, ListFilesRecursively) {
    for (const char* f : {"one.txt", "sub/two.txt", "sub/deeper/three.bin"})
        ASSERT_TRUE(FileUtil::WriteAllText(Path(f), f));
    // An empty folder must add nothing, since only files are listed.
    ASSERT_TRUE(FileUtil::CreateFolders(Path("empty")));
    // The listing order is not relied on. After sorting, "sub/deeper" precedes "sub/two" because d
    // comes before t.
    std::vector<std::string> files = FileUtil::ListFiles(root_.generic_string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ((std::vector<std::string>{Path("one.txt"), Path("sub/deeper/three.bin"), Path("sub/two.txt")}), files);
    // A missing folder and a path to a file both give an empty list, so the caller cannot tell
    // them from an empty folder.
    EXPECT_TRUE(FileUtil::ListFiles(Path("missing")).empty());
    EXPECT_TRUE(FileUtil::ListFiles(Path("one.txt")).empty());
}

TEST(FilePathTest, Parts) {
    struct Case {
        const char* path;
        const char* extension;
        const char* fileName;
        const char* folderName;
    };
    // The extension starts at the last dot of the file name, keeps the dot and its letter case,
    // and ignores dots in folder names. A dot that begins or ends the name does not count, so
    // ".profile" and "name." have none. The folder loses its trailing slash unless it is the root
    // itself.
    const Case cases[] = {
        {"Assets/UI/Login.Prefab", ".Prefab", "Login.Prefab", "Assets/UI"},
        {"a/b.c/file", "", "file", "a/b.c"},
        {"archive.tar.gz", ".gz", "archive.tar.gz", ""},
        {"dir/.profile", "", ".profile", "dir"},
        {"dir/name.", "", "name.", "dir"},
        {"/root.txt", ".txt", "root.txt", "/"},
        {"a/b/", "", "", "a/b"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.extension, FileUtil::Extension(c.path)) << c.path;
        EXPECT_EQ(c.fileName, FileUtil::FileName(c.path)) << c.path;
        EXPECT_EQ(c.folderName, FileUtil::FolderName(c.path)) << c.path;
    }
}

TEST(FilePathTest, Join) {
    struct Case {
        const char* a;
        const char* b;
        const char* joined;
    };
    // Slashes at the seam collapse into one, and an empty side adds none. A second part that
    // starts with a slash is still appended, unlike with std::filesystem, where an absolute right
    // side replaces the left.
    const Case cases[] = {
        {"a", "b", "a/b"}, {"a/", "b", "a/b"}, {"a", "/b", "a/b"}, {"a//", "//b/c", "a/b/c"},
        {"", "b", "b"},    {"a", "", "a"},     {"/", "b", "/b"},   {"a/b", "c.txt", "a/b/c.txt"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.joined, FileUtil::Join(c.a, c.b)) << c.a << " + " << c.b;
}
