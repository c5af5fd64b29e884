#include "tools/vornel/VersionService.h"

#include <httplib.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <iostream>
#include <thread>

#include "platform/core/FileUtil.h"
#include "src/hotupdate/version/CryptUtility.h"

namespace vornel::tools {

struct VersionService::Impl {
    std::string folder;
    std::string key;
    std::string host;
    int port = 0;
    httplib::Server server;
    std::thread thread;
};

namespace {

std::string Envelope(int code, const std::string& data, const std::string& message) {
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> w(out);
    w.StartObject();
    w.Key("code");
    w.Int(code);
    w.Key("data");
    w.String(data.c_str(), static_cast<rapidjson::SizeType>(data.size()));
    w.Key("message");
    w.String(message.c_str(), static_cast<rapidjson::SizeType>(message.size()));
    w.EndObject();
    return out.GetString();
}

}  // namespace

VersionService::VersionService(std::string folder, std::string serviceKey) : impl_(std::make_unique<Impl>()) {
    impl_->folder = std::move(folder);
    impl_->key = std::move(serviceKey);
}

VersionService::~VersionService() { Stop(); }

std::string VersionService::BaseUrl() const {
    const std::string host = impl_->host.find(':') != std::string::npos ? "[" + impl_->host + "]" : impl_->host;
    return "http://" + host + ":" + std::to_string(impl_->port);
}

int VersionService::Port() const { return impl_->port; }

std::string VersionService::Answer(const std::string& version, const std::string& platform, const std::string& mac,
                                   const std::string& appVersion) const {
    if (version.empty() || mac.empty() || appVersion.empty())
        return Envelope(1, "", "the request lacks version, mac or app_version");
    (void)platform;  // "" is a valid code: a platform the service does not know
    rapidjson::Document info;
    const std::string file = FileUtil::Join(impl_->folder, kInfoFile);
    if (auto text = FileUtil::ReadAllText(file)) {
        info.Parse(text->data(), text->size());
        if (info.HasParseError() || !info.IsObject()) return Envelope(2, "", file + " is not a JSON object");
    } else {
        info.SetObject();
        info.AddMember("patchNo", 0, info.GetAllocator());
    }
    if (!info.HasMember("updateUrlList")) {
        rapidjson::Value list(rapidjson::kArrayType);
        const std::string files = BaseUrl() + kFilesPath;
        list.PushBack(rapidjson::Value(files.c_str(), info.GetAllocator()), info.GetAllocator());
        info.AddMember("updateUrlList", list, info.GetAllocator());
    }
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> w(out);
    info.Accept(w);
    const std::string json = out.GetString();
    return Envelope(0, game::CryptUtility::ToBase64(game::CryptUtility::AESEncrypt(json, impl_->key)), "");
}

bool VersionService::Start(const std::string& host, int port, std::string& error) {
    impl_->host = host == "localhost" ? "127.0.0.1" : host;
    impl_->server.Post(kPath, [this](const httplib::Request& req, httplib::Response& res) {
        const std::string version = req.get_param_value("version"), platform = req.get_param_value("platform");
        const std::string app = req.get_param_value("app_version");
        std::cout << "version request: version " << version << ", platform \"" << platform << "\", app " << app
                  << std::endl;
        res.set_content(Answer(version, platform, req.get_param_value("mac"), app), "application/json");
    });
    if (!impl_->server.set_mount_point(kFilesPath, impl_->folder)) {
        error = "cannot serve the folder " + impl_->folder;
        return false;
    }
    impl_->port = port == 0 ? impl_->server.bind_to_any_port(impl_->host) : port;
    if (impl_->port <= 0 || (port != 0 && !impl_->server.bind_to_port(impl_->host, port))) {
        error = "cannot listen on " + impl_->host + ":" + std::to_string(port) + " (is the port in use?)";
        return false;
    }
    impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
    for (int i = 0; i < 2000 && !impl_->server.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void VersionService::Stop() {
    if (!impl_->thread.joinable()) return;
    impl_->server.stop();
    impl_->thread.join();
}

}  // namespace vornel::tools
