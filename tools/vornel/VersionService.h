#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vornel::tools {

// The development version-check service and file server on one loopback port: POST /vmgmt/api/version answers
// with the encrypted envelope of the folder's versionInfo.json, GET and HEAD /files/... serve the folder.
//
// The file server answers only regular files below the folder: names with empty, "." or ".." segments,
// backslashes or control characters are not found, and neither is a file whose real path (symbolic links
// resolved, checked on the opened file itself) lies outside the folder. A single byte range ("bytes=A-B",
// "bytes=A-", "bytes=-N") gets 206 with its Content-Range, a range starting at or past the end 416 with
// "bytes */<length>"; several ranges get the whole file.
class VersionService {
public:
    static constexpr const char* kPath = "/vmgmt/api/version";
    static constexpr const char* kFilesPath = "/files";
    static constexpr const char* kInfoFile = "versionInfo.json";

    VersionService(std::string folder, std::string serviceKey);
    ~VersionService();
    VersionService(const VersionService&) = delete;
    VersionService& operator=(const VersionService&) = delete;

    // Bytes per second of each file answer; 0 (the default) sends as fast as the connection takes them.
    // Slow answers let a developer watch an update's progress on loopback. Set before Start.
    void SetRate(std::int64_t bytesPerSecond);
    // Where one line per request goes (the version requests and every file answer); none by default.
    void SetLog(std::function<void(const std::string&)> log);

    // Listens on host:port (0 picks a free port) on a thread of its own; false with a message when it cannot.
    bool Start(const std::string& host, int port, std::string& error);
    void Stop();
    int Port() const;
    std::string BaseUrl() const;
    // The file server's address, ending with "/": what updateUrlList gets.
    std::string FilesUrl() const;

    // The answer to a request carrying these fields: the envelope JSON text.
    std::string Answer(const std::string& version, const std::string& platform, const std::string& mac,
                       const std::string& appVersion) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vornel::tools
