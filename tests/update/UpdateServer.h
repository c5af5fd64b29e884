/*
 * Runs a real HTTP server on the loopback interface, so that update code can be driven through its
 * actual network path and made to fail by file name. The test thread changes the answer and the
 * faults through setters, while the handlers run on the server's threads; one mutex guards the
 * answer, faults, forms and counts they share. The constructor starts the server and the
 * destructor stops it. The port chosen by the first start is kept, so URLs handed out earlier
 * still hold after Stop() and Start().
 */
#pragma once

#include <httplib.h>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/FileUtil.h"
#include "tests/support/ThreadPerConnection.h"

namespace vornel::game::test {

// The version service and a resource server on 127.0.0.1, one port:
//   POST /vmgmt/api/version   records the form and answers as SetAnswer says
//   GET  /files/<name>         the file <name> below Folder(), or 404
// A file name can be given a status, other bytes, or be cut (half its bytes, then the connection closes).
// Stop() and Start() take the server down and up again on the same port (connections are refused between).
class UpdateServer {
public:
    struct Form {
        std::string version, platform, mac, app_version;
    };

    explicit UpdateServer(std::string folder) : folder_(std::move(folder)) { Start(); }
    ~UpdateServer() { Stop(); }
    UpdateServer(const UpdateServer&) = delete;
    UpdateServer& operator=(const UpdateServer&) = delete;

    void Start() {
        if (server_) return;
        server_ = std::make_unique<httplib::Server>();
        server_->set_tcp_nodelay(true);
        // With one request per connection the server closes it after the response, so no idle
        // connection lingers when Stop() is called.
        server_->set_keep_alive_max_count(1);
        // The server takes ownership of the raw pointer returned here.
        server_->new_task_queue = [] { return new fw::test::ThreadPerConnection; };
        server_->Post("/vmgmt/api/version", [this](const httplib::Request& req, httplib::Response& res) {
            // Handlers run off the test thread, so the form and the answer are handled under the
            // same lock the setters take. A parameter absent from the request is recorded as an
            // empty string.
            std::lock_guard lock(mutex_);
            forms_.push_back({req.get_param_value("version"), req.get_param_value("platform"),
                              req.get_param_value("mac"), req.get_param_value("app_version")});
            res.status = answerStatus_;
            res.set_content(answer_, "application/json");
        });
        server_->Get(R"(/files/(.+))", [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res); });
        if (port_ < 0) {
            port_ = server_->bind_to_any_port("127.0.0.1");
        } else {
            // The port was ours a moment ago; give the system a little time to let it go.
            bool bound = false;
            // The assignment in the condition ends the loop on the first success; otherwise 200
            // tries with 10 ms pauses give up after about 2 seconds.
            for (int i = 0; i < 200 && !(bound = server_->bind_to_port("127.0.0.1", port_)); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            EXPECT_TRUE(bound) << "port " << port_;
        }
        // The lambda holds a plain pointer to the server, which stays valid because Stop() joins
        // this thread before it destroys the server.
        thread_ = std::thread([server = server_.get()] { server->listen_after_bind(); });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        // Listening begins on the other thread, so wait for it here; otherwise the caller could
        // send a request or call Stop() before the loop runs.
        while (!server_->is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(server_->is_running());
    }
    void Stop() {
        if (!server_) return;
        // The order matters: stop() makes the listening call return, join() waits for that, and
        // only then may the server be destroyed.
        server_->stop();
        thread_.join();
        server_.reset();
    }

    const std::string& Folder() const { return folder_; }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string FilesUrl() const { return Base() + "/files/"; }
    std::string VersionUrl() const { return Base() + "/vmgmt/api/version"; }

    void SetAnswer(std::string body, int status = 200) {
        std::lock_guard lock(mutex_);
        answer_ = std::move(body);
        answerStatus_ = status;
    }
    std::vector<Form> Forms() const {
        std::lock_guard lock(mutex_);
        return forms_;
    }

    void SetStatus(const std::string& name, int status) {
        std::lock_guard lock(mutex_);
        // operator[] creates the entry when needed, so faults on one name add up: SetBytes()
        // followed by Cut() serves half of the replacement bytes.
        faults_[name].status = status;
    }
    void SetBytes(const std::string& name, std::string bytes) {
        std::lock_guard lock(mutex_);
        faults_[name].bytes = std::move(bytes);
    }
    void Cut(const std::string& name) {
        std::lock_guard lock(mutex_);
        faults_[name].cut = true;
    }
    void ClearFaults() {
        // Forgets the faults but keeps the request counts.
        std::lock_guard lock(mutex_);
        faults_.clear();
    }
    // Requests for the file so far (the query is not part of the name).
    int Requests(const std::string& name) const {
        std::lock_guard lock(mutex_);
        auto it = requests_.find(name);
        return it == requests_.end() ? 0 : it->second;
    }

private:
    struct Fault {
        std::optional<int> status;
        std::optional<std::string> bytes;
        bool cut = false;
    };

    // Picks the response in a fixed order: a set status wins over everything, then replacement
    // bytes, then the file on disk, then 404. The request is counted before any of this, so failed
    // ones count too.
    void Serve(const httplib::Request& req, httplib::Response& res) {
        const std::string name = req.matches[1];
        // A copy taken under the lock lets the file be read and the response built without
        // blocking the setters.
        Fault fault;
        {
            std::lock_guard lock(mutex_);
            ++requests_[name];
            if (auto it = faults_.find(name); it != faults_.end()) fault = it->second;
        }
        if (fault.status) {
            res.status = *fault.status;
            res.set_content("the server's error page", "text/plain");
            return;
        }
        std::string body;
        if (fault.bytes) {
            body = std::move(*fault.bytes);
        } else if (auto text = FileUtil::ReadAllText(FileUtil::Join(folder_, name))) {
            body = std::move(*text);
        } else {
            res.status = 404;
            res.set_content("not found", "text/plain");
            return;
        }
        if (!fault.cut) {
            res.set_content(body, "application/octet-stream");
            return;
        }
        auto bytes = std::make_shared<std::string>(std::move(body));
        // The full size is announced but half is sent: for 10 bytes the first call writes 5, and
        // the next, at offset 5, returns false, which drops the connection. The bytes are shared
        // because the provider runs after Serve() has returned.
        res.set_content_provider(bytes->size(), "application/octet-stream",
                                 [bytes](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                     const std::size_t half = bytes->size() / 2;
                                     if (offset < half) return sink.write(bytes->data() + offset, half - offset);
                                     return false;  // the server goes away mid-file
                                 });
    }

    // Not changed after construction, so handlers read it without the lock.
    std::string folder_;
    std::unique_ptr<httplib::Server> server_;
    // Negative until the first Start() has bound a port.
    int port_ = -1;
    std::thread thread_;
    // Mutable so that the const readers Forms() and Requests() can lock it.
    mutable std::mutex mutex_;
    std::string answer_ = "{}";
    int answerStatus_ = 200;
    std::vector<Form> forms_;
    std::map<std::string, Fault> faults_;
    std::map<std::string, int> requests_;
};

}  // namespace vornel::game::test
