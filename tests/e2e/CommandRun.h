#pragma once

#include <string>
#include <vector>

namespace vornel::e2e {

// What one run of the command printed and how it ended.
struct CommandResult {
    int status = -1;        // exit status; -1 when it did not exit normally (killed on the time limit)
    std::string output;     // standard output and standard error, interleaved as written
    bool Contains(const std::string& text) const { return output.find(text) != std::string::npos; }
};

// Runs the built vornel with `args`, its output not a console, killed after `seconds`.
CommandResult RunCommand(const std::vector<std::string>& args, int seconds = 60);

// A fresh folder below the temporary folder, removed by the destructor.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& child) const { return path_ + "/" + child; }

private:
    std::string path_;
};

std::string SourceDir();

}  // namespace vornel::e2e
