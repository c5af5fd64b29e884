/*
 * Ties an empty folder on disk to the lifetime of one object: construction clears and recreates
 * it, destruction deletes it with everything in it.
 */
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace vornel::fw::test {

// A fresh folder below the test's working folder, named after the running test, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        // Null when no test is running, so create the object inside a test body or its fixture.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::current_path() / "framework_tmp" /
                (std::string(info->test_suite_name()) + "." + info->name());
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        // The overload with an error code reports failure without throwing, which a destructor
        // must not do.
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

}  // namespace vornel::fw::test
