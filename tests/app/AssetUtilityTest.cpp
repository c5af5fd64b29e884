/*
 * Checks the asset helpers: the path builders, removal of a byte order mark, the angle between two
 * points, saving to the persistent folder and the list of surplus files. Tests of pure functions
 * stand alone, while those that touch files use the app fixture for its temporary folders.
 */
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/FileUtil.h"
#include "platform/core/Vector3.h"
#include "src/hotupdate/AssetUtility.h"
#include "tests/app/AppFixture.h"

namespace vornel::game::test {
namespace {

using AssetUtilityFiles = AppFixture;

// Each builder is called with the same name, "hero", so the table shows just the folder and ending
// it adds. The native UI path has neither the asset root nor an extension, sound and texture paths
// leave the extension off, and the Live2D path uses the name twice, as folder and as file.
TEST(AssetUtilityPaths, EveryTemplate) {
    const std::string r = "Assets/Game/BuildResources/";
    const std::vector<std::pair<std::function<std::string(const std::string&)>, std::string>> cases{
        {AssetUtility::GetModelsPath, r + "Models/Prefabs/hero.tpl"},
        {AssetUtility::GetQModelsPath, r + "Models/prefabs_q/hero.tpl"},
        {AssetUtility::GetSkeletalPath, r + "Skeletal2D/Prefabs/hero.tpl"},
        {AssetUtility::GetEffectPath, r + "Effect/Prefabs/hero.tpl"},
        {AssetUtility::GetLuaScriptsPath, r + "LuaScripts/hero.bytes"},
        {AssetUtility::GetUIPath, r + "UI/Prefabs/hero.tpl"},
        {AssetUtility::GetScenePath, r + "Scene/scene/hero.scn"},
        {AssetUtility::GetNativeUIPath, "UI/Prefabs/hero"},
        {AssetUtility::GetDictionaryPath, r + "Localization/hero.xml"},
        {AssetUtility::GetSoundPath, r + "Sound/hero"},
        {AssetUtility::GetCameraPath, r + "Scene/Camera/hero.tpl"},
        {AssetUtility::GetLightPath, r + "Scene/Light/hero.tpl"},
        {AssetUtility::GetBehaviorPath, r + "behavior/hero.asset"},
        {AssetUtility::GetVideoPath, r + "Videos/hero.bytes"},
        {AssetUtility::GetTexturePath, r + "Textures/hero"},
        {AssetUtility::GetLive2DPath, r + "Live2d/hero/hero.tpl"},
    };
    for (const auto& [build, expected] : cases) EXPECT_EQ(build("hero"), expected);
    EXPECT_EQ(AssetUtility::GetPreloadFileListPath(), r + "prefilelist.bytes");
    // Asking twice must give the same text, so one call may not leave anything behind that changes
    // the next.
    EXPECT_EQ(AssetUtility::GetPreloadFileListPath(), AssetUtility::GetPreloadFileListPath());
}

TEST_F(AssetUtilityFiles, DeVideoPathIsInThePersistentFolder) {
    EXPECT_EQ(AssetUtility::GetDeVideoPath("intro"), Dir() + "/data/deVideos/intro");
}

TEST(AssetUtilityBom, OnlyAMarkBeforeContentIsStripped) {
    const Bytes mark{0xEF, 0xBB, 0xBF};
    // A buffer of just the three mark bytes comes back unchanged; the mark is dropped only when at
    // least one byte follows. A mark further in is ordinary content and stays.
    EXPECT_EQ(AssetUtility::CleanUTF8Bom(mark), mark);
    EXPECT_EQ(AssetUtility::CleanUTF8Bom(Bytes{0xEF, 0xBB, 0xBF, 0x41}), Bytes{0x41});
    EXPECT_EQ(AssetUtility::CleanUTF8Bom(Bytes{0x41, 0xEF, 0xBB, 0xBF}), (Bytes{0x41, 0xEF, 0xBB, 0xBF}));
    EXPECT_EQ(AssetUtility::CleanUTF8Bom(Bytes{}), Bytes{});
}

TEST(AssetUtilityAngle, LooksAlongTheDirection) {
    // The direction is the second point minus the first, here (1, 0, 0), which is a turn of 90
    // degrees about y from the forward z axis. The equal offset on both points shows that position
    // does not matter.
    const Vector3 right = AssetUtility::CalcAngle(Vector3{1, 1, 1}, Vector3{2, 1, 1});
    EXPECT_NEAR(right.x, 0, 1e-3);
    EXPECT_NEAR(right.y, 90, 1e-3);
    EXPECT_NEAR(right.z, 0, 1e-3);
    // One down for one forward gives a pitch of 45 degrees, so looking down is positive x.
    const Vector3 down = AssetUtility::CalcAngle(Vector3{0, 0, 0}, Vector3{0, -1, 1});
    EXPECT_NEAR(down.x, 45, 1e-3);
    EXPECT_NEAR(down.y, 0, 1e-3);
}

TEST_F(AssetUtilityFiles, SaveFileReplacesInThePersistentFolder) {
    AssetUtility::SaveFile("note.txt", "first");
    // Saving again under the same name replaces the text; appending would give "firstsecond".
    AssetUtility::SaveFile("note.txt", "second");
    EXPECT_EQ(FileUtil::ReadAllText(Dir() + "/data/note.txt").value_or(""), "second");
}

TEST_F(AssetUtilityFiles, SurplusListSkipsListedAndSideFilesExactly) {
    const std::string folder = Dir() + "/tree";
    for (const char* f : {"a.bytes", "a.bytes.meta", "B.META", "noext", "sub/c.txt", "sub/d.txt"})
        ASSERT_TRUE(FileUtil::WriteAllText(folder + "/" + f, "x"));
    // Of the six files, two are listed and a.bytes.meta is skipped as a side file. B.META is kept,
    // because the ending is compared with its case, and so is the file without an extension.
    const std::vector<std::string> listed{folder + "/a.bytes", folder + "/sub/d.txt"};
    const auto cwd = std::filesystem::current_path();
    // The report name is relative and resolves against the working directory, not the persistent
    // folder, so the test moves there for the calls.
    std::filesystem::current_path(Dir());
    auto kept = AssetUtility::GetSurpluslList(folder, listed, "surplus.txt");
    // Directory iteration has no fixed order, so the result is sorted before it is compared. Upper
    // case sorts first, which puts B.META ahead of noext.
    std::sort(kept.begin(), kept.end());
    const std::vector<std::string> expected{folder + "/B.META", folder + "/noext", folder + "/sub/c.txt"};
    EXPECT_EQ(kept, expected);
    const std::string text = FileUtil::ReadAllText(Dir() + "/surplus.txt").value_or("?");
    // Three entries with two line breaks: the break stands between paths and not after the last.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
    EXPECT_NE(text.back(), '\n');

    const std::vector<std::string> all{folder + "/a.bytes", folder + "/B.META", folder + "/noext",
                                       folder + "/sub/c.txt", folder + "/sub/d.txt"};
    EXPECT_TRUE(AssetUtility::GetSurpluslList(folder, all, "empty.txt").empty());
    // With nothing surplus the report is still written, as an empty file. A missing file would
    // read as "?" and fail.
    EXPECT_EQ(FileUtil::ReadAllText(Dir() + "/empty.txt").value_or("?"), "");
    // The working directory belongs to the whole process, and the fixture is about to delete the
    // folder it points to, so it is put back for later tests.
    std::filesystem::current_path(cwd);
}

}  // namespace
}  // namespace vornel::game::test
