#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vornel::tools {

// Writes an install package and its description for a server folder. The package is a ZIP archive of packaged
// files under their asset names (the install step extracts it into the read-write resource folder), the same
// bytes for the same files: entries in the given order, no folder entries, each deflated at level 9 with the
// time stamp 1980-01-01 00:00 and the Unix mode 0644. The description "installPackageInfo.info" is the flag
// "1", the file name, the length in bytes and the lower-case MD5, joined by "#"; a server folder without a
// package gets the flag "0" alone.
class InstallPackageWriter {
public:
    static constexpr const char* kInfoFileName = "installPackageInfo.info";
    static constexpr std::size_t kMaxVersionLength = 64;

    struct File {
        std::string name;  // entry name: the asset name
        std::string path;  // the file to read
    };

    struct Package {
        std::string FileName;
        std::int64_t Length = 0;
        std::string MD5;  // 32 lower-case hexadecimal digits
    };

    // Letters, digits, ".", "-" and "_", at most kMaxVersionLength, not starting with ".".
    static bool IsVersionText(std::string_view version);
    // "installPackage-<version>.zip".
    static std::string FileName(const std::string& version);

    // Writes folder/FileName(version). Throws std::runtime_error naming the file for a file that cannot be
    // read, an archive that cannot be written and a package longer than the description's 32-bit length.
    static Package Write(const std::vector<File>& files, const std::string& version, const std::string& folder);

    // "1#<file name>#<length>#<md5>".
    static std::string Description(const Package& package);
    // "0": no package to install.
    static std::string NoPackageDescription() { return "0"; }

    // 32 lower-case hexadecimal digits of the file's MD5; throws std::runtime_error naming an unreadable file.
    static std::string FileMD5(const std::string& path);
};

}  // namespace vornel::tools
