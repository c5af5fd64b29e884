/*
 * Serves canned HTTP answers over loopback so that web-request tests run against real sockets.
 * Construction registers the routes, binds a port, starts the listening thread and waits for the
 * server to run; after that, tests build addresses with Url and the handlers answer on server
 * threads. The gate flag and the recorded posts are shared with those threads under one mutex,
 * while the two hold counters are atomics.
 */
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/ThreadPerConnection.h"

namespace vornel::fw::test {


// An HTTP server on 127.0.0.1 and an ephemeral port, answering from its own threads:
//   GET  /text           "hello\0world" (binary)         GET /redirect   302 to /text
//   GET  /status/<n>     status n with a body            GET /echo/<n>   the text "<n>"
//   GET  /bytes/<n>      n bytes, length announced       GET /chunked/<n> n bytes, chunked
//   GET  /hold           answers "late" once the gate opens (at the latest after 3 s)
//   POST /post           records the request, answers "ok"
class LoopbackServer {
public:
    struct Posted {
        std::string contentType;
        std::string body;
        std::vector<std::pair<std::string, std::string>> params;  // as the server decodes the form
    };

    LoopbackServer() {
        server_.set_tcp_nodelay(true);
        // httplib calls this when it starts listening and deletes the queue itself, hence the bare
        // new.
        server_.new_task_queue = [] { return new ThreadPerConnection; };
        Route();
        // Binding happens on the constructing thread, so the port is known before the listening
        // thread starts.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!server_.is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(server_.is_running());
    }
    ~LoopbackServer() {
        // Wakes handlers still waiting in /hold, which would otherwise sit out the rest of their 3
        // s. The join must come after stop, which ends the listening loop that the thread runs.
        OpenGate();
        server_.stop();
        thread_.join();
    }
    // The routes and the thread capture this, so the object has to stay at one address.
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    void OpenGate() {
        // Setting the flag under the mutex keeps a waiter from testing it as closed and then
        // missing the notification. The gate stays open, so later /hold requests are answered at
        // once.
        std::lock_guard lock(mutex_);
        gateOpen_ = true;
        gate_.notify_all();
    }
    // /hold requests that have arrived, and those that have been answered.
    int HeldArrived() const { return heldArrived_; }
    int HeldAnswered() const { return heldAnswered_; }

    // Returns a copy, so a test can walk it while handlers append.
    std::vector<Posted> Posts() const {
        std::lock_guard lock(mutex_);
        return posts_;
    }

private:
    void Route() {
        server_.Get("/text", [](const httplib::Request&, httplib::Response& res) {
            // The explicit length keeps the zero byte; built from the bare literal, the string
            // would end after "hello".
            res.set_content(std::string("hello\0world", 11), "application/octet-stream");
        });
        server_.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/text"); });
        server_.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("the server's error page", "text/plain");
        });
        server_.Get(R"(/echo/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.matches[1].str(), "text/plain");
        });
        server_.Get(R"(/bytes/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "application/octet-stream");
        });
        server_.Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            std::size_t total = std::stoul(req.matches[1]);
            // The provider runs after this handler has returned, so it captures total by value.
            // Each call sends at most 256 bytes: 1024 takes four calls, and a fifth with offset
            // 1024 ends the stream.
            res.set_chunked_content_provider("application/octet-stream",
                                             [total](std::size_t offset, httplib::DataSink& sink) {
                                                 if (offset >= total) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 std::string chunk(std::min<std::size_t>(256, total - offset), 'y');
                                                 return sink.write(chunk.data(), chunk.size());
                                             });
        });
        server_.Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
            // Counted before the wait, so a test can tell that a request is parked here.
            ++heldArrived_;
            {
                std::unique_lock lock(mutex_);
                // The predicate covers spurious wakeups and a gate opened earlier. The result is
                // ignored because a timeout gives the same answer.
                gate_.wait_for(lock, std::chrono::seconds(3), [this] { return gateOpen_; });
            }
            res.set_content("late", "text/plain");
            ++heldAnswered_;
        });
        server_.Post("/post", [this](const httplib::Request& req, httplib::Response& res) {
            Posted p{req.get_header_value("Content-Type"), req.body, {}};
            for (const auto& [k, v] : req.params) p.params.emplace_back(k, v);
            // Recorded before the handler returns, so a client that has received "ok" finds its
            // request in Posts.
            std::lock_guard lock(mutex_);
            posts_.push_back(std::move(p));
            res.set_content("ok", "text/plain");
        });
    }

    httplib::Server server_;
    int port_ = -1;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable gate_;
    bool gateOpen_ = false;
    std::atomic<int> heldArrived_{0};
    std::atomic<int> heldAnswered_{0};
    std::vector<Posted> posts_;
};

}  // namespace vornel::fw::test
