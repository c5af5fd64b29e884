/*
 * Supplies the install tests with their surroundings: a folder per test, the framework's log
 * collected in memory, and a writer for zip archives with chosen entries. SetUp installs a log
 * callback that points into the fixture and TearDown removes it, so messages are recorded only in
 * between. Tests name files relative to the folder, and Path turns such a name into a full path.
 */
#pragma once

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include "platform/core/FileUtil.h"
#include "platform/engine/EngineLog.h"
#include "platform/framework/FrameworkLog.h"
#include "src/hotupdate/install/InstallTypes.h"

namespace vornel::game::test {

// One entry of a fixture archive. Folder names end with "/".
struct FixtureEntry {
    std::string name;
    std::string data;
    bool symbolicLink = false;
    bool store = false;  // no compression, so the data can be found and damaged in the file
};

// Writes an archive with libzip's writing API; fails the test when libzip refuses.
inline void WriteArchive(const std::string& path, const std::vector<FixtureEntry>& entries) {
    int code = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(za, nullptr) << "zip_open " << code;
    for (const auto& e : entries) {
        zip_int64_t index = -1;
        if (!e.name.empty() && e.name.back() == '/') {
            index = zip_dir_add(za, e.name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            // The last argument of zip_source_buffer hands the buffer to libzip, which releases it
            // with free, so it must come from malloc. An empty file is passed as null with length
            // 0.
            void* copy = e.data.empty() ? nullptr : std::malloc(e.data.size());
            if (copy) std::memcpy(copy, e.data.data(), e.data.size());
            zip_source_t* src = zip_source_buffer(za, copy, e.data.size(), 1);
            ASSERT_NE(src, nullptr);
            index = zip_file_add(za, e.name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
            // libzip owns the source only once the entry was added; after a failure it is still
            // ours to free.
            if (index < 0) zip_source_free(src);
        }
        ASSERT_GE(index, 0) << e.name << ": " << zip_strerror(za);
        const auto i = static_cast<zip_uint64_t>(index);
        if (e.symbolicLink) {
            // Zip keeps the Unix file mode in the upper 16 bits of the external attributes. The
            // entry's data serves as the link's target.
            ASSERT_EQ(zip_file_set_external_attributes(za, i, 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16), 0);
        }
        if (e.store) {
            ASSERT_EQ(zip_set_file_compression(za, i, ZIP_CM_STORE, 0), 0);
        }
    }
    // libzip writes the archive only on closing, so errors in the data can first appear here.
    ASSERT_EQ(zip_close(za), 0) << zip_strerror(za);
}

// A temporary folder per test and the framework log captured (messages at Info and above).
class InstallFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterInstallTypes();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("vornel-install-" + std::string(info->test_suite_name()) + "." + info->name() + "-" +
                std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        // The callback holds this fixture's address and must not outlive it.
        fw::FrameworkLog::SetLogHelper([this](fw::LogLevel level, const std::string& message) {
            // Messages may arrive from a worker thread while the test searches the list.
            std::lock_guard lock(logMutex_);
            logs.push_back({level, message});
        });
    }
    void TearDown() override {
        // The cast picks the pointer form of SetLogHelper, since a bare nullptr has no type of its
        // own.
        fw::FrameworkLog::SetLogHelper(static_cast<fw::ILogHelper*>(nullptr));
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    std::string Path(const std::string& name) const { return (dir_ / name).generic_string(); }
    std::string Read(const std::string& name) const {
        auto text = FileUtil::ReadAllText(Path(name));
        // A marker instead of an empty text, so that a missing file can't pass for an empty one.
        return text ? *text : "<missing>";
    }
    // Every file below a folder of the test, relative to it, sorted.
    std::vector<std::string> FilesBelow(const std::string& folder) const {
        std::vector<std::string> names;
        const auto root = dir_ / folder;
        // The iterator would throw on a missing folder; here that counts as having no files.
        if (!std::filesystem::exists(root)) return names;
        for (const auto& e : std::filesystem::recursive_directory_iterator(root))
            if (!e.is_directory()) names.push_back(std::filesystem::relative(e.path(), root).generic_string());
        // Directory order is unspecified, so sorting makes the list comparable.
        std::sort(names.begin(), names.end());
        return names;
    }

    bool LoggedContaining(fw::LogLevel level, const std::string& part) const {
        std::lock_guard lock(logMutex_);
        for (const auto& [l, m] : logs)
            if (l == level && m.find(part) != std::string::npos) return true;
        return false;
    }
    // Needs the whole message to match, where LoggedContaining accepts a part.
    bool Logged(fw::LogLevel level, const std::string& message) const {
        std::lock_guard lock(logMutex_);
        for (const auto& [l, m] : logs)
            if (l == level && m == message) return true;
        return false;
    }

    std::vector<std::pair<fw::LogLevel, std::string>> logs;

private:
    std::filesystem::path dir_;
    mutable std::mutex logMutex_;
};

}  // namespace vornel::game::test
