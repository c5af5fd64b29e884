/*
 * Keeps one process-wide log helper behind a mutex: both SetLogHelper overloads end in the same
 * guarded swap, and Log copies the shared pointer under that mutex before it calls the helper.
 */
#include "platform/framework/FrameworkLog.h"

#include <memory>
#include <mutex>

namespace vornel::fw {

namespace {

std::mutex& HelperMutex() {
    static std::mutex mutex;
    return mutex;
}

// Shared so that a call in flight keeps its copy while another thread replaces the helper.
std::shared_ptr<const FrameworkLog::LogFunction>& Helper() {
    static std::shared_ptr<const FrameworkLog::LogFunction> helper;
    return helper;
}

}  // namespace

void FrameworkLog::SetLogHelper(ILogHelper* helper) {
    // A null pointer becomes an empty function, because the lambda below would dereference it at
    // the first message.
    if (!helper) {
        SetLogHelper(LogFunction());
        return;
    }
    SetLogHelper([helper](LogLevel level, const std::string& message) { helper->Log(level, message); });
}

void FrameworkLog::SetLogHelper(LogFunction helper) {
    // An empty function is stored as a null pointer, so HasLogHelper reports false and Log skips
    // the call instead of throwing std::bad_function_call.
    auto next = helper ? std::make_shared<const LogFunction>(std::move(helper)) : nullptr;
    std::lock_guard lock(HelperMutex());
    Helper() = std::move(next);
}

bool FrameworkLog::HasLogHelper() {
    std::lock_guard lock(HelperMutex());
    return Helper() != nullptr;
}

void FrameworkLog::Log(LogLevel level, const std::string& message) {
    std::shared_ptr<const LogFunction> helper;
    {
        std::lock_guard lock(HelperMutex());
        helper = Helper();
    }
    if (helper) (*helper)(level, message);
}

}  // namespace vornel::fw
