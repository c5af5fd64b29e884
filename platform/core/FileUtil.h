#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Any.h"

namespace vornel {

// File and folder access. Paths are UTF-8 text with "/" separators. Operations report failure
// through their result (nullopt, false or an empty list) and never throw; those that take
// `error` put a readable reason there when they fail.
class FileUtil {
public:
    static std::optional<Bytes> ReadAllBytes(const std::string& path);
    static std::optional<std::string> ReadAllText(const std::string& path);

    // Atomic replace: the data goes to a temporary file in the target's folder, is flushed to
    // the device and then renamed over the target, so readers see the old or the new content,
    // never a part. Missing parent folders are created; the temporary is removed on failure.
    static bool WriteAllBytes(const std::string& path, std::span<const std::uint8_t> data, std::string* error = nullptr);
    static bool WriteAllText(const std::string& path, std::string_view text, std::string* error = nullptr);

    // True for a file or a folder.
    static bool Exists(const std::string& path);
    static bool IsFile(const std::string& path);
    static bool IsFolder(const std::string& path);
    // Creates the folder and its missing parents; true when it exists afterwards.
    static bool CreateFolders(const std::string& path, std::string* error = nullptr);
    // Deletes a file (not a folder); true when it was deleted or did not exist.
    static bool DeleteFile(const std::string& path, std::string* error = nullptr);
    // Every file below folder, recursively, in the order the file system gives them, each as
    // folder + "/" + its relative path. Empty when the folder does not exist.
    static std::vector<std::string> ListFiles(const std::string& folder);

    // The file name's extension from its last dot, dot included ("a/b.Txt" gives ".Txt"); ""
    // when the name has no dot, ends with one, or only starts with one (".profile").
    static std::string Extension(std::string_view path);
    // The part after the last "/" ("" for a path ending in "/").
    static std::string FileName(std::string_view path);
    // The part before the last "/" ("" when there is none, "/" for a file in the root).
    static std::string FolderName(std::string_view path);
    // a + "/" + b with exactly one "/" between them; the other one when either is empty.
    static std::string Join(std::string_view a, std::string_view b);
};

}  // namespace vornel
