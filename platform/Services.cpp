/*
 * Keeps one process-wide Services set in a function-local static. Each accessor hands out the
 * installed object, or a per-type static default when its pointer is null, so callers never get
 * null. InstallServices overwrites the set, while ScopedServices and ScopedPrompt save what they
 * replace and put it back in their destructors, so nested scopes restore correctly only when they
 * end in reverse order. The defaults are the system clock, a real sleep, stderr prompts that give
 * the answer changing nothing, and a progress display and cursor that do nothing.
 */
#include "platform/Services.h"

#include <QElapsedTimer>
#include <chrono>
#include <cstdio>
#include <thread>

namespace platform {
namespace {

class SystemClock final : public IClock {
public:
    QDateTime Now() const override { return QDateTime::currentDateTime(); }
    std::time_t Time() const override { return std::time(nullptr); }
    // Counted from the steady clock's epoch and cut to 32 bits, so the value wraps after 2^32 ms,
    // about 49.7 days.
    std::uint32_t TickCount() const override {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
        return static_cast<std::uint32_t>(ms.count());
    }
};

class SleepingDelay final : public IDelay {
public:
    void Sleep(int milliseconds) override {
        // Zero and negative waits return at once.
        if (milliseconds > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
};

// Used where no display is set up (tools, early start-up): the text goes to stderr and the
// answer is the one that changes nothing.
class StderrPrompt final : public IPrompt {
public:
    int Ok(const QString& text, PromptIcon, const QString& caption) override {
        Write(caption, text);
        return IDOK;
    }
    // Answers No whatever the default button, so a headless run never confirms anything.
    int YesNo(const QString& text, int, PromptIcon, const QString& caption) override {
        Write(caption, text);
        return IDNO;
    }
    int YesNoCancel(const QString& text, int, PromptIcon, const QString& caption) override {
        Write(caption, text);
        return IDCANCEL;
    }
    int YesYesToAllNoCancel(const QString& text, const QString& caption) override {
        Write(caption, text);
        return IDCANCEL;
    }
    int RetryCancel(const QString& text, PromptIcon, const QString& caption) override {
        Write(caption, text);
        return IDCANCEL;
    }

private:
    static void Write(const QString& caption, const QString& text) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
    }
};

class SilentProgress final : public IProgress {
public:
    void Show(const QString&) override {}
    void SetText(const QString&) override {}
    void Hide() override {}
};

class NoWaitCursor final : public IWaitCursor {
public:
    void Begin() override {}
    void End() override {}
};

Services& Current() {
    static Services services;
    return services;
}

// Each instantiation has its own static fallback, built on first use and kept for the rest of the
// run.
template <typename T, typename Default>
T& OrDefault(T* set) {
    if (set)
        return *set;
    static Default fallback;
    return fallback;
}

} // namespace

IPrompt& Prompt() {
    return OrDefault<IPrompt, StderrPrompt>(Current().prompt);
}
IClock& Clock() {
    return OrDefault<IClock, SystemClock>(Current().clock);
}
IDelay& Delay() {
    return OrDefault<IDelay, SleepingDelay>(Current().delay);
}
IProgress& Progress() {
    return OrDefault<IProgress, SilentProgress>(Current().progress);
}
IWaitCursor& WaitCursor() {
    return OrDefault<IWaitCursor, NoWaitCursor>(Current().waitCursor);
}

// Only the pointers are copied: the set does not own the services, so they must outlive every call
// made through it.
void InstallServices(const Services& services) {
    Current() = services;
}

// The whole set is saved, so the destructor also undoes any InstallServices or ScopedPrompt change
// made inside the scope.
ScopedServices::ScopedServices(const Services& services) : previous_(Current()) {
    Current() = services;
}

ScopedServices::~ScopedServices() {
    Current() = previous_;
}

// Only the prompt pointer is saved and restored; other members changed meanwhile stay changed.
ScopedPrompt::ScopedPrompt(IPrompt& prompt) : previous_(Current().prompt) {
    Current().prompt = &prompt;
}

ScopedPrompt::~ScopedPrompt() {
    Current().prompt = previous_;
}

} // namespace platform
