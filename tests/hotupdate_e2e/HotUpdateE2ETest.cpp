// The hot update end to end, through the built command: scripts/make-demo-patch.sh packs the demo and its
// patch 2, `vornel serve` serves the patch on a free loopback port, and `vornel run --mode updatable` updates a
// fresh client from the packaged demo to it. Every child process runs under a deadline and is killed and
// reaped when its test ends.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/FileUtil.h"
#include "platform/framework/resource/PatchLayout.h"
#include "platform/framework/resource/VersionList.h"
#include "tests/tools/RawHttp.h"

// POSIX leaves this declaration to the program. Process reads the list to build each child's
// environment.
extern char** environ;

namespace vornel::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kPatchLine = "demo patch 2:";
constexpr const char* kPayload = "Assets/Game/BuildResources/Data/patch2-payload.txt";
constexpr double kRunSeconds = 90;  // the longest any one child may take

// A file that can't be read gives an empty text, so polling a log before the child has created it
// just finds nothing yet.
std::string ReadText(const fs::path& path) { return FileUtil::ReadAllText(path.string()).value_or(""); }

// Polls every 20 ms. The condition is tested before the clock, so it runs at least once even with
// zero seconds, and false is returned only after a failed test past the deadline. A slow condition
// can overrun the limit, since nothing interrupts it.
bool WaitUntil(const std::function<bool()>& condition, double seconds) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// A child process in a process group of its own, its standard output and error in one file. The destructor
// kills the group and reaps the child, so no test leaves a process behind whatever it asserts.
class Process {
public:
    // `environment` entries ("NAME=value") replace or add to the test's own.
    Process(const std::vector<std::string>& args, fs::path log, const std::vector<std::string>& environment = {})
        : log_(std::move(log)) {
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // The caller's entries go in first, then the inherited ones whose name the caller did not
        // set. The compared name keeps its "=", so an override of TMPDIR= does not also drop a
        // variable called TMPDIR2.
        std::vector<std::string> variables = environment;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const std::string name = entry.substr(0, entry.find('=') + 1);
            if (std::none_of(environment.begin(), environment.end(),
                             [&](const std::string& v) { return v.rfind(name, 0) == 0; }))
                variables.push_back(entry);
        }
        // The pointers are collected in a second pass, once the list of variables is complete:
        // growing that vector moves its strings and would leave earlier pointers dangling.
        std::vector<char*> envp;
        for (const std::string& v : variables) envp.push_back(const_cast<char*>(v.c_str()));
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        // File actions run in the order they were added, so descriptor 1 must be opened before it
        // is duplicated onto 2. Both then share one file offset, and errors and normal output
        // follow one another in the log instead of overwriting each other.
        posix_spawn_file_actions_addopen(&actions, 1, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        // Group 0 means a new group whose id is the child's own pid. That is what lets Kill
        // address the whole group as -pid_, including helpers the child started in the same group.
        posix_spawnattr_setpgroup(&attributes, 0);
        // The program is taken as a path, with no search through PATH. On failure pid_ goes back
        // to -1, so Started and Running are false and Kill does nothing; signalling -pid_ with an
        // unset pid would hit something else.
        if (posix_spawn(&pid_, argv[0], &actions, &attributes, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Process() { Kill(); }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool Started() const { return pid_ > 0; }
    std::string Output() const { return ReadText(log_); }

    // Asks without blocking, and reaps the child as a side effect if it has ended. The status is
    // kept because a child can be reaped only once; after that the system may reuse the pid, so
    // status_ also stops further waits and signals on it.
    bool Running() {
        if (pid_ <= 0 || status_) return false;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
        return !status_;
    }

    // The exit status, or none when the child did not end in time (it is then killed).
    std::optional<int> Wait(double seconds) {
        WaitUntil([&] { return !Running(); }, seconds);
        // Running is asked again rather than trusting the result of the poll, so a child that ends
        // right at the deadline still counts as finished.
        if (Running()) {
            Kill();
            return std::nullopt;
        }
        // A child ended by a signal has no exit code and gives none too, so comparing the result
        // with 0 fails for a crash as well as for a timeout.
        return status_ && WIFEXITED(*status_) ? std::optional<int>(WEXITSTATUS(*status_)) : std::nullopt;
    }

    // May be called repeatedly: a child that has already ended is reaped by Running and left
    // alone. Otherwise the blocking waitpid returns only once the child is gone, so callers can
    // rely on it writing nothing afterwards.
    void Kill() {
        if (!Running()) return;
        ::kill(-pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        status_ = status;
    }

private:
    fs::path log_;
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// The value after "KEY=" in the text, up to the next blank.
std::string SettingIn(const std::string& text, const std::string& key) {
    // Uses the first match and gives an empty text when the key is absent. In "a port=80\n" the
    // key "port" is found at 2, the value starts at 7 and the newline is at 9, so two characters,
    // "80", are returned. With no blank after the value, the huge count makes substr run to the
    // end of the text.
    const std::size_t at = text.find(key + "=");
    if (at == std::string::npos) return "";
    const std::size_t start = at + key.size() + 1;
    return text.substr(start, text.find_first_of(" \n", start) - start);
}

// The names whose packaged bytes differ between two packs (new names included).
std::vector<std::string> Changed(const fw::VersionList& before, const fw::VersionList& after) {
    std::vector<std::string> names;
    // Walks the newer list only, so a name that exists just in the older one is not reported.
    for (const auto& entry : after.Entries()) {
        const auto* old = before.Find(entry.Name);
        if (!old || old->HashCode != entry.HashCode || old->Length != entry.Length) names.push_back(entry.Name);
    }
    return names;
}

fw::VersionList ReadList(const fs::path& folder) {
    // An unreadable list reaches Parse as empty bytes; the path goes along with them in both
    // cases.
    const auto bytes = FileUtil::ReadAllBytes((folder / fw::VersionList::kFileName).string());
    return fw::VersionList::Parse(bytes.value_or(Bytes{}), (folder / fw::VersionList::kFileName).string());
}

// Runs one update scenario per test in a folder of its own. The helpers build on each other:
// MakePatch fills the server folder, Serve publishes it and stores the two addresses, Run passes
// those addresses to a client, and RunsPatchedScripts and FileAnswers read the server's log, so
// they need Serve to have been called. MakePatch and Serve use fatal assertions, which only leave
// the helper itself; the tests wrap the calls in ASSERT_NO_FATAL_FAILURE to stop as well.
class HotUpdateE2ETest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name and the process id keep test processes running at the same time out of
        // each other's folders.
        dir_ = fs::temp_directory_path() /
               ("vornel-hotupdate-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                "-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // Dropping the processes kills them, so clients and server are gone before the folder
        // holding their logs and data is deleted.
        clients_.clear();
        server_.reset();
        fs::remove_all(dir_);
    }

    // Packs the demo (base/) and its patch 2 (patch2/, server/) with the recipe.
    void MakePatch(int payloadKib) {
        Process script({"/bin/sh", VORNEL_DEMO_PATCH_SCRIPT, "--vornel", VORNEL_COMMAND, "--payload-kib",
                        std::to_string(payloadKib), (dir_ / "demo").string()},
                       dir_ / "script.log", {"TMPDIR=" + dir_.string()});  // staging goes with the test's folder
        ASSERT_TRUE(script.Started());
        // The result is an optional, and an empty one is unequal to 0, so a script that ran out of
        // time fails here too.
        ASSERT_EQ(script.Wait(kRunSeconds), 0) << script.Output();
        ASSERT_TRUE(fs::exists(Server() / "versionInfo.json")) << script.Output();
    }
    fs::path Base() const { return dir_ / "demo/base"; }
    fs::path Patch() const { return dir_ / "demo/patch2"; }
    fs::path Server() const { return dir_ / "demo/server"; }
    fs::path ReadWrite() const { return dir_ / "data/Resources"; }

    // `vornel serve` on the server folder and a free port; its addresses from what it prints.
    void Serve(const std::string& rate = "") {
        std::vector<std::string> args{VORNEL_COMMAND, "serve", Server().string(), "--port", "0", "--game-port", "0"};
        if (!rate.empty()) args.insert(args.end(), {"--rate", rate});
        server_ = std::make_unique<Process>(args, dir_ / "serve.log");
        ASSERT_TRUE(server_->Started());
        // The server keeps running, so its readiness is taken from its output: the addresses are
        // read only after this setting has shown up, within 20 seconds.
        ASSERT_TRUE(WaitUntil([&] { return server_->Output().find("resourceServerUrls=") != std::string::npos; }, 20))
            << server_->Output();
        serviceUrl_ = SettingIn(server_->Output(), "versionServiceUrl");
        filesUrl_ = SettingIn(server_->Output(), "resourceServerUrls");
        ASSERT_NE(serviceUrl_.find("http://127.0.0.1:"), std::string::npos) << server_->Output();
    }
    std::string ServeLog() const { return server_->Output(); }

    // A client of the packaged demo on the test's data folder (kept across runs, as on a device).
    Process& Run(const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args{VORNEL_COMMAND, "run", "--mode", "updatable", "--content", Base().string(),
                                      "--data", (dir_ / "data").string(), "--answer", "yes", "--entrance",
                                      "ProcedureLaunch", "--platform", "Android", "--set",
                                      "versionServiceUrl=" + serviceUrl_, "--set", "resourceServerUrls=" + filesUrl_,
                                      "--frames", "20000"};
        // A test's own arguments come after the fixed ones.
        args.insert(args.end(), extra.begin(), extra.end());
        // Numbered by start order, run-1.log, run-2.log and so on, because each start truncates
        // its log and would otherwise erase the earlier client's output.
        const fs::path log = dir_ / ("run-" + std::to_string(clients_.size() + 1) + ".log");
        clients_.push_back(std::make_unique<Process>(args, log));
        EXPECT_TRUE(clients_.back()->Started());
        // The vector holds pointers, so this reference stays valid when a later Run makes the
        // vector grow. It ends with TearDown.
        return *clients_.back();
    }

    // Waits for the patched scripts' line; the client is stopped either way.
    ::testing::AssertionResult RunsPatchedScripts(Process& client) {
        // A client that exits early also ends the wait, so a crash is reported at once and not
        // after the full 90 seconds. The line is therefore looked for again below, which also
        // catches text printed just before the exit.
        const bool seen = WaitUntil(
            [&] { return client.Output().find(kPatchLine) != std::string::npos || !client.Running(); }, kRunSeconds);
        const std::string output = client.Output();
        client.Kill();
        if (seen && output.find(kPatchLine) != std::string::npos) return ::testing::AssertionSuccess();
        // Only the last 6000 characters of the client's output are shown.
        return ::testing::AssertionFailure() << "no \"" << kPatchLine << "\" line; the client printed:\n"
                                             << output.substr(output.size() > 6000 ? output.size() - 6000 : 0)
                                             << "\nthe server printed:\n"
                                             << ServeLog();
    }

    // The file answers the server logged after the given offset of its log.
    std::vector<std::string> FileAnswers(std::size_t from = 0) const {
        std::vector<std::string> lines;
        // Passing the log's size from before a run as the offset selects the answers given since
        // then. The clamp keeps substr from throwing on an offset past the end.
        const std::string log = ServeLog().substr(std::min(from, ServeLog().size()));
        std::size_t start = 0;
        // Only lines closed by a newline are looked at, so one the server is still writing is left
        // out.
        for (std::size_t end; (end = log.find('\n', start)) != std::string::npos; start = end + 1)
            if (log.compare(start, 5, "file ") == 0) lines.push_back(log.substr(start, end - start));
        return lines;
    }

    fs::path dir_;
    std::unique_ptr<Process> server_;
    std::vector<std::unique_ptr<Process>> clients_;
    std::string serviceUrl_, filesUrl_;
};

// Finds a text and records a non-fatal failure if it is missing. The test goes on with npos, the
// largest position, so an order check that uses the result may fail as well.
std::size_t Find(const std::string& text, const std::string& part) {
    const std::size_t at = text.find(part);
    EXPECT_NE(at, std::string::npos) << "missing: " << part;
    return at;
}

TEST_F(HotUpdateE2ETest, AFreshClientUpdatesToPatch2AndASecondRunNeedsNoDownload) {
    ASSERT_NO_FATAL_FAILURE(MakePatch(64));
    ASSERT_NO_FATAL_FAILURE(Serve());
    const fw::VersionList base = ReadList(Base()), patch = ReadList(Patch());
    // The expected downloads are computed from the two packs' lists instead of being written out,
    // so they follow the demo's content; the loop below pins three names that must be among them.
    const std::vector<std::string> changed = Changed(base, patch);
    EXPECT_EQ(patch.Patch(), 2);
    for (const char* name : {"Assets/Game/BuildResources/LuaScripts/demo/greeter.bytes",
                             "Assets/Game/BuildResources/LuaScripts/demo/news.bytes", kPayload})
        EXPECT_NE(std::find(changed.begin(), changed.end(), name), changed.end()) << name;

    Process& first = Run();
    ASSERT_TRUE(RunsPatchedScripts(first));
    const std::string out = first.Output();
    // The version check, the list, the download with its progress and speed, then the patched scripts.
    const std::size_t connect = Find(out, "GAME_CLIENT_UPDATE_CONNECT_ADDRESS");
    // The closing quote matters: without it the search would also match the key ending in _END,
    // which begins with the same text.
    const std::size_t download = Find(out, "\"GAME_CLIENT_UPDATE_DOWNLOAD_PATCH_FILE\"");
    const std::size_t downloaded = Find(out, "\"GAME_CLIENT_UPDATE_DOWNLOAD_PATCH_FILE_END\"");
    const std::size_t patched = Find(out, kPatchLine);
    EXPECT_LT(connect, download);
    EXPECT_LT(download, downloaded);
    EXPECT_LT(downloaded, patched);
    Find(out, "screen: version: ver.1.0.0.7b9dacd0.2");
    Find(out, "screen: speed: ");
    const std::size_t full = Find(out, "screen: progress: 100%");
    EXPECT_LT(full, patched);

    // Exactly the changed files were fetched, each once, and each is in place with the patch's bytes.
    std::multiset<std::string> fetched;
    // Status 200 means a whole file, as a fresh client has nothing to resume. The prefix "file 200
    // " is 9 characters long, so in "file 200 a.zip (" the blank before the bracket is at 14 and
    // the 5 characters from 9 on give "a.zip".
    for (const std::string& line : FileAnswers()) {
        EXPECT_EQ(line.rfind("file 200 ", 0), 0u) << line;
        fetched.insert(line.substr(9, line.find(" (") - 9));
    }
    // The server's list, named in versionInfo.json, then every changed file.
    std::smatch hash;
    const std::string info = ReadText(Server() / "versionInfo.json");
    // The hash is stored as a signed number, so the pattern allows a minus sign.
    ASSERT_TRUE(std::regex_search(info, hash, std::regex(R"("versionListHashCode": (-?\d+))"))) << info;
    std::multiset<std::string> expected{
        fw::PatchLayout::VersionListFileName(static_cast<std::int32_t>(std::stol(hash[1])))};
    for (const std::string& name : changed) {
        // The name on the server depends on the resource's name and the patch's hash. Find can't
        // return null here, because the changed names were taken from this same list.
        expected.insert(fw::PatchLayout::ResourceFileName(name, patch.Find(name)->HashCode));
        EXPECT_EQ(FileUtil::ReadAllBytes((ReadWrite() / name).string()),
                  FileUtil::ReadAllBytes((Patch() / name).string()))
            << name;
    }
    // Multisets keep repeats, so a file fetched twice makes them differ just as a missing or extra
    // one does.
    EXPECT_EQ(fetched, expected);

    // Taken before the second client starts, so that only its requests are counted.
    const std::size_t before = ServeLog().size();
    Process& second = Run();
    ASSERT_TRUE(RunsPatchedScripts(second));
    EXPECT_EQ(FileAnswers(before), std::vector<std::string>{}) << "the second run downloads nothing";
    // Searched without quotes, so it rules out both the start key and the _END key.
    EXPECT_EQ(second.Output().find("GAME_CLIENT_UPDATE_DOWNLOAD_PATCH_FILE"), std::string::npos);
}

TEST_F(HotUpdateE2ETest, ARunKilledMidDownloadResumesAndLoadsNoPartialFile) {
    ASSERT_NO_FATAL_FAILURE(MakePatch(1024));
    // The rate limit stretches the larger payload's transfer, so that polling can catch it part
    // way.
    ASSERT_NO_FATAL_FAILURE(Serve("256k"));
    const fw::VersionList patch = ReadList(Patch());
    const auto* payload = patch.Find(kPayload);
    ASSERT_TRUE(payload);
    const std::string remote = fw::PatchLayout::ResourceFileName(kPayload, payload->HashCode);
    // Where the unfinished download is expected: under the remote name with a suffix, apart from
    // the payload's final path.
    const fs::path staged = ReadWrite() / ".update" / (remote + ".download");
    const auto zipLength = static_cast<std::int64_t>(fs::file_size(Server() / remote));

    Process& first = Run();
    std::error_code ec;
    // On an error file_size returns the largest possible number, which would pass the size test
    // while the file doesn't exist yet; checking the error code prevents that. The wait ends at
    // 131072 bytes or more.
    ASSERT_TRUE(WaitUntil([&] { return fs::file_size(staged, ec) >= 128 * 1024 && !ec; }, kRunSeconds))
        << "the payload never started downloading:\n" << first.Output();
    first.Kill();
    // Read after Kill, which has already reaped the client, so the size can't grow any more. It is
    // the mark the resumed request is measured against.
    const std::uintmax_t partial = fs::file_size(staged);
    EXPECT_LT(static_cast<std::int64_t>(partial), zipLength);
    // Killed mid-download: nothing under the payload's name, nothing recorded as verified for it, and the
    // patched scripts never ran.
    EXPECT_FALSE(fs::exists(ReadWrite() / kPayload));
    EXPECT_EQ(ReadText(ReadWrite() / "verified.record").find(kPayload), std::string::npos);
    EXPECT_EQ(first.Output().find(kPatchLine), std::string::npos);

    const std::size_t before = ServeLog().size();
    Process& second = Run();
    ASSERT_TRUE(RunsPatchedScripts(second));
    // The second run asked for the rest of the staged bytes, not the whole file again.
    const std::regex resumed("file 206 " + std::regex_replace(remote, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
                             R"( \(bytes (\d+)-(\d+)/(\d+)\))");
    // Lines that don't match are skipped, so without this flag a run that fetched the whole file
    // again would pass the loop with nothing checked.
    bool sawResume = false;
    for (const std::string& line : FileAnswers(before)) {
        std::smatch m;
        if (!std::regex_match(line, m, resumed)) continue;
        sawResume = true;
        // The first number is where the answer starts: with 131072 bytes staged, a start at 131072
        // passes and a start at 0 fails. The number after the slash is the full length, not the
        // length of the rest.
        EXPECT_GE(std::stoull(m[1]), partial) << line;
        EXPECT_EQ(std::stoll(m[3]), zipLength) << line;
    }
    EXPECT_TRUE(sawResume) << ServeLog().substr(before);
    EXPECT_EQ(FileUtil::ReadAllBytes((ReadWrite() / kPayload).string()),
              FileUtil::ReadAllBytes((Patch() / kPayload).string()));
    // Once finished, the staged file is gone and the payload is recorded as verified, the reverse
    // of the state after the kill.
    EXPECT_FALSE(fs::exists(staged));
    EXPECT_NE(ReadText(ReadWrite() / "verified.record").find(kPayload), std::string::npos);
}

TEST_F(HotUpdateE2ETest, AClientWithTheInstallStepTakesThePackageInsteadOfTheFiles) {
    ASSERT_NO_FATAL_FAILURE(MakePatch(64));
    ASSERT_NO_FATAL_FAILURE(Serve());
    Process& client = Run({"--set", "installPackage=true"});
    ASSERT_TRUE(RunsPatchedScripts(client));
    const std::string out = client.Output();
    // The end of the package's download must be announced before the end of its unpacking. The
    // closing quote keeps the first search from matching a longer key.
    EXPECT_LT(Find(out, "GAME_CLIENT_UPDATE_END_DOWN\""), Find(out, "GAME_CLIENT_UPDATE_END_UNZIP"));
    std::vector<std::string> fetched;
    // Cutting at 9 works whatever the status, because a status code has three digits.
    for (const std::string& line : FileAnswers()) fetched.push_back(line.substr(9, line.find(" (") - 9));
    // Fatal, because the lines below index the three entries.
    ASSERT_EQ(fetched.size(), 3u) << ServeLog();
    EXPECT_EQ(fetched[0], "installPackageInfo.info");
    EXPECT_EQ(fetched[1], "installPackage-3.zip");
    EXPECT_EQ(fetched[2].rfind("version.", 0), 0u) << "then only the version list: the package holds the files";
    EXPECT_FALSE(fs::exists(ReadWrite() / "installPackage-3.zip")) << "the package is deleted once installed";
    EXPECT_EQ(FileUtil::ReadAllBytes((ReadWrite() / kPayload).string()),
              FileUtil::ReadAllBytes((Patch() / kPayload).string()));
}

// Needs no patch: it builds a small server folder by hand, with one file inside, one beside it and
// a link leading from inside to the outer one.
TEST_F(HotUpdateE2ETest, TheStaticServerRefusesPathsOutsideItsFolder) {
    fs::create_directories(dir_ / "demo/server");
    ASSERT_TRUE(FileUtil::WriteAllText((dir_ / "demo/server/inside.txt").string(), "inside"));
    ASSERT_TRUE(FileUtil::WriteAllText((dir_ / "demo/secret.txt").string(), "SECRET"));
    fs::create_symlink(dir_ / "demo/secret.txt", dir_ / "demo/server/link.txt");
    ASSERT_NO_FATAL_FAILURE(Serve());
    // stoi stops at the first character that isn't a digit, so a path after the port does no harm.
    const int port = std::stoi(serviceUrl_.substr(std::string("http://127.0.0.1:").size()));
    // Covers plain and percent-encoded dots, the link, an encoded absolute path and an encoded
    // slash; %2e stands for a dot and %2F for a slash.
    for (const char* target : {"/files/../secret.txt", "/files/%2e%2e/secret.txt", "/files/link.txt",
                               "/files/%2Fetc%2Fpasswd", "/files/..%2Fsecret.txt"}) {
        SCOPED_TRACE(target);
        const tools::test::Answer a = tools::test::Raw(port, "GET", target);
        EXPECT_TRUE(a.status == 404 || a.status == 400) << a.status;
        EXPECT_EQ(a.body.find("SECRET"), std::string::npos);
    }
    // Shows that the server does answer for a proper file, so the refusals above aren't just a
    // server that serves nothing.
    EXPECT_EQ(tools::test::Raw(port, "GET", "/files/inside.txt").body, "inside");
}

}  // namespace
}  // namespace vornel::test
