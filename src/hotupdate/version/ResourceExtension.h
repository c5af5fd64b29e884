#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/core/Any.h"

namespace vornel::fw {
class ResourceComponent;
}

namespace vornel::game {

class ResourceVersionInfo;

// A version answer that could not be used; what() is the message for the error callback.
class VersionAnswerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using VersionSuccessCallback =
    std::function<void(std::shared_ptr<ResourceVersionInfo> info, std::shared_ptr<ResourceVersionInfo> previous)>;
using VersionErrorCallback = std::function<void(const std::string& message)>;

// Operations the game adds to the resource manager: the version-check request and the device identity it
// sends. Lua calls them as methods of ClientApp.Resource.
//
// The request posts the build identity as a form, the answer is an envelope whose payload is AES-encrypted
// JSON; the latest decoded answer is kept for the update steps. The device identity lives in "myid.id" in
// the persistent data folder. Main thread only.
class ResourceExtension {
public:
    // Platform codes sent to the service.
    struct Platform {
        static constexpr const char* Android = "0";
        static constexpr const char* IOS = "1";
        static constexpr const char* PC = "2";
    };

    static constexpr const char* kMyidFile = "myid.id";
    static constexpr const char* kNoWhitelist = "#no_used_whitelist#";

    // The version-check service's address (the versionServiceUrl setting).
    static std::string patchServerUrl();

    // Posts the version request; later exactly one callback runs (either may be empty).
    static void RequestVersion(const std::shared_ptr<fw::ResourceComponent>& resource,
                               VersionSuccessCallback successCallback, VersionErrorCallback errorCallback);
    // The latest successfully decoded answer; null before the first.
    static std::shared_ptr<ResourceVersionInfo> GetVersionInfo(const std::shared_ptr<fw::ResourceComponent>& resource);
    static void SetIsUsedWhiteList(const std::shared_ptr<fw::ResourceComponent>& resource, bool used_whitelist);
    // Replaces "myid.id" with the lower-case MD5 text of myid.
    static void SetMyid(const std::shared_ptr<fw::ResourceComponent>& resource, const std::string& myid);
    // Replaces "myid.id" with the device's unique identifier.
    static void ResetMyid(const std::shared_ptr<fw::ResourceComponent>& resource);

    // The platform code sent for the running platform.
    static std::string PlatformCode();
    // The identity read for the form: the file's text, else (missing or empty file) the device's identifier,
    // which is then written to the file.
    static std::string ReadDeviceIdentity();
    // Decodes a service answer (envelope, Base64, AES under the versionServiceKey setting, record) without
    // storing it. Throws std::exception with the message the error callback receives: the service's own
    // message for a non-zero code, else what could not be read.
    static std::shared_ptr<ResourceVersionInfo> DecodeAnswer(const Bytes& body);

    static bool is_used_whitelist;

    // Back to the process-start state (tests, a second run in one process).
    static void Reset();

private:
    static std::shared_ptr<ResourceVersionInfo> _resourceVersionInfo;
};

}  // namespace vornel::game
