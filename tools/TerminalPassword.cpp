/*
 * Reads one line from the controlling terminal with echo turned off. ReadHiddenLine opens
 * "/dev/tty" through a Descriptor, which closes it on every return path. An EchoOff scope saves
 * the terminal settings into g_saved and g_terminal and points the listed signals at
 * RestoreAndRaise. When that scope ends, the settings and the earlier handlers come back before
 * the bytes are decoded and cleared.
 */
#include "tools/TerminalPassword.h"

#include <QByteArray>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Longest line kept; the rest of a longer line is read and dropped.
constexpr qsizetype kMaxLineBytes = 1024;

// Signals that end the process by default; while echo is off, each first restores the terminal so
// it is not left silent.
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// What the signal handler needs to give the terminal its echo back.
int g_terminal = -1;
termios g_saved{};

extern "C" void RestoreAndRaise(int signal) {
    ::tcsetattr(g_terminal, TCSAFLUSH, &g_saved);
    // The handler was reset to the default on entry; the signal is delivered again on return.
    ::raise(signal);
}

// The terminal with echo off for the lifetime of the object.
class EchoOff {
public:
    explicit EchoOff(int fd) {
        // On failure handlers_ and ok_ stay false, so the destructor does nothing and
        // ReadHiddenLine reports Failed.
        if (::tcgetattr(fd, &g_saved) != 0)
            return;
        g_terminal = fd;
        struct sigaction action {};
        action.sa_handler = RestoreAndRaise;
        action.sa_flags = SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < std::size(kSignals); ++i)
            ::sigaction(kSignals[i], &action, &previous_[i]);
        termios quiet = g_saved;
        // ECHONL is off as well, so the Enter is not shown, which is why a newline is written
        // after reading; ICANON keeps the terminal's line editing.
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL);
        quiet.c_lflag |= ICANON;
        ok_ = ::tcsetattr(fd, TCSAFLUSH, &quiet) == 0;
        // Set even when tcsetattr failed, because the handlers are installed and the destructor
        // must put back the earlier ones.
        handlers_ = true;
    }
    ~EchoOff() {
        if (!handlers_)
            return;
        ::tcsetattr(g_terminal, TCSAFLUSH, &g_saved);
        for (std::size_t i = 0; i < std::size(kSignals); ++i)
            ::sigaction(kSignals[i], &previous_[i], nullptr);
        g_terminal = -1;
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

    bool Ok() const { return ok_; }

private:
    struct sigaction previous_[std::size(kSignals)]{};
    bool handlers_ = false;
    bool ok_ = false;
};

// Closes the descriptor at the end of the scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

void WriteAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        // A short write continues from where it stopped; EINTR retries, and any other error drops
        // the rest of the prompt.
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += n;
    }
}

} // namespace

TerminalRead ReadHiddenLine(const QString& prompt, QString& line) {
    line.clear();
    const Descriptor terminal(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
    // ENXIO means the process has no controlling terminal.
    if (terminal.Get() < 0)
        return errno == ENXIO || errno == ENOENT ? TerminalRead::NoTerminal : TerminalRead::Failed;
    if (!::isatty(terminal.Get()))
        return TerminalRead::NoTerminal;

    QByteArray bytes;
    bool ended = false;
    {
        const EchoOff quiet(terminal.Get());
        if (!quiet.Ok())
            return TerminalRead::Failed;
        WriteAll(terminal.Get(), prompt.toUtf8());
        for (;;) {
            char c = 0;
            const ssize_t n = ::read(terminal.Get(), &c, 1);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            if (c == '\n') {
                ended = true;
                break;
            }
            if (bytes.size() < kMaxLineBytes)
                bytes.append(c);
        }
        // The line's end was not echoed.
        WriteAll(terminal.Get(), QByteArrayLiteral("\n"));
    }
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    line = QString::fromUtf8(bytes);
    ::explicit_bzero(bytes.data(), static_cast<size_t>(bytes.size()));
    // Input that ends without a newline gives EndOfInput, even though line holds what was read.
    return ended ? TerminalRead::Line : TerminalRead::EndOfInput;
}
