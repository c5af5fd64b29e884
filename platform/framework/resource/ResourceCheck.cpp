/*
 * Compares local files with the version list in force and works out what must be downloaded. Run
 * reads the lists and the record, rejects unusable input before it touches anything, then sorts
 * each listed file into verified, covered by the package, or pending. Only then does it sweep the
 * read-write root, because the pending files decide which staged downloads stay. The record is
 * rewritten last, from the files verified in this run. Deletions that fail become warnings and do
 * not stop the check.
 */
#include "platform/framework/resource/ResourceCheck.h"

#include <cstdio>
#include <filesystem>
#include <set>
#include <system_error>

#include <zlib.h>

#include "platform/core/FileUtil.h"
#include "platform/framework/resource/PatchLayout.h"

namespace vornel::fw {

namespace fs = std::filesystem;

namespace {

// Goes through u8string so the bytes are taken as UTF-8 whatever the system's narrow encoding is.
fs::path ToPath(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

std::string FromPath(const fs::path& p) {
    // The generic form uses "/" on each platform, which the comparison with list names needs.
    std::u8string s = p.generic_u8string();
    return std::string(s.begin(), s.end());
}

// Reads a list file: nullopt without error when it does not exist.
std::optional<VersionList> ReadList(const std::string& file, std::string& error) {
    // Callers tell the two empty results apart by the error text: it stays empty for an absent
    // file and is set for one that cannot be read or parsed.
    if (!FileUtil::Exists(file)) return std::nullopt;
    auto bytes = FileUtil::ReadAllBytes(file);
    if (!bytes) {
        error = file + ": cannot read the version list";
        return std::nullopt;
    }
    try {
        return VersionList::Parse(*bytes, file);
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

// Every regular file below root, as a "/" separated name relative to it.
std::vector<std::string> RelativeFiles(const std::string& root) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::path base = ToPath(root);
    fs::recursive_directory_iterator it(base, fs::directory_options::skip_permission_denied, ec);
    // A root that does not exist or cannot be opened counts as having no files.
    if (ec) return names;
    for (fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        std::error_code typeError;
        if (it->is_regular_file(typeError)) names.push_back(FromPath(it->path().lexically_relative(base)));
    }
    return names;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

bool ResourceCheck::IsReserved(std::string_view assetName) {
    if (assetName == VersionList::kFileName || assetName == VerifiedRecord::kFileName) return true;
    // The "/" test keeps similar names free: ".update" and ".update/a" are reserved, ".updates" is
    // not.
    std::string_view staging = kStagingFolder;
    return assetName == staging ||
           (StartsWith(assetName, staging) && assetName.size() > staging.size() && assetName[staging.size()] == '/');
}

std::string ResourceCheck::StagingName(const std::string& remoteName) {
    return std::string(kStagingFolder) + "/" + remoteName;
}

std::optional<ResourceCheck::FileHash> ResourceCheck::HashFile(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    uLong crc = crc32_z(0L, Z_NULL, 0);
    std::int64_t length = 0;
    unsigned char chunk[64 * 1024];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        crc = crc32_z(crc, chunk, n);
        length += static_cast<std::int64_t>(n);
    }
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return std::nullopt;
    return FileHash{length, static_cast<std::int32_t>(static_cast<std::uint32_t>(crc))};
}

ResourceCheck::Local ResourceCheck::ReadLocal(const std::string& readOnlyRoot, const std::string& readWriteRoot) {
    Local local;
    local.packaged = ReadList(FileUtil::Join(readOnlyRoot, VersionList::kFileName), local.packagedError);
    local.readWrite = ReadList(FileUtil::Join(readWriteRoot, VersionList::kFileName), local.readWriteError);
    local.record = VerifiedRecord::Read(FileUtil::Join(readWriteRoot, VerifiedRecord::kFileName));
    return local;
}

ResourceCheck::Result ResourceCheck::Run(const std::string& readOnlyRoot, const std::string& readWriteRoot,
                                         const std::set<std::string, std::less<>>& suspects) {
    Result r;
    r.local = ReadLocal(readOnlyRoot, readWriteRoot);
    // Must come before Current(), which would quietly fall back to the packaged list when the
    // read-write one is damaged.
    if (!r.local.readWriteError.empty()) {
        r.error = r.local.readWriteError;
        return r;
    }
    const VersionList* list = r.local.Current();
    if (!list) {
        r.error = "no version list: neither " + FileUtil::Join(readWriteRoot, VersionList::kFileName) + " nor " +
                  FileUtil::Join(readOnlyRoot, VersionList::kFileName) + " exists";
        return r;
    }
    // A separate pass ahead of the main loop, so that a bad name found late cannot leave earlier
    // files already deleted.
    for (const VersionList::Entry& e : list->Entries()) {
        if (IsReserved(e.Name)) {
            r.error = "the version list names \"" + e.Name + "\", which the read-write folder keeps for itself";
            return r;
        }
    }
    if (!r.local.packagedError.empty()) r.warnings.push_back(r.local.packagedError + " (packaged files are not used)");
    const VersionList* packaged = r.local.packaged ? &*r.local.packaged : nullptr;

    auto remove = [&](const std::string& path) {
        std::string error;
        if (!FileUtil::DeleteFile(path, &error)) r.warnings.push_back(error);
    };

    for (const VersionList::Entry& e : list->Entries()) {
        const std::string path = FileUtil::Join(readWriteRoot, e.Name);
        bool current = false;
        if (FileUtil::IsFile(path)) {
            // Read before any hashing: if the file is written meanwhile, the recorded time is the
            // older one and the next run hashes the file again.
            std::optional<std::int64_t> time = VerifiedRecord::WriteTimeOf(path);
            std::error_code ec;
            auto size = static_cast<std::int64_t>(fs::file_size(ToPath(path), ec));
            auto recorded = r.local.record.find(e.Name);
            // The cheap path, which trusts the record without opening the file. A suspect skips it
            // and has to pass the hash below.
            if (time && !ec && !suspects.count(e.Name) && recorded != r.local.record.end() &&
                recorded->second.Length == e.Length &&
                recorded->second.HashCode == e.HashCode && recorded->second.WriteTime == *time && size == e.Length) {
                current = true;
            } else if (time && !ec && size == e.Length) {
                std::optional<FileHash> hash = HashFile(path);
                current = hash && hash->Length == e.Length && hash->HashCode == e.HashCode;
            }
            if (current) {
                // A current file has passed a branch that requires the time, so it has a value
                // here.
                r.verified[e.Name] = VerifiedRecord::Entry{e.Name, e.Length, e.HashCode, *time};
            } else {
                remove(path);
            }
        }
        if (current) continue;
        const VersionList::Entry* p = packaged ? packaged->Find(e.Name) : nullptr;
        // When the packaged list is itself in force, each entry matches itself and nothing becomes
        // pending.
        if (p && p->Length == e.Length && p->HashCode == e.HashCode) continue;
        r.updates.push_back(e);
        r.updateTotalLength += e.Length;
        r.updateTotalZipLength += e.ZipLength;
    }

    std::set<std::string, std::less<>> staged;
    for (const VersionList::Entry& e : r.updates)
        staged.insert(StagingName(PatchLayout::ResourceFileName(e.Name, e.HashCode)));
    // The names are collected in full first, so deleting does not disturb a running directory
    // walk.
    for (const std::string& name : RelativeFiles(readWriteRoot)) {
        if (name == VersionList::kFileName || name == VerifiedRecord::kFileName) continue;
        if (IsReserved(name)) {
            // A staged download (or its partial form, the name plus a suffix) that a pending file still needs.
            auto it = staged.upper_bound(name);
            // The step back gives the greatest staged name not above this one. For
            // ".update/a.0000001a.z.tmp" that is ".update/a.0000001a.z" if it is pending, and the
            // added "." accepts the partial file.
            bool needed = it != staged.begin() && (name == *std::prev(it) || StartsWith(name, *std::prev(it) + "."));
            if (!needed) remove(FileUtil::Join(readWriteRoot, name));
            continue;
        }
        if (list->Find(name)) continue;
        remove(FileUtil::Join(readWriteRoot, name));
        ++r.removedCount;
    }

    // Skipped only when the record is unchanged and has no file, so a root without verified files
    // does not gain an empty one.
    if (r.verified != r.local.record || FileUtil::Exists(FileUtil::Join(readWriteRoot, VerifiedRecord::kFileName))) {
        std::string error;
        if (!VerifiedRecord::Rewrite(FileUtil::Join(readWriteRoot, VerifiedRecord::kFileName), r.verified, &error))
            r.warnings.push_back(error);
    }
    r.ok = true;
    return r;
}

}  // namespace vornel::fw
