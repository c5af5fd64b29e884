/*
 * Runs the package install step inside the whole update flow, against a test server that counts
 * requests and can be told to fail. The fixture serves patch 2 and, on request, a package holding
 * part of it; the step reads the description, downloads the package, checks its MD5, extracts it
 * and writes a marker, after which the ordinary update fetches what is still lacking. Request
 * counts tell which of the two supplied a file. The tests cover the normal path, the switch, each
 * fault with its box, the carrier notice, progress events and the extraction call for scripts.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/SceneManager.h"
#include "platform/framework/ReferencePool.h"
#include "platform/framework/download/DownloadUpdateEventArgs.h"
#include "platform/uikit/UiProgressBar.h"
#include "src/util/MathUtillty.h"
#include "tests/install/InstallFixture.h"
#include "tests/update/UpdateFixture.h"

namespace vornel::game::test {
namespace {

const std::string kData = "Assets/Game/BuildResources/Data/";
constexpr const char* kInfo = "installPackageInfo.info";
constexpr const char* kPackage = "pkg.zip";

// Holds what the server offers: patch is the file set of version 2, answer the version reply for
// it, and description the text that announces the package. ServePackage must run before a test
// that expects a package to be found.
class InstallTest : public UpdateFixture {
protected:
    // The base set-up has to come first, as it prepares the content that patch is copied from. The
    // copy then gets a new main script and two data files, so the update has known files to fetch.
    void SetUp() override {
        UpdateFixture::SetUp();
        Set(RuntimeConfig::InstallPackage, "true");
        patch = content;
        patch[kMainScript] = "version = 2";
        patch[kData + "a.bytes"] = std::string(70000, 'a');
        patch[kData + "b.bytes"] = "bee";
        answer = ServePatch(patch, 2);
    }

    // The package on the server: the patch's main script and a.bytes (b.bytes is left to the update), plus any
    // extra entries; the description names it with its MD5 in upper case.
    std::string ServePackage(const std::vector<FixtureEntry>& extra = {}, const std::string& flag = "1") {
        std::vector<FixtureEntry> entries{{"Assets/", ""},
                                          {kMainScript, patch[kMainScript]},
                                          {kData + "a.bytes", patch[kData + "a.bytes"]}};
        entries.insert(entries.end(), extra.begin(), extra.end());
        WriteArchive(Path("server/") + kPackage, entries);
        // The archive is read back because the description needs the length and MD5 of the
        // finished file, not of its entries.
        const std::string bytes = *FileUtil::ReadAllText(Path("server/") + kPackage);
        // Four fields joined by #: flag, file name, length in bytes and MD5, as in 1#pkg.zip#2048#
        // followed by 32 hex digits.
        description = flag + "#" + kPackage + "#" + std::to_string(bytes.size()) + "#" + CryptUtility::EnMD5(bytes);
        EXPECT_TRUE(FileUtil::WriteAllText(Path("server/") + kInfo, description));
        // The bytes go back to the caller so that a fault can serve an altered copy of the same
        // package.
        return bytes;
    }
    // The placeholder tells a marker that was never written from one with an empty value.
    std::string Marker() const {
        return setting->HasSetting("IsInstall") ? setting->GetString("IsInstall") : "<none>";
    }
    // The update after the install reached the game with patch 2 in place.
    void ExpectInstalledAndUpdated() {
        // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
        ASSERT_TRUE(WaitForGame()) << CurrentName() << " box: " << OkBoxText() << YesNoBoxText();
        EXPECT_EQ(ScriptVersion(), "2");
        EXPECT_EQ(FileUtil::ReadAllText(ReadWrite(kData + "b.bytes")).value_or(""), "bee");
        EXPECT_EQ(FileUtil::ReadAllText(ReadWrite(kData + "a.bytes")).value_or(""), patch[kData + "a.bytes"]);
        // The downloaded archive must not stay behind, whether it was installed or given up.
        EXPECT_FALSE(FileUtil::Exists(ReadWrite(kPackage)));
        EXPECT_EQ(Marker(), "3");
        ExpectNoExceptions();
    }
    // The server's file name includes a hash of the content, so a request count for it concerns
    // this very version of the file. The name must be in patch, or at() throws.
    std::string RemoteOf(const std::string& name) const {
        const std::string& text = patch.at(name);
        return fw::PatchLayout::ResourceFileName(name, fw::VersionList::HashCode(Bytes(text.begin(), text.end())));
    }

    Files patch;
    Answer answer;
    std::string description;
};

TEST_F(InstallTest, SwitchedOffTheStepWritesTheMarkerAndMovesOnWithoutARequest) {
    Set(RuntimeConfig::InstallPackage, "false");
    // The package is served although the step is off, so the zero request counts below come from
    // the switch and not from a missing file.
    ServePackage();
    BootUpdate();
    // Stops at the first procedure after the version request, which catches the install step while
    // it is current. The single Step below then shows that it leaves at once.
    ASSERT_TRUE(WaitFor([this] { return !CurrentIs<ProcedureRequestVersionInfo>(); }));
    EXPECT_TRUE(CurrentIs<ProcedureInstall>());
    EXPECT_FALSE(Install()->IsInstallPackage);
    Step();
    EXPECT_TRUE(CurrentIs<ProcedureUpdatableMode>());
    EXPECT_EQ(Marker(), "3");
    ASSERT_TRUE(WaitForGame());
    EXPECT_EQ(server->Requests(kInfo), 0);
    EXPECT_EQ(server->Requests(kPackage), 0);
    // The update fetched every changed file itself.
    EXPECT_EQ(server->Requests(RemoteOf(kData + "a.bytes")), 1);
}

// The package is described, downloaded, checked (its MD5 in another letter case) and extracted over frames into
// the read-write folder; the update then fetches only what the package lacks. The next start does not ask again.
TEST_F(InstallTest, APackageIsInstalledOncePerPackageVersion) {
    // The extra entry points out of the target folder. It must be skipped without stopping the
    // extraction of the others.
    ServePackage({{"../escape.txt", "no"}});
    BootUpdate();
    // Either sign will do: the extraction object exists, or the step has already finished between
    // two looks.
    ASSERT_TRUE(WaitFor([this] { return Install()->zipgo != nullptr || CurrentIs<ProcedureUpdatableMode>(); }));
    ExpectInstalledAndUpdated();
    // The step's fields can still be read after the procedure has been left, so its results are
    // checked here.
    auto install = Install();
    EXPECT_EQ(install->PackageName, kPackage);
    EXPECT_EQ(install->PackageMD5, description.substr(description.rfind('#') + 1));
    EXPECT_EQ(install->DownloadUrl, answer.updateUrlList);
    EXPECT_EQ(install->InstallPackagePath, ReadWrite(kPackage));
    EXPECT_FALSE(install->zipgo);
    EXPECT_FALSE(SceneObject::Find("zip"));
    EXPECT_EQ(server->Requests(kInfo), 1);
    EXPECT_EQ(server->Requests(kPackage), 1);
    // The package put these files in place with the right content, so the update asks only for
    // b.bytes, which the package leaves out.
    EXPECT_EQ(server->Requests(RemoteOf(kData + "a.bytes")), 0);
    EXPECT_EQ(server->Requests(RemoteOf(kMainScript)), 0);
    EXPECT_EQ(server->Requests(RemoteOf(kData + "b.bytes")), 1);
    for (const char* event : {"GAME_CLIENT_UPDATE_BEGIN_DOWN", "GAME_CLIENT_UPDATE_END_DOWN",
                              "GAME_CLIENT_UPDATE_CHECK_RESOURCE_MD5", "GAME_CLIENT_UPDATE_CHECK_RESOURCE_MD5_END",
                              "GAME_CLIENT_UPDATE_BEGIN_UNZIP", "GAME_CLIENT_UPDATE_END_UNZIP"})
        EXPECT_EQ(bridge->Funnel(event), 1) << event;
    // The refused entry is logged by name and nothing lands outside the folder.
    EXPECT_GE(CountLogged("\"../escape.txt\""), 1);
    EXPECT_FALSE(FileUtil::Exists(FileUtil::Join(resource->ReadWritePath(), "../escape.txt")));

    RestartUpdate();
    ASSERT_TRUE(WaitForGame());
    // Request counts run on across a restart, so 1 here means no new request. The funnel counts
    // begin again, which is why the next check expects 0.
    EXPECT_EQ(server->Requests(kInfo), 1);
    EXPECT_EQ(bridge->Funnel("GAME_CLIENT_UPDATE_BEGIN_DOWN"), 0);
    // A new package version asks again.
    configureMore = [this] { setting->SetString("IsInstall", "2"); };
    RestartUpdate();
    ASSERT_TRUE(WaitForGame());
    EXPECT_EQ(server->Requests(kInfo), 2);
}

// The first text has flag 0, the second has three fields instead of four. Both count as no
// package: no box appears, and the marker is still written.
TEST_F(InstallTest, ADescriptionWithoutAPackageSkipsTheDownload) {
    for (const std::string& text : {std::string("0#pkg.zip#100#0123456789abcdef0123456789abcdef"), std::string("1#pkg.zip#100")}) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(FileUtil::WriteAllText(Path("server/") + kInfo, text));
        // Without this, the marker left by the first text would make the second start skip the
        // description altogether.
        configureMore = [this] { setting->RemoveSetting("IsInstall"); };
        RestartUpdate();
        ASSERT_TRUE(WaitForGame());
        EXPECT_EQ(server->Requests(kPackage), 0);
        EXPECT_EQ(Marker(), "3");
    }
}

// Each fault shows its box; the retry works once the fault is gone.
TEST_F(InstallTest, EachFaultShowsItsBoxAndTheRetryWorksOnceItIsGone) {
    // The box field chooses both the wait and the button for the retry. The fault receives the
    // intact package bytes, which only the MD5 row uses.
    struct Case {
        const char* what;
        std::string box;  // "ok" or "yesno"
        std::int32_t text;
        std::function<void(const std::string& package)> fault;
    };
    const std::vector<Case> cases{
        {"the description is missing", "ok", ProcedureInstall::kInfoFailedText,
         [this](const std::string&) { server->SetStatus(kInfo, 404); }},
        {"the description's length is not a number", "ok", ProcedureInstall::kInfoFailedText,
         [this](const std::string&) { server->SetBytes(kInfo, "1#pkg.zip#12x#" + std::string(32, 'a')); }},
        {"the description names a path", "ok", ProcedureInstall::kInfoFailedText,
         [this](const std::string&) { server->SetBytes(kInfo, "1#../pkg.zip#12#" + std::string(32, 'a')); }},
        {"the package is missing", "yesno", ProcedureInstall::kDownloadFailedText,
         [this](const std::string&) { server->SetStatus(kPackage, 404); }},
        {"the server dies mid-package", "yesno", ProcedureInstall::kDownloadFailedText,
         [this](const std::string&) { server->Cut(kPackage); }},
        {"the package's MD5 differs", "yesno", ProcedureInstall::kHashFailedText,
         [this](const std::string& package) {
             std::string other = package;
             // Flips one bit in the middle byte. The length still matches the description, so the
             // download succeeds and only the MD5 check can fail.
             other[other.size() / 2] ^= 0x20;
             server->SetBytes(kPackage, other);
         }},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string package = ServePackage();
        // Clearing comes before the new fault, since the other order would remove the fault again.
        server->ClearFaults();
        c.fault(package);
        // Each row gets its own folder, rw-1, rw-2 and so on. In a shared one, files installed by
        // the row before would hide a failed extraction and spoil the check that a.bytes is
        // absent.
        const std::string folder = Path("rw-" + std::to_string(++n));
        configureMore = [this, folder] {
            resource->SetReadWritePath(folder);
            setting->RemoveSetting("IsInstall");
        };
        RestartUpdate();
        if (c.box == "ok") {
            ASSERT_TRUE(WaitForOk(c.text));
        } else {
            ASSERT_TRUE(WaitForYesNo(c.text));
        }
        // A few more steps show that the open box really holds the procedure and that it does not
        // move on by itself.
        Step(5);
        EXPECT_TRUE(CurrentIs<ProcedureInstall>());
        // The marker must stay unset while the fault lasts; once written, it would make the next
        // start skip the package.
        EXPECT_EQ(Marker(), "<none>");
        // Nothing half-downloaded or unchecked is extracted.
        EXPECT_FALSE(FileUtil::Exists(ReadWrite(kData + "a.bytes")));
        server->ClearFaults();
        // OK answers a failed description and Yes a failed package. The server is whole again by
        // now, so the retry has to run through to the game.
        Click(c.box == "ok" ? Loading()->OKBtn : Loading()->YesBtn);
        ExpectInstalledAndUpdated();
        EXPECT_EQ(server->Requests(RemoteOf(kData + "a.bytes")), 0) << "the package supplied it";
    }
}

// No after a failed download or check skips the package for good: the marker is written and the update fetches
// everything itself.
TEST_F(InstallTest, NoAfterAFailureSkipsThePackageForGood) {
    struct Case {
        const char* what;
        std::int32_t text;
        std::function<void(const std::string&)> fault;
    };
    // The MD5 row serves other bytes of the same length, so the download passes and the hash check
    // alone turns the package down.
    const std::vector<Case> cases{
        {"download", ProcedureInstall::kDownloadFailedText, [this](const std::string&) { server->SetStatus(kPackage, 500); }},
        {"MD5", ProcedureInstall::kHashFailedText,
         [this](const std::string& package) { server->SetBytes(kPackage, std::string(package.size(), 'z')); }},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string package = ServePackage();
        server->ClearFaults();
        c.fault(package);
        const std::string folder = Path("rw-" + std::to_string(++n));
        configureMore = [this, folder] {
            resource->SetReadWritePath(folder);
            setting->RemoveSetting("IsInstall");
        };
        RestartUpdate();
        ASSERT_TRUE(WaitForYesNo(c.text));
        Click(Loading()->NOBtn);
        ASSERT_TRUE(WaitForGame());
        EXPECT_EQ(Marker(), "3");
        EXPECT_EQ(ScriptVersion(), "2");
        // Choosing No also leaves no rejected or partial archive in the read-write folder.
        EXPECT_FALSE(FileUtil::Exists(ReadWrite(kPackage)));
        server->ClearFaults();
    }
}

TEST_F(InstallTest, OnACarrierNetworkANoticeWithThePackageSizeComesFirst) {
    const std::string package = ServePackage();
    BootUpdate([] { Device::SetReachability(NetworkReachability::ReachableViaCarrierDataNetwork); });
    // The expected text is built from the real package length with the same size formatting, so
    // the comparison covers the number shown to the player.
    const std::string notice =
        Lang::GetLang(ProcedureInstall::kCarrierNoticeText, MathUtillty::GetSizeString(static_cast<float>(package.size())));
    ASSERT_TRUE(WaitFor([&] { return OkBoxText() == notice; }));
    Step(5);
    // Nothing of the package may be requested until the player accepts the notice, even after
    // several steps.
    EXPECT_EQ(server->Requests(kPackage), 0);
    Click(Loading()->OKBtn);
    ExpectInstalledAndUpdated();
}

// Length and MD5 in the description match the unreadable file, so it passes both checks and fails
// only when it is opened. No box is expected: the update alone reaches the same end state, which
// the shared helper confirms.
TEST_F(InstallTest, AnArchiveThatCannotBeReadEndsTheStepAndTheUpdateFetchesEverything) {
    ServePackage();
    const std::string notZip = "this is not an archive";
    ASSERT_TRUE(FileUtil::WriteAllText(Path("server/") + kPackage, notZip));
    ASSERT_TRUE(FileUtil::WriteAllText(Path("server/") + kInfo, std::string("1#") + kPackage + "#" +
                                                                     std::to_string(notZip.size()) + "#" +
                                                                     CryptUtility::EnMD5(notZip)));
    BootUpdate();
    ExpectInstalledAndUpdated();
    // The error event takes the place of the end event, so exactly one of the two is reported for
    // an extraction.
    EXPECT_EQ(bridge->Funnel("GAME_CLIENT_UPDATE_ERROR_UNZIP"), 1);
    EXPECT_EQ(bridge->Funnel("GAME_CLIENT_UPDATE_END_UNZIP"), 0);
    EXPECT_EQ(server->Requests(RemoteOf(kData + "a.bytes")), 1);
}

// The download's progress: the title counts the sizes, and the funnel hears one band per ten percent, rounded
// halves to even; events of other downloads are not the package's.
TEST_F(InstallTest, DownloadProgressReportsTheTitleAndTheBands) {
    server->SetStatus(kInfo, 404);  // the description box holds the step while events are fired by hand
    BootUpdate();
    ASSERT_TRUE(WaitForOk(ProcedureInstall::kInfoFailedText));
    auto install = Install();
    // These two fields are set by hand in place of a real download. With a length of 1000, ten
    // bytes are one percent, so 455 stands for 45.5 percent.
    install->downloadID = 42;
    install->PackageLen = 1000;
    auto update = [this](std::int32_t serial, std::int64_t length) {
        // One step follows each event, so that its effects are in place before the checks read
        // them.
        ClientApp::Event.Lock()->Fire(nullptr, fw::ReferencePool::Acquire<fw::DownloadUpdateEventArgs>()->Fill(
                                                   serial, "", "", length, Any()));
        Step();
    };
    const std::string band = "GAME_CLIENT_UPDATE_BEGIN_DOWN_";
    update(42, 94);  // 9.4 percent: no band
    EXPECT_EQ(bridge->Funnel(band + "10_Percent"), 0);
    EXPECT_EQ(Loading()->tilte->Text(), Lang::GetLang(ProcedureInstall::kDownloadingText) + "94B/1000B");
    // The bar holds the received bytes, not the percentage.
    EXPECT_EQ(Loading()->loadProgress->Value(), 94);
    update(42, 95);  // 9.5 rounds to 10
    EXPECT_EQ(bridge->Funnel(band + "10_Percent"), 1);
    // The serial 7 does not match download 42, so neither a band nor the bar changes; the bar
    // stays at 95.
    update(7, 455);  // another download's event
    EXPECT_EQ(bridge->Funnel(band + "40_Percent"), 0);
    EXPECT_EQ(Loading()->loadProgress->Value(), 95);
    update(42, 455);  // 45.5 rounds to 46
    // 460 is 46 percent, the same as the rounded 45.5 before it, and a band already reported is
    // not reported again.
    update(42, 460);
    EXPECT_EQ(bridge->Funnel(band + "40_Percent"), 1);
    update(42, 950);
    update(42, 1000);
    EXPECT_EQ(bridge->Funnel(band + "90_Percent"), 1);
    // The jump from 46 to 95 percent passes over the 80 band, and a band passed over is not made
    // up for later.
    EXPECT_EQ(bridge->Funnel(band + "80_Percent"), 0);
}

// The one-call extraction for scripts: every entry into the read-write folder, or the error after the step is
// marked complete.
TEST_F(InstallTest, TheOneCallExtractionMarksTheStepCompleteAndPassesErrorsOn) {
    // With the step off, the update reaches the game without a package, and the extraction can
    // then be called on its own with a path set by hand.
    Set(RuntimeConfig::InstallPackage, "false");
    BootUpdate();
    ASSERT_TRUE(WaitForGame());
    auto install = Install();
    WriteArchive(Path("one.zip"), {{"Extra/one.txt", "1"}, {"Extra/two.txt", "2"}});
    install->InstallPackagePath = Path("one.zip");
    // Reset first, so that a true value afterwards can only come from the call below.
    install->IsInstallCompelte = false;
    lua->Env()->DoString("ClientApp.Procedure:GetProcedure('ProcedureInstall'):UnZIP()", "test");
    EXPECT_TRUE(install->IsInstallCompelte);
    EXPECT_EQ(FileUtil::ReadAllText(ReadWrite("Extra/two.txt")).value_or(""), "2");
    // The log counts entries as current and total, so the first of two reads 1 / 2.
    EXPECT_GE(CountLogged("BeforeExtractEntry   1 / 2"), 1);

    install->InstallPackagePath = Path("missing.zip");
    install->IsInstallCompelte = false;
    // The failure travels through the Lua call and reaches C++ as an exception. The flag is true
    // even so, which means a script cannot take it as proof of success.
    EXPECT_ANY_THROW(lua->Env()->DoString("ClientApp.Procedure:GetProcedure('ProcedureInstall'):UnZIP()", "test"));
    EXPECT_TRUE(install->IsInstallCompelte);
    EXPECT_EQ(bridge->Funnel("GAME_CLIENT_UPDATE_ERROR_UNZIP"), 1);
}

}  // namespace
}  // namespace vornel::game::test
