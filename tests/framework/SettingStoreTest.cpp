/*
 * Checks SettingStore, a set of named values that is loaded from and saved to a JSON file. Tests
 * either save with one store and read with a second one, so the values really pass through the
 * file, or write the JSON text by hand and check how it loads. The file lives in a temporary
 * folder belonging to the fixture. Other groups cover conversion between value kinds, the dirty
 * flag that controls writing, and how failed saves and unreadable files are handled. LogCapture
 * counts the warnings in those cases.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/framework/SettingStore.h"
#include "tests/framework/LogCapture.h"
#include "tests/framework/TempFolder.h"

namespace vornel::fw {
namespace {

namespace fs = std::filesystem;

void WriteText(const std::string& path, const std::string& text) {
    // Binary mode keeps the bytes exactly as given, without newline translation on Windows.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class SettingStoreTest : public ::testing::Test {
protected:
    // Must stay above path, whose initializer uses it: members are initialized in declaration
    // order.
    test::TempFolder folder;
    std::string path = folder.File("Setting.json");
};

TEST_F(SettingStoreTest, SavedSettingsComeBackWithTheirValues) {
    // Collects characters that need care in JSON: a quote, a backslash, a newline, multi-byte
    // UTF-8 and a NUL. The NUL is appended separately because a literal converted to std::string
    // would stop at it.
    const std::string tricky = std::string("quote\" back\\slash\nline \xe4\xb8\xad\xe6\x96\x87 nul") + '\0' + "end";
    {
        SettingStore store(path);
        store.SetBool("IsShowFPS", true);
        store.SetInt("count", -42);
        store.SetInt("max", std::numeric_limits<int>::max());
        store.SetFloat("volume", 0.3f);
        // JSON has no number for infinity, so this checks that the store's own way of writing it
        // can be read back.
        store.SetFloat("far", std::numeric_limits<float>::infinity());
        store.SetString("systemLanguage", "ChineseSimplified");
        store.SetString("tricky", tricky);
        // An empty name is a valid setting name, unlike an empty key in LocalizationDictionary.
        store.SetString("", "empty name");
        ASSERT_TRUE(store.Save());
        EXPECT_FALSE(store.IsDirty());
    }
    SettingStore loaded(path);
    ASSERT_TRUE(loaded.Load());
    EXPECT_EQ(loaded.Count(), 8);
    EXPECT_TRUE(loaded.GetBool("IsShowFPS"));
    EXPECT_EQ(loaded.GetInt("count"), -42);
    EXPECT_EQ(loaded.GetInt("max"), std::numeric_limits<int>::max());
    // Compared exactly, without a tolerance: the file must hold enough digits to restore the same
    // float.
    EXPECT_EQ(loaded.GetFloat("volume"), 0.3f);
    EXPECT_EQ(loaded.GetFloat("far"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(loaded.GetString("systemLanguage"), "ChineseSimplified");
    EXPECT_EQ(loaded.GetString("tricky"), tricky);
    EXPECT_EQ(loaded.GetString(""), "empty name");
    EXPECT_FALSE(loaded.IsDirty());
}

TEST_F(SettingStoreTest, NanSurvivesARoundTrip) {
    SettingStore store(path);
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(store.Save());
    SettingStore loaded(path);
    ASSERT_TRUE(loaded.Load());
    // NaN is unequal to itself, so isnan is used in place of EXPECT_EQ.
    EXPECT_TRUE(std::isnan(loaded.GetFloat("nan")));
}

TEST_F(SettingStoreTest, MissingNamesGiveTheDefault) {
    SettingStore store(path);
    EXPECT_FALSE(store.HasSetting("x"));
    EXPECT_TRUE(store.GetBool("x", true));
    EXPECT_EQ(store.GetInt("x", 7), 7);
    EXPECT_EQ(store.GetFloat("x", 1.5f), 1.5f);
    EXPECT_EQ(store.GetString("x", "fallback"), "fallback");
    EXPECT_EQ(store.GetString("x"), "");
}

// One stored JSON value with the result expected from each of the four getters. Where a kind does
// not convert, the row holds the default that the test passes in.
struct Conversion {
    const char* json;  // the stored value as the file holds it
    bool asBool;
    int asInt;
    float asFloat;
    const char* asString;
};

// GoogleTest finds this by argument-dependent lookup and prints the JSON text in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const Conversion& c, std::ostream* os) { *os << c.json; }

// Defaults used when a kind does not convert: true, -1, -1.5, "default".
class SettingConversionTest : public SettingStoreTest, public ::testing::WithParamInterface<Conversion> {};

TEST_P(SettingConversionTest, GettersConvertPlainMeaningsAndOtherwiseDefault) {
    const Conversion& c = GetParam();
    WriteText(path, std::string("{\"v\":") + c.json + "}");
    SettingStore store(path);
    ASSERT_TRUE(store.Load());
    // The default is true, so a false in a row can only come from the stored value, while a true
    // may be either a conversion or the default.
    EXPECT_EQ(store.GetBool("v", true), c.asBool);
    EXPECT_EQ(store.GetInt("v", -1), c.asInt);
    EXPECT_EQ(store.GetFloat("v", -1.5f), c.asFloat);
    EXPECT_EQ(store.GetString("v", "default"), c.asString);
}

// 3000000000 is above the int maximum of 2147483647, so GetInt gives its default while the float
// and string getters still answer. 2.5 is not whole and has no int value, but 4.0 is and reads as
// 4. Strings convert only if the whole text is a number: "17" gives 17, "12abc" gives the
// defaults.
INSTANTIATE_TEST_SUITE_P(Kinds, SettingConversionTest,
                         ::testing::Values(Conversion{"false", false, 0, 0.0f, "false"},
                                           Conversion{"true", true, 1, 1.0f, "true"},
                                           Conversion{"0", false, 0, 0.0f, "0"},
                                           Conversion{"12", true, 12, 12.0f, "12"},
                                           Conversion{"3000000000", true, -1, 3e9f, "3000000000"},
                                           Conversion{"2.5", true, -1, 2.5f, "2.5"},
                                           Conversion{"4.0", true, 4, 4.0f, "4"},
                                           Conversion{"\"true\"", true, -1, -1.5f, "true"},
                                           Conversion{"\"0\"", false, 0, 0.0f, "0"},
                                           Conversion{"\"17\"", true, 17, 17.0f, "17"},
                                           Conversion{"\"0.25\"", true, -1, 0.25f, "0.25"},
                                           Conversion{"\"12abc\"", true, -1, -1.5f, "12abc"},
                                           Conversion{"\"\"", true, -1, -1.5f, ""}),
                         [](const ::testing::TestParamInfo<Conversion>& info) {
                             // Test names may hold only letters, digits and underscores, so other
                             // characters become underscores: 2.5 at index 5 turns into "v2_5_5".
                             // The index keeps names apart when two texts differ only in
                             // punctuation. The cast to unsigned char is needed because isalnum is
                             // undefined for negative values.
                             std::string name = "v";
                             for (const char* c = info.param.json; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name + "_" + std::to_string(info.index);
                         });

TEST_F(SettingStoreTest, SettersMarkDirtyAndOnlyDirtyStoresAreWritten) {
    SettingStore store(path);
    // Having nothing to write counts as success, so the result is true although no file appears.
    EXPECT_TRUE(store.SaveIfDirty());
    EXPECT_FALSE(fs::exists(path));  // nothing changed: nothing written

    store.SetInt("a", 1);
    EXPECT_TRUE(store.IsDirty());
    EXPECT_TRUE(store.SaveIfDirty());
    EXPECT_TRUE(fs::exists(path));

    // Deleting the file behind the store's back makes a needless write visible: the store is clean
    // after the save, so the file must not return.
    fs::remove(path);
    EXPECT_TRUE(store.SaveIfDirty());
    EXPECT_FALSE(fs::exists(path));

    // Removing an unknown name changes nothing and must not mark the store dirty.
    EXPECT_FALSE(store.RemoveSetting("missing"));
    EXPECT_FALSE(store.IsDirty());
    EXPECT_TRUE(store.RemoveSetting("a"));
    EXPECT_TRUE(store.IsDirty());
}

TEST_F(SettingStoreTest, SaveReplacesTheFileAndLeavesNoTemporaryBehind) {
    SettingStore store(path);
    store.SetString("systemLanguage", "English");
    ASSERT_TRUE(store.Save());
    store.SetString("systemLanguage", "French");
    store.RemoveSetting("systemLanguage");
    store.SetInt("IsInstall", 1);
    ASSERT_TRUE(store.Save());

    SettingStore loaded(path);
    ASSERT_TRUE(loaded.Load());
    // The second save replaces the whole content. Merging with the old file would bring
    // systemLanguage back.
    EXPECT_EQ(loaded.GetAllSettingNames(), (std::vector<std::string>{"IsInstall"}));
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder.Path())) files.push_back(entry.path().filename().string());
    // The listing covers the whole folder, so a temporary under any name would fail the
    // comparison.
    EXPECT_EQ(files, (std::vector<std::string>{"Setting.json"}));
}

TEST_F(SettingStoreTest, AFailedSaveKeepsTheOldFileAndTheChanges) {
    // A folder where the file should be: the final rename cannot replace it.
    fs::create_directories(path);
    // The file makes the folder non-empty, so a plain remove could not clear the way either, and
    // its text shows whether the old content was touched.
    WriteText(path + "/keep", "old");
    test::LogCapture log;
    SettingStore store(path);
    store.SetBool("IsShowFPS", true);

    EXPECT_FALSE(store.Save());
    // Staying dirty after a failure means that a later SaveIfDirty will try again.
    EXPECT_TRUE(store.IsDirty());
    EXPECT_EQ(ReadText(path + "/keep"), "old");
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder.Path())) files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, (std::vector<std::string>{"Setting.json"}));  // no temporary left behind
    EXPECT_EQ(log.CountAt(LogLevel::Warning), 1);
}

TEST_F(SettingStoreTest, ALeftoverTemporaryFromAnInterruptedSaveIsIgnored) {
    WriteText(path, R"({"systemLanguage":"English"})");
    // The text breaks off inside a string, as a half-finished write would. Load must read the real
    // file and not pick this one up.
    WriteText(folder.File(".Setting.json.tmp.1.1"), R"({"systemLanguage":"Fre)");
    SettingStore store(path);
    ASSERT_TRUE(store.Load());
    EXPECT_EQ(store.GetString("systemLanguage"), "English");
}

TEST_F(SettingStoreTest, MissingFileStartsEmptyQuietly) {
    test::LogCapture log;
    SettingStore store(path);
    // Load discards what was in memory even when there is no file, so this value must be gone and
    // the store clean.
    store.SetInt("stale", 1);
    EXPECT_FALSE(store.Load());
    EXPECT_EQ(store.Count(), 0);
    EXPECT_FALSE(store.IsDirty());
    // A first run has no settings file: nothing to warn about.
    EXPECT_EQ(log.CountAt(LogLevel::Warning), 0);
}

// The parameter is the complete file text, and each one must be refused as a whole.
class CorruptSettingFileTest : public SettingStoreTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(CorruptSettingFileTest, StartsEmptyWithAWarning) {
    WriteText(path, GetParam());
    test::LogCapture log;
    SettingStore store(path);
    EXPECT_FALSE(store.Load());
    EXPECT_EQ(store.Count(), 0);
    // Exactly one warning per bad file, in contrast to a file that does not exist, which loads
    // quietly.
    EXPECT_EQ(log.CountAt(LogLevel::Warning), 1);

    store.SetInt("fresh", 1);  // and the store still works
    ASSERT_TRUE(store.Save());
    SettingStore reread(path);
    EXPECT_TRUE(reread.Load());
    EXPECT_EQ(reread.GetInt("fresh"), 1);
}

// The texts are an empty file, a cut-off object, valid JSON that is not an object, an object
// followed by extra text, and binary bytes. The last one passes its length explicitly because it
// starts with a NUL, which would otherwise end the string at once.
INSTANTIATE_TEST_SUITE_P(Texts, CorruptSettingFileTest,
                         ::testing::Values(std::string(), std::string("{\"a\":"), std::string("[1,2]"),
                                           std::string("\"text\""), std::string("{\"a\":1} trailing"),
                                           std::string("\x00\xff\xfe garbage", 12)));

TEST_F(SettingStoreTest, UnsupportedMembersAreSkippedWithAWarning) {
    WriteText(path, R"({"list":[1],"object":{},"none":null,"kept":5})");
    test::LogCapture log;
    SettingStore store(path);
    ASSERT_TRUE(store.Load());
    EXPECT_EQ(store.GetAllSettingNames(), (std::vector<std::string>{"kept"}));
    // One warning for each of the list, the object and the null. Load still succeeds, because a
    // member of an unsupported kind costs only itself and not the rest of the file.
    EXPECT_EQ(log.CountAt(LogLevel::Warning), 3);
}

TEST_F(SettingStoreTest, SaveWithoutAPathFails) {
    test::LogCapture log;
    // Built without a path, the store still takes values in memory. Save has nowhere to write, so
    // it must report failure and keep the change marked as unsaved.
    SettingStore store;
    store.SetInt("a", 1);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(store.IsDirty());
}

}  // namespace
}  // namespace vornel::fw
