#include "platform/framework/network/NetworkThread.h"

#include <exception>
#include <string>

#include <asio/post.hpp>

#include "platform/framework/FrameworkLog.h"

namespace vornel::fw {

NetworkThread::~NetworkThread() { Stop(); }

void NetworkThread::Start() {
    if (thread_.joinable()) return;
    io_.restart();
    work_.emplace(io_.get_executor());
    thread_ = std::thread([this] { Run(); });
}

void NetworkThread::Stop() {
    if (!thread_.joinable()) return;
    // Work posted before (a connection's close, say) runs first; completions it causes are dropped.
    work_.reset();
    asio::post(io_, [this] { io_.stop(); });
    thread_.join();
}

void NetworkThread::Run() {
    // A handler that throws must not end the thread: the other channels still need it.
    for (;;) {
        try {
            io_.run();
            return;
        } catch (const std::exception& e) {
            FrameworkLog::Error(std::string("Network thread: ") + e.what());
        } catch (...) {
            FrameworkLog::Error("Network thread: unknown exception");
        }
    }
}

}  // namespace vornel::fw
