#include "tools/vornel/VersionService.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <httplib.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/core/FileUtil.h"
#include "platform/framework/resource/VersionList.h"
#include "src/hotupdate/version/CryptUtility.h"

namespace vornel::tools {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct VersionService::Impl {
    std::string folder;
    fs::path realFolder;  // the folder with its links resolved: served files must lie below it
    std::string key;
    std::string host;
    int port = 0;
    std::int64_t rate = 0;
    std::function<void(const std::string&)> log;
    std::mutex logMutex;  // requests are answered on the server's worker threads
    httplib::Server server;
    std::thread thread;

    void Log(const std::string& line) {
        if (!log) return;
        std::lock_guard lock(logMutex);
        log(line);
    }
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

// Whether `inner` is `outer` or lies below it, component by component.
bool Within(const fs::path& inner, const fs::path& outer) {
    auto [o, i] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    return o == outer.end();
}

// An open file descriptor, closed with its last holder (the answer's content provider keeps it).
class OpenFile {
public:
    explicit OpenFile(int fd) : fd_(fd) {}
    ~OpenFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int Fd() const { return fd_; }

private:
    int fd_;
};

// The regular file at a name below the folder, or null. The name must be a safe relative name, and the file
// actually opened must lie below the folder: its path is read back from the open descriptor, so a link that
// leads outside is refused even when it is swapped in after the name was checked.
std::shared_ptr<OpenFile> OpenBelow(const fs::path& realFolder, const std::string& name, std::int64_t& length) {
    if (!fw::VersionList::IsSafeName(name)) return nullptr;
    const fs::path path = realFolder / name;
    auto file = std::make_shared<OpenFile>(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file->Fd() < 0) return nullptr;
    std::error_code ec;
    const fs::path opened = fs::read_symlink("/proc/self/fd/" + std::to_string(file->Fd()), ec);
    if (ec || !Within(opened, realFolder) || opened == realFolder) return nullptr;
    struct stat st {};
    if (::fstat(file->Fd(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    // The non-blocking open only kept a FIFO from holding the worker; regular files read as usual.
    ::fcntl(file->Fd(), F_SETFL, ::fcntl(file->Fd(), F_GETFL) & ~O_NONBLOCK);
    length = static_cast<std::int64_t>(st.st_size);
    return file;
}

struct ByteRange {
    std::int64_t first = 0, last = 0;  // inclusive
};

bool ReadNumber(std::string_view text, std::int64_t& value) {
    if (text.empty()) return false;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && p == text.data() + text.size() && value >= 0;
}

// What a Range header asks of a file of `length` bytes: none (the whole file: no header, a form this server
// does not take, or several ranges), a range, or unsatisfiable (first byte at or past the end).
enum class RangeAsk { Whole, Part, Unsatisfiable };

RangeAsk ParseRange(const std::string& header, std::int64_t length, ByteRange& range) {
    static constexpr std::string_view kUnit = "bytes=";
    if (header.compare(0, kUnit.size(), kUnit) != 0) return RangeAsk::Whole;
    const std::string_view spec = std::string_view(header).substr(kUnit.size());
    if (spec.find(',') != std::string_view::npos) return RangeAsk::Whole;
    const std::size_t dash = spec.find('-');
    if (dash == std::string_view::npos) return RangeAsk::Whole;
    const std::string_view a = spec.substr(0, dash), b = spec.substr(dash + 1);
    std::int64_t first = 0, last = 0;
    if (a.empty()) {
        // The last N bytes.
        if (!ReadNumber(b, last)) return RangeAsk::Whole;
        if (last == 0 || length == 0) return RangeAsk::Unsatisfiable;
        range = {std::max<std::int64_t>(0, length - last), length - 1};
        return RangeAsk::Part;
    }
    if (!ReadNumber(a, first)) return RangeAsk::Whole;
    if (b.empty()) {
        last = length - 1;
    } else if (!ReadNumber(b, last) || last < first) {
        return RangeAsk::Whole;
    }
    if (first >= length) return RangeAsk::Unsatisfiable;
    range = {first, std::min(last, length - 1)};
    return RangeAsk::Part;
}

// Sends the bytes [base, base + size) of the file, at most `rate` bytes per second when rate is above 0.
httplib::ContentProvider FileProvider(std::shared_ptr<OpenFile> file, std::int64_t base, std::int64_t rate) {
    // Limited answers go out in pieces of a twentieth of a second, so no wait is long (a stop waits for them).
    const std::size_t chunk =
        rate > 0 ? static_cast<std::size_t>(std::clamp<std::int64_t>(rate / 20, 1, 64 * 1024)) : 64 * 1024;
    auto started = std::make_shared<std::optional<Clock::time_point>>();
    auto buffer = std::make_shared<std::vector<char>>(chunk);
    // The server calls the provider of one answer from one thread, piece after piece.
    return [file, base, rate, chunk, started, buffer](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        if (rate > 0 && !*started) *started = Clock::now();
        const ssize_t n = ::pread(file->Fd(), buffer->data(), std::min(length, chunk),
                                  static_cast<off_t>(base + static_cast<std::int64_t>(offset)));
        // A file cut short while it is sent ends the answer early; the client sees a short body.
        if (n <= 0) return false;
        if (rate > 0) {
            // Sent when the bytes up to the end of this piece fit the rate.
            const std::int64_t through = static_cast<std::int64_t>(offset) + n;
            std::this_thread::sleep_until(**started + std::chrono::microseconds(through * 1000000 / rate));
        }
        return sink.write(buffer->data(), static_cast<std::size_t>(n));
    };
}

}  // namespace

VersionService::VersionService(std::string folder, std::string serviceKey) : impl_(std::make_unique<Impl>()) {
    impl_->folder = std::move(folder);
    impl_->key = std::move(serviceKey);
}

VersionService::~VersionService() { Stop(); }

void VersionService::SetRate(std::int64_t bytesPerSecond) { impl_->rate = std::max<std::int64_t>(0, bytesPerSecond); }

void VersionService::SetLog(std::function<void(const std::string&)> log) { impl_->log = std::move(log); }

std::string VersionService::BaseUrl() const {
    const std::string host = impl_->host.find(':') != std::string::npos ? "[" + impl_->host + "]" : impl_->host;
    return "http://" + host + ":" + std::to_string(impl_->port);
}

std::string VersionService::FilesUrl() const { return BaseUrl() + kFilesPath + "/"; }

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
    // Clients fetch from this server unless the file names other resource servers.
    auto list = info.FindMember("updateUrlList");
    if (list == info.MemberEnd() || !list->value.IsArray() || list->value.Empty()) {
        if (list != info.MemberEnd()) info.RemoveMember(list);
        rapidjson::Value urls(rapidjson::kArrayType);
        const std::string files = FilesUrl();
        urls.PushBack(rapidjson::Value(files.c_str(), info.GetAllocator()), info.GetAllocator());
        info.AddMember("updateUrlList", urls, info.GetAllocator());
    }
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> w(out);
    info.Accept(w);
    const std::string json = out.GetString();
    return Envelope(0, game::CryptUtility::ToBase64(game::CryptUtility::AESEncrypt(json, impl_->key)), "");
}

bool VersionService::Start(const std::string& host, int port, std::string& error) {
    impl_->host = host == "localhost" ? "127.0.0.1" : host;
    std::error_code ec;
    impl_->realFolder = fs::canonical(impl_->folder, ec);
    if (ec || !fs::is_directory(impl_->realFolder)) {
        error = "cannot serve the folder " + impl_->folder + (ec ? ": " + ec.message() : std::string(": not a folder"));
        return false;
    }
    impl_->server.Post(kPath, [this](const httplib::Request& req, httplib::Response& res) {
        const std::string version = req.get_param_value("version"), platform = req.get_param_value("platform");
        const std::string app = req.get_param_value("app_version");
        impl_->Log("version request: version " + version + ", platform \"" + platform + "\", app " + app);
        res.set_content(Answer(version, platform, req.get_param_value("mac"), app), "application/json");
    });
    impl_->server.Get(std::string(kFilesPath) + "/(.*)", [this](const httplib::Request& req, httplib::Response& res) {
        // The server would apply the request's ranges to this answer again, and it gets a range past the end
        // wrong; this handler answers ranges itself, so it takes them off the request (a mutable object of the
        // server's, handed over as const).
        const_cast<httplib::Request&>(req).ranges.clear();
        const std::string name = req.matches[1];
        std::int64_t length = 0;
        auto file = OpenBelow(impl_->realFolder, name, length);
        if (!file) {
            res.status = 404;
            res.set_content("not found\n", "text/plain");
            impl_->Log("file 404 " + name);
            return;
        }
        res.set_header("Accept-Ranges", "bytes");
        ByteRange range{0, length - 1};
        const RangeAsk ask =
            req.has_header("Range") ? ParseRange(req.get_header_value("Range"), length, range) : RangeAsk::Whole;
        if (ask == RangeAsk::Unsatisfiable) {
            res.status = 416;
            res.set_header("Content-Range", "bytes */" + std::to_string(length));
            impl_->Log("file 416 " + name + " (" + req.get_header_value("Range") + " of " + std::to_string(length) +
                       " bytes)");
            return;
        }
        const std::int64_t size = ask == RangeAsk::Part ? range.last - range.first + 1 : length;
        if (ask == RangeAsk::Part) {
            res.status = 206;
            const std::string span = std::to_string(range.first) + "-" + std::to_string(range.last) + "/" +
                                     std::to_string(length);
            res.set_header("Content-Range", "bytes " + span);
            impl_->Log("file 206 " + name + " (bytes " + span + ")");
        } else {
            res.status = 200;
            impl_->Log("file 200 " + name + " (" + std::to_string(length) + " bytes)");
        }
        if (size == 0) {
            res.set_content("", "application/octet-stream");  // the length header without a provider
            return;
        }
        res.set_content_provider(static_cast<std::size_t>(size), "application/octet-stream",
                                 FileProvider(std::move(file), range.first, impl_->rate));
    });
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
