#include "tools/vornel/PackCommand.h"

#include <fcntl.h>
#include <unistd.h>

#include <lua.hpp>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/FileUtil.h"
#include "platform/framework/resource/PatchLayout.h"
#include "platform/framework/resource/VersionList.h"
#include "src/app/RuntimeConfig.h"
#include "src/app/boot/ProcedurePCLua.h"
#include "src/hotupdate/AssetUtility.h"
#include "src/hotupdate/preload/ProcedurePreLoad.h"
#include "src/hotupdate/version/CryptUtility.h"
#include "tools/vornel/Configuration.h"
#include "tools/vornel/InstallPackageWriter.h"
#include "tools/vornel/VersionInfoFile.h"

namespace vornel::tools {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// What stops a pack: the exit status and the message (without the "vornel pack: " prefix).
struct PackFailure {
    int status;
    std::string message;
};

[[noreturn]] void Fail(int status, std::string message) { throw PackFailure{status, std::move(message)}; }

std::string ErrnoText() { return std::strerror(errno); }

enum class Kind { Script, Tree, Video, Other };

struct SourceFile {
    std::string name;  // asset name: the path below SRC, "/" separated
    fs::path path;
    Kind kind = Kind::Other;
    std::uintmax_t size = 0;
};

struct Layout {
    std::string scriptsRoot = std::string(game::ProcedurePreLoad::kScriptsRoot) + "/";
    std::string treesRoot = std::string(game::ProcedurePreLoad::kBehaviorRoot) + "/";
    std::string videosRoot = std::string(game::ProcedurePreLoad::kVideosRoot) + "/";
    std::string desktopList = scriptsRoot + game::ProcedurePCLua::kListName;
    std::string preloadList = game::AssetUtility::GetPreloadFileListPath();
};

bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

Kind Classify(const Layout& layout, const std::string& name) {
    const std::string ext = FileUtil::Extension(FileUtil::FileName(name));
    if (StartsWith(name, layout.scriptsRoot) && ext == ".bytes" && name != layout.desktopList) return Kind::Script;
    if (StartsWith(name, layout.treesRoot) && ext == ".asset") return Kind::Tree;
    if (StartsWith(name, layout.videosRoot)) return Kind::Video;
    return Kind::Other;
}

// ASCII case folding: the names a case-insensitive file system (a phone's storage, a desktop's disk) cannot
// tell apart.
std::string Fold(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Whether `inner` is `outer` or lies below it, component by component.
bool Within(const fs::path& inner, const fs::path& outer) {
    auto [o, i] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    return o == outer.end();
}

// An absolute, normalised path without a trailing separator.
fs::path Normal(const std::string& path) {
    fs::path p = fs::absolute(path).lexically_normal();
    if (p.filename().empty() && p.has_parent_path() && p != p.root_path()) p = p.parent_path();
    return p;
}

Bytes ReadSource(const SourceFile& file) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(file.path.c_str(), "rb"), &std::fclose);
    if (!f) Fail(2, "cannot read " + file.path.string() + ": " + ErrnoText());
    Bytes bytes;
    bytes.reserve(static_cast<std::size_t>(file.size));
    std::uint8_t buffer[1 << 16];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, f.get())) bytes.insert(bytes.end(), buffer, buffer + n);
    if (std::ferror(f.get())) Fail(2, "cannot read " + file.path.string() + ": " + ErrnoText());
    return bytes;
}

void WriteOutput(const fs::path& path, const Bytes& bytes) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) Fail(1, "cannot create the folder " + path.parent_path().string() + ": " + ec.message());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) Fail(1, "cannot write " + path.string() + ": " + ErrnoText());
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    const std::string writeError = written ? std::string() : ErrnoText();
    if (std::fclose(f) != 0 && written) Fail(1, "cannot write " + path.string() + ": " + ErrnoText());
    if (!written) Fail(1, "cannot write " + path.string() + ": " + writeError);
}

// Every file below `folder`, recursively. Links to files are read through; links to folders are refused
// rather than followed (they can loop) or skipped (content would go missing without a word).
void ListSource(const fs::path& root, const fs::path& folder, std::vector<SourceFile>& out) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    if (ec) Fail(2, "cannot read the folder " + folder.string() + ": " + ec.message());
    for (; it != end; it.increment(ec)) {
        const fs::path path = it->path();
        const fs::file_status link = it->symlink_status(ec);
        if (ec) Fail(2, "cannot read " + path.string() + ": " + ec.message());
        std::error_code statusError;
        const fs::file_status target = fs::is_symlink(link) ? fs::status(path, statusError) : link;
        if (fs::is_directory(target)) {
            if (fs::is_symlink(link)) Fail(2, path.string() + " is a link to a folder; links to folders are not followed");
            ListSource(root, path, out);
            continue;
        }
        if (fs::exists(target) && !fs::is_regular_file(target))
            Fail(2, path.string() + " is not a regular file (a device, pipe or socket cannot be packed)");
        SourceFile file;
        file.path = path;
        file.name = path.lexically_relative(root).generic_string();
        if (!fs::exists(target)) {
            // A dangling link: reading it reports the reason.
            ReadSource(file);
        }
        std::error_code sizeError;
        file.size = fs::file_size(path, sizeError);
        out.push_back(std::move(file));
    }
    if (ec) Fail(2, "cannot read the folder " + folder.string() + ": " + ec.message());
}

// Compiles scripts without running them, as the Lua host will load them: the chunk is named "@" + the asset
// name, so messages read "<asset name>:<line>: <what>".
class ScriptCompiler {
public:
    ScriptCompiler() : L_(luaL_newstate()) {
        if (!L_) Fail(1, "cannot create a Lua state to compile the scripts");
    }
    ~ScriptCompiler() { lua_close(L_); }
    ScriptCompiler(const ScriptCompiler&) = delete;
    ScriptCompiler& operator=(const ScriptCompiler&) = delete;

    // Empty when the chunk compiles, else the compiler's message.
    std::string Check(const Bytes& source, const std::string& assetName) {
        const std::string chunk = "@" + assetName;
        std::string message;
        if (luaL_loadbuffer(L_, reinterpret_cast<const char*>(source.data()), source.size(), chunk.c_str()) != LUA_OK) {
            const char* m = lua_tostring(L_, -1);
            message = FullName(m ? m : "cannot compile", assetName);
        }
        lua_settop(L_, 0);
        return message;
    }

private:
    // Lua shortens a long chunk name to "..." and its last characters; the packer's message names the whole.
    static std::string FullName(const std::string& message, const std::string& assetName) {
        const std::size_t keep = LUA_IDSIZE - 4;
        if (assetName.size() + 1 <= LUA_IDSIZE) return message;
        const std::string shortened = "..." + assetName.substr(assetName.size() - keep);
        return StartsWith(message, shortened) ? assetName + message.substr(shortened.size()) : message;
    }

    lua_State* L_;
};

// The script key for CryptUtility's script format while it lives, then the process's own again.
class ScriptKeyScope {
public:
    explicit ScriptKeyScope(const std::string& key) : saved_(game::CryptUtility::ABPassWord) {
        game::CryptUtility::ABPassWord = key;
    }
    ~ScriptKeyScope() { game::CryptUtility::ABPassWord = saved_; }
    ScriptKeyScope(const ScriptKeyScope&) = delete;
    ScriptKeyScope& operator=(const ScriptKeyScope&) = delete;

private:
    std::string saved_;
};

// The rule of the script format: longer than the tag and starting with it.
bool IsEncryptedScript(const Bytes& bytes) {
    const std::string& tag = game::CryptUtility::LuaHeadName;
    return bytes.size() > tag.size() &&
           std::equal(tag.begin(), tag.end(), bytes.begin(),
                      [](char t, std::uint8_t b) { return static_cast<std::uint8_t>(t) == b; });
}

// Packaged names that would land on one file on a case-insensitive file system (a phone's storage, most
// desktop disks), or where one name is a file and another needs a folder of that name. The generated files
// take part under their own names.
class NameClaims {
public:
    explicit NameClaims(const fs::path& source) : source_(source) {}

    void ClaimGenerated(const std::string& name, const std::string& what) {
        Claim({name, "the generated " + what + " " + name, true});
    }
    void ClaimSource(const std::string& name) { Claim({name, (source_ / name).string(), false}); }

private:
    struct Owner {
        std::string name;
        std::string text;  // how messages name it
        bool generated = false;
    };

    void Claim(const Owner& owner) {
        const std::string folded = Fold(owner.name);
        if (auto it = files_.find(folded); it != files_.end()) {
            const Owner& other = it->second;
            if (other.generated && other.name == owner.name)
                Fail(2, owner.text + " is named like " + other.text + "; rename or remove it");
            Fail(2, "name collision: " + other.text + " and " + owner.text +
                        " differ only in letter case, so they would be one file on a case-insensitive file system");
        }
        if (auto it = folders_.find(folded); it != folders_.end()) Collide(it->second, owner);
        for (std::size_t slash = folded.find('/'); slash != std::string::npos; slash = folded.find('/', slash + 1)) {
            const std::string folder = folded.substr(0, slash);
            if (auto it = files_.find(folder); it != files_.end()) Collide(it->second, owner);
            folders_.emplace(folder, owner);
        }
        files_.emplace(folded, owner);
    }

    [[noreturn]] static void Collide(const Owner& a, const Owner& b) {
        Fail(2, "name collision: " + a.text + " and " + b.text +
                    ": one is a file where the other needs a folder of that name (letter case aside)");
    }

    fs::path source_;
    std::map<std::string, Owner> files_;    // folded name -> its claim
    std::map<std::string, Owner> folders_;  // folded folder -> the first claim below it
};

// A bar redrawn in place on a console. Without one, at most three plain lines (at a quarter, a half and three
// quarters of the bytes), and only once the pack has run for a while, so a quick pack prints only its summary.
class Progress {
public:
    Progress(std::ostream& out, bool console, std::size_t files, std::uintmax_t bytes)
        : out_(out), console_(console), files_(files), bytes_(bytes), start_(Clock::now()), last_(start_) {}
    ~Progress() { Clear(); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void Advance(std::uintmax_t bytes) {
        ++doneFiles_;
        doneBytes_ += bytes;
        const auto now = Clock::now();
        const int percent = Percent();
        if (console_) {
            if (percent == drawnPercent_ && now - last_ < std::chrono::milliseconds(100)) return;
            drawnPercent_ = percent;
            last_ = now;
            Draw(percent);
        } else if (percent >= nextMark_ && percent < 100) {
            nextMark_ = (percent / 25 + 1) * 25;
            if (now - start_ >= std::chrono::seconds(2))
                out_ << "vornel pack: " << doneFiles_ << " of " << files_ << " files (" << percent << "%)" << std::endl;
        }
    }

    // Takes the bar off the line before other output.
    void Clear() {
        if (!console_ || drawnPercent_ < 0) return;
        out_ << '\r' << std::string(kWidth + 40, ' ') << '\r' << std::flush;
        drawnPercent_ = -1;
    }

private:
    static constexpr int kWidth = 30;

    int Percent() const {
        if (bytes_ > 0) return static_cast<int>(std::min<std::uintmax_t>(100, doneBytes_ * 100 / bytes_));
        return files_ > 0 ? static_cast<int>(doneFiles_ * 100 / files_) : 100;
    }

    void Draw(int percent) {
        const int filled = percent * kWidth / 100;
        out_ << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
             << std::string(static_cast<std::size_t>(kWidth - filled), '.') << "] " << percent << "%  " << doneFiles_
             << "/" << files_ << " files" << std::flush;
    }

    std::ostream& out_;
    bool console_;
    std::size_t files_;
    std::uintmax_t bytes_;
    std::size_t doneFiles_ = 0;
    std::uintmax_t doneBytes_ = 0;
    int drawnPercent_ = -1;
    int nextMark_ = 25;
    Clock::time_point start_, last_;
};

// Removes the temporary output unless the pack got as far as swapping it in.
class TemporaryFolder {
public:
    explicit TemporaryFolder(fs::path path) : path_(std::move(path)) {}
    ~TemporaryFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

std::string Count(std::uintmax_t n, const std::string& noun) {
    return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

struct Totals {
    int scripts = 0, encryptedBefore = 0, trees = 0, videos = 0, others = 0;
    int files = 0;
    std::uintmax_t bytes = 0;
};

// The preload list of the pack: scripts, trees and videos, each group sorted by name, then what else SRC's
// own list names (a shader variant collection, say), in its order. Names under the three roots in SRC's
// list are dropped: the groups are generated from the files.
std::string PreloadList(const std::vector<SourceFile>& files, const SourceFile* sourceList,
                        const std::set<std::string>& packaged) {
    std::vector<std::string> names;
    for (Kind kind : {Kind::Script, Kind::Tree, Kind::Video})
        for (const SourceFile& f : files)
            if (f.kind == kind) names.push_back(f.name);
    if (sourceList) {
        const Bytes bytes = ReadSource(*sourceList);
        const std::string text(bytes.begin(), bytes.end());
        std::set<std::string> seen;
        std::size_t line = 0;
        for (std::size_t start = 0; start <= text.size(); ++line) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            std::string name = text.substr(start, end - start);
            start = end + 1;
            if (!name.empty() && name.back() == '\r') name.pop_back();
            if (name.empty()) continue;
            if (name.find(game::ProcedurePreLoad::kScriptsRoot) != std::string::npos ||
                name.find(game::ProcedurePreLoad::kBehaviorRoot) != std::string::npos ||
                name.find(game::ProcedurePreLoad::kVideosRoot) != std::string::npos)
                continue;
            if (!packaged.count(name))
                Fail(2, sourceList->path.string() + ":" + std::to_string(line + 1) + ": names '" + name +
                            "', which is not a file of the source folder");
            if (seen.insert(name).second) names.push_back(name);
        }
    }
    std::string text;
    for (const std::string& name : names) {
        if (!text.empty()) text += '\n';
        text += name;
    }
    return text;
}

// Replaces `out` with `temp` in one step where the file system can exchange two folders (the previous pack
// then lies at `temp`, for the caller to remove), else by two renames.
void SwapIn(const fs::path& temp, const fs::path& out) {
    std::error_code ec;
    if (!fs::exists(out, ec)) {
        fs::rename(temp, out, ec);
        if (ec) Fail(1, "cannot move the new pack into " + out.string() + ": " + ec.message());
        return;
    }
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, out.c_str(), RENAME_EXCHANGE) == 0) return;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        Fail(1, "cannot swap the new pack into " + out.string() + ": " + ErrnoText());
    const fs::path old = temp.string() + ".old";
    fs::remove_all(old, ec);
    fs::rename(out, old, ec);
    if (ec) Fail(1, "cannot move the previous pack " + out.string() + " aside: " + ec.message());
    fs::rename(temp, out, ec);
    if (ec) {
        std::error_code back;
        fs::rename(old, out, back);
        Fail(1, "cannot move the new pack into " + out.string() + ": " + ec.message());
    }
    fs::remove_all(old, ec);
}

// Flushes the new files to the device before they replace the previous pack.
void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) Fail(1, "cannot open " + folder.string() + ": " + ErrnoText());
    const int rc = ::syncfs(fd);
    const std::string error = rc == 0 ? std::string() : ErrnoText();
    ::close(fd);
    if (rc != 0) Fail(1, "cannot flush " + folder.string() + ": " + error);
}

// Links resolved, so a folder reached two ways is one folder.
fs::path RealPath(const fs::path& p) {
    std::error_code e;
    fs::path r = fs::weakly_canonical(p, e);
    return e ? p : r;
}

void CheckFolders(const fs::path& source, const fs::path& out) {
    std::error_code ec;
    if (!fs::is_directory(source, ec)) Fail(2, "source folder not found: " + source.string());
    const fs::path realSource = RealPath(source);
    const fs::path realOut = RealPath(out);
    if (Within(realOut, realSource))
        Fail(2, "the output folder " + out.string() + " lies inside the source folder " + source.string());
    if (Within(realSource, realOut))
        Fail(2, "the source folder " + source.string() + " lies inside the output folder " + out.string());
    if (!fs::exists(out, ec)) return;
    if (!fs::is_directory(out, ec)) Fail(2, out.string() + " exists and is not a folder");
    if (fs::exists(out / fw::VersionList::kFileName, ec) || fs::is_empty(out, ec)) return;
    Fail(2, out.string() + " holds files but no " + fw::VersionList::kFileName +
                ", so it is not an earlier pack; refusing to replace it (give an empty or new folder)");
}

// The server folder lies apart from the source and the output (each is replaced or read whole), and an
// existing one is empty or an earlier server folder (it holds versionInfo.json).
void CheckServerFolder(const fs::path& source, const fs::path& out, const fs::path& server) {
    const fs::path realServer = RealPath(server);
    struct Other {
        fs::path path;
        const char* what;
    };
    for (const Other& other : {Other{source, "source folder"}, Other{out, "output folder"}}) {
        const fs::path real = RealPath(other.path);
        if (Within(realServer, real))
            Fail(2, "the server folder " + server.string() + " lies inside the " + other.what + " " +
                        other.path.string());
        if (Within(real, realServer))
            Fail(2, std::string("the ") + other.what + " " + other.path.string() + " lies inside the server folder " +
                        server.string());
    }
    std::error_code ec;
    if (!fs::exists(server, ec)) return;
    if (!fs::is_directory(server, ec)) Fail(2, server.string() + " exists and is not a folder");
    if (fs::exists(server / VersionInfoFile::kFileName, ec) || fs::is_empty(server, ec)) return;
    Fail(2, server.string() + " holds files but no " + VersionInfoFile::kFileName +
                ", so it is not an earlier server folder; refusing to replace it (give an empty or new folder)");
}

// The fields of versionInfo.json besides the five the pack sets: --version-info, else the earlier server
// folder's own file, else none. Checked before anything is written.
struct VersionInfoTemplate {
    std::string text, source;
};

VersionInfoTemplate ReadVersionInfoTemplate(const PackOptions& o, const fs::path& server) {
    VersionInfoTemplate t;
    if (!o.versionInfo.empty()) {
        t.source = Normal(o.versionInfo).string();
        auto text = FileUtil::ReadAllText(t.source);
        if (!text) Fail(2, "cannot read the version-info file " + t.source);
        t.text = std::move(*text);
    } else if (auto text = FileUtil::ReadAllText((server / VersionInfoFile::kFileName).string())) {
        t.source = (server / VersionInfoFile::kFileName).string() + " (the earlier server folder's; --version-info "
                                                                   "FILE gives others)";
        t.text = std::move(*text);
    }
    try {
        VersionInfoFile::Compose(t.text, t.source, {});
    } catch (const VersionInfoError& e) {
        Fail(2, e.what());
    }
    return t;
}

// What the server side of the pack came to, for the summary.
struct ServerSide {
    fw::PatchLayout::Patch patch;
    std::optional<InstallPackageWriter::Package> package;
    std::uintmax_t bytes = 0;
};

// The server side of the pack, written beside it into a folder of its own: each packaged file compressed as
// it is packed (PatchLayout's names and compression), then the compressed version list of them, versionInfo.json
// and the install package's description, and the install package itself when asked for.
class ServerSideWriter {
public:
    ServerSideWriter(const PackOptions& o, VersionInfoTemplate info, fs::path folder)
        : o_(o), info_(std::move(info)), folder_(std::move(folder)), list_(o.patch) {}

    void Add(const std::string& name, const Bytes& bytes, std::int32_t hash) {
        Bytes zip;
        try {
            zip = fw::PatchLayout::Compress(bytes);
        } catch (const std::exception& e) {
            Fail(1, "cannot compress " + name + ": " + e.what());
        }
        WriteOutput(folder_ / fw::PatchLayout::ResourceFileName(name, hash), zip);
        list_.Add({name, static_cast<std::int64_t>(bytes.size()), hash, static_cast<std::int64_t>(zip.size()),
                   fw::VersionList::HashCode(zip)});
        bytes_ += zip.size();
    }

    // `content` holds the packaged files (the install package is made of them).
    ServerSide Finish(const fs::path& content) {
        ServerSide side;
        try {
            side.patch = fw::PatchLayout::WriteList(list_, folder_.string());
        } catch (const std::exception& e) {
            Fail(1, std::string("cannot write the server folder's version list: ") + e.what());
        }
        VersionInfoFile::Values values;
        values.patchNo = o_.patch;
        values.versionListLength = side.patch.VersionListLength;
        values.versionListHashCode = side.patch.VersionListHashCode;
        values.versionListZipLength = side.patch.VersionListZipLength;
        values.versionListZipHashCode = side.patch.VersionListZipHashCode;
        const std::string json = VersionInfoFile::Compose(info_.text, info_.source, values);
        WriteOutput(folder_ / VersionInfoFile::kFileName, Bytes(json.begin(), json.end()));

        std::string description = InstallPackageWriter::NoPackageDescription();
        if (!o_.installPackage.empty()) {
            std::vector<InstallPackageWriter::File> files;
            for (const auto& entry : list_.Entries()) files.push_back({entry.Name, (content / entry.Name).string()});
            try {
                side.package = InstallPackageWriter::Write(files, o_.installPackage, folder_.string());
            } catch (const std::exception& e) {
                Fail(1, e.what());
            }
            description = InstallPackageWriter::Description(*side.package);
        }
        WriteOutput(folder_ / InstallPackageWriter::kInfoFileName, Bytes(description.begin(), description.end()));
        side.bytes = bytes_ + static_cast<std::uintmax_t>(side.patch.VersionListZipLength) + json.size() +
                     description.size() + (side.package ? static_cast<std::uintmax_t>(side.package->Length) : 0);
        return side;
    }

private:
    const PackOptions& o_;
    VersionInfoTemplate info_;
    fs::path folder_;
    fw::VersionList list_;
    std::uintmax_t bytes_ = 0;
};

int Pack(const PackOptions& o, const std::string& key, std::ostream& out) {
    const auto started = Clock::now();
    const fs::path source = Normal(o.source);
    const fs::path output = Normal(o.output);
    CheckFolders(source, output);
    std::optional<fs::path> server;
    if (!o.server.empty()) server = Normal(o.server);
    VersionInfoTemplate infoTemplate;
    if (server) {
        CheckServerFolder(source, output, *server);
        infoTemplate = ReadVersionInfoTemplate(o, *server);
    }
    const Layout layout;

    std::vector<SourceFile> files;
    ListSource(source, source, files);
    std::sort(files.begin(), files.end(), [](const SourceFile& a, const SourceFile& b) { return a.name < b.name; });

    NameClaims claims(source);
    claims.ClaimGenerated(fw::VersionList::kFileName, "version list");
    claims.ClaimGenerated(layout.preloadList, "preload list");
    // The install step downloads the package into the read-write root, beside the packaged names.
    if (!o.installPackage.empty())
        claims.ClaimGenerated(InstallPackageWriter::FileName(o.installPackage), "install package");
    std::optional<SourceFile> sourceList;
    std::map<std::string, std::string> videoFiles;  // device file name -> video
    std::set<std::string> packaged;
    std::uintmax_t totalBytes = 0;
    for (auto it = files.begin(); it != files.end();) {
        if (!fw::VersionList::IsSafeName(it->name))
            Fail(2, it->path.string() + ": the name cannot be a packaged asset name (no control characters or "
                                        "backslashes)");
        if (it->name == layout.preloadList) {
            // SRC's own preload list is regenerated; only the names it adds are kept.
            sourceList = std::move(*it);
            it = files.erase(it);
            continue;
        }
        claims.ClaimSource(it->name);
        it->kind = Classify(layout, it->name);
        if (it->kind == Kind::Video) {
            // The preload writes each video to deVideos/<file name without extension>.
            std::string device = FileUtil::FileName(it->name);
            device.resize(device.size() - FileUtil::Extension(device).size());
            auto [at, added] = videoFiles.emplace(device, it->path.string());
            if (!added)
                Fail(2, "name collision: the videos " + at->second + " and " + it->path.string() +
                            " would both be written to the device file deVideos/" + device);
        }
        packaged.insert(it->name);
        totalBytes += it->size;
        ++it;
    }

    const std::string folderName = output.filename().string();
    TemporaryFolder temp(output.parent_path() / ("." + folderName + ".packing-" + std::to_string(::getpid())));
    std::error_code ec;
    fs::remove_all(temp.Path(), ec);
    fs::create_directories(temp.Path(), ec);
    if (ec) Fail(1, "cannot create the folder " + temp.Path().string() + ": " + ec.message());

    std::optional<TemporaryFolder> serverTemp;
    std::optional<ServerSideWriter> serverWriter;
    if (server) {
        serverTemp.emplace(server->parent_path() /
                           ("." + server->filename().string() + ".packing-" + std::to_string(::getpid())));
        fs::remove_all(serverTemp->Path(), ec);
        fs::create_directories(serverTemp->Path(), ec);
        if (ec) Fail(1, "cannot create the folder " + serverTemp->Path().string() + ": " + ec.message());
        serverWriter.emplace(o, std::move(infoTemplate), serverTemp->Path());
    }

    const bool console = o.console.value_or(::isatty(STDOUT_FILENO) == 1);
    Progress progress(out, console, files.size(), totalBytes);
    fw::VersionList list(o.patch);
    Totals totals;
    auto add = [&](const std::string& name, const Bytes& bytes) {
        WriteOutput(temp.Path() / name, bytes);
        const std::int32_t hash = fw::VersionList::HashCode(bytes);
        const auto length = static_cast<std::int64_t>(bytes.size());
        // Nothing here is compressed: the compressed length and hash code are the file's own. (A resource
        // server's patch folder, PatchLayout, lists its compressed files.)
        list.Add({name, length, hash, length, hash});
        if (serverWriter) serverWriter->Add(name, bytes, hash);
        ++totals.files;
        totals.bytes += bytes.size();
    };

    ScriptCompiler compiler;
    ScriptKeyScope keyScope(key);
    for (const SourceFile& file : files) {
        Bytes bytes = ReadSource(file);
        switch (file.kind) {
            case Kind::Script: {
                ++totals.scripts;
                Bytes plain;
                if (IsEncryptedScript(bytes)) {
                    ++totals.encryptedBefore;
                    try {
                        plain = game::CryptUtility::DecryptLuaScripts(bytes);
                    } catch (const game::CryptError& e) {
                        Fail(2, file.path.string() + ": the script is encrypted, but not under the scriptKey "
                                                     "setting (" + e.what() + ")");
                    }
                } else {
                    plain = bytes;
                    bytes = game::CryptUtility::EncryptLuaScripts(plain);
                }
                if (std::string error = compiler.Check(plain, file.name); !error.empty()) Fail(2, error);
                break;
            }
            case Kind::Tree: ++totals.trees; break;
            case Kind::Video: ++totals.videos; break;
            case Kind::Other: ++totals.others; break;
        }
        add(file.name, bytes);
        progress.Advance(file.size);
    }
    const std::string preload = PreloadList(files, sourceList ? &*sourceList : nullptr, packaged);
    add(layout.preloadList, Bytes(preload.begin(), preload.end()));
    const Bytes versionList = list.Serialize();
    WriteOutput(temp.Path() / fw::VersionList::kFileName, versionList);
    progress.Clear();
    std::optional<ServerSide> serverSide;
    if (serverWriter) {
        serverSide = serverWriter->Finish(temp.Path());
        SyncFolder(serverTemp->Path());
    }
    SyncFolder(temp.Path());
    SwapIn(temp.Path(), output);
    if (server) SwapIn(serverTemp->Path(), *server);

    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    std::ostringstream time;
    time.precision(seconds < 10 ? 2 : 1);
    time << std::fixed << seconds;
    out << "vornel pack: packed " << source.string() << " into " << output.string() << "\n"
        << "  " << Count(totals.files + 1, "file") << ", " << Count(totals.bytes + versionList.size(), "byte") << ", in "
        << time.str() << " s\n"
        << "  " << Count(totals.scripts, "script") << " (" << totals.encryptedBefore << " already encrypted), "
        << Count(totals.trees, "behaviour tree") << ", " << Count(totals.videos, "video") << ", "
        << Count(totals.others, "other file") << "; the preload list and the version list (patch " << o.patch << ")"
        << std::endl;
    if (serverSide) {
        out << "  server folder " << server->string() << ": patch " << o.patch << ", "
            << Count(static_cast<std::uintmax_t>(serverSide->patch.List.Count()), "compressed file") << " and "
            << serverSide->patch.VersionListFileName << ", " << Count(serverSide->bytes, "byte");
        if (serverSide->package)
            out << "; install package " << serverSide->package->FileName << " ("
                << Count(static_cast<std::uintmax_t>(serverSide->package->Length), "byte") << ")";
        out << "\n  serve it with: vornel serve " << server->string() << std::endl;
    }
    return 0;
}

}  // namespace

int PackCommand(const PackOptions& o) {
    if (!LoadConfiguration("pack", o.config, o.settings)) return 2;
    const std::string key = game::RuntimeConfig::Current().Get(game::RuntimeConfig::ScriptKey);
    try {
        return Pack(o, key, std::cout);
    } catch (const PackFailure& f) {
        std::cerr << "vornel pack: " << f.message << "\n";
        return f.status;
    } catch (const std::exception& e) {
        std::cerr << "vornel pack: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace vornel::tools
