/*
 * Switches a terminal into unbuffered, silent key input, reads and writes its bytes, and restores
 * the former settings on the way out. One process-wide record holds both sets of settings, the
 * active flag and the signal handlers found earlier: EnterKeyMode fills it, and the handlers and
 * the exit hook read it. A mutex orders entering and leaving, while the handlers take no lock and
 * go by the atomic flags.
 */
#include "platform/uikit/present/ConsoleTerminal.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace vornel::ui {

namespace {

constexpr std::array<int, 4> kTerminating{SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// What the signal handlers need, kept in plain globals so they can use it safely.
struct KeyModeState {
    std::atomic<bool> active{false};
    std::atomic<bool> suspended{false};
    int fd = -1;
    termios saved{};
    termios keyMode{};
    // Indexed by signal number; filled when the handlers are installed and used both to chain a
    // signal and to put the old handlers back.
    struct sigaction previous[NSIG]{};
    bool handlersInstalled = false;
    bool atExitRegistered = false;
};

KeyModeState& State() {
    static KeyModeState state;
    return state;
}

std::mutex& StateMutex() {
    static std::mutex m;
    return m;
}

// Also called from signal handlers, so it is limited to an atomic load and tcsetattr, which POSIX
// allows there. Does nothing outside key mode.
void RestoreSaved() {
    KeyModeState& s = State();
    if (s.active.load()) ::tcsetattr(s.fd, TCSANOW, &s.saved);
}

void ChainSignal(int sig, siginfo_t* info, void* context) {
    const struct sigaction& prev = State().previous[sig];
    if ((prev.sa_flags & SA_SIGINFO) != 0 && prev.sa_sigaction) {
        prev.sa_sigaction(sig, info, context);
        return;
    }
    if (prev.sa_handler == SIG_IGN) return;
    if (prev.sa_handler != SIG_DFL && prev.sa_handler) {
        prev.sa_handler(sig);
        return;
    }
    // With no earlier handler the default action must still happen. The signal is blocked while
    // its own handler runs, so the raised one stays pending and takes effect after the handler
    // returns.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    ::raise(sig);
}

void OnTerminatingSignal(int sig, siginfo_t* info, void* context) {
    // The interrupted code may be about to read errno, so the handler must leave it as found.
    const int saved = errno;
    RestoreSaved();
    ChainSignal(sig, info, context);
    errno = saved;
}

void OnStop(int sig, siginfo_t*, void*) {
    const int saved = errno;
    KeyModeState& s = State();
    RestoreSaved();
    // Set before stopping, so that OnContinue knows key mode has to be taken up again.
    s.suspended.store(true);
    // Stop for real: the default action of SIGTSTP, then this handler again for the next time.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    struct sigaction mine {};
    ::sigaction(sig, &dfl, &mine);
    // The signal is blocked inside its own handler, so without unblocking it the raise would only
    // be left pending. The process stops at the raise, and the lines after it run once it is
    // continued.
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, sig);
    ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    ::raise(sig);
    ::sigaction(sig, &mine, nullptr);
    errno = saved;
}

void OnContinue(int, siginfo_t*, void*) {
    const int saved = errno;
    KeyModeState& s = State();
    // The exchange clears the mark, so a SIGCONT that follows no stop leaves the terminal alone.
    if (s.active.load() && s.suspended.exchange(false)) ::tcsetattr(s.fd, TCSANOW, &s.keyMode);
    errno = saved;
}

void InstallHandlers() {
    KeyModeState& s = State();
    if (s.handlersInstalled) return;
    auto install = [&s](int sig, void (*handler)(int, siginfo_t*, void*)) {
        struct sigaction sa {};
        sa.sa_sigaction = handler;
        // SA_RESTART lets calls such as a blocking read resume after the handler instead of
        // failing with EINTR.
        sa.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&sa.sa_mask);
        ::sigaction(sig, &sa, &s.previous[sig]);
    };
    for (int sig : kTerminating) install(sig, &OnTerminatingSignal);
    install(SIGTSTP, &OnStop);
    install(SIGCONT, &OnContinue);
    s.handlersInstalled = true;
}

void UninstallHandlers() {
    KeyModeState& s = State();
    if (!s.handlersInstalled) return;
    for (int sig : kTerminating) ::sigaction(sig, &s.previous[sig], nullptr);
    ::sigaction(SIGTSTP, &s.previous[SIGTSTP], nullptr);
    ::sigaction(SIGCONT, &s.previous[SIGCONT], nullptr);
    s.handlersInstalled = false;
}

void RestoreAtExit() { RestoreSaved(); }

}  // namespace

ConsoleTerminal::ConsoleTerminal(int inFd) : inFd_(inFd) {}

ConsoleTerminal::~ConsoleTerminal() { LeaveKeyMode(); }

bool ConsoleTerminal::IsTerminal(int fd) { return fd >= 0 && ::isatty(fd) == 1; }

std::optional<ConsoleTerminal::Size> ConsoleTerminal::SizeOf(int fd) {
    if (!IsTerminal(fd)) return std::nullopt;
    winsize ws{};
    if (::ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return std::nullopt;
    return Size{ws.ws_col, ws.ws_row};
}

bool ConsoleTerminal::UnicodeLocale() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* v = std::getenv(name);
        // The first variable that is set and not empty decides: LC_ALL=C gives false even when
        // LANG is en_US.UTF-8.
        if (!v || !*v) continue;
        std::string value(v);
        for (auto& c : value) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return value.find("utf-8") != std::string::npos || value.find("utf8") != std::string::npos;
    }
    return false;
}

bool ConsoleTerminal::EnterKeyMode(std::string& error) {
    std::lock_guard lock(StateMutex());
    KeyModeState& s = State();
    if (s.active.load()) {
        if (s.fd == inFd_) return true;
        error = "another console is in key mode";
        return false;
    }
    if (!IsTerminal(inFd_)) {
        error = "the input is not a terminal";
        return false;
    }
    termios saved{};
    if (::tcgetattr(inFd_, &saved) != 0) {
        error = std::string("cannot read the terminal settings: ") + std::strerror(errno);
        return false;
    }
    termios keys = saved;
    keys.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    // With both VMIN and VTIME at zero, a read returns at once, with 0 bytes when nothing is
    // typed.
    keys.c_cc[VMIN] = 0;
    keys.c_cc[VTIME] = 0;
    // The order matters: the record is complete before `active` is set, and `active` is set before
    // the terminal changes, so a signal arriving in between finds valid settings to restore.
    s.fd = inFd_;
    s.saved = saved;
    s.keyMode = keys;
    InstallHandlers();
    s.active.store(true);
    // An exit hook cannot be taken back, so it is registered once and does nothing when key mode
    // is off.
    if (!s.atExitRegistered) {
        std::atexit(&RestoreAtExit);
        s.atExitRegistered = true;
    }
    if (::tcsetattr(inFd_, TCSANOW, &keys) != 0) {
        error = std::string("cannot change the terminal settings: ") + std::strerror(errno);
        s.active.store(false);
        UninstallHandlers();
        return false;
    }
    return true;
}

void ConsoleTerminal::LeaveKeyMode() {
    std::lock_guard lock(StateMutex());
    KeyModeState& s = State();
    // A console that does not own key mode must not undo another's.
    if (!s.active.load() || s.fd != inFd_) return;
    ::tcsetattr(s.fd, TCSANOW, &s.saved);
    s.active.store(false);
    UninstallHandlers();
}

bool ConsoleTerminal::InKeyMode() const {
    const KeyModeState& s = State();
    return s.active.load() && s.fd == inFd_;
}

std::string ConsoleTerminal::ReadAvailable() {
    std::string out;
    if (inFd_ < 0 || ended_) return out;
    for (;;) {
        pollfd p{inFd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, 0);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        // A hang-up can leave unread bytes behind, so POLLHUP still goes on to the read; an error
        // without either flag ends the input.
        if ((p.revents & (POLLIN | POLLHUP)) == 0) {
            ended_ = (p.revents & (POLLERR | POLLNVAL)) != 0;
            break;
        }
        char buffer[256];
        const ssize_t n = ::read(inFd_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (n <= 0) {
            // A terminal in key mode reads 0 bytes when nothing is typed; elsewhere 0 is the end of the input.
            if (!InKeyMode()) ended_ = true;
            break;
        }
        out.append(buffer, static_cast<std::size_t>(n));
        // A short read means the input was drained: 300 waiting bytes arrive as 256, then 44, and
        // the loop stops there.
        if (static_cast<std::size_t>(n) < sizeof buffer) break;
    }
    return out;
}

bool ConsoleTerminal::WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A write may take only part of the bytes, so the next one starts after those already
        // written.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace vornel::ui
