/*
 * Checks the update steps and their settings from the script side: each test boots through the
 * real update chain, runs Lua chunks in the environment of that boot and compares the returned
 * values with C++ ones. One test downloads a patch first, so the counters and records hold real
 * results; the other boots with nothing to download and adds setting assets while the game runs.
 * Both wait for the Lua procedure before running a chunk.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "src/hotupdate/update/AndroidResourceUpdateSetting.h"
#include "src/hotupdate/update/IOSResourceUpdateSetting.h"
#include "src/hotupdate/update/WindowsResourceUpdateSetting.h"
#include "tests/update/UpdateFixture.h"

namespace vornel::game::test {
namespace {

class UpdateLuaTest : public UpdateFixture {
protected:
    // Gives the chunk's return values in order, so a test can compare a whole list at once; an
    // error in the chunk comes out as a C++ exception.
    std::vector<Any> Run(const std::string& code) { return lua->Env()->DoString(code, "test"); }
};

// Scripts see the steps' state after a boot through them, and the records and helpers they use.
TEST_F(UpdateLuaTest, ScriptsSeeTheStepsAndTheirRecords) {
    Files files = content;
    // Only the script differs from the packaged content, so the batch is one file: both update
    // counters end at 1 and the single entry's length equals the total zip length.
    files[kMainScript] = "version = 2";
    ServePatch(files, 2);
    BootUpdate();
    ASSERT_TRUE(WaitForGame());
    auto r = Run(R"(
        local p = ClientApp.Procedure
        local check = p:GetProcedure("ProcedureRequestVersionInfo")
        local install = p:GetProcedure("ProcedureInstall")
        local update = p:GetProcedure("ProcedureUpdatableMode")
        local entry = update.m_UpdateLengthData[0]
        return check.IsCompelte, install.PackageVersion, install.InstallPackageInfoName, install.InstallKey,
            install.IsInstallPackage, install.IsInstallCompelte, update.m_UpdateCount, update.m_UpdateSuccessCount,
            update.m_CheckVersionCount, entry.m_Name, entry.Length == update.m_UpdateTotalZipLength,
            update.m_ServerInfoUrl[0], MathUtillty.GetSizeString(2048), UpdateLengthData("x").m_Name)");
    // The order follows the chunk's return list. Sizes are in steps of 1024 with three decimals,
    // so 2048 gives 2.000KB.
    EXPECT_EQ(r, (std::vector<Any>{Any(true), Any(std::string("3")), Any(std::string("installPackageInfo.info")),
                                   Any(std::string("IsInstall")), Any(false), Any(true), Any(1), Any(1), Any(1),
                                   Any(std::string(kMainScript)), Any(true), Any(std::string("http://127.0.0.1:8090/tev")),
                                   Any(std::string("2.000KB")), Any(std::string("x"))}));
    // The counters steer the next attempt's address and may be set; the records of the run may not.
    Run(R"(ClientApp.Procedure:GetProcedure("ProcedureUpdatableMode").m_CheckResourcesCount = 5)");
    EXPECT_EQ(Updater()->m_CheckResourcesCount, 5);
    EXPECT_ANY_THROW(Run(R"(ClientApp.Procedure:GetProcedure("ProcedureUpdatableMode").m_UpdateCount = 5)"));
    // The decision step takes the stored answer from a script as well.
    Run(R"(ClientApp.Procedure:GetProcedure("ProcedureRequestVersionInfo"):CheckVersionInfo(ClientApp.Resource:GetVersionInfo()))");
    // The label starts with the application version set in SetUp and ends with the patch number of
    // the served answer, 2.
    EXPECT_EQ(Loading()->verLable->Text(), "ver.1.0.5.7b9dacd0.2");
}

// The editor-side settings load from their asset in the content folder; without one Instance is nil.
TEST_F(UpdateLuaTest, TheUpdateSettingsLoadFromTheirAssets) {
    // The settings are static and the fixture does not reset them, so they are unloaded here and
    // again at the end to keep a loaded instance from reaching another test.
    AndroidResourceUpdateSetting::Unload();
    IOSResourceUpdateSetting::Unload();
    WindowsResourceUpdateSetting::Unload();
    Serve(DefaultAnswer());
    BootUpdate();
    ASSERT_TRUE(WaitForGame());
    // Has to run before the assets are written. The later chunk finds the instance without an
    // Unload in between, so a missing asset is not remembered.
    EXPECT_TRUE(Run("return AndroidResourceUpdateSetting.Instance")[0].IsNone());
    WriteContent(AndroidResourceUpdateSetting::kAssetName,
                 R"({"HistortyUrl": "http://h/", "UpdateUrl": "http://u/", "ForceUpdateApp": false})");
    // A string where a boolean belongs makes the load fail: Instance is nil and the log names the
    // asset.
    WriteContent(IOSResourceUpdateSetting::kAssetName, R"({"ForceUpdateApp": "no"})");
    WriteContent(WindowsResourceUpdateSetting::kAssetName, "");
    auto r = Run(R"(
        local a = AndroidResourceUpdateSetting.Instance
        return a.HistortyUrl, a.UpdateUrl, a.AppUpdateUrl, a.ForceUpdateApp, AndroidResourceUpdateSetting.AssetName,
            AndroidResourceUpdateSetting.Instance == a, IOSResourceUpdateSetting.Instance == nil,
            WindowsResourceUpdateSetting.Instance.ForceUpdateApp)");
    // ForceUpdateApp is true when the asset does not set it, as for Windows, so the false for
    // Android can only come from its asset.
    EXPECT_EQ(r, (std::vector<Any>{Any(std::string("http://h/")), Any(std::string("http://u/")), Any(std::string("")),
                                   Any(false), Any(std::string("Assets/Game/Configs/AndroidResourceUpdateSetting.asset")),
                                   Any(true), Any(true), Any(true)}));
    EXPECT_GE(CountLogged("IOSResourceUpdateSetting.asset"), 1);
    AndroidResourceUpdateSetting::Unload();
    IOSResourceUpdateSetting::Unload();
    WindowsResourceUpdateSetting::Unload();
}

}  // namespace
}  // namespace vornel::game::test
