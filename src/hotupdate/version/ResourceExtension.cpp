/*
 * Asks the version service which content the client needs and keeps the last usable answer.
 * RequestVersion posts a form and attaches a WebRequestEvent as user data; WebRequestEventRegister
 * must have subscribed for its callbacks to run. A successful response goes through DecodeAnswer
 * and replaces _resourceVersionInfo, which GetVersionInfo hands out, while a failure leaves the
 * stored answer alone. The form's identity comes from a small file that SetMyid and ResetMyid
 * rewrite, so their effect shows in the next request.
 */
#include "src/hotupdate/version/ResourceExtension.h"

#include <algorithm>
#include <cctype>

#include "platform/core/FileUtil.h"
#include "platform/engine/Application.h"
#include "platform/engine/Device.h"
#include "platform/framework/FrameworkLog.h"
#include "platform/framework/webrequest/WebForm.h"
#include "platform/framework/webrequest/WebRequestComponent.h"
#include "src/app/ClientApp.h"
#include "src/app/RuntimeConfig.h"
#include "src/hotupdate/AssetUtility.h"
#include "src/hotupdate/version/CryptUtility.h"
#include "src/hotupdate/version/ResourceVersionInfo.h"
#include "src/hotupdate/version/ResourceVersionInfoMessage.h"
#include "src/hotupdate/version/WebRequestEvent.h"
#include "src/sdk/SDKComponent.h"

namespace vornel::game {

bool ResourceExtension::is_used_whitelist = true;
std::shared_ptr<ResourceVersionInfo> ResourceExtension::_resourceVersionInfo;

namespace {

constexpr const char* kConnectError = "GAME_CLIENT_UPDATE_CONNECT_ADDRESS_ERROR";
constexpr const char* kJsonError = "GAME_CLIENT_UPDATE_ADDRESS_JSON_ERROR";

std::string MyidPath() { return FileUtil::Join(Application::PersistentDataPath(), ResourceExtension::kMyidFile); }

// A failed write is only logged, so callers carry on; ReadDeviceIdentity still returns its
// identifier and tries the write again on a later call if the file is still missing.
void WriteMyid(const std::string& text) {
    std::string error;
    if (!FileUtil::WriteAllText(MyidPath(), text, &error))
        fw::FrameworkLog::Error("cannot write the device identity file " + MyidPath() + ": " + error);
}

// Drops a UTF-8 byte order mark first, so that the JSON parser does not meet it before the opening
// brace.
std::string TextOf(const Bytes& bytes) {
    Bytes clean = AssetUtility::CleanUTF8Bom(bytes);
    return std::string(clean.begin(), clean.end());
}

}  // namespace

std::string ResourceExtension::patchServerUrl() { return RuntimeConfig::Current().Get(RuntimeConfig::VersionServiceUrl); }

std::string ResourceExtension::PlatformCode() {
    // The editors report the Android code, so they get the same answer as an Android build. A
    // platform not listed here sends an empty string.
    switch (Application::Platform()) {
        case RuntimePlatform::Android:
        case RuntimePlatform::WindowsEditor:
        case RuntimePlatform::OSXEditor:
        case RuntimePlatform::LinuxEditor:
            return Platform::Android;
        case RuntimePlatform::IPhonePlayer:
            return Platform::IOS;
        default:
            return "";
    }
}

std::string ResourceExtension::ReadDeviceIdentity() {
    const std::string path = MyidPath();
    if (FileUtil::IsFile(path)) {
        auto text = FileUtil::ReadAllText(path);
        if (text && !text->empty()) return *text;
        // An empty or unreadable file is removed and replaced by the device identifier below, so
        // an identity set earlier through SetMyid does not survive a failed read.
        FileUtil::DeleteFile(path);
    }
    const std::string id = Device::UniqueIdentifier();
    WriteMyid(id);
    return id;
}

void ResourceExtension::RequestVersion(const std::shared_ptr<fw::ResourceComponent>& /*resource*/,
                                       VersionSuccessCallback successCallback, VersionErrorCallback errorCallback) {
    auto web = ClientApp::WebRequest.Lock();
    if (!web) {
        fw::FrameworkLog::Error("The web-request manager is missing; the version request cannot be sent.");
        // On this path the error callback runs before RequestVersion returns, so a caller must
        // have its own state ready before the call.
        if (errorCallback) errorCallback("web-request manager missing");
        return;
    }
    auto request = std::make_shared<WebRequestEvent>();
    // The callbacks are captured by value because the response arrives after this function has
    // returned.
    request->OnSuccess = [successCallback, errorCallback](std::int32_t, const Bytes& bytes) {
        std::shared_ptr<ResourceVersionInfo> info;
        try {
            fw::FrameworkLog::Info("ResourceVersionInfo Json: " + TextOf(bytes));
            info = DecodeAnswer(bytes);
        } catch (const std::exception& e) {
            // Every decoding failure ends here, a non-zero service code included, so all of them
            // are tracked under kJsonError. The stored answer is not touched.
            SDKComponent::Track(kJsonError);
            if (errorCallback) errorCallback(e.what());
            return;
        }
        // The new answer is stored before the callback runs, so GetVersionInfo called inside it
        // already returns info. After the first answer previous is null.
        auto previous = _resourceVersionInfo;
        _resourceVersionInfo = info;
        // Errors raised by the callback itself reach the caller unchanged.
        if (successCallback) successCallback(info, previous);
    };
    request->OnFailure = [errorCallback](std::int32_t, const std::string& errorMsg) {
        SDKComponent::Track(kConnectError);
        if (errorCallback) errorCallback(errorMsg);
    };

    auto form = std::make_shared<fw::WebForm>();
    const std::string platform = PlatformCode();
    // The identity is read even when the whitelist is off, so the file is created on the first
    // request either way.
    const std::string identity = ReadDeviceIdentity();
    const std::string mac = is_used_whitelist ? identity : kNoWhitelist;
    form->AddField("version", ClientApp::GenericVersion);
    form->AddField("platform", platform);
    form->AddField("mac", mac);
    form->AddField("app_version", Application::Version());
    // The cast to Object gives the Any its object kind, which RequestEventOf requires before it
    // casts back to WebRequestEvent.
    web->AddWebRequest(patchServerUrl(), form, Any(std::static_pointer_cast<Object>(request)));
    fw::FrameworkLog::Info("version: " + ClientApp::GenericVersion + "  platform: " + platform + "  mac: " + mac);
}

std::shared_ptr<ResourceVersionInfo> ResourceExtension::DecodeAnswer(const Bytes& body) {
    std::shared_ptr<ResourceVersionInfoMessage> message;
    try {
        message = ResourceVersionInfoMessage::FromJson(TextOf(body));
    } catch (const std::exception& e) {
        throw VersionAnswerError(e.what());
    }
    // The payload is decoded only for code 0; otherwise the service's own text becomes the error
    // message.
    if (message->code != 0) throw VersionAnswerError(message->message);
    try {
        // The reverse of how the payload was packed: Base64 outside, AES inside. The key setting
        // must be 16, 24 or 32 bytes long, or the CryptError is turned into a VersionAnswerError
        // below.
        Bytes plain = CryptUtility::AESDecrypt(CryptUtility::FromBase64(message->data),
                                               RuntimeConfig::Current().Get(RuntimeConfig::VersionServiceKey));
        const std::string json = TextOf(plain);
        fw::FrameworkLog::Info("versionJson: " + json);
        return ResourceVersionInfo::FromJson(json);
    } catch (const VersionAnswerError&) {
        throw;
    } catch (const std::exception& e) {
        throw VersionAnswerError(e.what());
    }
}

std::shared_ptr<ResourceVersionInfo> ResourceExtension::GetVersionInfo(const std::shared_ptr<fw::ResourceComponent>&) {
    return _resourceVersionInfo;
}

void ResourceExtension::SetIsUsedWhiteList(const std::shared_ptr<fw::ResourceComponent>&, bool used_whitelist) {
    is_used_whitelist = used_whitelist;
}

void ResourceExtension::SetMyid(const std::shared_ptr<fw::ResourceComponent>&, const std::string& myid) {
    std::string digest = CryptUtility::EnMD5(myid);
    // EnMD5 returns upper-case digits, while the file holds lower case. The lambda takes unsigned
    // char because std::tolower is undefined for negative values.
    std::transform(digest.begin(), digest.end(), digest.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    WriteMyid(digest);
}

void ResourceExtension::ResetMyid(const std::shared_ptr<fw::ResourceComponent>&) { WriteMyid(Device::UniqueIdentifier()); }

// Resets memory only; the identity file on disk stays as it is.
void ResourceExtension::Reset() {
    is_used_whitelist = true;
    _resourceVersionInfo.reset();
}

}  // namespace vornel::game
