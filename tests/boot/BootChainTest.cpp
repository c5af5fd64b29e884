/*
 * Runs the boot procedures on the fixture's engine and checks what each step shows, stores and
 * passes control to. A test prepares the platform, network, stored agreement or resource mode,
 * starts at a named procedure with Boot, and moves time on with Step or StepUntil until the
 * expected procedure is current. Component settings go into the configure member, which has to be
 * assigned before the start; screen, network and agreement go into the function handed to Boot or
 * Restart. Restart starts the application anew in the same process, so stored settings and the
 * static members of ProcedureLaunch carry over from the run before.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/Image.h"
#include "platform/framework/entity/EntityGroup.h"
#include "platform/framework/resource/VersionList.h"
#include "platform/framework/sound/SoundGroup.h"
#include "platform/framework/ui/UIGroup.h"
#include "src/app/boot/ProcedureLua.h"
#include "src/app/boot/ProcedurePCLua.h"
#include "src/app/boot/ProcedureTest.h"
#include "src/app/boot/launch/ProcedureEditorMode.h"
#include "src/app/boot/launch/ProcedurePackageMode.h"
#include "src/app/boot/launch/ProcedureSplash.h"
#include "src/hotupdate/preload/ProcedurePreLoad.h"
#include "src/hotupdate/update/ProcedureInstall.h"
#include "src/hotupdate/update/ProcedureRequestVersionInfo.h"
#include "src/hotupdate/update/ProcedureUpdatableMode.h"
#include "tests/boot/BootFixture.h"

namespace vornel::game::test {
namespace {

using ::testing::ElementsAreArray;

// Every boot procedure is made by name from the start scene's list and says whether it runs natively.
TEST_F(BootFixture, EveryProcedureIsRegisteredByNameWithItsNativeFlag) {
    // ProcedureTest stays current, as the five frames at the end confirm, so the registered
    // procedures can be looked at without the boot moving on.
    Boot("ProcedureTest");
    const std::vector<std::pair<std::string, bool>> expected{
        {"ProcedureSplash", true},         {"ProcedureLaunch", true},    {"ProcedureEditorMode", false},
        {"ProcedurePackageMode", false},   {"ProcedureRequestVersionInfo", true},
        {"ProcedureInstall", true},        {"ProcedureUpdatableMode", true},
        {"ProcedurePreLoad", true},        {"ProcedureLua", true},       {"ProcedurePCLua", true},
        {"ProcedureTest", true}};
    // The loop below finds missing names; the count also rules out a procedure that is not in the
    // list of eleven.
    EXPECT_EQ(procedures->Manager().ProcedureCount(), 11);
    for (const auto& [name, useNative] : expected) {
        // The cast reaches UseNative, which is read through the common base. It gives null both
        // for an unknown name and for a procedure with another base.
        auto procedure = std::dynamic_pointer_cast<ProcedureBase>(procedures->GetProcedure(name));
        ASSERT_TRUE(procedure) << name;
        EXPECT_EQ(procedure->UseNative(), useNative) << name;
        // Asks the same question from the script side: the class is called by its name to make an
        // object, and the first result of the chunk is that object's UseNative.
        EXPECT_EQ(lua->Env()->DoString("return " + name + "().UseNative", "test")[0].AsBool(), useNative) << name;
    }
    EXPECT_TRUE(CurrentIs<ProcedureTest>());
    Step(5);
    EXPECT_TRUE(CurrentIs<ProcedureTest>());
}

// The splash fades its image in over 2 s and out over 2 s, then the launch follows: 4 s from enter to the change.
TEST_F(BootFixture, TheSplashFadesItsImageInAndOutThenChangesToTheLaunchAfterFourSeconds) {
    Boot("ProcedureSplash");
    auto splash = procedures->GetProcedure<ProcedureSplash>();
    ASSERT_TRUE(CurrentIs<ProcedureSplash>());
    ASSERT_TRUE(splash->go);
    // Copied now because the procedure clears its own go when it leaves. The copies let the test
    // ask afterwards whether the object and its image were really destroyed.
    auto splashObject = splash->go;
    auto image = splashObject->GetComponentInChildren<Image>(true);
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->GetSceneObject()->ActiveInHierarchy());
    EXPECT_EQ(image->color, Color(1, 1, 1, 0));
    ASSERT_TRUE(image->texture);
    EXPECT_EQ(image->texture->Width(), 240);

    // A default Step is a frame of 0.1 s, so 20 frames reach the top of the fade, where alpha is 1
    // within rounding.
    Step(20);  // 2 s
    EXPECT_NEAR(image->color.a, 1.0f, 1e-5f);
    EXPECT_TRUE(CurrentIs<ProcedureSplash>());
    Step(19);  // 3.9 s
    EXPECT_TRUE(CurrentIs<ProcedureSplash>());
    // One frame before the end the image is still faintly visible, so the fade out takes its full
    // 2 s.
    EXPECT_GT(image->color.a, 0.0f);
    Step(1);  // 4 s
    EXPECT_TRUE(CurrentIs<ProcedureLaunch>());
    EXPECT_FALSE(splash->go);
    // The test still holds the pointers, so IsNull reports that the objects are destroyed and not
    // that the memory is gone.
    EXPECT_TRUE(IsNull(splashObject));
    EXPECT_TRUE(IsNull(image));
}

TEST_F(BootFixture, WithoutASplashTemplateTheLaunchFollowsInTheNextFrame) {
    // A folder without the splash template. Its absence is logged once and does not hold up the
    // boot.
    Application::SetResourcesPath(Path("empty"));
    Boot("ProcedureSplash");
    EXPECT_TRUE(CurrentIs<ProcedureSplash>());
    Step();
    EXPECT_TRUE(CurrentIs<ProcedureLaunch>());
    EXPECT_EQ(CountLogged("Splash/splash"), 1);
}

// The first start chooses the base language and stores it; the next start reads it back.
TEST_F(BootFixture, TheFirstStartStoresTheBaseLanguageAndTheNextReadsIt) {
    Boot("ProcedureLaunch");
    // The leading digit shows which way the language was found: 2 for one chosen at the first
    // start, 1 for one read from the settings, as after the restart below.
    EXPECT_TRUE(Logged(LogType::Log, "2 Current Language is : ChineseSimplified"));
    // Searches for a part of the message, so it would also count a line with the other digit:
    // exactly one of the two ways was taken.
    EXPECT_EQ(CountLogged("Current Language is"), 1);
    EXPECT_EQ(ClientApp::systemLanguage, "ChineseSimplified");
    EXPECT_EQ(setting->GetString("systemLanguage"), "ChineseSimplified");
    EXPECT_EQ(ui::UiPackage::Branch(), "ChineseSimplified");
    EXPECT_EQ(Lang::GetLang(1000), "网络连接不可用，请检查网络后重试。");

    Restart("ProcedureLaunch");
    EXPECT_TRUE(Logged(LogType::Log, "1 Current Language is : ChineseSimplified"));
    EXPECT_EQ(CountLogged("Current Language is"), 1);
}

TEST_F(BootFixture, AStoredLanguageChoosesTheTextsAndThePackageBranch) {
    // Stored through configure so that the language is in place before the launch reads the
    // settings.
    configure = [this] { setting->SetString("systemLanguage", "English"); };
    Boot("ProcedureLaunch");
    EXPECT_TRUE(Logged(LogType::Log, "1 Current Language is : English"));
    EXPECT_EQ(ClientApp::systemLanguage, "English");
    EXPECT_EQ(ui::UiPackage::Branch(), "English");
    EXPECT_EQ(Lang::GetLang(2004), "Unpacking resources");
}

TEST_F(BootFixture, TheLaunchCreatesTheUIGroupsEntityGroupsAndSoundGroupAndReportsTheLaunch) {
    Application::SetPlatform(RuntimePlatform::Android);
    Boot("ProcedureLaunch");
    std::vector<std::pair<std::string, int>> uiGroups;
    for (const auto& g : uiManager->GetAllUIGroups()) uiGroups.emplace_back(g->Name(), g->Depth());
    // These are in the order in which the manager lists the groups, which is not the order of
    // depth: HeadBar has the lowest depth, -10000, but comes sixth.
    const std::vector<std::pair<std::string, int>> expectedUi{
        {"Package", -1},   {"UI", 50},         {"Main", 100}, {"Box", 200},   {"WaitBox", 300}, {"HeadBar", -10000},
        {"Border", 400},   {"Broadcast", 500}, {"Tips", 550}, {"Guide", 580}, {"Cloud", 600}};
    // Compares element by element, so a group in another position fails as well as a wrong depth.
    EXPECT_THAT(uiGroups, ElementsAreArray(expectedUi));

    struct Pool {
        std::string name;
        int capacity;
        float autoRelease, expire;
        int priority;
        // The defaulted operator compares all the fields, so the two lists can be compared in a
        // single check.
        bool operator==(const Pool&) const = default;
    };
    std::vector<Pool> pools;
    for (const auto& g : entities->GetAllEntityGroups())
        pools.push_back({g->Name(), g->InstanceCapacity(), g->InstanceAutoReleaseInterval(), g->InstanceExpireTime(),
                         g->InstancePriority()});
    std::vector<Pool> expectedPools;
    // Just the name and the capacity differ from group to group; release interval, expire time and
    // priority are the same for all of them. A capacity of 0, as for Friends, still makes a group.
    for (const auto& [name, capacity] : std::vector<std::pair<std::string, int>>{
             {"ShowActor2", 1}, {"ShowActor", 5}, {"Player", 3},   {"Camera", 3},     {"Monster", 20}, {"Equip", 1},
             {"Effect", 150},   {"UIEffect", 50}, {"Actor", 5},    {"Monster2D", 5},  {"Pet", 5},      {"TDPet", 10},
             {"TDMonster", 20}, {"Friends", 0},   {"Light", 1},    {"MainCamera", 1}, {"loadingModel", 1}})
        expectedPools.push_back({name, capacity, 60, 60, 100});
    EXPECT_EQ(pools, expectedPools);

    ASSERT_EQ(sound->SoundGroupCount(), 1);
    auto effects = sound->GetSoundGroup("EffectMusic");
    ASSERT_TRUE(effects);
    EXPECT_TRUE(effects->AvoidBeingReplacedBySamePriority());
    EXPECT_FALSE(effects->Mute());
    EXPECT_FLOAT_EQ(effects->Volume(), 0.3f);
    EXPECT_EQ(effects->SoundAgentCount(), 10);

    EXPECT_EQ(bridge->Funnel("GAME_CLIENT_LAUNCH"), 1);
    EXPECT_EQ(ui::UiRoot::Instance()->DesignWidth(), 720);
    EXPECT_EQ(ui::UiRoot::Instance()->DesignHeight(), 1600);
    EXPECT_EQ(ui::UiRoot::Instance()->MatchMode(), ui::ScreenMatchMode::MatchWidthOrHeight);
    EXPECT_FALSE(Launch()->IsInit);
    // Scripts see the launch's fields and statics.
    auto r = lua->Env()->DoString(R"(
        local launch = ClientApp.Procedure.CurrentProcedure
        return launch.IsInit, launch.UseNative, ProcedureLaunch.is_init_screen, ProcedureLaunch.height)",
                                  "test");
    // The first two values come from the current procedure object, the last two from the statics
    // of its class. is_init_screen is still true and height still 0 because no safe-area fit has
    // been made in this test.
    EXPECT_EQ(r, (std::vector<Any>{Any(false), Any(true), Any(true), Any(0.0)}));
}

// The loading screen opens with the launch; the SDK step starts once it is there.
TEST_F(BootFixture, WithoutAStoredAgreementTheAgreementBoxWaitsForTheUser) {
    Boot("ProcedureLaunch");
    EXPECT_EQ(native->m_ID, 1);
    // The screen is not there right after Boot, so the test runs frames until it appears and then
    // ten more, to show that nothing moves on without a click.
    ASSERT_TRUE(StepUntil([] { return Loading() != nullptr; }, 5));
    Step(10);
    EXPECT_TRUE(Launch()->IsUIOpen);
    // Page 2 is the agreement box. In the tests below, page 1 is the box with the OK button, and
    // page 0 is the state with no box open.
    EXPECT_EQ(Page(), 2);
    EXPECT_FALSE(Launch()->IsInit);
    EXPECT_TRUE(CurrentIs<ProcedureLaunch>());
}

TEST_F(BootFixture, AgreeingStoresTheAgreementAndGoesOnToTheSdk) {
    Application::SetPlatform(RuntimePlatform::Android);
    Boot("ProcedureLaunch");
    ASSERT_TRUE(StepUntil([] { return Loading() && Page() == 2; }, 5));
    // Checked before the click, so that the 1 further down can come from nothing but the click.
    EXPECT_EQ(bridge->Funnel("GAME_CLIENT_INIT_START"), 0);
    Click(Loading()->btnAgree);
    EXPECT_TRUE(Logged(LogType::Log, "同意"));
    EXPECT_EQ(PlayerPreferences::Current().GetString(ProcedureLaunch::kAgreementKey), "Yes");
    EXPECT_EQ(Page(), 0);
    EXPECT_EQ(bridge->Funnel("GAME_CLIENT_INIT_START"), 1);
    EXPECT_EQ(SdkCalls("Init()"), 1);
    // The agreement is saved with the preferences: a fresh read of the file holds it.
    PlayerPreferences stored(Path("data"));
    EXPECT_EQ(stored.GetString(ProcedureLaunch::kAgreementKey), "Yes");
}

TEST_F(BootFixture, RefusingQuitsWithoutStoringAndAsksAgainAtTheNextStart) {
    Boot("ProcedureLaunch");
    ASSERT_TRUE(StepUntil([] { return Loading() && Page() == 2; }, 5));
    Click(Loading()->btnRefuse);
    EXPECT_TRUE(Logged(LogType::Log, "不同意"));
    // The refusal text 不同意 contains 同意, so this check depends on Logged matching the whole
    // message, unlike CountLogged, which also finds a part of one.
    EXPECT_FALSE(Logged(LogType::Log, "同意"));
    Step();
    // Looked at one frame after the click, not right after it.
    EXPECT_TRUE(engine->IsShutDown());
    EXPECT_EQ(SdkCalls("Init()"), 0);

    Restart("ProcedureLaunch");
    // Refusing stored nothing, so after the restart the key is still missing and the box comes up
    // again.
    EXPECT_FALSE(PlayerPreferences::Current().HasKey(ProcedureLaunch::kAgreementKey));
    ASSERT_TRUE(StepUntil([] { return Loading() && Page() == 2; }, 5));
}

// Any stored value counts as agreed.
TEST_F(BootFixture, AStoredAgreementOfAnyValueSkipsTheBox) {
    Application::SetPlatform(RuntimePlatform::Android);
    Boot("ProcedureLaunch", [] { StoreAgreement("No"); });
    // The SDK is started once the loading screen is there, so the call has to be waited for. No
    // click is made: the stored agreement alone lets the launch pass.
    ASSERT_TRUE(StepUntil([this] { return SdkCalls("Init()") == 1; }, 5));
    EXPECT_EQ(Page(), 0);
    EXPECT_EQ(bridge->Funnel("GAME_CLIENT_INIT_START"), 1);
}

// Without a network the launch waits behind the OK box and tries again on every OK; the SDK is not started until
// a connection exists. Its answer, whatever the result code, lets the boot go on.
TEST_F(BootFixture, WithoutANetworkTheOkBoxWaitsAndTheSdkStartsOnceAConnectionExists) {
    Application::SetPlatform(RuntimePlatform::Android);
    // Both have to be set before the launch runs: the agreement keeps its box away, and the
    // missing network is what brings up the OK box.
    Boot("ProcedureLaunch", [] {
        StoreAgreement();
        Device::SetReachability(NetworkReachability::NotReachable);
    });
    ASSERT_TRUE(StepUntil([] { return Loading() && Page() == 1; }, 5));
    EXPECT_EQ(Loading()->Boxcontroller->SelectedIndex(), 1);
    EXPECT_EQ(Loading()->boxTilte->Text(), Lang::GetLang(1000));
    // Backs up the comparison above, which would also hold if the text were missing and both sides
    // were empty.
    EXPECT_FALSE(Lang::GetLang(1000).empty());
    Step(10);
    Click(Loading()->OKBtn);  // still no network: the box comes again
    EXPECT_EQ(Page(), 1);
    Step(10);
    EXPECT_EQ(bridge->Funnel("GAME_CLIENT_INIT_START"), 0);
    EXPECT_EQ(SdkCalls("Init()"), 0);

    Device::SetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    Step(5);
    EXPECT_EQ(bridge->Funnel("GAME_CLIENT_INIT_START"), 0);  // nothing retries before the OK
    Click(Loading()->OKBtn);
    EXPECT_EQ(Page(), 0);
    EXPECT_EQ(bridge->Funnel("GAME_CLIENT_INIT_START"), 1);
    EXPECT_EQ(SdkCalls("Init()"), 1);
    // The SDK has been called but has not answered. Until it does, the launch stays where it is
    // and reports no end of the initialization.
    Step(5);
    EXPECT_FALSE(Launch()->IsInit);
    EXPECT_EQ(bridge->Funnel("GAME_CLIENT_INIT_END"), 0);
    EXPECT_TRUE(CurrentIs<ProcedureLaunch>());

    AnswerSdkInit(-3);  // a failure code: the boot goes on all the same
    Step();
    EXPECT_TRUE(Launch()->IsInit);
    EXPECT_EQ(bridge->Funnel("GAME_CLIENT_INIT_END"), 1);
    EXPECT_FALSE(CurrentIs<ProcedureLaunch>());
}

// After the SDK, the resource mode chooses the content path; a mode that is none of them stays in the launch.
TEST_F(BootFixture, TheResourceModeChoosesTheContentPath) {
    struct Case {
        bool baseEditor, resourceEditor;
        fw::ResourceMode mode;
        std::string next;
    };
    // An editor flag on either component wins over the mode: the first two rows differ in mode,
    // yet both lead to the editor step. With both flags off the mode decides. The last two modes
    // have no step of their own, so the launch is initialized but stays current.
    const std::vector<Case> cases{
        {true, false, fw::ResourceMode::Package, "ProcedureEditorMode"},
        {false, true, fw::ResourceMode::Updatable, "ProcedureEditorMode"},
        {false, false, fw::ResourceMode::Updatable, "ProcedureRequestVersionInfo"},
        {false, false, fw::ResourceMode::Package, "ProcedurePackageMode"},
        {false, false, fw::ResourceMode::Unspecified, "ProcedureLaunch"},
        {false, false, fw::ResourceMode::UpdatableWhilePlaying, "ProcedureLaunch"},
    };
    WithoutSdk();
    for (const auto& c : cases) {
        // The mode's number is part of the trace because two pairs of rows share the same next
        // procedure.
        SCOPED_TRACE(c.next + " " + std::to_string(static_cast<int>(c.mode)));
        // c is captured by value: configure is a fixture member and still holds this function
        // after the loop variable is gone.
        configure = [this, c] {
            base->SetEditorResourceMode(c.baseEditor);
            resource->SetEditorResourceMode(c.resourceEditor);
            resource->SetResourceMode(c.mode);
        };
        // A desktop without an SDK has nothing to wait for: the launch goes on as soon as the screen is there.
        Restart("ProcedureLaunch", [] { StoreAgreement(); });
        // The procedures seen after each frame, each once in order.
        std::vector<std::string> seen{CurrentName()};
        for (int i = 0; i < 30; ++i) {
            // Short frames of 0.02 s, 0.6 s in all, so that a step that soon passes control on can
            // still be noticed.
            Step(1, 0.02f);
            if (CurrentName() != seen.back()) seen.push_back(CurrentName());
        }
        EXPECT_TRUE(Launch()->IsInit);
        ASSERT_GE(seen.size(), 1u);
        EXPECT_EQ(seen[0], "ProcedureLaunch");
        if (c.next == "ProcedureLaunch") {
            // A size of 1 means that the launch was never left. On failure the last procedure
            // reached is printed.
            EXPECT_EQ(seen.size(), 1u) << seen.back();
        } else {
            ASSERT_GE(seen.size(), 2u);
            // Looks at the second entry and not at the last, because the boot may already have
            // moved beyond the chosen step within the 30 frames.
            EXPECT_EQ(seen[1], c.next);
        }
    }
}

// The editor path shows the version with its dots and the build identifier, the package path the underscored one.
TEST_F(BootFixture, TheEditorAndPackagePathsShowTheirVersions) {
    Application::SetVersion("1.2.3");
    WithoutSdk();
    configure = [this] { base->SetEditorResourceMode(true); };
    Boot("ProcedureLaunch", [] { StoreAgreement(); });
    ASSERT_TRUE(StepUntil([this] { return CurrentIs<ProcedurePreLoad>(); }, 10));
    // The dots of the application version become underscores here, while the label on the editor
    // path keeps the dots.
    EXPECT_EQ(ClientApp::Version, "1_2_3");
    EXPECT_EQ(Loading()->verLable->Text(), "ver.1.2.3.7b9dacd0");
    ASSERT_TRUE(StepUntil([this] { return CurrentIs<ProcedureLua>(); }));
    // Shows that a script really ran, beyond the procedure being reached.
    EXPECT_TRUE(lua->Env()->Globals().RawGet("started").AsBool());

    // Packaged content: the version list covers the preload list and the script.
    fw::VersionList list(7);
    for (const std::string& name :
         {AssetUtility::GetPreloadFileListPath(), std::string("Assets/Game/BuildResources/LuaScripts/main.bytes")}) {
        // Length and hash are taken from the real files, so that the list agrees with the content
        // on disk. ReadAllBytes gives an optional, and dereferencing it relies on both files being
        // there.
        auto bytes = *FileUtil::ReadAllBytes(Path("content/" + name));
        list.Add({name, static_cast<std::int64_t>(bytes.size()), fw::VersionList::HashCode(bytes),
                  static_cast<std::int64_t>(bytes.size()), fw::VersionList::HashCode(bytes)});
    }
    ASSERT_TRUE(FileUtil::WriteAllBytes(Path("content/") + fw::VersionList::kFileName, list.Serialize()));
    // Replaces the function set above. Both editor flags have to be off, or the launch would take
    // the editor path again in spite of the Package mode.
    configure = [this] {
        base->SetEditorResourceMode(false);
        resource->SetEditorResourceMode(false);
        resource->SetResourceMode(fw::ResourceMode::Package);
    };
    // No agreement is stored this time: the one from the first start is still there, or the launch
    // would wait behind its box.
    Restart("ProcedureLaunch");
    ASSERT_TRUE(StepUntil([this] { return CurrentIs<ProcedurePackageMode>(); }, 10));
    EXPECT_EQ(ClientApp::Version, "1_2_3");
    EXPECT_EQ(Loading()->verLable->Text(), "ver.1_2_3");
    ASSERT_TRUE(StepUntil([this] { return CurrentIs<ProcedureLua>(); }));
    EXPECT_TRUE(procedures->GetProcedure<ProcedurePackageMode>()->IsDone);
    EXPECT_TRUE(lua->Env()->Globals().RawGet("started").AsBool());
    ExpectNoExceptions();
}

TEST_F(BootFixture, APackageWhoseVersionListIsMissingWaitsInThePackageStep) {
    WithoutSdk();
    configure = [this] {
        base->SetEditorResourceMode(false);
        resource->SetEditorResourceMode(false);
        resource->SetResourceMode(fw::ResourceMode::Package);
    };
    Boot("ProcedureLaunch", [] { StoreAgreement(); });
    ASSERT_TRUE(StepUntil([this] { return CurrentIs<ProcedurePackageMode>(); }, 10));
    // Runs until the resources report that the version list could not be loaded. The ten frames
    // after it show that the step does not go on once the error is there.
    StepUntil([this] { return !resource->InitResourcesError().empty(); });
    Step(10);
    EXPECT_TRUE(CurrentIs<ProcedurePackageMode>());
    EXPECT_FALSE(procedures->GetProcedure<ProcedurePackageMode>()->IsDone);
}

// The safe-area fit moves and shrinks the UI root; the editors take the inset from the SafeArea component.
TEST_F(BootFixture, TheSafeAreaFitsTheUIRoot) {
    struct Case {
        const char* what;
        RuntimePlatform platform;
        Rect safe;
        float editorInset;
        float y, height;
    };
    // A 1080 x 2400 screen makes the root 720 x 1600 (factor 1.5) at y 0.
    const std::vector<Case> cases{
        // y = 1200 - (100 + 1100) + (2400 - 2200) / 2 = 100; height = 1600 * 2200 / 2400.
        {"a player takes the screen's safe area", RuntimePlatform::Android, Rect(0, 100, 1080, 2200), 100, 100,
         1600.0f * 2200 / 2400},
        // The editor's rectangle is the screen less 300 at the safe area's own place: y = 1200 - 1050 + 150.
        {"an editor subtracts its inset", RuntimePlatform::WindowsEditor, Rect(0, 0, 1080, 2400), 300, 300,
         1600.0f * 2100 / 2400},
        {"the macOS editor too", RuntimePlatform::OSXEditor, Rect(0, 0, 1080, 2400), 300, 300, 1600.0f * 2100 / 2400},
        // The Linux editor keeps the screen's safe area.
        {"other editors do not", RuntimePlatform::LinuxEditor, Rect(0, 0, 1080, 2400), 300, 0, 1600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // This flag is static, and the fit made by the previous case leaves it false. Setting it
        // back makes every case record the root's values anew.
        ProcedureLaunch::is_init_screen = true;
        Application::SetPlatform(c.platform);
        configure = [this, c] {
            safeArea->renderSafeArea = true;
            // The Android case has an inset of 100 as well, but its expected height follows from
            // the safe area alone, so a player must ignore this value.
            safeArea->height = c.editorInset;
        };
        Restart("ProcedureLaunch", [c] {
            Screen::SetResolution(1080, 2400);
            Screen::SetSafeArea(c.safe);
        });
        auto root = ui::UiRoot::Instance();
        EXPECT_FALSE(ProcedureLaunch::is_init_screen);
        // What is recorded is the root before the fit, 720 x 1600 at y 0, and not the shrunken
        // size checked below.
        EXPECT_FLOAT_EQ(ProcedureLaunch::height, 1600);
        EXPECT_FLOAT_EQ(ProcedureLaunch::width, 720);
        EXPECT_FLOAT_EQ(ProcedureLaunch::y, 0);
        EXPECT_NEAR(root->Y(), c.y, 1e-3);
        // The heights come to about 1466.67 for the player, 1400 for the Windows and macOS
        // editors, and the full 1600 for the Linux editor.
        EXPECT_NEAR(root->Height(), c.height, 1e-3);
    }
}

TEST_F(BootFixture, WithoutRenderSafeAreaTheRootStaysAndNothingIsRecorded) {
    // The same screen and safe area as in the Android case above, but renderSafeArea is not
    // switched on, so the root keeps its y of 0 and its full height.
    Boot("ProcedureLaunch", [] {
        Screen::SetResolution(1080, 2400);
        Screen::SetSafeArea(Rect(0, 100, 1080, 2200));
    });
    // Still true, which means that no root values have been recorded.
    EXPECT_TRUE(ProcedureLaunch::is_init_screen);
    EXPECT_FLOAT_EQ(ui::UiRoot::Instance()->Y(), 0);
    EXPECT_FLOAT_EQ(ui::UiRoot::Instance()->Height(), 1600);
}

// A second launch (a restarted application in the same process) fits from the values recorded the first time.
TEST_F(BootFixture, EnteringTheLaunchAgainKeepsTheFirstRecordedRootValues) {
    configure = [this] { safeArea->renderSafeArea = true; };
    Boot("ProcedureLaunch", [] {
        Screen::SetResolution(1080, 2400);
        Screen::SetSafeArea(Rect(0, 100, 1080, 2200));
    });
    EXPECT_FLOAT_EQ(ProcedureLaunch::height, 1600);
    // A narrower screen gives a root of 720 x 2400 (factor 1), which is not recorded again: the fit works from
    // the first run's values.
    Restart("ProcedureLaunch", [] {
        Screen::SetResolution(720, 2400);
        Screen::SetSafeArea(Rect(0, 100, 720, 2200));
    });
    EXPECT_FLOAT_EQ(ProcedureLaunch::x, 0);
    EXPECT_FLOAT_EQ(ProcedureLaunch::y, 0);
    // A value recorded anew would be 2400, the height of the second root.
    EXPECT_FLOAT_EQ(ProcedureLaunch::height, 1600);
    EXPECT_FLOAT_EQ(ProcedureLaunch::width, 720);
    auto root = ui::UiRoot::Instance();
    EXPECT_FLOAT_EQ(root->Width(), 720);
    // 1200 is half the screen height, the second 1200 the middle of the safe area (100 + 2200 /
    // 2), 100 half of the 200 cut off, and 0 the recorded y. Together they give 100.
    EXPECT_NEAR(root->Y(), 1200 - 1200 + 100 + 0, 1e-3);
    // About 1466.67, taken from the recorded 1600. Worked out from the new root's 2400 it would be
    // 2200.
    EXPECT_NEAR(root->Height(), 1600 - 1600 * (200.0f / 2400), 1e-3);
}

// The desktop entrance stores exactly the scripts its list names, under the script store's names.
TEST_F(BootFixture, TheDesktopEntranceStoresExactlyTheTwoListedScripts) {
    // One entry per line, the last without a line end. The second uses a backslash on purpose: the
    // file lies in a subfolder, and the stored name is expected to have a forward slash.
    ASSERT_TRUE(FileUtil::WriteAllText(Path("work/LuaScripts/prefileList.bytes"), "main.bytes\nui\\login.bytes"));
    ASSERT_TRUE(FileUtil::WriteAllText(Path("work/LuaScripts/main.bytes"), "main = true"));
    ASSERT_TRUE(FileUtil::WriteAllText(Path("work/LuaScripts/ui/login.bytes"), "return {}"));
    // Present in the folder but not in the list, so a store filled by scanning the folder would
    // hold three scripts.
    ASSERT_TRUE(FileUtil::WriteAllText(Path("work/LuaScripts/unlisted.bytes"), "return {}"));
    const auto cwd = std::filesystem::current_path();
    // The scripts are found relative to the working directory, which belongs to the whole process.
    // It is put back right after Boot and before the checks, because a failing ASSERT returns at
    // once and would leave later tests in the wrong folder.
    std::filesystem::current_path(Path("work"));
    Boot("ProcedurePCLua");
    std::filesystem::current_path(cwd);
    EXPECT_EQ(lua->ScriptCount(), 2u);
    std::string name;
    // Scripts are asked for by module name, with dots between folders as in ui.login; the second
    // argument receives the full name under which the script is stored.
    ASSERT_NE(lua->GetScripts("main", name), nullptr);
    EXPECT_EQ(name, "Assets/Game/BuildResources/LuaScripts/main.bytes");
    ASSERT_NE(lua->GetScripts("ui.login", name), nullptr);
    EXPECT_EQ(name, "Assets/Game/BuildResources/LuaScripts/ui/login.bytes");
    Step();
    EXPECT_TRUE(CurrentIs<ProcedureLua>());
    // main.bytes sets this global, so its value shows that the stored script was also run.
    EXPECT_TRUE(lua->Env()->Globals().RawGet("main").AsBool());
}

// Each dialog text says what its box asks: questions for the Yes/No boxes, statements for the OK boxes, and a
// size text that carries its own unit.
TEST_F(BootFixture, TheTextTablesAskWhereTheBoxesAsk) {
    const std::vector<int> questions{1001, 1009, 2005, 2008, 2009};
    const std::vector<int> notices{1000, 1002, 1003, 1005, 1006, 2012, 2013};
    for (const char* language : {"ChineseSimplified", "English"}) {
        SCOPED_TRACE(language);
        auto text = FileUtil::ReadAllText(Application::ResourcesPath() + "/Lang/" + language + ".json");
        ASSERT_TRUE(text);
        ASSERT_TRUE(Lang::LoadText(*text));
        auto asks = [](const std::string& s) {
            // Accepts the ASCII question mark and the full-width one used in Chinese text.
            return s.ends_with("?") || s.ends_with("？");
        };
        // Every text is given the same size argument, so the loops need not know which texts have
        // a place for it.
        for (int id : questions) EXPECT_TRUE(asks(Lang::GetLang(id, "3.000MB"))) << id;
        for (int id : notices) EXPECT_FALSE(asks(Lang::GetLang(id, "3.000MB"))) << id;
        // These two texts show a size. The argument already ends in MB, so a table text that added
        // the unit itself would read 3.000MBMB or 3.000MB MB.
        for (int id : {1009, 2012}) {
            const std::string withSize = Lang::GetLang(id, "3.000MB");
            EXPECT_NE(withSize.find("3.000MB"), std::string::npos) << id;
            EXPECT_EQ(withSize.find("MB MB"), std::string::npos) << id;
            EXPECT_EQ(withSize.find("MBMB"), std::string::npos) << id;
        }
    }
}

}  // namespace
}  // namespace vornel::game::test
