/*
 * Runs the preload from its list of files to the start of Lua, and checks where each kind of asset
 * ends up: scripts in the Lua host, trees in the behavior dictionary, videos on disk, shader
 * variants warmed up. The fixture writes a small content folder, and tests then change the list,
 * damage or remove a file, or pack the folder. Some go through the procedure component, others
 * drive the preload component directly from C++ or Lua. Loading is spread over frames, so the
 * tests step the engine until a condition holds and then check the outcome.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/behavior/TreeAsset.h"
#include "platform/engine/JavaBridge.h"
#include "platform/engine/ShaderVariantCollection.h"
#include "platform/framework/ProcedureComponent.h"
#include "platform/framework/resource/ResourceComponent.h"
#include "platform/framework/resource/VersionList.h"
#include "src/app/boot/ProcedureLua.h"
#include "src/combat/BehaviorAsset.h"
#include "src/hotupdate/AssetUtility.h"
#include "src/hotupdate/preload/PreLoadAllCompleteEventArgs.h"
#include "src/hotupdate/preload/PreLoadCompleteEventArgs.h"
#include "src/hotupdate/preload/PreLoadComponent.h"
#include "src/hotupdate/preload/PreloadTypes.h"
#include "src/hotupdate/preload/ProcedurePreLoad.h"
#include "src/hotupdate/version/CryptUtility.h"
#include "src/sdk/SDKComponent.h"
#include "tests/lua/LuaHostFixture.h"
#include "tests/sdk/SdkTestSupport.h"

namespace vornel::game::test {
namespace {

const std::string kRoot = "Assets/Game/BuildResources/";
const std::string kMain = kRoot + "LuaScripts/main.bytes";
// Scripts are filed under their path below LuaScripts, with dots for slashes and no extension, so
// Lua requires this one as util.secret.
const std::string kSecret = kRoot + "LuaScripts/util/secret.bytes";
const std::string kTree = kRoot + "behavior/probe.asset";
const std::string kVideo = kRoot + "Videos/intro.bytes";
const std::string kShaders = "Assets/Game/Shaders/warm.shadervariants";

// The main script requires the encrypted one, so a set secret shows that both were loaded and the
// second was decrypted before Lua started.
const std::string kMainSource = "booted = true\nsecret = require('util.secret')\n";
const std::string kSecretSource = "return 'from an encrypted script'";
const std::string kTreeSource =
    R"({"behaviorName": "Probe", "variables": [{"name": "hp", "kind": "SharedInt", "value": 3}]})";
// The length is given because the first byte is zero; built from the bare literal, the string
// would be empty. The eight bytes are two leading ones, the five letters and a final one.
const std::string kVideoBytes = std::string("\x00\x01video\xff", 8);
const std::string kShaderSource = R"({"shaders": [{"name": "Standard", "variants": [[], ["FOG"]]}]})";

Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A content folder with a preload list, plain and encrypted scripts, a tree asset, a video and shader
// variants; the start object carries the framework, the game's components and a procedure component whose
// entrance is the preload.
class PreloadTest : public LuaHostFixture {
protected:
    void SetUp() override {
        RegisterPreloadTypes();
        bridge = std::make_shared<RecordingBridge>();
        // In place before the base SetUp, so that whatever is created there already reports to the
        // recording bridge.
        JavaBridge::SetCurrent(bridge);
        ShaderVariantCollection::ResetWarmedUpCount();
        LuaHostFixture::SetUp();
        Application::SetPlatform(RuntimePlatform::Android);
        Application::SetContentPath(Path("content"));
        WriteContent(kMain, B(kMainSource));
        // The one encrypted file in the folder; its neighbour main is plain, so a run has to cope
        // with both.
        WriteContent(kSecret, CryptUtility::EncryptLuaScripts(B(kSecretSource)));
        WriteContent(kTree, B(kTreeSource));
        WriteContent(kVideo, B(kVideoBytes));
        WriteContent(kShaders, B(kShaderSource));
        WriteList({kMain, kSecret, kTree, kVideo, kShaders});
    }
    void TearDown() override {
        LuaHostFixture::TearDown();
        // The current bridge is global and is taken away only after the base teardown has finished
        // with it.
        JavaBridge::SetCurrent(nullptr);
    }
    void AddComponents() override {
        LuaHostFixture::AddComponents();
        root->AddComponent<SDKComponent>();
        preload = root->AddComponent<PreLoadComponent>();
        behaviors = root->AddComponent<BehaviorAsset>();
    }

    void WriteContent(const std::string& name, const Bytes& bytes) {
        ASSERT_TRUE(FileUtil::WriteAllBytes(Path("content/" + name), bytes));
    }
    // One name per line, without a line break at the end. Tests that want another list call this
    // again after SetUp.
    void WriteList(const std::vector<std::string>& names) {
        std::string text;
        for (const auto& n : names) text += (text.empty() ? "" : "\n") + n;
        WriteContent(AssetUtility::GetPreloadFileListPath(), B(text));
    }
    // Packs the content folder: a version list over every file.
    void Pack() {
        fw::VersionList list(5);
        const std::string root = Path("content") + "/";
        for (const auto& file : FileUtil::ListFiles(Path("content"))) {
            auto bytes = *FileUtil::ReadAllBytes(file);
            // The prefix includes the slash, so the names are relative to the content folder, the
            // same form the preload list uses.
            const std::string name = file.substr(root.size());
            list.Add({name, static_cast<std::int64_t>(bytes.size()), fw::VersionList::HashCode(bytes),
                      static_cast<std::int64_t>(bytes.size()), fw::VersionList::HashCode(bytes)});
        }
        // Written after the loop, so the version list does not list itself.
        ASSERT_TRUE(FileUtil::WriteAllBytes(Path("content/") + fw::VersionList::kFileName, list.Serialize()));
    }
    // Enters the preload through a procedure component and steps until ProcedureLua is current (bounded).
    void Boot() {
        procedures = root->AddComponent<fw::ProcedureComponent>();
        procedures->SetAvailableProcedureTypeNames("ProcedurePreLoad ProcedureLua");
        procedures->SetEntranceProcedureTypeName("ProcedurePreLoad");
        // Nothing fails here when the limit is reached; callers find out from the checks that
        // follow.
        StepUntil([&] { return CurrentIs<ProcedureLua>(); });
    }
    // The condition is asked before each frame, so one that already holds costs no step. After the
    // given number of frames it returns without an error, and the caller has to check the result.
    template <class F>
    void StepUntil(F done, int frames = 400) {
        for (int i = 0; i < frames && !done(); ++i) {
            Step();
            // Gives real time to work that does not advance with engine frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    template <class P>
    bool CurrentIs() const {
        // False as long as there is no component or no current procedure, so it can be polled from
        // the first frame.
        return procedures && procedures->CurrentProcedure() &&
               dynamic_cast<P*>(procedures->CurrentProcedure().get()) != nullptr;
    }

    // Shared by the tests that boot to the end. A failed ASSERT in here leaves this helper only,
    // and the calling test goes on.
    void ExpectEverythingFiled() {
        EXPECT_TRUE(CurrentIs<ProcedureLua>());
        std::string asset;
        // Checked before the next line dereferences the result.
        ASSERT_NE(host->GetScripts("main", asset), nullptr);
        EXPECT_EQ(*host->GetScripts("main", asset), B(kMainSource));
        EXPECT_EQ(*host->GetScripts("util.secret", asset), B(kSecretSource));
        EXPECT_TRUE(Global("booted").AsBool());
        EXPECT_EQ(Global("secret").AsString(), "from an encrypted script");
        // The count comes first because operator[] would insert an empty entry for a missing key,
        // and the next line would dereference it.
        ASSERT_EQ(behaviors->BehaviorDic.count(kTree), 1u);
        EXPECT_EQ(behaviors->BehaviorDic[kTree]->BehaviorName(), "Probe");
        // The video is copied under the persistent data path without its extension, byte for byte,
        // including the leading zero.
        EXPECT_EQ(FileUtil::ReadAllBytes(Application::PersistentDataPath() + "/deVideos/intro"), B(kVideoBytes));
        EXPECT_EQ(ShaderVariantCollection::WarmedUpCount(), 1);
        // Scripts and videos were handed on and unloaded; trees and the rest stay held.
        EXPECT_EQ(preload->PreAssets.count(kMain), 0u);
        EXPECT_EQ(preload->PreAssets.count(kVideo), 0u);
        EXPECT_EQ(preload->PreAssets.count(kTree), 1u);
        EXPECT_EQ(preload->PreAssets.count(kShaders), 1u);
        EXPECT_EQ(bridge->Funnel("GAME_CLIENT_UPDATE_BEGIN_PROLOAD"), 1);
        EXPECT_EQ(bridge->Funnel("GAME_CLIENT_UPDATE_END_PROLOAD"), 1);
    }

    std::shared_ptr<RecordingBridge> bridge;
    std::shared_ptr<PreLoadComponent> preload;
    std::shared_ptr<BehaviorAsset> behaviors;
    std::shared_ptr<fw::ProcedureComponent> procedures;
};

TEST_F(PreloadTest, EditorModeFilesEveryAssetThenStartsLua) {
    Boot();
    ExpectEverythingFiled();
    EXPECT_EQ(bridge->Funnel("GAME_CLIENT_UPDATE_ERROR_PROLOAD"), 0);
}

TEST_F(PreloadTest, PackageModeReadsThroughTheVersionList) {
    // Packed before InitResources, which needs the version list in the content folder.
    Pack();
    resource->SetEditorResourceMode(false);
    resource->SetResourceMode(fw::ResourceMode::Package);
    resource->SetReadOnlyPath(Path("content"));
    bool ready = false;
    resource->InitResources([&] { ready = true; });
    // Booting has to wait until the resources are ready, since the preload reads its list and
    // assets through them.
    StepUntil([&] { return ready; });
    ASSERT_TRUE(ready) << resource->InitResourcesError();
    Boot();
    ExpectEverythingFiled();
}

TEST_F(PreloadTest, ProgressEventsCountUpToTheTotal) {
    std::vector<std::pair<int, int>> progress;
    int completions = 0;
    auto events = ClientApp::Event.Lock();
    // Each event records the count so far and the total, which gives {1, 3}, {2, 3}, {3, 3} for
    // the three names added below.
    events->Subscribe(PreLoadCompleteEventArgs::EventId(),
                      [&](const std::shared_ptr<Object>&, const std::shared_ptr<fw::GameEventArgs>& e) {
                          auto* p = dynamic_cast<PreLoadCompleteEventArgs*>(e.get());
                          progress.emplace_back(p->Progress, p->MaxProgress);
                      });
    events->Subscribe(PreLoadAllCompleteEventArgs::EventId(),
                      [&](const std::shared_ptr<Object>&, const std::shared_ptr<fw::GameEventArgs>&) { ++completions; });
    // The component is driven directly, with no procedure to read the list file or start Lua.
    for (const auto& name : {kTree, kVideo, kShaders}) preload->AddPreLoad(name);
    preload->StartPreLoad();
    // Names added during a run are neither part of it nor kept for the next.
    preload->AddPreLoad(kMain);
    StepUntil([&] { return completions > 0; });
    // Two more frames, in which a second completion or a late progress event would show up.
    Step(2);
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(preload->State);
    EXPECT_TRUE(preload->loadFileList.empty());
    EXPECT_NE(preload->GetAsset(kTree), nullptr);
    EXPECT_EQ(preload->GetAsset(kMain), nullptr);
    // The tree is held until it is unloaded by name; after that a lookup gives null.
    preload->UnLoadAsset(kTree);
    EXPECT_EQ(preload->GetAsset(kTree), nullptr);
}

TEST_F(PreloadTest, AFailedAssetIsReportedAndTheRunStillCompletes) {
    // Listed but never written, so loading it has to fail.
    const std::string missing = kRoot + "LuaScripts/missing.bytes";
    // The failing name stands second, which makes the run carry on past it, and main comes up
    // again at the end.
    WriteList({kMain, missing, kSecret, kTree, kVideo, kShaders, kMain});
    Boot();
    ExpectEverythingFiled();
    // The repeated name does not count as a failure; the missing file is the only one.
    EXPECT_EQ(preload->LoadFailedCount, 1);
    EXPECT_EQ(preload->FailedAssets, std::vector<std::string>{missing});
    EXPECT_TRUE(LoggedContaining(LogType::Error, missing));
    EXPECT_EQ(bridge->Funnel("GAME_CLIENT_UPDATE_ERROR_PROLOAD"), 1);
    // The name listed twice was loaded once, with a warning.
    EXPECT_TRUE(LoggedContaining(LogType::Warning, kMain + " is listed twice"));
}

TEST_F(PreloadTest, AScriptThatDoesNotDecryptIsNamedAndTheOthersLoad) {
    const std::string broken = kRoot + "LuaScripts/broken.bytes";
    Bytes garbage = B("$_#dec#_$");
    // Filler after the prefix, cut to eight bits: i = 7 gives 259, which is stored as 3.
    for (int i = 0; i < 32; ++i) garbage.push_back(static_cast<std::uint8_t>(i * 37));
    WriteContent(broken, garbage);
    // The broken script is listed first, so a run that stopped at it would leave all the others
    // unfiled.
    WriteList({broken, kMain, kSecret, kTree, kVideo, kShaders});
    Boot();
    ExpectEverythingFiled();
    std::string asset;
    // Nothing is filed under its name, not even the undecrypted bytes.
    EXPECT_EQ(host->GetScripts("broken", asset), nullptr);
    EXPECT_TRUE(LoggedContaining(LogType::Error, "script " + broken + " cannot be decrypted"));
}

TEST_F(PreloadTest, AMissingListIsRetriedThenReportedAndTheStepWaits) {
    ASSERT_TRUE(FileUtil::DeleteFile(Path("content/") + AssetUtility::GetPreloadFileListPath()));
    // Set up by hand because Boot waits for ProcedureLua, which is not reached without a list.
    procedures = root->AddComponent<fw::ProcedureComponent>();
    procedures->SetAvailableProcedureTypeNames("ProcedurePreLoad ProcedureLua");
    procedures->SetEntranceProcedureTypeName("ProcedurePreLoad");
    auto* step = static_cast<ProcedurePreLoad*>(nullptr);
    StepUntil([&] {
        // The cast gives null while there is no procedure or a different one, so the flag is read
        // only on the preload step. The pointer is kept for the checks after the loop.
        step = dynamic_cast<ProcedurePreLoad*>(procedures->CurrentProcedure().get());
        return step && step->listFailed;
    });
    ASSERT_NE(step, nullptr);
    EXPECT_TRUE(step->listFailed);
    EXPECT_EQ(step->listAttempts, ProcedurePreLoad::kListAttempts);
    // Each failed attempt is reported, so the number of reports equals the number of attempts.
    EXPECT_EQ(bridge->Funnel("GAME_CLIENT_UPDATE_ERROR_PROLOAD"), ProcedurePreLoad::kListAttempts);
    EXPECT_TRUE(LoggedContaining(LogType::Error, AssetUtility::GetPreloadFileListPath()));
    // Ten more frames show that the procedure stays where it is and does not start Lua without its
    // assets.
    Step(10);
    EXPECT_TRUE(CurrentIs<ProcedurePreLoad>());
}

TEST_F(PreloadTest, LuaDrivesTheComponent) {
    // Lua is started directly here, with no procedure component involved.
    host->InitLua();
    Run("ClientApp.PreLoad:AddPreLoad('" + kTree + "') ClientApp.PreLoad:StartPreLoad()");
    // The run is over when State turns false again.
    StepUntil([&] { return !preload->State; });
    Step();
    EXPECT_EQ(Run("return ClientApp.PreLoad:GetAsset('" + kTree + "').BehaviorName")[0].AsString(), "Probe");
    // Index 1 is the second returned value, the total, which is 1 for the single name added.
    EXPECT_EQ(Run("return ClientApp.PreLoad.LoadProgressCount, ClientApp.PreLoad.MaxLoadProgressCount")[1].AsInt(), 1);
}

}  // namespace
}  // namespace vornel::game::test
