/*
 * Checks how the configuration layers its values and refuses bad ones. Built-in defaults are
 * overridden by a JSON text, which is overridden by single KEY=VALUE assignments. Failures return
 * false with a message, while reading an unknown key throws.
 */
#include <gtest/gtest.h>

#include <string>

#include "src/app/RuntimeConfig.h"

namespace vornel::game {
namespace {

TEST(RuntimeConfigTest, DefaultsFileThenSettings) {
    RuntimeConfig config;
    EXPECT_EQ(config.Get("versionServiceUrl"), "http://127.0.0.1:8090/vmgmt/api/version");
    EXPECT_EQ(config.Get("scriptKey"), "Qm7#tLw2Zp9!Xc4v");
    EXPECT_EQ(config.Get("versionServiceKey"), "Tr5uWq8eYn3oKa6j");
    EXPECT_EQ(config.Get("appVersion"), "1.0.0");
    EXPECT_EQ(config.Get("deviceId"), "");
    std::string error;
    ASSERT_TRUE(config.LoadText(R"({"appVersion": "2.0.1", "loginAnchor": "10.0.0.5"})", "dev.json", error)) << error;
    // The later source wins key by key: appVersion goes from 1.0.0 to 2.0.1 to 2.0.2, while
    // loginAnchor keeps the value from the file.
    ASSERT_TRUE(config.SetAssignment("appVersion=2.0.2", error)) << error;
    EXPECT_EQ(config.Get("appVersion"), "2.0.2");
    EXPECT_EQ(config.Get("loginAnchor"), "10.0.0.5");
    EXPECT_THROW(config.Get("nope"), std::out_of_range);
}

TEST(RuntimeConfigTest, BadValuesAreRefusedWithoutShowingSecrets) {
    struct Case {
        std::string assignment;
        std::string message;
    };
    // The short script key has 14 characters. The netMsgKey value does have 16, but its last one
    // is a control character, so length alone is not enough.
    const Case cases[] = {
        {"versionServiceUrl=ftp://host/x", "http:// or https://"},
        {"agreementUrl=", "http:// or https://"},
        {"scriptKey=tooShortSecret", "16, 24 or 32"},
        {"netMsgKey=abcdefghijklmno\x01", "16, 24 or 32"},
        {"loginAnchor=host/path", "host name"},
        {"appVersion=", "must not be empty"},
        {"colour=blue", "unknown configuration key 'colour'"},
        {"=value", "KEY=VALUE"},
        {"novalue", "KEY=VALUE"},
    };
    for (const auto& c : cases) {
        RuntimeConfig config;
        std::string error;
        EXPECT_FALSE(config.SetAssignment(c.assignment, error)) << c.assignment;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.assignment << ": " << error;
        // The message may name the rule that was broken but must not repeat the rejected key,
        // since messages can end up in logs.
        EXPECT_EQ(error.find("tooShortSecret"), std::string::npos) << error;
    }
}

TEST(RuntimeConfigTest, AFileWithAnErrorChangesNothing) {
    RuntimeConfig config;
    std::string error;
    // The version is valid and the key is not. The whole text is refused and the version stays
    // 1.0.0, so values are applied only once all of them have passed.
    EXPECT_FALSE(config.LoadText(R"({"appVersion": "9.9", "scriptKey": "bad"})", "dev.json", error));
    EXPECT_NE(error.find("dev.json"), std::string::npos);
    EXPECT_EQ(config.Get("appVersion"), "1.0.0");
    EXPECT_FALSE(config.LoadText(R"({"appVersion": 3})", "dev.json", error));
    EXPECT_NE(error.find("must be a string"), std::string::npos);
    // The top level must be an object, so an array is refused. Broken JSON is reported with its
    // offset, and a file that cannot be read with its path.
    EXPECT_FALSE(config.LoadText(R"(["appVersion"])", "dev.json", error));
    EXPECT_FALSE(config.LoadText("{", "dev.json", error));
    EXPECT_NE(error.find("offset"), std::string::npos);
    EXPECT_FALSE(config.LoadFile("/nonexistent/dev.json", error));
    EXPECT_NE(error.find("/nonexistent/dev.json"), std::string::npos);
}

}  // namespace
}  // namespace vornel::game
