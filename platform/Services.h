#pragma once

#include "platform/Prompt.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <ctime>

namespace platform {

// Wall clock and tick count.
class IClock {
public:
    virtual ~IClock() = default;
    virtual QDateTime Now() const = 0;           // local time
    virtual std::time_t Time() const = 0;        // seconds since the epoch, as time()
    virtual std::uint32_t TickCount() const = 0; // milliseconds since start, as GetTickCount()
};

// Waits of retry loops.
class IDelay {
public:
    virtual ~IDelay() = default;
    virtual void Sleep(int milliseconds) = 0;
};

// The modeless box that shows the step of a long operation. It stays above the program's windows,
// so a message box or dialog that opens while it is shown would open under it: every box opens
// inside a ProgressAside, which makes the window step aside until the box is closed.
class IProgress {
public:
    virtual ~IProgress() = default;
    virtual void Show(const QString& text) = 0;
    virtual void SetText(const QString& text) = 0;
    virtual void Hide() = 0;
    // A box is about to open: a shown window gets out of its way. Calls nest; the window comes
    // back (unless hidden meanwhile) at the ComeBack that matches the outermost StepAside.
    virtual void StepAside() {}
    virtual void ComeBack() {}
};

// The hourglass while a long operation runs.
class IWaitCursor {
public:
    virtual ~IWaitCursor() = default;
    virtual void Begin() = 0;
    virtual void End() = 0;
};

// The services headless code calls on. The application sets them at start-up; tests install fakes
// with ScopedServices. A member left null falls back to a plain default (system clock, real sleep,
// prompts written to stderr answering Cancel/No, no progress display).
struct Services {
    IPrompt* prompt = nullptr;
    IClock* clock = nullptr;
    IDelay* delay = nullptr;
    IProgress* progress = nullptr;
    IWaitCursor* waitCursor = nullptr;
};

IPrompt& Prompt();
IClock& Clock();
IDelay& Delay();
IProgress& Progress();
IWaitCursor& WaitCursor();

// Installs a set of services and restores the previous set when it goes out of scope.
class ScopedServices {
public:
    explicit ScopedServices(const Services& services);
    ~ScopedServices();
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

private:
    Services previous_;
};

// Sets the services for the rest of the run (the application's start-up).
void InstallServices(const Services& services);

// Installs a prompt in place of the current one (the other services stay) and puts the previous one
// back when it goes out of scope.
class ScopedPrompt {
public:
    explicit ScopedPrompt(IPrompt& prompt);
    ~ScopedPrompt();
    ScopedPrompt(const ScopedPrompt&) = delete;
    ScopedPrompt& operator=(const ScopedPrompt&) = delete;

private:
    IPrompt* previous_;
};

// Shows the wait cursor for the lifetime of the object.
class WaitCursorScope {
public:
    WaitCursorScope() { WaitCursor().Begin(); }
    ~WaitCursorScope() { WaitCursor().End(); }
    WaitCursorScope(const WaitCursorScope&) = delete;
    WaitCursorScope& operator=(const WaitCursorScope&) = delete;
};

// Keeps the progress window out of the way of a box for the lifetime of the object.
class ProgressAside {
public:
    ProgressAside() { Progress().StepAside(); }
    ~ProgressAside() { Progress().ComeBack(); }
    ProgressAside(const ProgressAside&) = delete;
    ProgressAside& operator=(const ProgressAside&) = delete;
};

// Shows the progress window for the lifetime of the object.
class ProgressScope {
public:
    explicit ProgressScope(const QString& text) { Progress().Show(text); }
    ~ProgressScope() { Progress().Hide(); }
    void SetText(const QString& text) { Progress().SetText(text); }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;
};

} // namespace platform
