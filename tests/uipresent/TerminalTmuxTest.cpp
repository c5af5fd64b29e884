/*
 * Runs the driver program inside a private tmux server and reads the drawn 80 by 24 screen back as
 * plain text, so the checks see what a terminal shows. Tmux wraps each command in a shell call;
 * Screen splits a captured pane into rows, WaitFor repeats the capture until a text turns up, and
 * Index turns a text into a row number, so a larger number means lower on the screen. The test
 * first waits for the box and the later log line, checks their order, then sends a key and checks
 * the answer and the closed box.
 */
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>

#ifndef VORNEL_PRESENT_DRIVER
#error "VORNEL_PRESENT_DRIVER names the driver program"
#endif

namespace vornel::ui::test {
namespace {

// One tmux server of our own (its own socket), killed when the test ends.
class Tmux {
public:
    // The process id in the socket name keeps test processes that run at the same time apart:
    // process 4242 talks to vornel-present-4242.
    Tmux() : socket_("vornel-present-" + std::to_string(getpid())) {}
    ~Tmux() { Run("kill-server"); }

    static bool Installed() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

    // The output of a tmux command (stderr dropped); the exit status in `status`.
    std::string Run(const std::string& args, int* status = nullptr) const {
        // Removing TMUX detaches the command from a tmux session the test may itself run in, and
        // -f /dev/null keeps the user's configuration out. A shell parses args, so callers must
        // quote what they pass.
        const std::string command = "env -u TMUX LANG=C.UTF-8 tmux -L " + socket_ + " -f /dev/null " + args + " 2>/dev/null";
        std::string out;
        FILE* p = popen(command.c_str(), "r");
        if (!p) return out;
        std::array<char, 4096> buffer;
        while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), p)) out.append(buffer.data(), n);
        const int rc = pclose(p);
        // This is the raw wait status: an exit code of 1 arrives as 256 on Linux, and 0 still
        // means success.
        if (status) *status = rc;
        return out;
    }

    std::vector<std::string> Screen() const {
        std::vector<std::string> lines;
        const std::string text = Run("capture-pane -p -t drv");
        std::size_t start = 0;
        // Blank rows stay as empty strings so indices match screen rows. "a\n\nb\n" gives three
        // rows, with no fourth one after the last newline.
        while (start < text.size()) {
            const std::size_t nl = text.find('\n', start);
            lines.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
            if (nl == std::string::npos) break;
            start = nl + 1;
        }
        return lines;
    }

    // Polls the screen until a line contains `text` (at most 15 s); the last screen either way.
    std::vector<std::string> WaitFor(const std::string& text, bool& found) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        std::vector<std::string> screen;
        for (;;) {
            screen = Screen();
            found = Index(screen, text) >= 0;
            // The deadline is tested after a capture, so at least one screen is read and returned
            // even on a slow machine.
            if (found || std::chrono::steady_clock::now() > deadline) return screen;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }

    static int Index(const std::vector<std::string>& screen, const std::string& text) {
        for (std::size_t i = 0; i < screen.size(); ++i)
            if (screen[i].find(text) != std::string::npos) return static_cast<int>(i);
        return -1;
    }

private:
    std::string socket_;
};

std::string Dump(const std::vector<std::string>& screen) {
    std::string out;
    for (const auto& l : screen) out += "|" + l + "\n";
    return out;
}

TEST(TerminalTmuxTest, APersonAnswersTheBoxWithAKeyAndTheLogStaysAbove) {
    if (!Tmux::Installed()) GTEST_SKIP() << "tmux is not installed";
    Tmux tmux;
    int status = 0;
    // The escaped semicolon gets past the shell and separates two tmux commands. With
    // remain-on-exit the pane outlives the driver, so its last screen can still be captured.
    tmux.Run(std::string("new-session -d -x 80 -y 24 -s drv '") + VORNEL_PRESENT_DRIVER +
                 "' \\; set-option -g remain-on-exit on",
             &status);
    ASSERT_EQ(status, 0) << "tmux could not start the driver";

    bool found = false;
    auto screen = tmux.WaitFor("[Y]es  [N]o", found);
    ASSERT_TRUE(found) << Dump(screen);
    // The box can appear before frame 10 is logged, hence a second wait before the log rows are
    // compared.
    screen = tmux.WaitFor("log line at frame 10", found);
    ASSERT_TRUE(found) << Dump(screen);
    EXPECT_GE(Tmux::Index(screen, "driver: started (keys)"), 0) << Dump(screen);
    EXPECT_GE(Tmux::Index(screen, "Checking for updates"), 0) << Dump(screen);
    EXPECT_GE(Tmux::Index(screen, "37%"), 0) << Dump(screen);
    EXPECT_GE(Tmux::Index(screen, "v1.2.3"), 0) << Dump(screen);
    EXPECT_GE(Tmux::Index(screen, "Update now?"), 0) << Dump(screen);
    // The screen once, below every log line.
    const int title = Tmux::Index(screen, "Checking for updates");
    EXPECT_GT(title, Tmux::Index(screen, "log line at frame 10")) << Dump(screen);
    EXPECT_GT(title, Tmux::Index(screen, "log line at frame 5")) << Dump(screen);
    int titles = 0;
    for (const auto& l : screen) titles += l.find("Checking for updates") != std::string::npos;
    EXPECT_EQ(titles, 1) << Dump(screen);

    tmux.Run("send-keys -t drv y");
    screen = tmux.WaitFor("driver: clicked Yes", found);
    ASSERT_TRUE(found) << Dump(screen);
    const int answer = Tmux::Index(screen, "answer: yes (key)");
    ASSERT_GE(answer, 0) << Dump(screen);
    const int clicked = Tmux::Index(screen, "driver: clicked Yes");
    const int titleAfter = Tmux::Index(screen, "Checking for updates");
    EXPECT_LT(answer, clicked) << Dump(screen);
    // The loading screen has to move below the lines logged since the key press, not be
    // overwritten by them.
    EXPECT_GT(titleAfter, clicked) << Dump(screen);
    EXPECT_LT(Tmux::Index(screen, "[Y]es"), 0) << Dump(screen);  // the box closed
    EXPECT_GE(Tmux::Index(screen, "37%"), 0) << Dump(screen);
}

}  // namespace
}  // namespace vornel::ui::test
