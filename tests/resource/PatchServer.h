/*
 * Serves canned patch files over loopback HTTP so that a test can steer each answer by name. The
 * constructor binds, then runs the accept loop on its own thread; requests arrive in Serve(),
 * which copies the settings for the name and picks a status, replacement bytes or the file on
 * disk. Test and handler threads share the maps and the gate flag, both guarded by one mutex, so
 * settings may change while the server runs. The destructor opens the gate, stops the server, then
 * joins.
 */
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/ThreadPerConnection.h"

#include "platform/core/FileUtil.h"

namespace vornel::fw::test {


// A resource server on 127.0.0.1 and an ephemeral port: GET /patch/<remote name> answers with the file of that
// name below Folder(), or 404. A remote name can be given another status, other bytes, or be held: then the
// first half of its bytes is sent and the answer waits for the gate (at most 5 s) before it ends.
class PatchServer {
public:
    explicit PatchServer(std::string folder) : folder_(std::move(folder)) {
        server_.set_tcp_nodelay(true);
        // One request per connection: stopping the server never waits for an idle kept-alive connection.
        server_.set_keep_alive_max_count(1);
        // httplib owns the returned queue and deletes it.
        server_.new_task_queue = [] { return new ThreadPerConnection; };
        // The capture takes everything after /patch/, slashes included, so a name may lie in
        // subfolders.
        server_.Get(R"(/patch/(.+))", [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res); });
        // Binding happens before the thread starts, so Prefix() already has the chosen port when
        // the constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        // Polls every millisecond for up to 2 s; on a timeout the expectation below records a
        // failure but construction still completes.
        while (!server_.is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(server_.is_running());
    }
    ~PatchServer() {
        // A handler waiting at the gate would otherwise keep its connection busy for up to 5 s.
        OpenGate();
        server_.stop();
        thread_.join();
    }
    PatchServer(const PatchServer&) = delete;
    PatchServer& operator=(const PatchServer&) = delete;

    const std::string& Folder() const { return folder_; }
    std::string Prefix() const { return "http://127.0.0.1:" + std::to_string(port_) + "/patch"; }

    void SetStatus(const std::string& remoteName, int status) {
        std::lock_guard lock(mutex_);
        statuses_[remoteName] = status;
    }
    void SetBytes(const std::string& remoteName, std::string bytes) {
        std::lock_guard lock(mutex_);
        bodies_[remoteName] = std::move(bytes);
    }
    // One gate serves all held names, so holding a second name closes it again for the first as
    // well.
    void Hold(const std::string& remoteName) {
        std::lock_guard lock(mutex_);
        held_[remoteName] = true;
        gateOpen_ = false;
    }
    // Affects later requests only: Serve() reads the hold once, so an answer already held still
    // ends cut short.
    void Release(const std::string& remoteName) {
        std::lock_guard lock(mutex_);
        held_.erase(remoteName);
    }
    // The names stay held. A later request for one still gets half its bytes and then ends at
    // once.
    void OpenGate() {
        std::lock_guard lock(mutex_);
        gateOpen_ = true;
        gate_.notify_all();
    }
    // Requests for the remote name so far (each attempt counts).
    int Requests(const std::string& remoteName) const {
        std::lock_guard lock(mutex_);
        auto it = requests_.find(remoteName);
        return it == requests_.end() ? 0 : it->second;
    }
    // Counts first halves handed to the socket, which tells a test when a held answer has reached
    // the gate.
    int HeldSent() const { return heldSent_; }

private:
    void Serve(const httplib::Request& req, httplib::Response& res) {
        const std::string name = req.matches[1];
        std::optional<int> status;
        std::optional<std::string> body;
        bool hold = false;
        {
            // Copies the settings and drops the lock, so file reads and sending never block the
            // setters.
            std::lock_guard lock(mutex_);
            ++requests_[name];
            if (auto it = statuses_.find(name); it != statuses_.end()) status = it->second;
            if (auto it = bodies_.find(name); it != bodies_.end()) body = it->second;
            hold = held_.count(name) > 0;
        }
        // A set status wins over replacement bytes and over a hold.
        if (status) {
            res.status = *status;
            res.set_content("the server's error page", "text/plain");
            return;
        }
        if (!body) {
            auto text = FileUtil::ReadAllText(FileUtil::Join(folder_, name));
            if (!text) {
                res.status = 404;
                res.set_content("not found", "text/plain");
                return;
            }
            body = std::move(*text);
        }
        if (!hold) {
            res.set_content(*body, "application/octet-stream");
            return;
        }
        // The provider runs after Serve() has returned, so it shares ownership of the bytes.
        auto bytes = std::make_shared<std::string>(std::move(*body));
        res.set_content_provider(bytes->size(), "application/octet-stream",
                                 [this, bytes](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                     // For 10 bytes, the first call sends 0 to 4 and the next, at
                                     // offset 5, waits. A single byte gives half 0, so nothing is
                                     // sent or counted.
                                     const std::size_t half = bytes->size() / 2;
                                     if (offset < half) {
                                         bool ok = sink.write(bytes->data() + offset, half - offset);
                                         ++heldSent_;
                                         return ok;
                                     }
                                     std::unique_lock lock(mutex_);
                                     // Waiting releases the mutex, so OpenGate() and other
                                     // requests can go on.
                                     gate_.wait_for(lock, std::chrono::seconds(5), [this] { return gateOpen_; });
                                     return false;  // the answer ends cut short
                                 });
    }

    std::string folder_;
    httplib::Server server_;
    int port_ = -1;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable gate_;
    bool gateOpen_ = true;
    std::map<std::string, int> statuses_;
    std::map<std::string, std::string> bodies_;
    std::map<std::string, bool> held_;
    std::map<std::string, int> requests_;
    std::atomic<int> heldSent_{0};
};

}  // namespace vornel::fw::test
