/*
 * Runs the built command as a child process under a time limit, hands back its exit status and
 * captured output, and gives each test a folder to run it in. The child writes to a temporary file
 * rather than a pipe, so a long output cannot fill a pipe and block the child while the parent
 * only polls for its end.
 */
#include "tests/e2e/CommandRun.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/FileUtil.h"

namespace vornel::e2e {

CommandResult RunCommand(const std::vector<std::string>& args, int seconds) {
    CommandResult result;
    char outName[] = "/tmp/vornel-e2e-out-XXXXXX";
    const int out = ::mkstemp(outName);
    if (out < 0) return result;
    std::vector<std::string> argv{VORNEL_COMMAND};
    argv.insert(argv.end(), args.begin(), args.end());
    // These pointers refer into argv's strings, so they are taken only once argv has its final
    // size; execv needs the null at the end.
    std::vector<char*> raw;
    for (auto& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out, STDOUT_FILENO);
        ::dup2(out, STDERR_FILENO);
        const int null = ::open("/dev/null", O_RDONLY);
        ::dup2(null, STDIN_FILENO);
        ::execv(raw[0], raw.data());
        ::_exit(127);
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    bool exited = false;
    // A failed fork gives pid -1, which skips both the loop and the kill and leaves the result's
    // status at -1.
    while (pid > 0 && std::chrono::steady_clock::now() < deadline) {
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            exited = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (pid > 0 && !exited) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    ::close(out);
    if (exited && WIFEXITED(status)) result.status = WEXITSTATUS(status);
    result.output = FileUtil::ReadAllText(outName).value_or("");
    ::unlink(outName);
    return result;
}

ScratchFolder::ScratchFolder(const std::string& name) {
    path_ = (std::filesystem::temp_directory_path() / ("vornel-e2e-" + name + "-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
    // With an error code passed in, a failed removal is reported there instead of being thrown out
    // of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string SourceDir() {
    const char* source = std::getenv("VORNEL_SOURCE_DIR");
    return source ? source : ".";
}

}  // namespace vornel::e2e
