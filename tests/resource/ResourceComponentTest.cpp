/*
 * Exercises the resource manager end to end, first in editor mode, which reads loose files, then
 * in package mode, which goes by a version list. Requests are asynchronous: Load() hands back a
 * slot that stays empty until the engine has stepped far enough, StepUntil() drives the frames,
 * and LoadNow() gives the finished outcome. Package tests write files, pack them into a list,
 * switch mode and initialise, in that order, before loading. Assets are reference counted, so each
 * successful load needs its own unload.
 */
#include <atomic>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/ObjectTemplate.h"
#include "platform/engine/ShaderVariantCollection.h"
#include "platform/engine/TextAsset.h"
#include "platform/framework/ComponentRegistry.h"
#include "platform/framework/resource/AssetLoaderRegistry.h"
#include "tests/resource/ResourceFixture.h"

namespace vornel::fw::test {
namespace {

// The extension picks the loader: these three give a TextAsset, an ObjectTemplate and a
// ShaderVariantCollection.
constexpr const char* kText = "Assets/Game/BuildResources/Data/hello.bytes";
constexpr const char* kTemplate = "Assets/Game/BuildResources/UI/Prefabs/Login.tpl";
constexpr const char* kShaders = "Assets/Game/BuildResources/Shaders/Main.shadervariants";

class ResourceComponentTest : public ResourceFixture {};

// A new manager starts in editor mode, although its resource mode already reads Package.
TEST_F(ResourceComponentTest, DefaultsAndEffectivePaths) {
    EXPECT_EQ(ComponentRegistry::Get("ResourceComponent"), resource);
    EXPECT_TRUE(resource->EditorResourceMode());
    EXPECT_EQ(resource->GetResourceMode(), ResourceMode::Package);
    EXPECT_EQ(resource->LoadAgentCount(), 2);
    EXPECT_EQ(resource->ReadOnlyPath(), content);
    EXPECT_EQ(resource->ReadWritePath(), Application::PersistentDataPath() + "/Resources");
    // An explicit path replaces the default one at once, without initialisation.
    resource->SetReadOnlyPath("/packs/ro");
    EXPECT_EQ(resource->ReadOnlyPath(), "/packs/ro");
    // Version 0 means that no version list has been loaded.
    EXPECT_EQ(resource->Version(), 0);
}

// Template fields go through the same settings that the setters change; the mode is given by its
// enumerator name.
TEST_F(ResourceComponentTest, TheStartSceneTemplateSetsTheSettings) {
    auto tpl = ObjectTemplate::Parse(R"({"name": "Framework", "components": [{"type": "ResourceComponent", "fields": {
        "EditorResourceMode": false, "ResourceMode": "UpdatableWhilePlaying", "ReadOnlyPath": "/ro",
        "ReadWritePath": "/rw", "LoadAgentCount": 1}}]})",
                                     "Start.tpl");
    auto made = tpl->Instantiate()->GetComponent<ResourceComponent>();
    ASSERT_TRUE(made);
    EXPECT_FALSE(made->EditorResourceMode());
    EXPECT_EQ(made->GetResourceMode(), ResourceMode::UpdatableWhilePlaying);
    EXPECT_EQ(made->ReadOnlyPath(), "/ro");
    EXPECT_EQ(made->ReadWritePath(), "/rw");
    EXPECT_EQ(made->LoadAgentCount(), 1);
}

TEST_F(ResourceComponentTest, EditorModeLoadsEachKindInALaterFrame) {
    Write(kText, "hi there");
    Write(kTemplate, R"({"name": "Login"})");
    Write(kShaders, R"({"shaders": [{"name": "Lit", "variants": [[], ["FOG"]]}]})");
    // Taken before the requests, so that the delivery can be shown to fall in a strictly later
    // frame.
    const std::int32_t requested = Time::FrameCount();
    auto text = Load(kText, Any(std::string("mine")));
    auto tpl = Load(kTemplate);
    auto shaders = Load(kShaders);
    // Callers may rely on no callback running before LoadAsset returns.
    EXPECT_FALSE(text->has_value() || tpl->has_value() || shaders->has_value()) << "delivered inside LoadAsset";
    EXPECT_EQ(resource->LoadingAssetCount(), 3);
    ASSERT_TRUE(StepUntil([&] { return text->has_value() && tpl->has_value() && shaders->has_value(); }));

    ASSERT_TRUE((*text)->success) << (*text)->message;
    EXPECT_GT((*text)->frame, requested);
    EXPECT_EQ((*text)->assetName, kText);
    // User data comes back unchanged with the delivery, which lets one callback serve several
    // requests.
    EXPECT_EQ((*text)->userData, Any(std::string("mine")));
    auto asset = std::dynamic_pointer_cast<TextAsset>((*text)->asset);
    ASSERT_TRUE(asset);
    // The object is named after the file without folder or extension, while the callback gets the
    // full asset name.
    EXPECT_EQ(asset->Name(), "hello");
    EXPECT_EQ(asset->Text(), "hi there");

    ASSERT_TRUE((*tpl)->success) << (*tpl)->message;
    auto loadedTemplate = std::dynamic_pointer_cast<ObjectTemplate>((*tpl)->asset);
    ASSERT_TRUE(loadedTemplate);
    EXPECT_EQ(loadedTemplate->Name(), "Login");

    ASSERT_TRUE((*shaders)->success) << (*shaders)->message;
    auto collection = std::dynamic_pointer_cast<ShaderVariantCollection>((*shaders)->asset);
    ASSERT_TRUE(collection);
    // One shader with an empty keyword set and one with FOG makes two variants; the empty set
    // counts.
    EXPECT_EQ(collection->VariantCount(), 2);

    EXPECT_EQ(resource->LoadingAssetCount(), 0);
    EXPECT_EQ(resource->LoadedAssetCount(), 3);
    EXPECT_EQ(resource->HasAsset(kText), HasAssetResult::Loaded);
}

// A missing file and a file that cannot be parsed get different statuses, and both messages carry
// the asset name.
TEST_F(ResourceComponentTest, EditorModeFailuresNameTheAsset) {
    Write("Assets/bad.tpl", "{not json");
    struct Case {
        const char* name;
        LoadResourceStatus status;
        const char* part;
    };
    const Case cases[] = {
        {"Assets/missing.txt", LoadResourceStatus::NotExist, "does not exist"},
        {"Assets/bad.tpl", LoadResourceStatus::AssetError, "invalid JSON"},
    };
    for (const auto& c : cases) {
        Outcome o = LoadNow(c.name);
        EXPECT_FALSE(o.success) << c.name;
        EXPECT_EQ(o.status, c.status) << c.name;
        EXPECT_NE(o.message.find(c.name), std::string::npos) << o.message;
        EXPECT_NE(o.message.find(c.part), std::string::npos) << o.message;
    }
    // Failed loads must leave neither a cached asset nor a pending request behind.
    EXPECT_EQ(resource->LoadedAssetCount(), 0);
    EXPECT_EQ(resource->LoadingAssetCount(), 0);
}

// Names that climb out of the root, are absolute or use backslashes are answered as if they did
// not exist.
TEST_F(ResourceComponentTest, UnsafeNamesAreRefusedWithoutTouchingFiles) {
    ASSERT_TRUE(FileUtil::WriteAllText(folder.File("secret.txt"), "secret"));
    Write("Assets/a.txt", "a");
    // The backslash name is refused although Assets/a.txt exists, so it is not turned into the
    // forward-slash form.
    for (const char* name : {"../secret.txt", "Assets/../../secret.txt", "/etc/hostname", "Assets\\a.txt", ""}) {
        EXPECT_EQ(resource->HasAsset(name), HasAssetResult::NotExist) << name;
        Outcome o = LoadNow(name);
        EXPECT_FALSE(o.success) << name;
        EXPECT_EQ(o.status, LoadResourceStatus::NotExist) << name;
    }
    EXPECT_EQ(resource->LoadedAssetCount(), 0);
}

// Traces the count 1, 2, 1, 0: two loads share one object, and only the second unload drops it.
TEST_F(ResourceComponentTest, ReferenceCountingHandsOutOneObjectUntilTheLastUnload) {
    Write(kText, "x");
    Outcome first = LoadNow(kText);
    Outcome second = LoadNow(kText);
    ASSERT_TRUE(first.success && second.success);
    EXPECT_EQ(first.asset, second.asset);
    EXPECT_EQ(resource->LoadedAssetCount(), 1);

    resource->UnloadAsset(first.asset);
    EXPECT_EQ(resource->HasAsset(kText), HasAssetResult::Loaded);
    resource->UnloadAsset(first.asset);
    // Dropped from memory, the asset is still found as a file and can be loaded again.
    EXPECT_EQ(resource->HasAsset(kText), HasAssetResult::AssetOnDisk);
    EXPECT_EQ(resource->LoadedAssetCount(), 0);

    // Capturing starts after the two valid unloads, so the three warnings belong to the three bad
    // calls: an asset already released, one never loaded here, and null.
    LogCapture log;
    resource->UnloadAsset(first.asset);
    resource->UnloadAsset(std::make_shared<TextAsset>("other", Bytes{}));
    resource->UnloadAsset(nullptr);
    EXPECT_EQ(log.CountAt(LogLevel::Warning), 3);

    Outcome again = LoadNow(kText);
    ASSERT_TRUE(again.success);
    // The test still holds the first object, so its address cannot be reused and the comparison
    // proves a new one.
    EXPECT_NE(again.asset, first.asset);
}

// Managers torn down after the resource manager (at shutdown) hand their assets back quietly: it let go of
// everything when it was destroyed.
TEST_F(ResourceComponentTest, AssetsHandedBackAfterItsDestructionAreNotReported) {
    Write(kText, "x");
    Outcome held = LoadNow(kText);
    ASSERT_TRUE(held.success);
    // The manager goes away while the test still owns the asset, as a manager torn down later
    // would.
    SceneObject::DestroyImmediate(resource);
    LogCapture log;
    // A live manager warns about an asset it does not know; after destruction the same call must
    // stay silent.
    resource->UnloadAsset(held.asset);
    EXPECT_EQ(log.CountAt(LogLevel::Warning), 0);
}

TEST_F(ResourceComponentTest, ConcurrentLoadsOfOneNameReadAndParseOnce) {
    // Static, so the loader can count without a capture; reset below because the value survives a
    // repeated run in one process.
    static std::atomic<int> parses{0};
    parses = 0;
    AssetLoaderRegistry::Register(".counted", [](const std::string& name, Bytes bytes) -> std::shared_ptr<Object> {
        ++parses;
        return std::make_shared<TextAsset>(name, std::move(bytes));
    });
    Write("Assets/a.counted", "a");
    auto a = Load("Assets/a.counted", Any(1));
    auto b = Load("Assets/a.counted", Any(2));
    // Two requests for one name count as a single loading asset.
    EXPECT_EQ(resource->LoadingAssetCount(), 1);
    ASSERT_TRUE(StepUntil([&] { return a->has_value() && b->has_value(); }));
    // Registrations outlive the test's manager, so the loader is taken out again, but only once
    // both loads are done.
    AssetLoaderRegistry::Unregister(".counted");
    EXPECT_EQ(parses, 1);
    ASSERT_TRUE((*a)->success && (*b)->success);
    // The callers get the same object, yet each keeps its own user data.
    EXPECT_EQ((*a)->asset, (*b)->asset);
    EXPECT_EQ((*a)->userData, Any(1));
    EXPECT_EQ((*b)->userData, Any(2));
    // Two requests, two counts.
    resource->UnloadAsset((*a)->asset);
    EXPECT_EQ(resource->LoadedAssetCount(), 1);
    resource->UnloadAsset((*a)->asset);
    EXPECT_EQ(resource->LoadedAssetCount(), 0);
}

// An exception from a loader is turned into a failed delivery instead of escaping the frame.
TEST_F(ResourceComponentTest, RegisteredLoaderErrorsBecomeAssetErrors) {
    AssetLoaderRegistry::Register(".broken", [](const std::string& name, Bytes) -> std::shared_ptr<Object> {
        throw ContentError(name + ": no good");
    });
    Write("Assets/x.broken", "x");
    Outcome o = LoadNow("Assets/x.broken");
    AssetLoaderRegistry::Unregister(".broken");
    EXPECT_FALSE(o.success);
    EXPECT_EQ(o.status, LoadResourceStatus::AssetError);
    // The loader's text is passed on unchanged, so a loader has to put the asset name in it
    // itself.
    EXPECT_EQ(o.message, "Assets/x.broken: no good");
    // Unregistered, the extension falls back to text.
    EXPECT_TRUE(std::dynamic_pointer_cast<TextAsset>(LoadNow("Assets/x.broken").asset));
}

// Each callback is isolated: the throw is reported once and the second asset is still delivered.
TEST_F(ResourceComponentTest, ACallbackThatThrowsDoesNotLoseTheOtherDeliveries) {
    Write("Assets/a.txt", "a");
    Write("Assets/b.txt", "b");
    ExceptionCapture exceptions;
    bool second = false;
    resource->LoadAsset(
        "Assets/a.txt", [](const std::string&, std::shared_ptr<Object>, float, const Any&) { throw std::runtime_error("boom"); },
        nullptr);
    resource->LoadAsset(
        "Assets/b.txt", [&](const std::string&, std::shared_ptr<Object>, float, const Any&) { second = true; }, nullptr);
    EXPECT_TRUE(StepUntil([&] { return second; }));
    // Relies on the throwing callback having run by the time the second one has.
    ASSERT_EQ(exceptions.messages.size(), 1u);
    EXPECT_NE(exceptions.messages[0].find("boom"), std::string::npos);
}

// Guards against a callback that requests again being served within the same frame, which could
// loop without end.
TEST_F(ResourceComponentTest, ALoadRequestedFromACallbackArrivesInALaterFrame) {
    Write(kText, "x");
    std::vector<std::int32_t> frames;
    std::function<void(const std::string&, std::shared_ptr<Object>, float, const Any&)> again;
    // Runs three times: sizes 1 and 2 request again, size 3 stops. Nothing is unloaded, so even a
    // name already loaded has to wait for a later frame.
    again = [&](const std::string& name, std::shared_ptr<Object>, float, const Any&) {
        frames.push_back(Time::FrameCount());
        if (frames.size() < 3) resource->LoadAsset(name, again, nullptr);
    };
    resource->LoadAsset(kText, again, nullptr);
    ASSERT_TRUE(StepUntil([&] { return frames.size() == 3; }));
    EXPECT_LT(frames[0], frames[1]);
    EXPECT_LT(frames[1], frames[2]);
}

// Covers both kinds of pending work, an asset load and an initialisation.
TEST_F(ResourceComponentTest, DestroyingTheManagerWithLoadsInFlightDeliversNothing) {
    Write(kText, "x");
    auto slot = Load(kText);
    bool initDone = false;
    // The load above was requested in editor mode; the switch comes after it, so that the
    // initialisation runs in package mode.
    UsePackage();
    resource->InitResources([&] { initDone = true; });
    SceneObject::DestroyImmediate(root);
    // Extra frames give a late delivery the chance to show up.
    for (int i = 0; i < 5; ++i) engine->Step(0.02f);
    EXPECT_FALSE(slot->has_value());
    EXPECT_FALSE(initDone);
}

// Shares the fixture and its editor-mode start, so each test switches to package mode itself where
// it needs it.
class PackageModeTest : public ResourceFixture {};

// Follows the whole path: not ready before initialisation, on disk after it, then loaded.
TEST_F(PackageModeTest, LoadsFilesVerifiedAgainstTheVersionList) {
    Write(kText, "packed");
    Write(kTemplate, R"({"name": "Login"})");
    Pack({kText, kTemplate}, 12);
    UsePackage();
    EXPECT_EQ(resource->HasAsset(kText), HasAssetResult::NotReady);
    bool done = false;
    resource->InitResources([&] { done = true; });
    // Initialisation finishes in a later frame too, so nothing is ready when the call returns.
    EXPECT_FALSE(done);
    EXPECT_FALSE(resource->ResourcesReady());
    ASSERT_TRUE(StepUntil([&] { return done; })) << resource->InitResourcesError();
    EXPECT_TRUE(resource->ResourcesReady());
    EXPECT_EQ(resource->Version(), 12);
    EXPECT_EQ(resource->HasAsset(kText), HasAssetResult::AssetOnDisk);

    Outcome text = LoadNow(kText);
    ASSERT_TRUE(text.success) << text.message;
    EXPECT_EQ(std::dynamic_pointer_cast<TextAsset>(text.asset)->Text(), "packed");
    EXPECT_TRUE(LoadNow(kTemplate).success);
}

// Builds the pack by hand in another folder, so a load that still used the default root would not
// find the file.
TEST_F(PackageModeTest, ReadsFromTheConfiguredReadOnlyRoot) {
    const std::string pack = folder.File("pack");
    ASSERT_TRUE(FileUtil::WriteAllText(FileUtil::Join(pack, "Assets/a.txt"), "from the pack"));
    VersionList list(3);
    Bytes bytes{'f', 'r', 'o', 'm', ' ', 't', 'h', 'e', ' ', 'p', 'a', 'c', 'k'};
    // "from the pack" has 13 bytes. Both length and hash pairs are equal because they describe the
    // same bytes.
    list.Add({"Assets/a.txt", 13, VersionList::HashCode(bytes), 13, VersionList::HashCode(bytes)});
    ASSERT_TRUE(FileUtil::WriteAllBytes(FileUtil::Join(pack, VersionList::kFileName), list.Serialize()));
    // Set before initialisation, which reads the version list from this root.
    resource->SetReadOnlyPath(pack);
    InitPackage();
    Outcome o = LoadNow("Assets/a.txt");
    ASSERT_TRUE(o.success) << o.message;
    EXPECT_EQ(std::dynamic_pointer_cast<TextAsset>(o.asset)->Text(), "from the pack");
}

// Initialisation accepts the pack; the change is found when the asset is loaded and its bytes are
// compared with the list.
TEST_F(PackageModeTest, FilesChangedAfterPackingAreRefused) {
    Write("Assets/same-length.txt", "abcdef");
    Write("Assets/longer.txt", "abc");
    Pack({"Assets/same-length.txt", "Assets/longer.txt"});
    Write("Assets/same-length.txt", "abcdeX");
    Write("Assets/longer.txt", "abcd");
    InitPackage();
    struct Case {
        const char* name;
        const char* part;
    };
    // "abcdeX" keeps the listed 6 bytes, so only the hash gives it away. "abcd" has 4 bytes
    // against the listed 3, and the message names the length found.
    for (const Case& c : {Case{"Assets/same-length.txt", "hash code"}, Case{"Assets/longer.txt", "length 4"}}) {
        Outcome o = LoadNow(c.name);
        EXPECT_FALSE(o.success) << c.name;
        EXPECT_EQ(o.status, LoadResourceStatus::AssetError) << c.name;
        EXPECT_NE(o.message.find(c.name), std::string::npos) << o.message;
        EXPECT_NE(o.message.find(c.part), std::string::npos) << o.message;
    }
    EXPECT_EQ(resource->LoadedAssetCount(), 0);
}

// In package mode the list decides what exists, not the folder.
TEST_F(PackageModeTest, NamesOutsideTheListDoNotExistEvenWithAFile) {
    Write("Assets/listed.txt", "a");
    Write("Assets/extra.txt", "b");
    Pack({"Assets/listed.txt"});
    InitPackage();
    EXPECT_EQ(resource->HasAsset("Assets/extra.txt"), HasAssetResult::NotExist);
    Outcome o = LoadNow("Assets/extra.txt");
    EXPECT_EQ(o.status, LoadResourceStatus::NotExist);
    EXPECT_NE(o.message.find("Assets/extra.txt"), std::string::npos);
    EXPECT_NE(o.message.find("not in the version list"), std::string::npos);
}

// An early load fails with its own status instead of waiting for initialisation.
TEST_F(PackageModeTest, LoadsBeforeInitialisationAreNotReady) {
    Write("Assets/a.txt", "a");
    Pack({"Assets/a.txt"});
    UsePackage();
    Outcome o = LoadNow("Assets/a.txt");
    EXPECT_EQ(o.status, LoadResourceStatus::NotReady);
    EXPECT_NE(o.message.find("Assets/a.txt"), std::string::npos);
}

// Each way of breaking the list must yield one logged error, no completion callback and a manager
// that still answers NotReady.
TEST_F(PackageModeTest, ABadVersionListFailsInitialisationAndLeavesNothingLoaded) {
    Write("Assets/a.txt", "a");
    Pack({"Assets/a.txt"});
    const std::string listFile = FileUtil::Join(content, VersionList::kFileName);
    const std::string good = *FileUtil::ReadAllText(listFile);
    std::string tampered = good;
    // Changes one letter of a listed name. The size stays the same, so it takes the checksum to
    // notice.
    tampered[tampered.find("Assets/a.txt")] = 'B';
    struct Case {
        const char* what;
        // No text means that the list file is deleted.
        std::optional<std::string> text;
        const char* reason;
    };
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() / 2), "truncated"},
        {"tampered", tampered, "checksum mismatch"},
        {"missing", std::nullopt, "version list not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh manager per case keeps an error or a version from an earlier one out of the
        // checks.
        auto manager = SceneObject::Create(std::string("Resources ") + c.what)->AddComponent<ResourceComponent>();
        manager->SetEditorResourceMode(false);
        if (c.text) {
            ASSERT_TRUE(FileUtil::WriteAllText(listFile, *c.text));
        } else {
            ASSERT_TRUE(FileUtil::DeleteFile(listFile));
        }
        LogCapture log;
        bool called = false;
        manager->InitResources([&] { called = true; });
        ASSERT_TRUE(StepUntil([&] { return !manager->InitResourcesError().empty(); }));
        // Three more frames would reveal a late callback or a second error.
        for (int i = 0; i < 3; ++i) engine->Step(0.02f);
        EXPECT_FALSE(called);
        const std::string& error = manager->InitResourcesError();
        EXPECT_NE(error.find(listFile), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        ASSERT_EQ(log.CountAt(LogLevel::Error), 1);
        // The logged text and the stored error are the same string.
        EXPECT_EQ(log.entries.back().second, error);
        EXPECT_FALSE(manager->ResourcesReady());
        EXPECT_EQ(manager->Version(), 0);
        EXPECT_EQ(manager->HasAsset("Assets/a.txt"), HasAssetResult::NotReady);
        // Shared with the callback, so the slot stays valid for as long as the request may still
        // write to it.
        auto slot = std::make_shared<std::optional<LoadResourceStatus>>();
        manager->LoadAsset("Assets/a.txt", nullptr,
                           [slot](const std::string&, LoadResourceStatus s, const std::string&, const Any&) { *slot = s; });
        ASSERT_TRUE(StepUntil([&] { return slot->has_value(); }));
        EXPECT_EQ(**slot, LoadResourceStatus::NotReady);
        EXPECT_EQ(manager->LoadedAssetCount(), 0);
        SceneObject::DestroyImmediate(manager->GetSceneObject());
    }
}

// A new list replaces the old one only after it has been read successfully, so version 5 and its
// assets remain usable.
TEST_F(PackageModeTest, AFailedReinitialisationKeepsTheListItHad) {
    Write("Assets/a.txt", "a");
    Pack({"Assets/a.txt"}, 5);
    InitPackage();
    ASSERT_TRUE(FileUtil::WriteAllText(FileUtil::Join(content, VersionList::kFileName), "garbage\n"));
    LogCapture log;
    resource->InitResources(nullptr);
    ASSERT_TRUE(StepUntil([&] { return !resource->InitResourcesError().empty(); }));
    EXPECT_EQ(resource->Version(), 5);
    EXPECT_TRUE(LoadNow("Assets/a.txt").success);
}

// Updatable modes cannot start through InitResources, and Unspecified is rejected with a different
// message.
TEST_F(PackageModeTest, ModesWithoutAVersionListDoNotInitialise) {
    for (ResourceMode mode : {ResourceMode::Updatable, ResourceMode::UpdatableWhilePlaying, ResourceMode::Unspecified}) {
        resource->SetEditorResourceMode(false);
        resource->SetResourceMode(mode);
        LogCapture log;
        bool called = false;
        resource->InitResources([&] { called = true; });
        // Waits for the log rather than the stored error, which may still hold the text of the
        // mode tried before.
        ASSERT_TRUE(StepUntil([&] { return log.CountAt(LogLevel::Error) > 0; }));
        for (int i = 0; i < 3; ++i) engine->Step(0.02f);
        EXPECT_FALSE(called);
        EXPECT_EQ(log.CountAt(LogLevel::Error), 1);
        EXPECT_NE(resource->InitResourcesError().find(mode == ResourceMode::Unspecified ? "not a mode" : "no version list"),
                  std::string::npos)
            << resource->InitResourcesError();
        EXPECT_EQ(LoadNow("Assets/a.txt").status, LoadResourceStatus::NotReady);
    }
}

// Editor mode needs no list, but it keeps the same contract: the callback runs in the next frame,
// not inside the call.
TEST_F(PackageModeTest, EditorModeInitialisesInALaterFrame) {
    bool done = false;
    resource->InitResources([&] { done = true; });
    EXPECT_FALSE(done);
    engine->Step(0.02f);
    EXPECT_TRUE(done);
    EXPECT_TRUE(resource->InitResourcesError().empty());
}

}  // namespace
}  // namespace vornel::fw::test
