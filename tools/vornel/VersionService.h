#pragma once

#include <memory>
#include <string>

namespace vornel::tools {

// The development version-check service and file server on one loopback port: POST /vmgmt/api/version answers
// with the encrypted envelope of the folder's versionInfo.json, GET /files/... serves the folder.
class VersionService {
public:
    static constexpr const char* kPath = "/vmgmt/api/version";
    static constexpr const char* kFilesPath = "/files";
    static constexpr const char* kInfoFile = "versionInfo.json";

    VersionService(std::string folder, std::string serviceKey);
    ~VersionService();
    VersionService(const VersionService&) = delete;
    VersionService& operator=(const VersionService&) = delete;

    // Listens on host:port (0 picks a free port) on a thread of its own; false with a message when it cannot.
    bool Start(const std::string& host, int port, std::string& error);
    void Stop();
    int Port() const;
    std::string BaseUrl() const;

    // The answer to a request carrying these fields: the envelope JSON text.
    std::string Answer(const std::string& version, const std::string& platform, const std::string& mac,
                       const std::string& appVersion) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vornel::tools
