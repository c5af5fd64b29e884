/*
 * Packs small source trees and the demo with PackCommand and checks the server folder it writes:
 * compressed files, version list, versionInfo.json and the optional install package. ReadTree and
 * Digest turn folders into maps that can be compared, and the fixture runs each pack with its
 * output captured. The last test closes the loop: VersionService answers from the packed folder,
 * ResourceExtension decodes the answer, and Client steps an engine through init, list update,
 * check, download and load, in that order.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/FileUtil.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TextAsset.h"
#include "platform/framework/EventComponent.h"
#include "platform/framework/ReferencePool.h"
#include "platform/framework/download/DownloadComponent.h"
#include "platform/framework/resource/PatchLayout.h"
#include "platform/framework/resource/ResourceComponent.h"
#include "platform/framework/resource/VersionList.h"
#include "src/app/RuntimeConfig.h"
#include "src/hotupdate/install/ZipExtractor.h"
#include "src/hotupdate/version/CryptUtility.h"
#include "src/hotupdate/version/ResourceExtension.h"
#include "src/hotupdate/version/ResourceVersionInfo.h"
#include "tools/vornel/InstallPackageWriter.h"
#include "tools/vornel/PackCommand.h"
#include "tools/vornel/PackOptions.h"
#include "tools/vornel/RuntimeTypes.h"
#include "tools/vornel/VersionService.h"

namespace vornel::tools {
namespace {

namespace fs = std::filesystem;

// File names are appended directly, so the closing slash has to stay.
constexpr const char* kScripts = "Assets/Game/BuildResources/LuaScripts/";
const std::string kServiceKey = "Tr5uWq8eYn3oKa6j";

using Tree = std::map<std::string, Bytes>;

// Keys are paths relative to the folder with forward slashes, the form the version list uses for
// its names. A missing folder gives an empty tree, so a test that compares two trees should make
// sure they hold something. The map keeps the names sorted, and tests below rely on that order.
Tree ReadTree(const fs::path& folder) {
    Tree tree;
    if (!fs::exists(folder)) return tree;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // Folders are skipped, so an empty folder makes no difference between two trees.
        if (!entry.is_regular_file()) continue;
        tree[entry.path().lexically_relative(folder).generic_string()] = *FileUtil::ReadAllBytes(entry.path().string());
    }
    return tree;
}

// Each file's length and CRC-32: what the tree comparisons print when they fail.
std::map<std::string, std::string> Digest(const Tree& tree) {
    std::map<std::string, std::string> digest;
    for (const auto& [name, bytes] : tree)
        digest[name] = std::to_string(bytes.size()) + " " + fw::PatchLayout::HashText(fw::VersionList::HashCode(bytes));
    return digest;
}

// Both conversions copy byte for byte, so zero bytes and binary content survive.
std::string ToText(const Bytes& b) { return std::string(b.begin(), b.end()); }
Bytes ToBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The status starts at -1, which matches neither the success nor the failure value the tests
// expect.
struct Outcome {
    int status = -1;
    std::string out, err;
};

class ServerSideTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* src = std::getenv("VORNEL_SOURCE_DIR");
        repo_ = src ? src : ".";
        dir_ = fs::temp_directory_path() /
               ("vornel-server-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // The configuration and the keys belong to the process, so values left here would reach
        // the next test.
        game::RuntimeConfig::Current().Reset();
        game::CryptUtility::ResetKeys();
        fs::remove_all(dir_);
    }

    // A failed ASSERT leaves this helper alone, not the calling test, which runs on but is marked
    // as failed. Names may lie in folders that do not exist yet, so the write has to create them.
    void Write(const fs::path& root, const std::string& name, const std::string& text) {
        ASSERT_TRUE(FileUtil::WriteAllText((root / name).string(), text)) << name;
    }

    // The smallest source the tests need: an empty scene, a script, a behavior file and a language
    // file. Calling it again rewrites the same four files but does not remove others.
    fs::path SmallSource(const std::string& folder = "src") {
        const fs::path src = dir_ / folder;
        Write(src, "Assets/Game/Start.scn", R"({"objects": []})");
        Write(src, std::string(kScripts) + "main.bytes", "print('hello')\n");
        Write(src, "Assets/Game/BuildResources/behavior/a.asset", R"({"root": {"type": "Sequence"}})");
        Write(src, "Assets/Game/BuildResources/Lang/English.txt", "1=Hello");
        return src;
    }

    // GoogleTest allows one capture per stream at a time, so both are collected here before
    // returning, also when the pack failed. Tests read the text from the Outcome instead of the
    // console.
    static Outcome Pack(const PackOptions& o) {
        Outcome r;
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        r.status = PackCommand(o);
        r.err = ::testing::internal::GetCapturedStderr();
        r.out = ::testing::internal::GetCapturedStdout();
        return r;
    }
    // The template and the install package keep their defaults; tests that need them set the
    // fields afterwards.
    static PackOptions Options(const fs::path& src, const fs::path& out, const fs::path& server, std::int32_t patch) {
        PackOptions o;
        o.source = src.string();
        o.output = out.string();
        o.server = server.string();
        o.patch = patch;
        o.console = false;
        return o;
    }

    std::string repo_;
    fs::path dir_;
};

// Follows the references a client would follow: versionInfo.json gives the hash of the version
// list, the hash gives the name of the list file, and the list gives the name and hash of each
// resource.
TEST_F(ServerSideTest, TheServerFolderHoldsTheCompressedPatchAndTheAnswerThatNamesIt) {
    const fs::path out = dir_ / "out", server = dir_ / "server";
    const Outcome r = Pack(Options(fs::path(repo_) / "samples/demo", out, server, 2));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("server folder " + server.string() + ": patch 2"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("vornel serve " + server.string()), std::string::npos) << r.out;

    const Tree packed = ReadTree(out);
    const fw::VersionList packedList = fw::VersionList::Parse(packed.at(fw::VersionList::kFileName), "version.list");
    Tree served = ReadTree(server);

    auto info = game::ResourceVersionInfo::FromJson(ToText(served.at("versionInfo.json")));
    EXPECT_EQ(info->patchNo, 2);
    // The file name comes from the hash of the plain list, not from that of the compressed bytes
    // stored under it. Both hashes are checked below.
    const std::string listName = fw::PatchLayout::VersionListFileName(info->versionListHashCode);
    ASSERT_TRUE(served.count(listName)) << listName;
    const Bytes& listZip = served.at(listName);
    EXPECT_EQ(info->versionListZipLength, static_cast<std::int32_t>(listZip.size()));
    EXPECT_EQ(info->versionListZipHashCode, fw::VersionList::HashCode(listZip));
    // Inflate is told the plain length and returns an optional, so a failed inflation shows up
    // here before the result is read.
    auto listBytes = fw::PatchLayout::Inflate(listZip, info->versionListLength);
    ASSERT_TRUE(listBytes);
    EXPECT_EQ(info->versionListHashCode, fw::VersionList::HashCode(*listBytes));
    const fw::VersionList list = fw::VersionList::Parse(*listBytes, listName);
    EXPECT_EQ(list.Patch(), 2);
    // Without an install package the description is a bare "0"; with one it starts with "1#", as
    // the next test shows.
    EXPECT_EQ(ToText(served.at(InstallPackageWriter::kInfoFileName)), "0");

    // Every packaged file, compressed under its remote name, inflating to the packaged bytes; nothing else.
    ASSERT_EQ(list.Count(), packedList.Count());
    // These three are not entries of the list, so they are added by hand before the comparison
    // with the folder's names.
    std::vector<std::string> expected{listName, "versionInfo.json", InstallPackageWriter::kInfoFileName};
    for (const auto& entry : list.Entries()) {
        SCOPED_TRACE(entry.Name);
        const fw::VersionList::Entry* plain = packedList.Find(entry.Name);
        ASSERT_TRUE(plain);
        // Length and HashCode describe the plain file and must equal those in the output folder's
        // list. ZipLength and ZipHashCode, checked further down, describe the compressed bytes a
        // client downloads.
        EXPECT_EQ(entry.Length, plain->Length);
        EXPECT_EQ(entry.HashCode, plain->HashCode);
        const std::string remote = fw::PatchLayout::ResourceFileName(entry.Name, entry.HashCode);
        expected.push_back(remote);
        ASSERT_TRUE(served.count(remote));
        const Bytes& zip = served.at(remote);
        EXPECT_EQ(entry.ZipLength, static_cast<std::int64_t>(zip.size()));
        EXPECT_EQ(entry.ZipHashCode, fw::VersionList::HashCode(zip));
        // The left side is an optional, so a failed inflation counts as a mismatch too.
        EXPECT_EQ(fw::PatchLayout::Inflate(zip, entry.Length), packed.at(entry.Name));
    }
    std::vector<std::string> names;
    for (const auto& [name, bytes] : served) names.push_back(name);
    // names comes out of a map and is sorted already; expected is not. Comparing whole vectors
    // catches both a missing and a surplus file.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

TEST_F(ServerSideTest, TheInstallPackageExtractsToThePackagedFilesAndItsDescriptionMatchesIt) {
    const fs::path out = dir_ / "out", server = dir_ / "server";
    PackOptions o = Options(SmallSource(), out, server, 4);
    // The package version and the patch number are independent: 3 names the archive while the
    // patch is 4.
    o.installPackage = "3";
    const Outcome r = Pack(o);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("install package installPackage-3.zip"), std::string::npos) << r.out;

    const Tree served = ReadTree(server);
    const Bytes& zip = served.at("installPackage-3.zip");
    const std::string md5 = game::CryptUtility::EnMD5(ToText(zip));
    std::string lower = md5;
    // The description carries the MD5 in lower case. The lambda takes an unsigned char because
    // tolower is undefined for negative values other than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_EQ(ToText(served.at(InstallPackageWriter::kInfoFileName)),
              "1#installPackage-3.zip#" + std::to_string(zip.size()) + "#" + lower);

    // The client's extractor gives back every packaged file but the version list, in name order, no folders.
    game::ZipExtractor archive((server / "installPackage-3.zip").string());
    Tree packed = ReadTree(out);
    packed.erase(fw::VersionList::kFileName);
    std::vector<std::string> entries;
    for (std::uint64_t i = 0; i < archive.Count(); ++i) {
        const auto entry = archive.EntryAt(i);
        EXPECT_FALSE(entry.isFolder || entry.isSymbolicLink) << entry.name;
        entries.push_back(entry.name);
        // The target folder starts out absent, so each entry must be reported as written.
        EXPECT_EQ(archive.Extract(entry, (dir_ / "extracted").string()), game::ZipExtractor::Outcome::Written);
    }
    std::vector<std::string> names;
    for (const auto& [name, bytes] : packed) names.push_back(name);
    EXPECT_EQ(entries, names);
    EXPECT_EQ(Digest(ReadTree(dir_ / "extracted")), Digest(packed));
}

TEST_F(ServerSideTest, TheServerSideIsTheSameBytesEveryTime) {
    const fs::path src = SmallSource();
    PackOptions o = Options(src, dir_ / "out-a", dir_ / "server-a", 3);
    o.installPackage = "7";
    ASSERT_EQ(Pack(o).status, 0);
    // Other write times in the source, and a pack into a server folder that held an earlier pack.
    for (const auto& entry : fs::recursive_directory_iterator(src))
        if (entry.is_regular_file())
            fs::last_write_time(entry.path(), fs::file_time_type::clock::now() - std::chrono::hours(30 * 24));
    // server-a is packed once; server-b is packed twice, after the source's write times have
    // changed. One comparison thus covers both influences. The patch and package numbers stay
    // equal, since they are part of the output.
    PackOptions again = o;
    again.output = (dir_ / "out-b").string();
    again.server = (dir_ / "server-b").string();
    ASSERT_EQ(Pack(again).status, 0);
    ASSERT_EQ(Pack(again).status, 0);
    const Tree a = ReadTree(dir_ / "server-a");
    // Two missing folders would also compare equal, as ReadTree gives an empty tree for each.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(Digest(a), Digest(ReadTree(dir_ / "server-b")));
}

TEST_F(ServerSideTest, VersionInfoKeepsThePublishersFields) {
    const fs::path src = SmallSource(), out = dir_ / "out", server = dir_ / "server";
    Write(dir_, "info.json",
          R"({"whiteList": 1, "patchNo": 99, "appUpdateUrl": "1.0.5|http://127.0.0.1/app.apk", "gatewayIp": "g:1"})");
    // The template says patch 99, but the pack's own number, 2, has to win. The other fields pass
    // through untouched.
    PackOptions o = Options(src, out, server, 2);
    o.versionInfo = (dir_ / "info.json").string();
    ASSERT_EQ(Pack(o).status, 0);
    const std::string text = ToText(*FileUtil::ReadAllBytes((server / "versionInfo.json").string()));
    auto info = game::ResourceVersionInfo::FromJson(text);
    EXPECT_EQ(info->whiteList, 1);
    EXPECT_EQ(info->patchNo, 2);
    EXPECT_EQ(info->appUpdateUrl, "1.0.5|http://127.0.0.1/app.apk");
    EXPECT_EQ(info->gatewayIp, "g:1");
    // The template's order, the pack's values appended after it.
    std::vector<std::size_t> at;
    // Positions must rise in this order. A missing key gives npos, the largest value: in the
    // middle it breaks the order as soon as a found key follows, and at the end it is caught by
    // the separate check on the last position. patchNo is searched with its value, to show that it
    // was replaced in place and not appended.
    for (const char* key : {"\"whiteList\"", "\"patchNo\": 2", "\"appUpdateUrl\"", "\"gatewayIp\"",
                            "\"versionListLength\"", "\"versionListZipHashCode\""})
        at.push_back(text.find(key));
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end()) && at.back() != std::string::npos) << text;
    EXPECT_EQ(text.substr(0, 6), "{\n    ");
    EXPECT_EQ(text.back(), '\n');

    // The next patch into the same folder keeps the fields; --version-info replaces them.
    PackOptions next = Options(src, out, server, 3);
    // No template is given this time, so the fields come from the versionInfo.json already in the
    // server folder.
    ASSERT_EQ(Pack(next).status, 0);
    info = game::ResourceVersionInfo::FromJson(*FileUtil::ReadAllText((server / "versionInfo.json").string()));
    EXPECT_EQ(info->patchNo, 3);
    EXPECT_EQ(info->whiteList, 1);
    EXPECT_EQ(info->gatewayIp, "g:1");
    Write(dir_, "other.json", R"({"serverGroup": "s2"})");
    next.versionInfo = (dir_ / "other.json").string();
    ASSERT_EQ(Pack(next).status, 0);
    info = game::ResourceVersionInfo::FromJson(*FileUtil::ReadAllText((server / "versionInfo.json").string()));
    // A new template replaces the old fields as a whole and is not merged: whiteList is absent
    // from other.json and falls back to 0.
    EXPECT_EQ(info->whiteList, 0);
    EXPECT_EQ(info->serverGroup, "s2");
}

TEST_F(ServerSideTest, BadServerInputFailsNamingItAndChangesNothing) {
    // change runs after a good first pack and may alter the options, the files on disk or both.
    // Each text in expected must appear in the error output.
    struct Case {
        const char* what;
        std::function<void(PackOptions&)> change;
        std::vector<std::string> expected;  // parts of the message
    };
    const std::vector<Case> cases = {
        {"a template that is not JSON",
         [&](PackOptions& o) {
             // The unquoted key makes this invalid JSON.
             Write(dir_, "t.json", "{whiteList: 1}");
             o.versionInfo = (dir_ / "t.json").string();
         },
         {"t.json", "not JSON"}},
        {"a template that is not an object",
         [&](PackOptions& o) {
             Write(dir_, "t.json", "[1]");
             o.versionInfo = (dir_ / "t.json").string();
         },
         {"t.json", "JSON object"}},
        {"a field the client cannot read",
         [&](PackOptions& o) {
             // This is valid JSON, but the field holds a string where the client reads a number.
             Write(dir_, "t.json", R"({"whiteList": "1"})");
             o.versionInfo = (dir_ / "t.json").string();
         },
         {"t.json", "whiteList"}},
        {"a template that cannot be read",
         [&](PackOptions& o) { o.versionInfo = (dir_ / "missing.json").string(); },
         {"missing.json"}},
        {"an earlier answer the client cannot read",
         [&](PackOptions&) { Write(dir_ / "server", "versionInfo.json", R"({"whiteList": "1"})"); },
         {"server/versionInfo.json", "whiteList", "--version-info"}},
        {"the server folder inside the source",
         [&](PackOptions& o) { o.server = (dir_ / "src/Assets/server").string(); },
         {"inside the source folder"}},
        {"the server folder inside the output",
         [&](PackOptions& o) { o.server = (dir_ / "out/server").string(); },
         {"inside the output folder"}},
        {"the output inside the server folder",
         [&](PackOptions& o) { o.output = (dir_ / "server/out").string(); },
         {"output folder", "lies inside the server folder"}},
        {"the server folder is the output",
         [&](PackOptions& o) { o.server = (dir_ / "out").string(); },
         {"inside the output folder"}},
        {"a server folder that is not one",
         [&](PackOptions& o) {
             // The folder holds a file that no pack wrote, so the pack must not take it over.
             Write(dir_, "notes/a.txt", "mine");
             o.server = (dir_ / "notes").string();
         },
         {"notes", "refusing to replace it"}},
        {"an asset named like the install package",
         [&](PackOptions& o) {
             // Version 3 makes the archive installPackage-3.zip, the very name this asset has.
             Write(dir_ / "src", "installPackage-3.zip", "x");
             o.installPackage = "3";
         },
         {"installPackage-3.zip", "install package"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases leave templates, assets and folders behind, so each one starts from nothing.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const PackOptions good = Options(SmallSource(), dir_ / "out", dir_ / "server", 1);
        // The good pack fills both folders, so that a later failure has something it could damage.
        ASSERT_EQ(Pack(good).status, 0);
        const Tree out = ReadTree(dir_ / "out");
        PackOptions o = good;
        // With another patch number, anything the failing pack wrote would change the digests;
        // repeating patch 1 could hide a write.
        o.patch = 2;
        c.change(o);
        // Read after the change, unlike the output tree above: one case edits versionInfo.json in
        // the server folder itself, and that edit belongs to the state which must survive.
        const Tree server = ReadTree(dir_ / "server");
        const Outcome r = Pack(o);
        EXPECT_EQ(r.status, 2);
        for (const std::string& part : c.expected) EXPECT_NE(r.err.find(part), std::string::npos) << r.err;
        EXPECT_EQ(Digest(ReadTree(dir_ / "out")), Digest(out));
        EXPECT_EQ(Digest(ReadTree(dir_ / "server")), Digest(server));
        // A failed pack must also leave no working folder or file beside its targets.
        for (const auto& entry : fs::directory_iterator(dir_))
            EXPECT_EQ(entry.path().filename().string().find(".packing-"), std::string::npos) << entry.path();
    }
}

TEST(ServerSideOptions, ParseAndRefuse) {
    std::string error;
    auto o = ParsePackOptions({"in", "out", "--server", "srv", "--version-info", "v.json", "--install-package",
                               "1.2_beta-4"},
                              error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->server, "srv");
    EXPECT_EQ(o->versionInfo, "v.json");
    EXPECT_EQ(o->installPackage, "1.2_beta-4");
    struct Bad {
        // expected is a part of the message. For the first two cases it is the missing --server,
        // not the option that was given.
        std::vector<std::string> args;
        const char* expected;
    };
    // The refused versions hold a path step, a leading dot, a space or 65 characters. Dots are
    // fine further in, as "1.2_beta-4" above shows.
    for (const Bad& b : std::vector<Bad>{
             {{"a", "b", "--install-package", "3"}, "--server"},
             {{"a", "b", "--version-info", "v.json"}, "--server"},
             {{"a", "b", "--server", "s", "--install-package", "../3"}, "--install-package"},
             {{"a", "b", "--server", "s", "--install-package", ".3"}, "--install-package"},
             {{"a", "b", "--server", "s", "--install-package", "a b"}, "--install-package"},
             {{"a", "b", "--server", "s", "--install-package", std::string(65, '3')}, "--install-package"},
             {{"a", "b", "--server", ""}, "--server"},
             {{"a", "b", "--server"}, "needs a value"}}) {
        // Cleared so that the message of the previous case cannot match.
        error.clear();
        EXPECT_FALSE(ParsePackOptions(b.args, error)) << b.args.back();
        EXPECT_NE(error.find(b.expected), std::string::npos) << error;
    }
    const std::string usage = PackUsage();
    for (const char* part : {"--server DIR", "--version-info FILE", "--install-package VERSION", "versionInfo.json",
                             "installPackageInfo.info"})
        EXPECT_NE(usage.find(part), std::string::npos) << part;
}

// A client's resource manager in updatable mode over the packaged base content, fetching from the served
// server folder of a later pack: what the update procedures do, step by step.
class Client {
public:
    // The constructor and the destructor reset state that belongs to the process, so two clients
    // must not live at the same time; the test below gives each its own block. The data path is
    // set before the engine starts and the components are created, so they begin with this
    // client's folder.
    Client(const fs::path& base, const fs::path& data) {
        RegisterRuntimeTypes();
        fw::ReferencePool::ClearAll();
        Application::Reset();
        Application::SetPersistentDataPath(data.string());
        engine_ = std::make_unique<Engine>();
        // A constructor cannot return a failure, so the result is kept and reported by Init.
        started_ = engine_->Start();
        object_ = SceneObject::Create("Framework");
        object_->AddComponent<fw::EventComponent>();
        object_->AddComponent<fw::DownloadComponent>();
        resource_ = object_->AddComponent<fw::ResourceComponent>();
        resource_->SetEditorResourceMode(false);
        resource_->SetResourceMode(fw::ResourceMode::Updatable);
        // The packaged base is the read-only side; updates go to the data path, which keeps the
        // base folder unchanged for a second client.
        resource_->SetReadOnlyPath(base.string());
    }
    ~Client() {
        // The engine goes first, while the shared state is still in place. object_ and resource_
        // hold their references until this body has ended.
        engine_.reset();
        Application::Reset();
        fw::ReferencePool::ClearAll();
    }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    fw::ResourceComponent& Resource() { return *resource_; }

    // The resource manager reports through a callback, so the engine has to be stepped until it
    // has come. An engine that did not start is not stepped, and the result is false.
    bool Init() {
        bool done = false;
        resource_->InitResources([&] { done = true; });
        return started_ && StepUntil([&] { return done; });
    }

    // Fetches the version list the answer names when the local one is of another patch.
    bool UpdateList(const game::ResourceVersionInfo& info, std::string& error) {
        // Set before the early return, so the address is in place even when the list is already
        // current. at() throws if the answer names no URL.
        resource_->SetUpdatePrefixUri(info.updateUrlList.at(0));
        if (resource_->CheckVersionList(info.patchNo) == fw::CheckVersionListResult::Updated) return true;
        bool done = false, ok = false;
        // The plain length and hash go in along with the compressed ones. Success sets both flags;
        // failure sets done alone, so the wait ends at once with false and a message. A timeout
        // also gives false but leaves error as it was.
        resource_->UpdateVersionList(
            info.versionListLength, info.versionListHashCode, info.versionListZipLength, info.versionListZipHashCode,
            [&](const std::string&, const std::string&) { done = ok = true; },
            [&](const std::string&, const std::string& message) {
                error = message;
                done = true;
            });
        return StepUntil([&] { return done; }) && ok;
    }

    // The part of the check's result the tests need; the two 64-bit figures of the callback are
    // dropped.
    struct Check {
        bool need = false;
        std::int32_t removed = 0, count = 0;
    };
    Check CheckResources() {
        Check c;
        bool done = false;
        resource_->CheckResources([&](bool need, std::int32_t removed, std::int32_t count, std::int64_t, std::int64_t) {
            c = {need, removed, count};
            done = true;
        });
        // On a timeout the returned values are all zero, which would read as "nothing to update";
        // this expectation marks the test as failed in that case.
        EXPECT_TRUE(StepUntil([&] { return done; }));
        return c;
    }

    bool UpdateResources() {
        bool done = false, ok = false;
        // The callback ends the wait whatever its flag says. The flag decides the result, so a
        // partly failed update gives false.
        resource_->UpdateResources([&](bool all) {
            ok = all;
            done = true;
        });
        return StepUntil([&] { return done; }) && ok;
    }

    // The asset's bytes as the client loads them, or none.
    std::optional<Bytes> Load(const std::string& name) {
        // The result stays empty when loading fails, when the asset is not a TextAsset and when
        // the wait runs out.
        bool done = false;
        std::optional<Bytes> bytes;
        resource_->LoadAsset(
            name,
            [&](const std::string&, std::shared_ptr<Object> asset, float, const Any&) {
                if (auto text = std::dynamic_pointer_cast<TextAsset>(asset)) bytes = text->GetBytes();
                done = true;
            },
            [&](const std::string&, fw::LoadResourceStatus, const std::string&, const Any&) { done = true; });
        StepUntil([&] { return done; });
        return bytes;
    }

private:
    // The limit is 20 s of real time, because downloads take real time, while each step advances
    // the engine by 0.02 s. The condition is tested before the first step, so a callback that has
    // already come costs none, and once more at the end, so one that comes in the last step still
    // counts.
    bool StepUntil(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition() && std::chrono::steady_clock::now() < deadline) {
            engine_->Step(0.02f);
            // The short sleep leaves time to the server and worker threads and is skipped once the
            // condition holds.
            if (!condition()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return condition();
    }

    std::unique_ptr<Engine> engine_;
    bool started_ = false;
    std::shared_ptr<SceneObject> object_;
    std::shared_ptr<fw::ResourceComponent> resource_;
};

TEST_F(ServerSideTest, AClientUpdatesFromTheServedFolderOrFromItsInstallPackage) {
    // The base the client ships with, and a later patch: a changed script, a new file, a file gone.
    const fs::path src = SmallSource();
    // The base is patch 0 and has no server folder, as it stands for what is installed with the
    // client.
    PackOptions base = Options(src, dir_ / "base", "", 0);
    base.server.clear();
    ASSERT_EQ(Pack(base).status, 0);
    Write(src, std::string(kScripts) + "main.bytes", "print('patched')\n");
    Write(src, "Assets/Game/BuildResources/Data/news.txt", "new in patch 2");
    fs::remove(src / "Assets/Game/BuildResources/Lang/English.txt");
    PackOptions patch = Options(src, dir_ / "patch", dir_ / "server", 2);
    patch.installPackage = "3";
    ASSERT_EQ(Pack(patch).status, 0);

    // Declared outside the two blocks, because both clients use its address and it must outlive
    // them.
    VersionService service((dir_ / "server").string(), kServiceKey);
    std::string error;
    ASSERT_TRUE(service.Start("127.0.0.1", 0, error)) << error;
    // The answer is fetched by a direct call, yet the service must be running already: the URL in
    // the answer contains the port it listens on.
    const std::string answer = service.Answer("7b9dacd0", "0", "device", "1.0.0");
    const auto info = game::ResourceExtension::DecodeAnswer(Bytes(answer.begin(), answer.end()));
    ASSERT_EQ(info->patchNo, 2);

    {
        SCOPED_TRACE("downloading the changed files");
        // Each client has its own data folder, so the second cannot find what the first one
        // downloaded.
        Client client(dir_ / "base", dir_ / "data-download");
        ASSERT_TRUE(client.Init()) << client.Resource().InitResourcesError();
        ASSERT_TRUE(client.UpdateList(*info, error)) << error;
        const Client::Check check = client.CheckResources();
        EXPECT_TRUE(check.need);
        EXPECT_EQ(check.count, 2) << "main.bytes and news.txt";
        ASSERT_TRUE(client.UpdateResources()) << client.Resource().LastUpdateError();
        EXPECT_EQ(client.Load("Assets/Game/BuildResources/Data/news.txt"), ToBytes("new in patch 2"));
        auto script = client.Load(std::string(kScripts) + "main.bytes");
        ASSERT_TRUE(script);
        // Scripts load in encrypted form, unlike the text file above, so they are decrypted before
        // the comparison.
        const std::string plain = ToText(game::CryptUtility::DecryptLuaScripts(*script));
        EXPECT_EQ(plain, "print('patched')\n");
        // The file still lies in the base folder; it is the new version list that no longer names
        // it.
        EXPECT_FALSE(client.Load("Assets/Game/BuildResources/Lang/English.txt")) << "gone in patch 2";
        EXPECT_FALSE(client.CheckResources().need) << "a second check finds everything in place";
    }
    {
        SCOPED_TRACE("extracting the install package first");
        const fs::path data = dir_ / "data-install";
        const fs::path readWrite = data / "Resources";
        game::ZipExtractor archive((dir_ / "server/installPackage-3.zip").string());
        // Extraction comes before the client exists, so its first check already finds these files
        // in the Resources folder of its data path.
        for (std::uint64_t i = 0; i < archive.Count(); ++i)
            ASSERT_EQ(archive.Extract(i, readWrite.string()), game::ZipExtractor::Outcome::Written);
        Client client(dir_ / "base", data);
        ASSERT_TRUE(client.Init()) << client.Resource().InitResourcesError();
        // The package does not contain the version list, so the client still has to fetch that
        // from the service.
        ASSERT_TRUE(client.UpdateList(*info, error)) << error;
        EXPECT_FALSE(client.CheckResources().need) << "the extracted files are the patch's";
        // This file is not in the base, and nothing was downloaded but the list, so it can only
        // come from the package.
        EXPECT_TRUE(client.Load("Assets/Game/BuildResources/Data/news.txt"));
    }
}

}  // namespace
}  // namespace vornel::tools
