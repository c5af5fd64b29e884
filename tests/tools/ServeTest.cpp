/*
 * Tests the version service over HTTP and by calling Answer directly, and decodes its answers with
 * the client's own ResourceExtension, so that both sides are held to one format. The fixture's
 * folder is the served folder, and a versionInfo.json in it shapes the answer. The last test
 * covers the command line of the server.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "platform/core/FileUtil.h"
#include "src/app/RuntimeConfig.h"
#include "src/hotupdate/version/ResourceExtension.h"
#include "src/hotupdate/version/ResourceVersionInfo.h"
#include "tools/vornel/ServeOptions.h"
#include "tools/vornel/VersionService.h"

namespace vornel::tools {
namespace {

class ServeTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("vornel-serve-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::getpid()));
        // A versionInfo.json left by an earlier process with the same id would change the answers,
        // so the folder starts empty.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Dir() const { return dir_.string(); }
    std::filesystem::path dir_;
};

const std::string kKey = "Tr5uWq8eYn3oKa6j";

TEST_F(ServeTest, TheVersionServiceAnswersWhatTheClientDecodes) {
    ASSERT_TRUE(FileUtil::WriteAllText(Dir() + "/versionInfo.json", R"({"patchNo": 2, "versionListLength": 120})"));
    ASSERT_TRUE(FileUtil::WriteAllText(Dir() + "/Assets/a.bytes", "payload"));
    VersionService service(Dir(), kKey);
    std::string error;
    // Port 0 lets the system pick a free port, which keeps parallel tests apart. The real number
    // is read from Port() after the start.
    ASSERT_TRUE(service.Start("127.0.0.1", 0, error)) << error;

    httplib::Client client("127.0.0.1", service.Port());
    auto answer = client.Post(VersionService::kPath, "version=7b9dacd0&platform=0&mac=abc&app_version=1.0.0",
                              "application/x-www-form-urlencoded");
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->status, 200);
    const Bytes body(answer->body.begin(), answer->body.end());
    auto info = game::ResourceExtension::DecodeAnswer(body);
    EXPECT_EQ(info->patchNo, 2);
    EXPECT_EQ(info->versionListLength, 120);
    // The info file names no URL; the one in the answer is added by the service and points to its
    // own files.
    ASSERT_EQ(info->updateUrlList.size(), 1u);
    EXPECT_EQ(info->updateUrlList[0], service.FilesUrl());

    auto file = client.Get("/files/Assets/a.bytes");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->body, "payload");
    // A path that climbs out of the served folder has to end in 404, not in a file's content.
    auto escape = client.Get("/files/../../etc/passwd");
    ASSERT_TRUE(escape);
    EXPECT_EQ(escape->status, 404);
}

TEST_F(ServeTest, RequestsWithoutTheFieldsAndBadInfoFilesGetAnErrorCode) {
    // This service is not started: Answer builds its text without a listening socket.
    VersionService service(Dir(), kKey);
    auto missing = game::ResourceExtension::DecodeAnswer;
    // An empty mac gives code 1.
    const std::string noMac = service.Answer("7b9dacd0", "0", "", "1.0.0");
    EXPECT_NE(noMac.find("\"code\":1"), std::string::npos) << noMac;
    ASSERT_TRUE(FileUtil::WriteAllText(Dir() + "/versionInfo.json", "[1, 2]"));
    // Now the fields are filled, but the info file holds an array instead of an object, which
    // gives code 2. The decoder turns that code into an exception.
    const std::string bad = service.Answer("7b9dacd0", "0", "abc", "1.0.0");
    EXPECT_NE(bad.find("\"code\":2"), std::string::npos) << bad;
    EXPECT_THROW(missing(Bytes(bad.begin(), bad.end())), game::VersionAnswerError);
}

TEST_F(ServeTest, AnAnswerWithoutAnInfoFileIsPatchZero) {
    VersionService service(Dir(), kKey);
    // Unlike the mac, an empty platform still gets an answer that decodes.
    const std::string a = service.Answer("7b9dacd0", "", "abc", "1.0.0");
    EXPECT_EQ(game::ResourceExtension::DecodeAnswer(Bytes(a.begin(), a.end()))->patchNo, 0);
}

TEST(ServeOptions, ParsesAndRefusesWhatIsNotLoopback) {
    std::string error;
    auto o = ParseServeOptions({"packed", "--port", "9000", "--game-port", "0", "--seconds", "2", "--set", "a=b"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->folder, "packed");
    EXPECT_EQ(o->port, 9000);
    EXPECT_EQ(o->gamePort, 0);
    EXPECT_DOUBLE_EQ(o->seconds, 2);
    // 0 stands for a rate that was not given; asking for "--rate 0" is refused below.
    EXPECT_EQ(o->rate, 0);
    // The suffixes count in steps of 1024: 200k is 204800 and 2M is 2097152.
    for (const auto& [text, rate] : std::vector<std::pair<std::string, std::int64_t>>{
             {"500", 500}, {"200k", 200 * 1024}, {"2M", 2 * 1024 * 1024}}) {
        auto r = ParseServeOptions({"--rate", text, "--port", "0"}, error);
        ASSERT_TRUE(r) << error;
        EXPECT_EQ(r->rate, rate) << text;
        EXPECT_EQ(r->port, 0) << "a free port";
    }
    // 70000 is above the highest port, 65535. "a", "b" names two folders where one is taken, and
    // "k" is a suffix without a number.
    const std::vector<std::vector<std::string>> bad{{"--host", "0.0.0.0"}, {"--port", "-1"}, {"--port", "70000"},
                                                    {"--seconds", "-1"}, {"a", "b"}, {"--bogus"}, {"--set", "x"},
                                                    {"--rate", "0"}, {"--rate", "5x"}, {"--rate", "k"}};
    for (const auto& args : bad) {
        EXPECT_FALSE(ParseServeOptions(args, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
    const std::string usage = ServeUsage();
    for (const char* option :
         {"--host", "--port", "--game-port", "--seconds", "--rate", "--config", "--set", "Examples:"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace vornel::tools
