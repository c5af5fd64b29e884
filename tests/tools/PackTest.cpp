/*
 * Packs source folders with PackCommand inside the test process and checks the exit status, the
 * captured output and the resulting files byte for byte. ReadTree turns a folder into a sorted
 * map, so whole packs can be compared with ==, and PackageReader loads a finished pack through the
 * engine's resource component in package mode. Other tests cover option parsing, the built command
 * and the search for installed folders. Configuration, keys, Application and reference pools are
 * process-wide, so the fixture and the reader reset them around their use.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/FileUtil.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TextAsset.h"
#include "platform/framework/ReferencePool.h"
#include "platform/framework/resource/ResourceComponent.h"
#include "platform/framework/resource/VersionList.h"
#include "src/app/RuntimeConfig.h"
#include "src/hotupdate/version/CryptUtility.h"
#include "tools/vornel/InstallLayout.h"
#include "tools/vornel/PackCommand.h"
#include "tools/vornel/PackOptions.h"
#include "tools/vornel/RuntimeTypes.h"

namespace vornel::tools {
namespace {

namespace fs = std::filesystem;

// The closing slash lets names be appended directly and keeps a prefix test from matching a
// sibling folder with a longer name.
constexpr const char* kScripts = "Assets/Game/BuildResources/LuaScripts/";
// This is the list the pack generates. LuaScripts/prefileList.bytes is a different file, which is
// copied like other non-script content.
constexpr const char* kPreloadList = "Assets/Game/BuildResources/prefilelist.bytes";
// Sixteen bytes, a valid AES-128 key length. Failure messages are searched for this text to show
// that keys do not leak into them.
const std::string kOtherKey = "0123456789abcdef";

using Tree = std::map<std::string, Bytes>;

// Every file below a folder by its "/" separated relative name.
Tree ReadTree(const fs::path& folder) {
    // The map sorts by name, so the unspecified order of the directory walk cannot affect a
    // comparison of two trees.
    Tree tree;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // Folders are passed over, so an empty folder does not show up as a difference between
        // trees.
        if (!entry.is_regular_file()) continue;
        tree[entry.path().lexically_relative(folder).generic_string()] = *FileUtil::ReadAllBytes(entry.path().string());
    }
    return tree;
}

Bytes ToBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }
std::string ToText(const Bytes& b) { return std::string(b.begin(), b.end()); }

// No folder is created here, although callers name files in folders that do not exist yet:
// WriteAllText has to make them. A failed ASSERT leaves only this helper, so the test itself runs
// on with the failure recorded.
void Write(const fs::path& root, const std::string& name, const std::string& text) {
    ASSERT_TRUE(FileUtil::WriteAllText((root / name).string(), text)) << name;
}
void Write(const fs::path& root, const std::string& name, const Bytes& bytes) {
    ASSERT_TRUE(FileUtil::WriteAllBytes((root / name).string(), bytes)) << name;
}

// The status stays at -1 until PackCommand has returned, so it cannot be mistaken for the success
// value 0.
struct Outcome {
    int status = -1;
    std::string out, err;
};

// Sources, outputs and reader data all live under dir_, which lets a test list that one folder to
// find anything a pack left behind.
class PackTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* src = std::getenv("VORNEL_SOURCE_DIR");
        // Only the demo test reads from source_; without the variable it expects to be started in
        // the source root.
        source_ = src ? src : ".";
        // One folder per test and process: ctest runs tests in parallel.
        dir_ = fs::temp_directory_path() /
               ("vornel-pack-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // Settings and keys outlive a single pack, so they are put back before the next test in
        // the same process.
        game::RuntimeConfig::Current().Reset();
        game::CryptUtility::ResetKeys();
        fs::remove_all(dir_);
    }

    // A small valid source folder: a start scene, a script, a tree and a text table.
    fs::path SmallSource(const std::string& folder = "src") {
        const fs::path src = dir_ / folder;
        Write(src, "Assets/Game/Start.scn", R"({"objects": []})");
        Write(src, std::string(kScripts) + "main.bytes", "print('hello')\n");
        Write(src, "Assets/Game/BuildResources/behavior/a.asset", R"({"root": {"type": "Sequence"}})");
        Write(src, "Assets/Game/BuildResources/Lang/English.txt", "1=Hello");
        return src;
    }

    // Runs one pack in this process with both output streams captured. Settings are KEY=VALUE
    // texts as on the command line, and console says whether to act as if a terminal were
    // attached, which turns the progress bar on.
    static Outcome Run(const std::string& src, const std::string& out, std::vector<std::string> settings = {},
                       bool console = false) {
        PackOptions o;
        o.source = src;
        o.output = out;
        o.settings = std::move(settings);
        o.console = console;
        Outcome r;
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        // The captures must be ended after each run, since googletest allows only one active
        // capture per stream.
        r.status = PackCommand(o);
        r.err = ::testing::internal::GetCapturedStderr();
        r.out = ::testing::internal::GetCapturedStdout();
        return r;
    }
    // Paths go through this overload, which leaves console at false; a test that wants the bar
    // calls the string version.
    static Outcome Run(const fs::path& src, const fs::path& out, std::vector<std::string> settings = {}) {
        return Run(src.string(), out.string(), std::move(settings));
    }

    // Nothing but the named entries beside the output: no temporary folder left behind.
    void ExpectOnlyEntries(const std::vector<std::string>& names) {
        std::vector<std::string> found;
        // Only the direct children of dir_ are read, in no particular order, which is why both
        // lists are sorted before they are compared.
        for (const auto& entry : fs::directory_iterator(dir_)) found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        std::vector<std::string> expected = names;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected);
    }

    std::string source_;
    fs::path dir_;
};

// Loads every packaged file through the resource manager in package mode.
class PackageReader {
public:
    // Global state is cleared first, then the data path is set, the engine started and the
    // component attached. Mode and read-only path must be set before Init(), which reads the
    // package according to them. The writable data folder is kept apart from the package, so
    // reading cannot alter the pack under test.
    explicit PackageReader(const fs::path& root, const fs::path& data) {
        RegisterRuntimeTypes();
        fw::ReferencePool::ClearAll();
        Application::Reset();
        Application::SetPersistentDataPath(data.string());
        engine_ = std::make_unique<Engine>();
        // A constructor cannot return the result, so it is kept and reported by Init().
        started_ = engine_->Start();
        object_ = SceneObject::Create("Framework");
        resource_ = object_->AddComponent<fw::ResourceComponent>();
        resource_->SetEditorResourceMode(false);
        resource_->SetResourceMode(fw::ResourceMode::Package);
        resource_->SetReadOnlyPath(root.string());
    }
    ~PackageReader() {
        // The engine is destroyed while Application still has its settings; only then is the
        // process-wide state cleared for the next test.
        engine_.reset();
        Application::Reset();
        fw::ReferencePool::ClearAll();
    }
    // A copy would reset the shared Application a second time while the other reader was still in
    // use.
    PackageReader(const PackageReader&) = delete;
    PackageReader& operator=(const PackageReader&) = delete;

    // Initialisation finishes during engine steps, so the callback only sets a flag. If it never
    // comes, StepUntil gives up and the result is false; InitError() is there for the reason.
    bool Init() {
        bool done = false;
        resource_->InitResources([&] { done = true; });
        return started_ && StepUntil([&] { return done; });
    }
    const std::string& InitError() const { return resource_->InitResourcesError(); }

    // The asset, or null with the failure in `message`.
    std::shared_ptr<Object> Load(const std::string& name, std::string& message) {
        // Both callbacks write to these locals and set done, so the wait ends on success as well
        // as on failure. A null asset is how the caller recognises a failure.
        bool done = false;
        std::shared_ptr<Object> asset;
        resource_->LoadAsset(
            name,
            [&](const std::string&, std::shared_ptr<Object> a, float, const Any&) {
                asset = std::move(a);
                done = true;
            },
            [&](const std::string&, fw::LoadResourceStatus, const std::string& m, const Any&) {
                message = m;
                done = true;
            });
        // When neither callback came in time, the message says so instead of staying empty.
        if (!StepUntil([&] { return done; })) message = name + " was never delivered";
        return asset;
    }

private:
    // Steps the engine until the condition holds, at most 2000 times 0.02 s, or 40 s of engine
    // time. The millisecond of sleep gives work on other threads real time to finish. The
    // condition is tested before each step, so one that already holds costs no step, and the final
    // test decides the result.
    bool StepUntil(const std::function<bool()>& condition) {
        for (int i = 0; i < 2000 && !condition(); ++i) {
            engine_->Step(0.02f);
            if (!condition()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return condition();
    }

    std::unique_ptr<Engine> engine_;
    bool started_ = false;
    std::shared_ptr<SceneObject> object_;
    std::shared_ptr<fw::ResourceComponent> resource_;
};

TEST_F(PackTest, ThePackedDemoLoadsInPackageModeAndItsScriptsDecryptToTheirSource) {
    const fs::path demo = fs::path(source_) / "samples/demo";
    const fs::path out = dir_ / "demo";
    const Outcome r = Run(demo, out);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("vornel pack: packed"), std::string::npos) << r.out;
    // The bar redraws itself with carriage returns, so a single one in captured output means it
    // was drawn.
    EXPECT_EQ(r.out.find('\r'), std::string::npos) << "a progress bar without a console";

    const Tree packed = ReadTree(out);
    const fw::VersionList list = fw::VersionList::Parse(packed.at(fw::VersionList::kFileName), "version.list");
    std::vector<std::string> listed, files;
    for (const auto& e : list.Entries()) listed.push_back(e.Name);
    for (const auto& [name, bytes] : packed)
        if (name != fw::VersionList::kFileName) files.push_back(name);
    // The files come from a sorted map, so this also demands that the version list is sorted by
    // name, and it finds duplicates as well as gaps.
    EXPECT_EQ(listed, files) << "the version list covers exactly the packaged files";

    const Tree sources = ReadTree(demo);
    PackageReader reader(out, dir_ / "data");
    // Without a successful Init() no load below could work, so the test stops here with the
    // component's own reason.
    ASSERT_TRUE(reader.Init()) << reader.InitError();
    int scripts = 0;
    for (const std::string& name : files) {
        std::string message;
        auto asset = reader.Load(name, message);
        ASSERT_TRUE(asset) << name << ": " << message;
        // rfind with position 0 is a prefix test. The list kept inside LuaScripts has the same
        // extension as the scripts but is not encrypted, so it must be left out here.
        const bool script = name.rfind(kScripts, 0) == 0 && name != std::string(kScripts) + "prefileList.bytes";
        if (script) {
            ++scripts;
            auto text = std::dynamic_pointer_cast<TextAsset>(asset);
            ASSERT_TRUE(text) << name;
            // Loading does not decrypt: the asset still begins with the nine-character marker, and
            // DecryptLuaScripts gets the bytes with the marker in front.
            EXPECT_EQ(ToText(text->GetBytes()).substr(0, 9), "$_#dec#_$") << name;
            EXPECT_EQ(game::CryptUtility::DecryptLuaScripts(text->GetBytes()), sources.at(name)) << name;
        } else if (name != kPreloadList) {
            // The preload list is the one exception, because the pack writes it anew; its text is
            // compared in full below.
            EXPECT_EQ(packed.at(name), sources.at(name)) << name << " is copied as it is";
        }
    }
    // Guards against a loop that found no scripts and so checked nothing. The ten agree with the
    // ten LuaScripts lines in the list below.
    EXPECT_EQ(scripts, 10);
    // Scripts come first, then behavior trees, then videos, with no line end after the last name.
    EXPECT_EQ(ToText(packed.at(kPreloadList)),
              "Assets/Game/BuildResources/LuaScripts/demo/arena.bytes\n"
              "Assets/Game/BuildResources/LuaScripts/demo/attack.bytes\n"
              "Assets/Game/BuildResources/LuaScripts/demo/greeter.bytes\n"
              "Assets/Game/BuildResources/LuaScripts/main.bytes\n"
              "Assets/Game/BuildResources/LuaScripts/scene/arena.bytes\n"
              "Assets/Game/BuildResources/LuaScripts/ui/box.bytes\n"
              "Assets/Game/BuildResources/LuaScripts/ui/menu.bytes\n"
              "Assets/Game/BuildResources/LuaScripts/ui/menu_form.bytes\n"
              "Assets/Game/BuildResources/LuaScripts/ui/model.bytes\n"
              "Assets/Game/BuildResources/LuaScripts/ui/video.bytes\n"
              "Assets/Game/BuildResources/behavior/demo_attack.asset\n"
              "Assets/Game/BuildResources/Videos/intro.bytes");
}

TEST_F(PackTest, PackingTwiceGivesIdenticalBytesAndReplacesTheEarlierPack) {
    const fs::path src = SmallSource();
    ASSERT_EQ(Run(src, dir_ / "a").status, 0);
    // The second pack goes to another folder, so anything that depended on time, chance or the
    // output path would show up as a difference.
    ASSERT_EQ(Run(src, dir_ / "b").status, 0);
    const Tree first = ReadTree(dir_ / "a");
    EXPECT_EQ(first, ReadTree(dir_ / "b"));

    // A second pack into the same folder replaces it whole: a file gone from SRC is gone from OUT.
    Write(dir_ / "a", "Assets/stale.txt", "from an older pack");
    // The folder is accepted as a target because it holds an earlier pack; the stray file in it
    // does not change that.
    ASSERT_EQ(Run(src, dir_ / "a").status, 0);
    EXPECT_EQ(ReadTree(dir_ / "a"), first);
    ExpectOnlyEntries({"src", "a", "b"});
}

TEST_F(PackTest, BadInputFailsNamingTheFileAndLeavesTheEarlierPackAsItWas) {
    // Each case takes a valid source, lets add spoil it and lists the parts the message must
    // contain. Where add does nothing, the settings are what is wrong.
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> add;
        std::vector<std::string> expected;  // parts of the message
        std::vector<std::string> settings = {};
    };
    // Lua shortens long chunk names in its messages, to 60 characters by default. This name has
    // 92, so the check fails unless the pack puts the full name in itself.
    const std::string longName = std::string(kScripts) + "a/rather/deep/folder/of/scripts/with/a/long/name.bytes";
    const std::vector<Case> cases = {
        {"a syntax error",
         [](const fs::path& s) {
             Write(s, std::string(kScripts) + "demo/x.bytes", "local a = 1\nlocal b = 2\nlocal = 3\n");
         },
         {"Assets/Game/BuildResources/LuaScripts/demo/x.bytes:3:"}},
        {"a syntax error in a script with a long name",
         [&](const fs::path& s) { Write(s, longName, "return {\n"); },
         {longName + ":"}},
        {"names differing only in case",
         [](const fs::path& s) {
             // On a file system that ignores case these two would be one file, so the pack must
             // refuse them even where both can exist.
             Write(s, "Assets/Data/Hero.txt", "a");
             Write(s, "Assets/Data/hero.txt", "b");
         },
         {"Assets/Data/Hero.txt", "Assets/Data/hero.txt", "letter case"}},
        {"a file where another needs a folder",
         [](const fs::path& s) {
             // This joins two conflicts: ui is a file, while UI/form.tpl needs a folder whose name
             // differs from it only in case.
             Write(s, "Assets/Data/ui", "a");
             Write(s, "Assets/Data/UI/form.tpl", "{}");
         },
         {"Assets/Data/UI/form.tpl", "Assets/Data/ui", "folder"}},
        {"a file named like the version list",
         [](const fs::path& s) { Write(s, "version.list", "mine"); },
         {"/src/version.list", "generated version list"}},
        {"a file named like the preload list but for case",
         [](const fs::path& s) { Write(s, "Assets/Game/BuildResources/PrefileList.bytes", "x"); },
         {"Assets/Game/BuildResources/PrefileList.bytes", "generated preload list"}},
        {"two videos for one device file",
         [](const fs::path& s) {
             // The files lie in different folders but share the base name intro, and the message
             // shows that both would become deVideos/intro.
             Write(s, "Assets/Game/BuildResources/Videos/a/intro.bytes", "1");
             Write(s, "Assets/Game/BuildResources/Videos/b/intro.bytes", "2");
         },
         {"Videos/a/intro.bytes", "Videos/b/intro.bytes", "deVideos/intro"}},
        {"an unreadable file",
         [](const fs::path& s) { fs::create_symlink(s / "nowhere", s / "Assets/gone.bytes"); },
         {"cannot read", "Assets/gone.bytes"}},
        {"a link to a folder",
         [](const fs::path& s) { fs::create_directory_symlink(s / "Assets/Game", s / "Assets/again"); },
         {"Assets/again", "link to a folder"}},
        {"a script encrypted under another key",
         [](const fs::path& s) {
             // This builds an encrypted script by hand, the marker followed by the AES body. The
             // run gets no scriptKey setting, so the body does not open under the key in use.
             Bytes body = game::CryptUtility::AESEncrypt(std::string("return 1"), kOtherKey);
             Bytes script = ToBytes("$_#dec#_$");
             script.insert(script.end(), body.begin(), body.end());
             Write(s, std::string(kScripts) + "locked.bytes", script);
         },
         {"LuaScripts/locked.bytes", "not under the scriptKey"}},
        {"a preload list naming an asset that is not there",
         [](const fs::path& s) {
             Write(s, kPreloadList, std::string(kScripts) + "main.bytes\nAssets/Shaders/Main.shadervariants");
         },
         {"prefilelist.bytes:2", "Assets/Shaders/Main.shadervariants"}},
        {"a script key that is not a key", [](const fs::path&) {}, {"scriptKey"}, {"scriptKey=short"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from a fresh source, so what an earlier case added cannot cause the
        // failure seen here.
        fs::remove_all(dir_ / "src");
        fs::remove_all(dir_ / "out");
        const fs::path src = SmallSource();
        // The pack made before the source is spoiled is the one that must survive the failing run.
        ASSERT_EQ(Run(src, dir_ / "out").status, 0);
        const Tree before = ReadTree(dir_ / "out");
        c.add(src);
        const Outcome r = Run(src, dir_ / "out", c.settings);
        EXPECT_EQ(r.status, 2);
        for (const std::string& part : c.expected) EXPECT_NE(r.err.find(part), std::string::npos) << r.err;
        // Checked for every case, though it matters most for the script that was encrypted under
        // this key.
        EXPECT_EQ(r.err.find(kOtherKey), std::string::npos) << "keys never appear in messages";
        EXPECT_EQ(ReadTree(dir_ / "out"), before);
        // A failed run must also clear away whatever it had written beside the output folder.
        ExpectOnlyEntries({"src", "out"});
    }
}

TEST_F(PackTest, FoldersThatCannotBePackedOrReplacedAreRefused) {
    const fs::path src = SmallSource();
    // These two stand where an output folder might be named by mistake, and both must come through
    // unharmed.
    Write(dir_, "keep/notes.txt", "not a pack");
    Write(dir_, "plain-file", "x");
    struct Case {
        const char* what;
        fs::path source, output;
        int status;
        std::string expected;
    };
    // Status 2 marks input the command refuses, while 1 is for a folder it tried to create and
    // could not. Source and output may not contain each other in either direction, and being the
    // same folder counts as being inside.
    const std::vector<Case> cases = {
        {"a missing source", dir_ / "nowhere", dir_ / "out", 2, "source folder not found"},
        {"the output inside the source", src, src / "Assets/out", 2, "inside the source folder"},
        {"the output is the source", src, src, 2, "inside the source folder"},
        {"the source inside the output", src, dir_, 2, "inside the output folder"},
        {"an output folder that is not a pack", src, dir_ / "keep", 2, "refusing to replace it"},
        {"an output that is a file", src, dir_ / "plain-file", 2, "is not a folder"},
        {"an output below a file", src, dir_ / "plain-file/out", 1, "cannot create"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome r = Run(c.source, c.output);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
    }
    // Besides the message, the refusal has to leave the target untouched and create nothing inside
    // the source.
    EXPECT_EQ(ToText(*FileUtil::ReadAllBytes((dir_ / "keep/notes.txt").string())), "not a pack");
    EXPECT_FALSE(fs::exists(src / "Assets/out"));
    ExpectOnlyEntries({"src", "keep", "plain-file"});
}

TEST_F(PackTest, ThePreloadListNamesEachScriptTreeAndVideoOnceInAFixedOrder) {
    const fs::path src = dir_ / "src";
    const std::string root = "Assets/Game/BuildResources/";
    // The names mix files that belong in the list with neighbours that do not: the other list,
    // text files and a form. Scripts get valid Lua as content because the pack checks their
    // syntax; the rest only need to exist.
    for (const char* name : {"LuaScripts/z.bytes", "LuaScripts/a/b.bytes", "LuaScripts/prefileList.bytes",
                             "LuaScripts/notes.txt", "behavior/boss/roar.asset", "behavior/a.asset",
                             "behavior/readme.txt", "Videos/intro.bytes", "Videos/x/outro.mp4", "UI/Login.tpl",
                             "Shaders/Main.shadervariants"})
        Write(src, root + name, std::string(name).find("LuaScripts/") == 0 ? "return 1" : "{}");
    // The source's own list: stale and duplicate names, carriage returns, an extra asset named twice.
    Write(src, kPreloadList,
          root + "LuaScripts/gone.bytes\r\n" + root + "Shaders/Main.shadervariants\r\n" + root +
              "Shaders/Main.shadervariants\n" + root + "LuaScripts/z.bytes\n");
    ASSERT_EQ(Run(src, dir_ / "out").status, 0);
    const Tree packed = ReadTree(dir_ / "out");
    // Each group is sorted on its own, and extra assets from the source's list follow at the end.
    // The script that no longer exists is dropped without an error, since scripts are listed from
    // the folder, whereas the earlier bad-input test shows that a missing extra asset fails the
    // pack. Shaders/Main.shadervariants is named twice in the source but must appear once.
    EXPECT_EQ(ToText(packed.at(kPreloadList)), root + "LuaScripts/a/b.bytes\n" + root + "LuaScripts/z.bytes\n" + root +
                                                   "behavior/a.asset\n" + root + "behavior/boss/roar.asset\n" + root +
                                                   "Videos/intro.bytes\n" + root + "Videos/x/outro.mp4\n" + root +
                                                   "Shaders/Main.shadervariants");
    // Only the scripts are encrypted; the desktop list and other files under LuaScripts are copied.
    EXPECT_EQ(ToText(packed.at(root + "LuaScripts/z.bytes")).substr(0, 9), "$_#dec#_$");
    // Though it ends in .bytes and lies under LuaScripts, this file must keep its plain text.
    EXPECT_EQ(ToText(packed.at(root + "LuaScripts/prefileList.bytes")), "return 1");
    EXPECT_EQ(ToText(packed.at(root + "LuaScripts/notes.txt")), "return 1");
}

TEST_F(PackTest, AnAlreadyEncryptedScriptIsCopiedUnchangedAndTheKeyComesFromTheSettings) {
    const fs::path src = SmallSource();
    // The script is encrypted here with the same key the run is given below; the bad-input test
    // has the opposite case, where the keys differ.
    Bytes body = game::CryptUtility::AESEncrypt(std::string("return 'locked'"), kOtherKey);
    Bytes encrypted = ToBytes("$_#dec#_$");
    encrypted.insert(encrypted.end(), body.begin(), body.end());
    const std::string locked = std::string(kScripts) + "locked.bytes";
    Write(src, locked, encrypted);
    // Remembered so that the end of the test can show that the setting applied to this pack alone.
    const std::string before = game::CryptUtility::ABPassWord;

    const Outcome r = Run(src, dir_ / "out", {"scriptKey=" + kOtherKey});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("1 already encrypted"), std::string::npos) << r.out;
    const Tree packed = ReadTree(dir_ / "out");
    // Encrypting it a second time would change these bytes and leave a script that one decryption
    // could not open.
    EXPECT_EQ(packed.at(locked), encrypted);
    // The plain script is encrypted under the same key, and the process's own key is left alone.
    const Bytes main = packed.at(std::string(kScripts) + "main.bytes");
    // AESDecrypt takes the bare body and an explicit key, so the nine marker bytes are skipped
    // first. Passing the key proves which one the pack used, without relying on the process's own.
    EXPECT_EQ(game::CryptUtility::AESDecrypt(Bytes(main.begin() + 9, main.end()), kOtherKey), ToBytes("print('hello')\n"));
    EXPECT_EQ(game::CryptUtility::ABPassWord, before);
}

TEST_F(PackTest, AConsoleGetsABarRedrawnInPlace) {
    const fs::path src = SmallSource();
    const Outcome r = Run(src.string(), (dir_ / "out").string(), {}, true);
    ASSERT_EQ(r.status, 0) << r.err;
    // Each redraw returns to the start of the line and begins with a bracket, so this pair of
    // characters belongs to the bar.
    EXPECT_NE(r.out.find("\r["), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("100%"), std::string::npos) << r.out;
    // The bar is taken off its line before the summary.
    EXPECT_NE(r.out.rfind("\rvornel pack: packed"), std::string::npos) << r.out;
}

TEST(PackOptions, ParsesAndRefuses) {
    std::string error;
    // Options stand before, between and after the folders here, so the two plain words must be
    // taken as SRC and OUT in the order they come.
    auto o = ParsePackOptions({"in", "--patch", "12", "out", "--config", "c.json", "--set", "scriptKey=k"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->source, "in");
    EXPECT_EQ(o->output, "out");
    EXPECT_EQ(o->patch, 12);
    EXPECT_EQ(o->config, "c.json");
    EXPECT_EQ(o->settings, std::vector<std::string>{"scriptKey=k"});
    // Asking for help is valid without any folders, although an empty argument list is refused
    // below.
    ASSERT_TRUE(ParsePackOptions({"--help"}, error));

    struct Bad {
        std::vector<std::string> args;
        const char* expected;
    };
    // Each entry pairs an argument list with a part of the message it must cause. In the fourth,
    // "-1" follows --patch and has to be blamed on that option, not reported as an unknown one.
    for (const Bad& b : std::vector<Bad>{{{}, "SRC OUT"},
                                          {{"in"}, "SRC OUT"},
                                          {{"a", "b", "c"}, "two folders"},
                                          {{"a", "b", "--patch", "-1"}, "--patch"},
                                          {{"a", "b", "--patch", "x"}, "--patch"},
                                          {{"a", "b", "--patch"}, "needs a value"},
                                          {{"a", "b", "--set", "novalue"}, "KEY=VALUE"},
                                          {{"a", "b", "--fast"}, "unknown option --fast"}}) {
        // Cleared so that the message of the case before cannot satisfy this check.
        error.clear();
        EXPECT_FALSE(ParsePackOptions(b.args, error));
        EXPECT_NE(error.find(b.expected), std::string::npos) << error;
    }
    const std::string usage = PackUsage();
    for (const char* part : {"--patch", "--config", "--set", "--help", "Examples:", "vornel pack samples/demo",
                             "Exit status"})
        EXPECT_NE(usage.find(part), std::string::npos) << part;
}

#ifdef VORNEL_COMMAND
// The built command: its dispatch and its exit status.
TEST_F(PackTest, TheCommandExitsWithTheStatusOfThePack) {
    // Runs the built program through the shell with its output sent to files in dir_, which each
    // call overwrites. std::system returns a wait status, not the exit code, so it is unpacked
    // first; a run ended by a signal gives -1. The arguments are not quoted, so the paths must be
    // free of spaces.
    auto run = [&](const std::string& args) {
        const std::string line = std::string(VORNEL_COMMAND) + " " + args + " >" + (dir_ / "stdout").string() +
                                 " 2>" + (dir_ / "stderr").string();
        const int raw = std::system(line.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    };
    // The same refusal as in the in-process test, here to show that the status reaches the shell.
    EXPECT_EQ(run("pack " + (dir_ / "nowhere").string() + " " + (dir_ / "out").string()), 2);
    EXPECT_NE(ToText(*FileUtil::ReadAllBytes((dir_ / "stderr").string())).find("source folder not found"),
              std::string::npos);
    EXPECT_EQ(run("pack --help"), 0);
    EXPECT_NE(ToText(*FileUtil::ReadAllBytes((dir_ / "stdout").string())).find("usage: vornel pack"), std::string::npos);
    const fs::path src = SmallSource();
    EXPECT_EQ(run("pack " + src.string() + " " + (dir_ / "out").string()), 0);
    // The version list is part of every finished pack, so its presence shows that the dispatch
    // really reached the packer.
    EXPECT_TRUE(fs::exists(dir_ / "out" / fw::VersionList::kFileName));
}
#endif

TEST_F(PackTest, TheInstallLayoutLooksBesideTheCommandThenInTheInstalledTreeThenInTheSources) {
    // Three separate roots, so that each expected path shows which place it was found in.
    const fs::path build = dir_ / "build", install = dir_ / "prefix", sources = dir_ / "sources";
    // Beside a built command the folders are Resources and demo; for an installed one they lie
    // under share/vornel next to bin. The source tree uses other names, resources in lower case
    // and samples/demo. The bare folder stays empty to force the fallback.
    for (const fs::path& p : {build / "Resources", build / "demo", install / "bin", install / "share/vornel/Resources",
                              install / "share/vornel/demo", install / "share/vornel/demo-src",
                              sources / "resources", sources / "samples/demo", dir_ / "bare"})
        fs::create_directories(p);
    struct Case {
        const char* what;
        fs::path exe;
        std::string resources, demo, demoSource;
    };
    // Each folder is looked up on its own: the build folder supplies its resources and demo but
    // takes the demo's source from the source tree. The packed demo has no counterpart there, so
    // the bare folder leaves it empty.
    const std::vector<Case> cases = {
        {"a build folder", build, (build / "Resources").string(), (build / "demo").string(),
         (sources / "samples/demo").string()},
        {"an installed tree", install / "bin", (install / "share/vornel/Resources").string(),
         (install / "share/vornel/demo").string(), (install / "share/vornel/demo-src").string()},
        {"a folder without them", dir_ / "bare", (sources / "resources").string(), "",
         (sources / "samples/demo").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const InstallLayout layout = InstallLayout::ForExecutableFolder(c.exe.string(), sources.string());
        EXPECT_EQ(layout.resources, c.resources);
        EXPECT_EQ(layout.demo, c.demo);
        EXPECT_EQ(layout.demoSource, c.demoSource);
    }
    // Without a source root there is nothing left to fall back on, and the result is empty instead
    // of a path that does not exist.
    EXPECT_EQ(InstallLayout::ForExecutableFolder((dir_ / "bare").string(), "").resources, "");
    // The cases above pass the folder in; this asks for the one the running test program really
    // lies in.
    EXPECT_FALSE(InstallLayout::ExecutableFolder().empty());
}

}  // namespace
}  // namespace vornel::tools
