/*
 * Exercises a store of typed settings that is kept as a JSON file in a data folder. Values are set
 * in memory, written by Save, and checked by building a second PlayerPreferences on the same
 * folder, which has to read them from disk. The last test uses the engine's own instance, which is
 * saved when the engine is destroyed.
 */
#include <filesystem>

#include <gmock/gmock.h>

#include "platform/engine/PlayerPreferences.h"
#include "tests/engine/EngineTestSupport.h"

namespace vornel::test {
namespace {

class PlayerPreferencesTest : public EngineTest {
protected:
    // Also the folder that a default-constructed PlayerPreferences and Current() end up using,
    // which two tests below rely on.
    std::string Data() const { return folder + "/data"; }
    std::vector<std::string> FilesIn(const std::string& dir) const {
        std::vector<std::string> names;
        // The iteration order is unspecified, so compare the result in order only when a single
        // file is expected.
        for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
        return names;
    }
};

TEST_F(PlayerPreferencesTest, TypedValuesWithDefaults) {
    PlayerPreferences prefs(Data());
    prefs.SetInt("level", 7);
    prefs.SetFloat("volume", 0.25f);
    prefs.SetString("AgreeVornelAuthorization", "Yes");
    EXPECT_EQ(prefs.GetInt("level"), 7);
    EXPECT_EQ(prefs.GetFloat("volume"), 0.25f);
    EXPECT_EQ(prefs.GetString("AgreeVornelAuthorization"), "Yes");
    // Missing keys and keys of another kind give the default.
    EXPECT_EQ(prefs.GetInt("missing", -1), -1);
    // "volume" holds the float 0.25, so asking for an int gives 5 and does not convert.
    EXPECT_EQ(prefs.GetInt("volume", 5), 5);
    EXPECT_EQ(prefs.GetString("level", "none"), "none");
    EXPECT_EQ(prefs.GetFloat("AgreeVornelAuthorization", 1.5f), 1.5f);
    EXPECT_TRUE(prefs.HasKey("level"));
    prefs.DeleteKey("level");
    EXPECT_FALSE(prefs.HasKey("level"));
    prefs.SetInt("volume", 3);  // a key changes kind when set again
    EXPECT_EQ(prefs.GetInt("volume"), 3);
    EXPECT_EQ(prefs.GetFloat("volume", -1), -1);
}

TEST_F(PlayerPreferencesTest, SavedValuesComeBackExactly) {
    {
        PlayerPreferences prefs(Data());
        prefs.SetInt("min", std::numeric_limits<std::int32_t>::min());
        // One third has no exact decimal form, so the text needs enough digits to read back the
        // same float.
        prefs.SetFloat("third", 1.0f / 3.0f);
        prefs.SetFloat("whole", 3.0f);
        // Non-ASCII text, quotes, a line break and a backslash test the escaping both ways.
        prefs.SetString("text", "引号 \"quoted\"\n\\end");
        ASSERT_TRUE(prefs.Save());
        EXPECT_FALSE(prefs.IsDirty());
    }
    PlayerPreferences again(Data());
    EXPECT_EQ(again.GetInt("min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(again.GetFloat("third"), 1.0f / 3.0f);
    EXPECT_EQ(again.GetFloat("whole"), 3.0f);
    EXPECT_EQ(again.GetInt("whole", -1), -1);  // a float stays a float
    EXPECT_EQ(again.GetString("text"), "引号 \"quoted\"\n\\end");
    // Only the file itself is left behind: the save went through a temporary that was renamed.
    EXPECT_THAT(FilesIn(Data()), ::testing::ElementsAre(PlayerPreferences::kFileName));
}

TEST_F(PlayerPreferencesTest, TheFileIsReadOnFirstUse) {
    PlayerPreferences prefs;  // the folder too is taken on first use
    // Written after the object was constructed, so a constructor that already read the file would
    // miss these values.
    WriteFile(Data() + "/" + PlayerPreferences::kFileName, R"({"int": {"n": 4}, "string": {"s": "x"}})");
    EXPECT_EQ(prefs.GetInt("n"), 4);
    EXPECT_EQ(prefs.GetString("s"), "x");
    EXPECT_EQ(prefs.FilePath(), Data() + "/" + PlayerPreferences::kFileName);
}

TEST_F(PlayerPreferencesTest, AnUnreadableFileIsIgnoredAndReplacedOnSave) {
    WriteFile(Data() + "/" + PlayerPreferences::kFileName, "{ not json");
    PlayerPreferences prefs(Data());
    // This first lookup triggers the read, and with it the one warning.
    EXPECT_FALSE(prefs.HasKey("anything"));
    EXPECT_EQ(CountLogs(LogType::Warning), 1);
    prefs.SetInt("n", 1);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(PlayerPreferences(Data()).GetInt("n"), 1);
}

TEST_F(PlayerPreferencesTest, AFailedSaveReportsItAndStaysDirty) {
    // A plain file stands where a parent folder is needed, so the data folder cannot be created
    // and Save has to fail.
    WriteFile(folder + "/blocker", "a file where a folder should be");
    PlayerPreferences prefs(folder + "/blocker/data");
    prefs.SetInt("n", 1);
    EXPECT_FALSE(prefs.Save());
    // Staying dirty keeps the change marked as unsaved.
    EXPECT_TRUE(prefs.IsDirty());
    EXPECT_EQ(CountLogs(LogType::Error), 1);
}

TEST_F(PlayerPreferencesTest, TheEngineSavesChangesAtShutdown) {
    PlayerPreferences::Current().SetString("AgreeVornelAuthorization", "Yes");
    EXPECT_TRUE(PlayerPreferences::Current().HasKey("AgreeVornelAuthorization"));
    engine.reset();
    EXPECT_EQ(PlayerPreferences(Data()).GetString("AgreeVornelAuthorization"), "Yes");
}

}  // namespace
}  // namespace vornel::test
