#pragma once

#include <optional>
#include <string>

namespace vornel::ui {

// The console a terminal presenter draws on and reads keys from.
//
// Key mode turns off line buffering and echo on the input terminal (signals still work: Ctrl-C interrupts as
// usual). The settings found before are restored by LeaveKeyMode, by the destructor, at process exit and when
// a terminating signal arrives (SIGINT, SIGTERM, SIGHUP, SIGQUIT; the signal then takes its course: the handler
// that was installed before runs, or the default action); SIGTSTP restores them before the process stops and
// SIGCONT takes key mode up again. One console at a time can be in key mode.
class ConsoleTerminal {
public:
    struct Size {
        int columns = 0;
        int rows = 0;
        friend bool operator==(const Size&, const Size&) = default;
    };

    explicit ConsoleTerminal(int inFd);
    ~ConsoleTerminal();
    ConsoleTerminal(const ConsoleTerminal&) = delete;
    ConsoleTerminal& operator=(const ConsoleTerminal&) = delete;

    static bool IsTerminal(int fd);
    // The size of the terminal on fd, none when fd is not a terminal or reports no size.
    static std::optional<Size> SizeOf(int fd);
    // True when the environment's locale says UTF-8.
    static bool UnicodeLocale();

    // False when the input is not a terminal or its settings cannot be changed (the reason in `error`).
    bool EnterKeyMode(std::string& error);
    void LeaveKeyMode();
    bool InKeyMode() const;

    // The bytes waiting on the input, without blocking; empty when there are none or the input has ended.
    std::string ReadAvailable();
    bool InputEnded() const { return ended_; }

    // Writes everything, retrying on interruption; false on an error.
    static bool WriteAll(int fd, const std::string& bytes);

private:
    int inFd_;
    bool ended_ = false;
};

}  // namespace vornel::ui
