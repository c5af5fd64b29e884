/*
 * Exercises the client's version check over real HTTP against a small server on the loopback
 * address. The server wraps a JSON record in AES, Base64 and an outer JSON message; the client
 * undoes these layers, stores the record and hands it to a callback together with the one before.
 * Requests finish while frames are stepped, so the tests poll with a bound instead of blocking.
 * The server's handler runs on another thread and shares its recorded forms under a mutex.
 * Failures must report an error, notify the Java bridge and leave the stored record alone.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "platform/engine/Device.h"
#include "platform/engine/JavaBridge.h"
#include "platform/framework/resource/ResourceComponent.h"
#include "platform/framework/webrequest/WebRequestComponent.h"
#include "src/app/RuntimeConfig.h"
#include "src/hotupdate/version/CryptUtility.h"
#include "src/hotupdate/version/ResourceExtension.h"
#include "src/hotupdate/version/ResourceVersionInfo.h"
#include "src/hotupdate/version/VersionTypes.h"
#include "src/hotupdate/version/WebRequestEventRegister.h"
#include "src/sdk/SDKComponent.h"
#include "tests/lua/LuaHostFixture.h"
#include "tests/sdk/SdkTestSupport.h"
#include "tests/webrequest/LoopbackServer.h"

namespace vornel::game::test {
namespace {

// The client has to decrypt with this same key; sealing with another one is how the wrong-key case
// is made.
const std::string kServiceKey = "Tr5uWq8eYn3oKa6j";

// The parts are joined without JSON escaping, so data and message must not contain quotes or
// backslashes. Base64 text meets that rule.
std::string Envelope(int code, const std::string& data, const std::string& message = "") {
    return "{\"code\":" + std::to_string(code) + ",\"data\":\"" + data + "\",\"message\":\"" + message + "\"}";
}

// Encrypts first and encodes second, so the result fits into a JSON string. The client works in
// the opposite order: Base64, then AES, then the record's JSON.
std::string Sealed(const std::string& json, const std::string& key = kServiceKey) {
    return CryptUtility::ToBase64(CryptUtility::AESEncrypt(json, key));
}

// The two raw strings join into one JSON object. Tests rely on its patchNo of 12 and its two
// update addresses.
const std::string kRecord =
    R"({"id":7,"version":"1.2","patchNo":12,"gatewayIp":"127.0.0.1:9000","whiteList":1,"forceUpdateApp":0,)"
    R"("appUpdateUrl":"1.0.1|http://127.0.0.1/app.apk","updateUrlList":["http://127.0.0.1:1/a","http://127.0.0.1:1/b"]})";

// A version-check service on loopback that records the forms it receives and answers as told.
class VersionService {
public:
    VersionService() {
        // Runs on a server thread. The answer, status and delay are read without the lock, so a
        // test changes them only while no request is under way.
        server.Post("/vmgmt/api/version", [this](const httplib::Request& req, httplib::Response& res) {
            {
                // The lock covers just the recording and ends before the delay, so a slow answer
                // does not keep a test from reading the forms.
                std::lock_guard<std::mutex> lock(mutex);
                forms.push_back({req.get_param_value("version"), req.get_param_value("platform"),
                                 req.get_param_value("mac"), req.get_param_value("app_version")});
                contentType = req.get_header_value("Content-Type");
            }
            if (delay.count() > 0) std::this_thread::sleep_for(delay);
            res.status = status;
            res.set_content(answer, "application/json");
        });
        // Set before listening starts, because the server creates its task queue at that moment.
        server.new_task_queue = [] { return new fw::test::ThreadPerConnection; };
        // The system picks a free port, and binding before the thread starts means Url() already
        // has the right number when the constructor returns.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // Waits up to about 2 s for the accept loop, so that the first request finds a running
        // server and stop() has a loop to end.
        for (int i = 0; i < 2000 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~VersionService() {
        // Stopping makes listen_after_bind return, which lets the join finish. Destroying a thread
        // that is still joinable would terminate the program.
        server.stop();
        thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/vmgmt/api/version"; }

    struct Form {
        std::string version, platform, mac, app_version;
    };
    httplib::Server server;
    int port = 0;
    std::thread thread;
    std::mutex mutex;
    std::vector<Form> forms;
    std::string contentType;
    // The default is a valid answer; tests replace it to make the client fail.
    std::string answer = Envelope(0, Sealed(kRecord));
    int status = 200;
    std::chrono::milliseconds delay{0};
};

class VersionServiceTest : public LuaHostFixture {
protected:
    // The service member is built with the fixture, so its address is known here. The bridge, the
    // clean static state and the address are in place before the base class sets up the host.
    void SetUp() override {
        RegisterVersionTypes();
        bridge = std::make_shared<RecordingBridge>();
        JavaBridge::SetCurrent(bridge);
        ResourceExtension::Reset();
        RuntimeConfig::Current().Reset();
        std::string error;
        ASSERT_TRUE(RuntimeConfig::Current().Set(RuntimeConfig::VersionServiceUrl, service.Url(), error)) << error;
        LuaHostFixture::SetUp();
        // Android gives the platform code "0" that the form test expects.
        Application::SetPlatform(RuntimePlatform::Android);
    }
    // The host is taken down first, while the bridge and the settings still exist. The static
    // state is then cleared, so the next test starts with no stored record and its first request
    // has no previous one.
    void TearDown() override {
        LuaHostFixture::TearDown();
        JavaBridge::SetCurrent(nullptr);
        ResourceExtension::Reset();
        RuntimeConfig::Current().Reset();
    }
    void AddComponents() override {
        LuaHostFixture::AddComponents();
        // Kept so that a test can shorten the request timeout.
        web = root->AddComponent<fw::WebRequestComponent>();
        root->AddComponent<WebRequestEventRegister>();
        root->AddComponent<SDKComponent>();
    }

    // Callbacks are counted, not just noted, so a test can tell that exactly one of them ran once.
    struct Outcome {
        int successes = 0, errors = 0;
        std::shared_ptr<ResourceVersionInfo> info, previous;
        std::string error;
    };

    // Sends one request and steps frames until a callback ran (bounded).
    Outcome Request() {
        Outcome o;
        ResourceExtension::RequestVersion(
            resource,
            [&o](std::shared_ptr<ResourceVersionInfo> info, std::shared_ptr<ResourceVersionInfo> previous) {
                ++o.successes;
                o.info = info;
                o.previous = previous;
            },
            [&o](const std::string& message) {
                ++o.errors;
                o.error = message;
            });
        // The answer arrives over a socket from other threads and needs real time: 500 rounds with
        // a 2 ms sleep allow at least 1 s. The loop ends at the first callback of either kind.
        for (int i = 0; i < 500 && o.successes + o.errors == 0; ++i) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Three more frames give a second callback the chance to show up as a count of 2.
        Step(3);
        return o;
    }

    VersionService service;
    std::shared_ptr<RecordingBridge> bridge;
    std::shared_ptr<fw::WebRequestComponent> web;
};

TEST_F(VersionServiceTest, AnswerIsDecodedStoredAndPassedWithThePreviousOne) {
    const Outcome first = Request();
    ASSERT_EQ(first.successes, 1) << first.error;
    EXPECT_EQ(first.errors, 0);
    ASSERT_TRUE(first.info);
    EXPECT_EQ(first.info->patchNo, 12);
    EXPECT_EQ(first.info->gatewayIp, "127.0.0.1:9000");
    EXPECT_EQ(first.info->appUpdateUrl, "1.0.1|http://127.0.0.1/app.apk");
    ASSERT_EQ(first.info->updateUrlList.size(), 2u);
    EXPECT_EQ(first.info->updateUrlList[1], "http://127.0.0.1:1/b");
    // The stored record was cleared in SetUp, so the first answer has no predecessor.
    EXPECT_EQ(first.previous, nullptr);
    EXPECT_EQ(ResourceExtension::GetVersionInfo(resource), first.info);

    const Outcome second = Request();
    ASSERT_EQ(second.successes, 1);
    // Shared pointers compare by address: the second callback must receive the first record
    // itself, not an equal copy.
    EXPECT_EQ(second.previous, first.info);
    EXPECT_EQ(ResourceExtension::GetVersionInfo(resource), second.info);
}

TEST_F(VersionServiceTest, FormCarriesTheBuildIdentityInOrder) {
    Application::SetVersion("3.4.5");
    ASSERT_EQ(Request().successes, 1);
    // The forms are written on the server's thread, so they are read under the same mutex.
    std::lock_guard<std::mutex> lock(service.mutex);
    ASSERT_EQ(service.forms.size(), 1u);
    const auto& f = service.forms[0];
    EXPECT_EQ(f.version, ClientApp::GenericVersion);
    EXPECT_EQ(f.platform, "0");
    EXPECT_EQ(f.mac, Device::UniqueIdentifier());
    EXPECT_EQ(f.app_version, "3.4.5");
    EXPECT_EQ(service.contentType, "application/x-www-form-urlencoded");
    EXPECT_TRUE(Logged(LogType::Log, "version: " + ClientApp::GenericVersion + "  platform: 0  mac: " + f.mac));
    // The identity was written for the next request.
    EXPECT_EQ(*FileUtil::ReadAllText(Application::PersistentDataPath() + "/myid.id"), Device::UniqueIdentifier());
}

TEST_F(VersionServiceTest, PlatformCodes) {
    // Both editors report the same code as Android, and the desktop players report an empty one.
    const std::pair<RuntimePlatform, std::string> cases[] = {
        {RuntimePlatform::Android, "0"},       {RuntimePlatform::IPhonePlayer, "1"},
        {RuntimePlatform::WindowsEditor, "0"}, {RuntimePlatform::OSXEditor, "0"},
        {RuntimePlatform::WindowsPlayer, ""},  {RuntimePlatform::LinuxPlayer, ""},
    };
    for (const auto& [platform, code] : cases) {
        Application::SetPlatform(platform);
        EXPECT_EQ(ResourceExtension::PlatformCode(), code) << Application::PlatformName(platform);
    }
}

TEST_F(VersionServiceTest, DeviceIdentityFile) {
    const std::string path = Application::PersistentDataPath() + "/myid.id";
    // Without the whitelist the mark is sent, yet a missing file is still created.
    ResourceExtension::SetIsUsedWhiteList(resource, false);
    // Each Request adds one form, so the four calls in this test fill forms[0] to forms[3], which
    // are checked together at the end.
    ASSERT_EQ(Request().successes, 1);
    EXPECT_TRUE(FileUtil::IsFile(path));
    // An empty file is replaced by the device identifier, which is sent.
    ResourceExtension::SetIsUsedWhiteList(resource, true);
    // An existing but empty file must not lead to an empty identity being sent.
    ASSERT_TRUE(FileUtil::WriteAllText(path, ""));
    ASSERT_EQ(Request().successes, 1);
    // After SetMyid the file holds the lower-case digest; EnMD5 itself is upper-case.
    ResourceExtension::SetMyid(resource, "player-42");
    ASSERT_EQ(Request().successes, 1);
    // After the reset the device identifier is sent again in place of the digest.
    ResourceExtension::ResetMyid(resource);
    ASSERT_EQ(Request().successes, 1);

    std::string digest = CryptUtility::EnMD5("player-42");
    // The cast to unsigned char is needed because tolower is undefined for negative values.
    for (auto& c : digest) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::lock_guard<std::mutex> lock(service.mutex);
    ASSERT_EQ(service.forms.size(), 4u);
    EXPECT_EQ(service.forms[0].mac, "#no_used_whitelist#");
    EXPECT_EQ(service.forms[1].mac, Device::UniqueIdentifier());
    EXPECT_EQ(service.forms[2].mac, digest);
    EXPECT_EQ(service.forms[3].mac, Device::UniqueIdentifier());
}

TEST_F(VersionServiceTest, BadAnswersReportTheJsonErrorAndKeepTheStoredRecord) {
    // A good answer comes first, so that there is a stored record which the failures could damage.
    ASSERT_EQ(Request().successes, 1);
    const auto stored = ResourceExtension::GetVersionInfo(resource);
    struct Case {
        const char* what;
        std::string body;
        std::string message;
    };
    // Each case breaks a different step of decoding: the outer JSON, the result code, Base64, AES,
    // the type of a field and the shape of the record. For a non-zero code the reported text is
    // the service's own message.
    const Case cases[] = {
        {"not JSON", "<html>busy</html>", "ResourceVersionInfoMessage"},
        {"non-zero code", Envelope(3, "", "client too old"), "client too old"},
        {"data not Base64", Envelope(0, "%%%not-base64%%%"), "Base-64"},
        {"wrong key", Envelope(0, Sealed(kRecord, "Qm7#tLw2Zp9!Xc4v")), "Padding"},
        {"not the record", Envelope(0, Sealed(R"({"patchNo":"twelve"})")), "ResourceVersionInfo.patchNo"},
        {"not an object", Envelope(0, Sealed("[1,2]")), "ResourceVersionInfo"},
    };
    for (const auto& c : cases) {
        // Cleared per case, so the event counted below belongs to this answer.
        bridge->calls.clear();
        service.answer = c.body;
        const Outcome o = Request();
        EXPECT_EQ(o.successes, 0) << c.what;
        ASSERT_EQ(o.errors, 1) << c.what;
        EXPECT_NE(o.error.find(c.message), std::string::npos) << c.what << ": " << o.error;
        EXPECT_GT(bridge->Funnel("GAME_CLIENT_UPDATE_ADDRESS_JSON_ERROR"), 0) << c.what;
        // The same pointer is expected, so a failed answer neither replaces nor clears the record.
        EXPECT_EQ(ResourceExtension::GetVersionInfo(resource), stored) << c.what;
    }
}

TEST_F(VersionServiceTest, HttpErrorStatusIsAConnectFailureAndItsBodyIsNotAnAnswer) {
    // The body is still the valid default answer, so a client that ignored the status would store
    // it and fail the last check.
    service.status = 503;
    const Outcome o = Request();
    EXPECT_EQ(o.successes, 0);
    ASSERT_EQ(o.errors, 1);
    EXPECT_NE(o.error.find("503"), std::string::npos) << o.error;
    EXPECT_GT(bridge->Funnel("GAME_CLIENT_UPDATE_CONNECT_ADDRESS_ERROR"), 0);
    EXPECT_EQ(ResourceExtension::GetVersionInfo(resource), nullptr);
}

TEST_F(VersionServiceTest, ASilentServerFailsAtTheTimeoutWhileFramesRun) {
    // The client gives up after 0.3 s, well before the server answers at 1 s.
    web->SetTimeout(0.3f);
    service.delay = std::chrono::milliseconds(1000);
    const auto before = Time::FrameCount();
    const Outcome o = Request();
    ASSERT_EQ(o.errors, 1);
    // Request() adds three frames after the callback, so more than 10 means that frames kept
    // running during the wait instead of being blocked by it.
    EXPECT_GT(Time::FrameCount() - before, 10);
    EXPECT_GT(bridge->Funnel("GAME_CLIENT_UPDATE_CONNECT_ADDRESS_ERROR"), 0);
}

TEST_F(VersionServiceTest, LuaCallsTheOperationsAsMethodsOfTheResourceManager) {
    host->InitLua();
    // The result table is global because the callbacks fill it in later frames and other chunks
    // read it.
    Run(R"(
        result = {}
        ClientApp.Resource:RequestVersion(function(info, previous)
            result.patch = info.patchNo
            result.first = previous == nil
            result.servers = info.updateUrlList.Count
        end, function(message) result.error = message end)
    )");
    for (int i = 0; i < 500; ++i) {
        Step();
        // Either field ends the wait, so a failed request does not use up the whole bound.
        if (!Run("return result.patch or result.error")[0].IsNone()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    auto r = Run("return result.patch, result.first, result.servers, ClientApp.Resource:GetVersionInfo().patchNo");
    EXPECT_EQ(r[0].AsInt(), 12);
    EXPECT_TRUE(r[1].AsBool());
    EXPECT_EQ(r[2].AsInt(), 2);
    EXPECT_EQ(r[3].AsInt(), 12);
    EXPECT_EQ(Run("return ResourceExtension.Platform.Android")[0].AsString(), "0");
    EXPECT_EQ(Run("return CryptUtility.EnMD5('abc')")[0].AsString(), "900150983CD24FB0D6963F7D28E17F72");
    // The script function takes and returns Lua strings, so the round trip also covers the
    // conversion of the encrypted bytes.
    EXPECT_EQ(Run("return CryptUtility.DecryptLuaScripts(CryptUtility.EncryptLuaScripts('x=1'))")[0].AsString(),
              "x=1");
}

}  // namespace
}  // namespace vornel::game::test
