#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/framework/ReferencePool.h"
#include "platform/framework/resource/ResourceUpdateChangedEventArgs.h"
#include "platform/framework/resource/ResourceUpdateFailureEventArgs.h"
#include "platform/framework/resource/ResourceUpdateStartEventArgs.h"
#include "platform/framework/resource/ResourceUpdateSuccessEventArgs.h"
#include "platform/uikit/UiProgressBar.h"
#include "src/util/MathUtillty.h"
#include "tests/update/UpdateFixture.h"

namespace vornel::game::test {
namespace {

const std::string kData = "Assets/Game/BuildResources/Data/";

// Bytes that do not compress much, so a file is several pieces on the wire.
std::string Noise(std::size_t size, unsigned seed) {
    std::string s(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        seed = seed * 1103515245u + 12345u;
        s[i] = static_cast<char>(seed >> 16);
    }
    return s;
}

class ResourceUpdateTest : public UpdateFixture {
protected:
    // Patch 2: the main script says version 2, two data files come new; the preload list is the packaged one.
    Files PatchFiles() const {
        Files files = content;
        files[kMainScript] = "version = 2";
        files[kData + "a.bytes"] = Noise(200 * 1024, 1);
        files[kData + "zzz.bytes"] = Noise(50 * 1024, 2);
        return files;
    }
    // The remote name of a file of the patch.
    static std::string Remote(const Files& files, const std::string& name) {
        const std::string& text = files.at(name);
        return fw::PatchLayout::ResourceFileName(name, fw::VersionList::HashCode(Bytes(text.begin(), text.end())));
    }
    // The update reached the game with patch 2 in place.
    void ExpectPatched(const Files& files) {
        ASSERT_TRUE(WaitForGame()) << CurrentName() << " box: " << OkBoxText() << YesNoBoxText();
        EXPECT_EQ(ScriptVersion(), "2");
        for (const auto& name : {kData + "a.bytes", kData + "zzz.bytes"})
            EXPECT_EQ(FileUtil::ReadAllText(ReadWrite(name)).value_or("<missing>"), files.at(name)) << name;
        ExpectNoExceptions();
    }
    void FireEvent(std::shared_ptr<fw::GameEventArgs> e) {
        ClientApp::Event.Lock()->Fire(nullptr, std::move(e));
        Step();
    }
    double ProgressValue() const { return Loading()->loadProgress->Value(); }
    double ProgressMax() const { return Loading()->loadProgress->Max(); }
};

// A newer patch: the list is downloaded, the changed files follow with their progress and funnel events, and
// the preload runs the updated script.
TEST_F(ResourceUpdateTest, ANewerPatchIsDownloadedAndRunsWithItsFunnelAndProgress) {
    const Files files = PatchFiles();
    ServePatch(files, 2);
    BootUpdate();
    ASSERT_TRUE(WaitFor([this] { return CurrentIs<ProcedureUpdatableMode>(); }));
    ExpectPatched(files);
    auto updater = Updater();
    EXPECT_EQ(resource->UpdatePrefixUri(), server->FilesUrl());
    EXPECT_EQ(updater->m_UpdateCount, 3);
    EXPECT_EQ(updater->m_UpdateSuccessCount, 3);
    EXPECT_EQ(updater->m_UpdateErrorCount, 0);
    EXPECT_EQ(updater->m_UpdateLengthData.size(), 3u);
    EXPECT_GT(updater->m_UpdateTotalZipLength, 200 * 1024);
    EXPECT_EQ(updater->CountedLength(), updater->m_UpdateTotalZipLength);
    EXPECT_FALSE(updater->isUpdateResources);
    EXPECT_EQ(updater->m_CheckVersionCount, 1);
    EXPECT_EQ(updater->m_CheckResourcesCount, 1);
    EXPECT_FALSE(Loading()->IsShowSpeed);
    for (const char* event : {"GAME_CLIENT_UPDATE_START_DOWN_LIST", "GAME_CLIENT_UPDATE_END_DOWN_LIST",
                              "GAME_CLIENT_UPDATE_DOWNLOAD_PATCH_FILE", "GAME_CLIENT_UPDATE_DOWNLOAD_PATCH_FILE_50_Percent",
                              "GAME_CLIENT_UPDATE_DOWNLOAD_PATCH_FILE_END"})
        EXPECT_EQ(bridge->Funnel(event), 1) << event;
    EXPECT_EQ(bridge->Funnel("GAME_CLIENT_UPDATE_ERROR_DOWN_LIST"), 0);
    EXPECT_EQ(ClientApp::Version, "1.0.5.7b9dacd0.2");
    // The unchanged preload list was not fetched: the packaged copy matches.
    EXPECT_EQ(server->Requests(Remote(files, AssetUtility::GetPreloadFileListPath())), 0);
}

TEST_F(ResourceUpdateTest, NothingToUpdateGoesStraightOnWithoutDialogOrDownload) {
    Serve(DefaultAnswer());
    BootUpdate();
    bool boxed = false;
    ASSERT_TRUE(WaitFor([&] {
        boxed = boxed || !OkBoxText().empty() || !YesNoBoxText().empty();
        return CurrentIs<ProcedureLua>();
    }));
    EXPECT_FALSE(boxed);
    EXPECT_EQ(ScriptVersion(), "1");
    EXPECT_EQ(bridge->Funnel("GAME_CLIENT_UPDATE_DOWNLOAD_PATCH_FILE"), 0);
    EXPECT_EQ(bridge->Funnel("GAME_CLIENT_UPDATE_START_DOWN_LIST"), 0);
    EXPECT_EQ(Updater()->m_UpdateCount, 0);
}

// Each failed version list moves to the next address of the answer's list, wrapping around.
TEST_F(ResourceUpdateTest, RetriesOfTheVersionListRotateThroughTheAddresses) {
    DeadAddress a, b, c;
    Answer answer = DefaultAnswer();
    answer.patchNo = 2;
    answer.list = Publish(PatchFiles(), 2);
    answer.updateUrlList = {a.Url(), b.Url(), c.Url()};
    Serve(answer);
    BootUpdate();
    std::vector<std::string> used;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(WaitForOk(ProcedureUpdatableMode::kVersionListFailedText)) << i;
        used.push_back(resource->UpdatePrefixUri());
        Click(Loading()->OKBtn);
    }
    EXPECT_EQ(used, (std::vector<std::string>{a.Url(), b.Url(), c.Url(), a.Url()}));
    EXPECT_EQ(bridge->Funnel("GAME_CLIENT_UPDATE_ERROR_DOWN_LIST"), 4);
}

// A dead first server: the list fails there (1006), comes from the second; the files fail on the first (1005)
// and the retry takes them from the second.
TEST_F(ResourceUpdateTest, ADeadFirstServerIsLeftForTheSecondByTheRetries) {
    DeadAddress dead;
    const Files files = PatchFiles();
    Answer answer = DefaultAnswer();
    answer.patchNo = 2;
    answer.list = Publish(files, 2);
    answer.updateUrlList = {dead.Url(), server->FilesUrl()};
    Serve(answer);
    BootUpdate();
    ASSERT_TRUE(WaitForOk(ProcedureUpdatableMode::kVersionListFailedText));
    Click(Loading()->OKBtn);
    ASSERT_TRUE(WaitForOk(ProcedureUpdatableMode::kUpdateFailedText));
    EXPECT_EQ(resource->UpdatePrefixUri(), dead.Url());
    EXPECT_EQ(Updater()->m_UpdateErrorCount, 3);
    Click(Loading()->OKBtn);
    ExpectPatched(files);
    EXPECT_EQ(resource->UpdatePrefixUri(), server->FilesUrl());
    EXPECT_EQ(bridge->Funnel("GAME_CLIENT_UPDATE_DOWNLOAD_PATCH_FILE_ERROR"), 1);
}

// Every fault ends in the step's notice; OK once the fault is gone completes the update. A file that failed is
// never in place half-written.
TEST_F(ResourceUpdateTest, EachFaultShowsItsNoticeAndTheRetryWorksOnceItIsGone) {
    const Files files = PatchFiles();
    const std::string a = kData + "a.bytes";
    UpdateServer mirror(server->Folder());
    struct Case {
        const char* what;
        std::int32_t notice;
        std::function<void(const Answer&)> fault;
        std::function<void()> heal;
        std::string notInPlace;  // a file that must not be at its place before the retry
    };
    const std::vector<Case> cases{
        {"connection refused", ProcedureUpdatableMode::kVersionListFailedText, [&](const Answer&) { mirror.Stop(); },
         [&] { mirror.Start(); }, ""},
        {"the server dies mid-file", ProcedureUpdatableMode::kUpdateFailedText,
         [&](const Answer&) { mirror.Cut(Remote(files, a)); }, [&] { mirror.ClearFaults(); }, a},
        {"HTTP 404", ProcedureUpdatableMode::kUpdateFailedText,
         [&](const Answer&) { mirror.SetStatus(Remote(files, a), 404); }, [&] { mirror.ClearFaults(); }, a},
        {"HTTP 500", ProcedureUpdatableMode::kUpdateFailedText,
         [&](const Answer&) { mirror.SetStatus(Remote(files, a), 500); }, [&] { mirror.ClearFaults(); }, a},
        {"bytes that do not match the hash", ProcedureUpdatableMode::kUpdateFailedText,
         [&](const Answer&) {
             auto bytes = FileUtil::ReadAllText(FileUtil::Join(mirror.Folder(), Remote(files, a)));
             ASSERT_TRUE(bytes);
             (*bytes)[bytes->size() / 2] ^= 0x5A;
             mirror.SetBytes(Remote(files, a), *bytes);
         },
         [&] { mirror.ClearFaults(); }, a},
        {"a truncated file", ProcedureUpdatableMode::kUpdateFailedText,
         [&](const Answer&) {
             auto bytes = FileUtil::ReadAllText(FileUtil::Join(mirror.Folder(), Remote(files, a)));
             ASSERT_TRUE(bytes);
             mirror.SetBytes(Remote(files, a), bytes->substr(0, bytes->size() - 100));
         },
         [&] { mirror.ClearFaults(); }, a},
        {"the last file of the batch", ProcedureUpdatableMode::kUpdateFailedText,
         [&](const Answer&) { mirror.SetStatus(Remote(files, kData + "zzz.bytes"), 404); },
         [&] { mirror.ClearFaults(); }, kData + "zzz.bytes"},
        {"a version list that does not match the answer", ProcedureUpdatableMode::kVersionListFailedText,
         [&](const Answer& answer) {
             fw::VersionList other(2);
             other.Add({kMainScript, 3, 1, 3, 1});
             const Bytes zip = fw::PatchLayout::Compress(other.Serialize());
             mirror.SetBytes(answer.list.VersionListFileName, std::string(zip.begin(), zip.end()));
         },
         [&] { mirror.ClearFaults(); }, ""},
        {"too little free space", ProcedureUpdatableMode::kUpdateFailedText,
         [&](const Answer&) { resource->SetFreeSpaceProbe([](const std::string&) { return std::int64_t{4096}; }); },
         [&] { resource->SetFreeSpaceProbe(nullptr); }, a},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Answer answer = DefaultAnswer();
        answer.patchNo = 2;
        answer.list = Publish(files, 2);
        answer.updateUrlList = {mirror.FilesUrl()};
        Serve(answer);
        const std::string folder = Path("rw-" + std::to_string(++n));
        // The fault is there before the boot; the probe needs the resource manager of this boot.
        configureMore = [this, folder, &c, answer] {
            resource->SetReadWritePath(folder);
            c.fault(answer);
        };
        RestartUpdate();
        ASSERT_TRUE(WaitForOk(c.notice)) << CurrentName();
        Step(5);
        EXPECT_TRUE(CurrentIs<ProcedureUpdatableMode>());
        if (!c.notInPlace.empty()) {
            EXPECT_FALSE(FileUtil::Exists(ReadWrite(c.notInPlace)));
        }
        c.heal();
        Click(Loading()->OKBtn);
        ExpectPatched(files);
    }
}

// A resource check that cannot run reports an update with no files; the download fails at once (1005) and OK
// checks again: nothing waits for files that do not exist.
TEST_F(ResourceUpdateTest, AnEmptyFailingBatchShowsTheNoticeInsteadOfWaiting) {
    fw::VersionList reserved(2);
    reserved.Add({"verified.record", 3, 1, 3, 1});
    Answer answer = DefaultAnswer();
    answer.patchNo = 2;
    answer.list = fw::PatchLayout::WriteList(reserved, server->Folder());
    Serve(answer);
    BootUpdate();
    ASSERT_TRUE(WaitForOk(ProcedureUpdatableMode::kUpdateFailedText));
    EXPECT_EQ(Updater()->m_UpdateCount, 0);
    EXPECT_EQ(Updater()->m_UpdateTotalZipLength, 0);
    EXPECT_EQ(ProgressMax(), 0);
    EXPECT_EQ(Loading()->tilte->Text(), Lang::GetLang(ProcedureUpdatableMode::kDownloadingText));
    Click(Loading()->OKBtn);
    ASSERT_TRUE(WaitFor([this] { return Updater()->m_CheckResourcesCount == 2; }));
    EXPECT_TRUE(WaitForOk(ProcedureUpdatableMode::kUpdateFailedText));
    EXPECT_EQ(bridge->Funnel("GAME_CLIENT_UPDATE_DOWNLOAD_PATCH_FILE_ERROR"), 2);
}

// On a carrier network a download that inflates to 11 MiB or more asks first; Yes downloads, No quits.
TEST_F(ResourceUpdateTest, OnACarrierNetworkALargeDownloadAsksFirst) {
    struct Case {
        const char* what;
        NetworkReachability network;
        std::int64_t total;
        bool asks;
        bool yes;
    };
    const std::int64_t limit = ProcedureUpdatableMode::kCarrierQuestionBytes;
    const std::vector<Case> cases{
        {"carrier, one byte under", NetworkReachability::ReachableViaCarrierDataNetwork, limit - 1, false, false},
        {"carrier, exactly 11 MiB, Yes", NetworkReachability::ReachableViaCarrierDataNetwork, limit, true, true},
        {"carrier, exactly 11 MiB, No", NetworkReachability::ReachableViaCarrierDataNetwork, limit, true, false},
        {"Wi-Fi, twice as much", NetworkReachability::ReachableViaLocalAreaNetwork, 2 * limit, false, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Files files = content;
        files[kMainScript] = "version = 2";
        // The changed files inflate to exactly c.total bytes; zeros compress to almost nothing.
        files[kData + "big.bytes"] = std::string(static_cast<std::size_t>(c.total) - files[kMainScript].size(), '\0');
        ServePatch(files, 2);
        const std::string folder = Path("rw-" + std::to_string(++n));
        configureMore = [this, folder] { resource->SetReadWritePath(folder); };
        RestartUpdate([&c] { Device::SetReachability(c.network); });
        const std::string question =
            Lang::GetLang(ProcedureUpdatableMode::kCarrierQuestionText, MathUtillty::GetSizeString(static_cast<float>(c.total)));
        if (!c.asks) {
            bool asked = false;
            ASSERT_TRUE(WaitFor([&] {
                asked = asked || YesNoBoxText() == question;
                return CurrentIs<ProcedureLua>();
            }));
            EXPECT_FALSE(asked);
            EXPECT_EQ(ScriptVersion(), "2");
            continue;
        }
        ASSERT_TRUE(WaitForYesNo(question));
        EXPECT_NE(question.find(c.total == limit ? "11.000MB" : "?"), std::string::npos) << question;
        EXPECT_EQ(bridge->Funnel("GAME_CLIENT_UPDATE_DOWNLOAD_PATCH_FILE"), 0);
        if (c.yes) {
            Click(Loading()->YesBtn);
            ASSERT_TRUE(WaitForGame());
            EXPECT_EQ(ScriptVersion(), "2");
            EXPECT_EQ(FileUtil::ReadAllBytes(ReadWrite(kData + "big.bytes")).value_or(Bytes{}).size(),
                      files[kData + "big.bytes"].size());
        } else {
            Click(Loading()->NOBtn);
            Step();
            EXPECT_TRUE(engine->IsShutDown());
            EXPECT_EQ(bridge->Funnel("GAME_CLIENT_UPDATE_DOWNLOAD_PATCH_FILE"), 0);
        }
    }
}

// The per-file events keep one entry per file and refresh the progress; the half-way event is sent once.
TEST_F(ResourceUpdateTest, PerFileEventsKeepTheEntriesAndTheProgress) {
    Files files = content;
    files[kData + "big.bytes"] = std::string(static_cast<std::size_t>(ProcedureUpdatableMode::kCarrierQuestionBytes), 'x');
    ServePatch(files, 2);
    // The carrier question holds the procedure while the events are fired by hand.
    BootUpdate([] { Device::SetReachability(NetworkReachability::ReachableViaCarrierDataNetwork); });
    ASSERT_TRUE(WaitFor([] { return !YesNoBoxText().empty(); }));
    auto updater = Updater();
    const std::int64_t total = updater->m_UpdateTotalZipLength;
    ASSERT_GT(total, 100);
    auto names = [&] {
        std::vector<std::string> out;
        for (const auto& e : updater->m_UpdateLengthData) out.push_back(e->Name() + "=" + std::to_string(e->Length));
        return out;
    };
    using Start = fw::ResourceUpdateStartEventArgs;
    using Changed = fw::ResourceUpdateChangedEventArgs;
    using Success = fw::ResourceUpdateSuccessEventArgs;
    using Failure = fw::ResourceUpdateFailureEventArgs;
    FireEvent(fw::ReferencePool::Acquire<Start>()->Fill("A", "", "", 0, total, 0));
    FireEvent(fw::ReferencePool::Acquire<Start>()->Fill("B", "", "", 0, total, 0));
    EXPECT_EQ(names(), (std::vector<std::string>{"A=0", "B=0"}));
    FireEvent(fw::ReferencePool::Acquire<Changed>()->Fill("A", "", "", total / 4, total));
    FireEvent(fw::ReferencePool::Acquire<Changed>()->Fill("B", "", "", total / 5, total));
    EXPECT_EQ(ProgressValue(), static_cast<double>(total / 4 + total / 5));
    EXPECT_EQ(ProgressMax(), static_cast<double>(total));
    EXPECT_EQ(bridge->Funnel("GAME_CLIENT_UPDATE_DOWNLOAD_PATCH_FILE_50_Percent"), 0);
    // B fails with a retry left: its entry goes; the framework's next start adds it again.
    FireEvent(fw::ReferencePool::Acquire<Failure>()->Fill("B", "", 0, 1, "cut"));
    EXPECT_EQ(names(), (std::vector<std::string>{"A=" + std::to_string(total / 4)}));
    EXPECT_EQ(ProgressValue(), static_cast<double>(total / 4));
    // A failure with retries left for a file without an entry, and a changed event for one, change nothing.
    FireEvent(fw::ReferencePool::Acquire<Failure>()->Fill("C", "", 0, 1, "cut"));
    FireEvent(fw::ReferencePool::Acquire<Changed>()->Fill("C", "", "", 99, total));
    EXPECT_EQ(names(), (std::vector<std::string>{"A=" + std::to_string(total / 4)}));
    EXPECT_EQ(updater->m_UpdateErrorCount, 0);
    // Past half: the event goes out once, however often the progress passes it.
    FireEvent(fw::ReferencePool::Acquire<Changed>()->Fill("A", "", "", total * 6 / 10, total));
    FireEvent(fw::ReferencePool::Acquire<Changed>()->Fill("A", "", "", total * 7 / 10, total));
    FireEvent(fw::ReferencePool::Acquire<Start>()->Fill("A", "", "", 0, total, 1));
    EXPECT_EQ(names(), (std::vector<std::string>{"A=0"}));
    FireEvent(fw::ReferencePool::Acquire<Success>()->Fill("A", "", "", 5, total));
    EXPECT_EQ(names(), (std::vector<std::string>{"A=" + std::to_string(total)}));
    EXPECT_EQ(updater->m_UpdateSuccessCount, 1);
    EXPECT_EQ(bridge->Funnel("GAME_CLIENT_UPDATE_DOWNLOAD_PATCH_FILE_50_Percent"), 1);
    // A failure after the last retry counts the file as failed and keeps the entries.
    FireEvent(fw::ReferencePool::Acquire<Failure>()->Fill("D", "", 1, 1, "gone"));
    EXPECT_EQ(updater->m_UpdateErrorCount, 1);
    EXPECT_EQ(updater->CountedLength(), total);
    EXPECT_EQ(Loading()->tilte->Text(), Lang::GetLang(ProcedureUpdatableMode::kDownloadingText));
}

// Entered without a version answer (another entrance), the step checks the local list and goes on.
TEST_F(ResourceUpdateTest, WithoutAVersionAnswerTheLocalListIsCheckedAndTheBootGoesOn) {
    Boot("ProcedureUpdatableMode");
    EXPECT_TRUE(WaitForGame());
    EXPECT_EQ(ScriptVersion(), "1");
    EXPECT_EQ(resource->UpdatePrefixUri(), RuntimeConfig::Current().Get(RuntimeConfig::ResourceServerUrls));
}

}  // namespace
}  // namespace vornel::game::test
