#pragma once

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/ThreadPerConnection.h"

namespace vornel::fw::test {


// A file server on 127.0.0.1 and an ephemeral port: GET /f/<name> answers the file put under that
// name, with the misbehaviour its Behaviour asks for; an unknown name is 404. Range requests
// ("bytes=N-") are answered by this code, not by the server library, so a file can ignore them.
class DownloadServer {
public:
    struct Behaviour {
        bool ranges = true;         // answers "bytes=N-" with 206 (or 416 from the end on); else 200
        int status = 200;           // another status answers an error page instead of the file
        std::int64_t endsAt = -1;   // the connection drops once the file's bytes up to here are sent
        int endsTimes = 1 << 30;    // ... on this many answers
        std::int64_t holdAt = -1;   // the answer stops here until the gate opens (at most 5 s)
        int holdTimes = 1 << 30;    // ... on this many answers
        std::size_t chunk = 16384;  // bytes per write
        int chunkDelayMs = 0;       // pause after each write
    };
    struct Request {
        std::string name;
        std::string range;  // the Range header, "" when none
    };

    DownloadServer() {
        server_.set_tcp_nodelay(true);
        server_.new_task_queue = [] { return new ThreadPerConnection; };
        server_.Get(R"(/f/(.+))", [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res); });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!server_.is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(server_.is_running());
    }
    ~DownloadServer() {
        OpenGate();
        server_.stop();
        thread_.join();
    }
    DownloadServer(const DownloadServer&) = delete;
    DownloadServer& operator=(const DownloadServer&) = delete;

    std::string Url(const std::string& name) const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/f/" + name;
    }

    void Put(const std::string& name, std::string content) { Put(name, std::move(content), Behaviour()); }
    void Put(const std::string& name, std::string content, Behaviour behaviour) {
        std::lock_guard lock(mutex_);
        files_[name] = File{std::move(content), behaviour, 0};
    }

    void OpenGate() {
        std::lock_guard lock(mutex_);
        gateOpen_ = true;
        gate_.notify_all();
    }

    std::vector<Request> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    std::vector<Request> RequestsFor(const std::string& name) const {
        std::vector<Request> out;
        for (auto& r : Requests())
            if (r.name == name) out.push_back(r);
        return out;
    }
    // Answers being sent now, and the most there were at once.
    int Active() const { return active_; }
    int MostActive() const { return mostActive_; }
    // Answers that stopped at their hold point.
    int Held() const { return held_; }

private:
    struct File {
        std::string content;
        Behaviour behaviour;
        int answers = 0;
    };

    void Serve(const httplib::Request& req, httplib::Response& res) {
        std::string name = req.matches[1];
        std::string range = req.get_header_value("Range");
        // The library would apply the range itself; this server decides.
        const_cast<httplib::Request&>(req).ranges.clear();
        File file;
        int answer = 0;
        {
            std::lock_guard lock(mutex_);
            requests_.push_back({name, range});
            auto it = files_.find(name);
            if (it == files_.end()) {
                res.status = 404;
                res.set_content("no such file", "text/plain");
                return;
            }
            answer = it->second.answers++;
            file = it->second;
        }
        const Behaviour& b = file.behaviour;
        if (b.status != 200) {
            res.status = b.status;
            res.set_content("the server's error page", "text/plain");
            return;
        }
        auto size = static_cast<std::int64_t>(file.content.size());
        std::int64_t from = 0;
        if (b.ranges && range.rfind("bytes=", 0) == 0 && range.back() == '-') {
            from = std::stoll(range.substr(6, range.size() - 7));
            if (from >= size) {
                res.status = 416;
                res.set_header("Content-Range", "bytes */" + std::to_string(size));
                res.set_content("", "text/plain");
                return;
            }
            res.status = 206;
            res.set_header("Content-Range",
                           "bytes " + std::to_string(from) + "-" + std::to_string(size - 1) + "/" + std::to_string(size));
        }
        std::int64_t endsAt = answer < b.endsTimes ? b.endsAt : -1;
        std::int64_t holdAt = answer < b.holdTimes ? b.holdAt : -1;
        auto content = std::make_shared<std::string>(std::move(file.content));
        res.set_content_provider(
            static_cast<std::size_t>(size - from), "application/octet-stream",
            [this, content, from, endsAt, holdAt, b](std::size_t offset, std::size_t, httplib::DataSink& sink) mutable {
                ActiveGuard guard(*this);
                std::int64_t at = from + static_cast<std::int64_t>(offset);
                auto size = static_cast<std::int64_t>(content->size());
                while (at < size) {
                    std::int64_t end = std::min<std::int64_t>(size, at + static_cast<std::int64_t>(b.chunk));
                    if (endsAt >= 0) {
                        if (at >= endsAt) return false;  // drops the connection
                        end = std::min(end, endsAt);
                    }
                    if (holdAt >= 0 && at < holdAt) end = std::min(end, holdAt);
                    if (holdAt >= 0 && at == holdAt) {
                        ++held_;
                        std::unique_lock lock(mutex_);
                        gate_.wait_for(lock, std::chrono::seconds(5), [this] { return gateOpen_; });
                        holdAt = -1;
                    }
                    if (!sink.write(content->data() + at, static_cast<std::size_t>(end - at))) return false;
                    at = end;
                    if (b.chunkDelayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(b.chunkDelayMs));
                }
                return true;
            });
    }

    struct ActiveGuard {
        explicit ActiveGuard(DownloadServer& s) : server(s) {
            int now = ++server.active_;
            int most = server.mostActive_;
            while (now > most && !server.mostActive_.compare_exchange_weak(most, now)) {
            }
        }
        ~ActiveGuard() { --server.active_; }
        DownloadServer& server;
    };

    httplib::Server server_;
    int port_ = -1;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable gate_;
    bool gateOpen_ = false;
    std::map<std::string, File> files_;
    std::vector<Request> requests_;
    std::atomic<int> active_{0};
    std::atomic<int> mostActive_{0};
    std::atomic<int> held_{0};
};

}  // namespace vornel::fw::test
