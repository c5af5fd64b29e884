#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/FileUtil.h"
#include "platform/framework/download/DownloadComponent.h"
#include "platform/framework/resource/PatchLayout.h"
#include "platform/framework/resource/VersionList.h"
#include "platform/framework/webrequest/WebRequestComponent.h"
#include "src/app/RuntimeConfig.h"
#include "src/app/boot/ProcedureLua.h"
#include "src/hotupdate/preload/ProcedurePreLoad.h"
#include "src/hotupdate/update/ProcedureInstall.h"
#include "src/hotupdate/update/ProcedureRequestVersionInfo.h"
#include "src/hotupdate/update/ProcedureUpdatableMode.h"
#include "src/hotupdate/version/CryptUtility.h"
#include "src/hotupdate/version/ResourceExtension.h"
#include "src/hotupdate/version/WebRequestEventRegister.h"
#include "tests/boot/BootFixture.h"
#include "tests/update/UpdateServer.h"

namespace vornel::game::test {

using Files = std::map<std::string, std::string>;

// An address nothing answers on: a loopback port that is bound but never listens, so connecting is refused.
class DeadAddress {
public:
    DeadAddress() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t length = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &length);
        port_ = ntohs(addr.sin_port);
    }
    ~DeadAddress() { ::close(fd_); }
    DeadAddress(const DeadAddress&) = delete;
    DeadAddress& operator=(const DeadAddress&) = delete;
    std::string Url(const std::string& path = "/files/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

// The hot-update path on a stepped Android engine: the boot fixture's managers plus the web-request manager,
// its event router and the download manager, the resource manager in Updatable mode over packaged content in
// "content" (read-only root) and persistent data + "/Resources", and a loopback server that is the version
// service and the resource server (its files below "server"). The launch runs with a stored agreement and an
// answered SDK, so each test starts at the version check. Boxes are answered by clicking the loading screen.
class UpdateFixture : public BootFixture {
protected:
    static constexpr const char* kServiceKey = "Tr5uWq8eYn3oKa6j";
    static constexpr const char* kMainScript = "Assets/Game/BuildResources/LuaScripts/main.bytes";

    void SetUp() override {
        BootFixture::SetUp();
        ResourceExtension::Reset();
        RuntimeConfig::Current().Reset();
        server = std::make_unique<UpdateServer>(Path("server"));
        Set(RuntimeConfig::VersionServiceUrl, server->VersionUrl());
        Set(RuntimeConfig::DownloadRetries, "0");
        Application::SetVersion("1.0.5");
        Application::SetPlatform(RuntimePlatform::Android);
        configure = [this] {
            web = root->AddComponent<fw::WebRequestComponent>();
            root->AddComponent<WebRequestEventRegister>();
            download = root->AddComponent<fw::DownloadComponent>();
            download->SetTimeout(5.0f);
            base->SetEditorResourceMode(false);
            resource->SetEditorResourceMode(false);
            resource->SetResourceMode(fw::ResourceMode::Updatable);
            if (configureMore) configureMore();
        };
        // The packaged content: the preload list and the main script at patch 1.
        content = {{AssetUtility::GetPreloadFileListPath(), kMainScript}, {kMainScript, "version = 1"}};
        Package(content, 1);
    }

    void TearDown() override {
        BootFixture::TearDown();
        server.reset();
        ResourceExtension::Reset();
        RuntimeConfig::Current().Reset();
    }

    static void Set(const std::string& key, const std::string& value) {
        std::string error;
        ASSERT_TRUE(RuntimeConfig::Current().Set(key, value, error)) << error;
    }

    // The packaged content and its version list at the read-only root.
    void Package(const Files& files, std::int32_t patch) {
        fw::VersionList list(patch);
        for (const auto& [name, text] : files) {
            WriteContent(name, text);
            Bytes bytes(text.begin(), text.end());
            const auto length = static_cast<std::int64_t>(bytes.size());
            const std::int32_t hash = fw::VersionList::HashCode(bytes);
            list.Add({name, length, hash, length, hash});
        }
        ASSERT_TRUE(FileUtil::WriteAllBytes(Path("content/") + fw::VersionList::kFileName, list.Serialize()));
    }

    // A patch folder of the files on the server; returns its list values.
    fw::PatchLayout::Patch Publish(const Files& files, std::int32_t patch) {
        const std::string source = Path("patch-source-" + std::to_string(++published_));
        std::vector<std::string> names;
        for (const auto& [name, text] : files) {
            EXPECT_TRUE(FileUtil::WriteAllText(FileUtil::Join(source, name), text));
            names.push_back(name);
        }
        return fw::PatchLayout::Write(source, names, patch, server->Folder());
    }

    // The version record the service answers with.
    struct Answer {
        std::int32_t patchNo = 1;
        std::int32_t whiteList = 1;
        std::int32_t forceUpdateApp = 0;
        std::string appUpdateUrl;
        std::vector<std::string> updateUrlList;
        fw::PatchLayout::Patch list;
    };
    Answer DefaultAnswer() const {
        Answer a;
        a.updateUrlList = {server->FilesUrl()};
        return a;
    }
    static std::string Quoted(const std::string& s) {
        std::string out = "\"";
        for (char c : s) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        return out + "\"";
    }
    void Serve(const Answer& a) {
        std::string urls;
        for (const auto& u : a.updateUrlList) urls += (urls.empty() ? "" : ",") + Quoted(u);
        const std::string record =
            "{\"id\":1,\"version\":\"v\",\"patchNo\":" + std::to_string(a.patchNo) +
            ",\"whiteList\":" + std::to_string(a.whiteList) + ",\"forceUpdateApp\":" + std::to_string(a.forceUpdateApp) +
            ",\"appUpdateUrl\":" + Quoted(a.appUpdateUrl) + ",\"versionListLength\":" +
            std::to_string(a.list.VersionListLength) + ",\"versionListHashCode\":" +
            std::to_string(a.list.VersionListHashCode) + ",\"versionListZipLength\":" +
            std::to_string(a.list.VersionListZipLength) + ",\"versionListZipHashCode\":" +
            std::to_string(a.list.VersionListZipHashCode) + ",\"updateUrlList\":[" + urls + "]}";
        const std::string sealed = CryptUtility::ToBase64(CryptUtility::AESEncrypt(record, kServiceKey));
        server->SetAnswer("{\"code\":0,\"data\":\"" + sealed + "\",\"message\":\"\"}");
    }
    // Publishes the files as the patch and answers with it.
    Answer ServePatch(const Files& files, std::int32_t patch) {
        Answer a = DefaultAnswer();
        a.patchNo = patch;
        a.list = Publish(files, patch);
        Serve(a);
        return a;
    }

    // Boots the launch with the agreement stored and the SDK answering, until the launch has handed over.
    // `beforeHandOver` runs just before the SDK answers, once the launch's own checks have passed.
    void BootUpdate(const std::function<void()>& prepare = {}, const std::function<void()>& beforeHandOver = {}) {
        Boot("ProcedureLaunch", [prepare] {
            StoreAgreement();
            if (prepare) prepare();
        });
        ASSERT_TRUE(WaitFor([this] { return SdkCalls("Init()") >= 1; })) << CurrentName();
        if (beforeHandOver) beforeHandOver();
        AnswerSdkInit(0);
        ASSERT_TRUE(WaitFor([this] { return !CurrentIs<ProcedureLaunch>(); })) << CurrentName();
    }

    // A second start of the application: a new process remembers nothing but the files.
    void RestartUpdate(const std::function<void()>& prepare = {}) {
        logs.clear();
        bridge->calls.clear();
        ResourceExtension::Reset();
        BootUpdate(prepare);
    }

    // Steps 20 ms frames (sleeping 1 ms between) until done() holds; false after `seconds`.
    bool WaitFor(const std::function<bool()>& done, double seconds = 10) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (!engine || engine->IsShutDown() || std::chrono::steady_clock::now() > deadline) return done();
            engine->Step(0.02f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // The loading screen's open box: its text when it shows the page asked for, else "".
    static std::string OkBoxText() {
        auto l = Loading();
        return l && Page() == 1 && l->Boxcontroller->SelectedIndex() == 1 ? l->boxTilte->Text() : "";
    }
    static std::string YesNoBoxText() {
        auto l = Loading();
        return l && Page() == 1 && l->Boxcontroller->SelectedIndex() == 0 ? l->boxTilte->Text() : "";
    }
    // Waits for the OK box with the text of the id.
    bool WaitForOk(std::int32_t text, double seconds = 10) {
        return WaitFor([text] { return OkBoxText() == Lang::GetLang(text); }, seconds);
    }
    bool WaitForYesNo(const std::string& text, double seconds = 10) {
        return WaitFor([text] { return YesNoBoxText() == text; }, seconds);
    }
    bool WaitForYesNo(std::int32_t text, double seconds = 10) { return WaitForYesNo(Lang::GetLang(text), seconds); }
    // Until the chain reached the Lua procedure (the content's main script has run).
    bool WaitForGame(double seconds = 10) { return WaitFor([this] { return CurrentIs<ProcedureLua>(); }, seconds); }
    std::string ScriptVersion() const { return lua->Env()->DoString("return tostring(version)", "test")[0].AsString(); }

    std::shared_ptr<ProcedureRequestVersionInfo> VersionCheck() const {
        return procedures->GetProcedure<ProcedureRequestVersionInfo>();
    }
    std::shared_ptr<ProcedureInstall> Install() const { return procedures->GetProcedure<ProcedureInstall>(); }
    std::shared_ptr<ProcedureUpdatableMode> Updater() const { return procedures->GetProcedure<ProcedureUpdatableMode>(); }

    std::string ReadWrite(const std::string& name) const { return FileUtil::Join(resource->ReadWritePath(), name); }

    Files content;
    std::unique_ptr<UpdateServer> server;
    std::shared_ptr<fw::WebRequestComponent> web;
    std::shared_ptr<fw::DownloadComponent> download;
    // Runs at the end of the start object's configuration (after the fixture's own).
    std::function<void()> configureMore;

private:
    int published_ = 0;
};

}  // namespace vornel::game::test
