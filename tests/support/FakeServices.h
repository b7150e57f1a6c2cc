#pragma once

#include "platform/Services.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

namespace testing_support {

// A scripted prompt: every prompt takes the next queued answer, and one that finds the queue empty
// or of another kind fails the test. Every prompt is recorded with its caption.
class FakePrompt final : public platform::IPrompt {
public:
    struct Record {
        platform::PromptKind kind;
        QString text;
        platform::PromptIcon icon;
        int defaultButton;
        QString caption;
    };

    ~FakePrompt() override;

    // Queues the answer to the next prompt, which must be of the given kind.
    void Expect(platform::PromptKind kind, int answer);
    void ExpectOk() { Expect(platform::PromptKind::Ok, platform::IDOK); }
    void ExpectYesNo(int answer) { Expect(platform::PromptKind::YesNo, answer); }
    // Lets any number of further OK boxes pass unscripted (their texts are still recorded).
    void AllowOkBoxes(bool allow = true) { allowOk_ = allow; }

    const std::vector<Record>& Records() const { return records_; }
    QStringList Texts() const;
    bool Pending() const { return !queue_.empty(); }

    int Ok(const QString& text, platform::PromptIcon icon, const QString& caption) override;
    int YesNo(const QString& text, int defaultButton, platform::PromptIcon icon,
              const QString& caption) override;
    int YesNoCancel(const QString& text, int defaultButton, platform::PromptIcon icon,
                    const QString& caption) override;
    int YesYesToAllNoCancel(const QString& text, const QString& caption) override;
    int RetryCancel(const QString& text, platform::PromptIcon icon, const QString& caption) override;

private:
    int Answer(const Record& shown, int fallback);

    std::deque<std::pair<platform::PromptKind, int>> queue_;
    std::vector<Record> records_;
    bool allowOk_ = false;
};

class FakeClock final : public platform::IClock {
public:
    FakeClock();
    QDateTime Now() const override { return now_; }
    std::time_t Time() const override { return static_cast<std::time_t>(now_.toSecsSinceEpoch()); }
    std::uint32_t TickCount() const override { return tick_; }

    void SetNow(const QDateTime& now) { now_ = now; }
    void SetTickCount(std::uint32_t tick) { tick_ = tick; }
    void Advance(int seconds) { now_ = now_.addSecs(seconds); }

private:
    QDateTime now_;
    std::uint32_t tick_ = 1000;
};

// Records waits instead of sleeping.
class FakeDelay final : public platform::IDelay {
public:
    void Sleep(int milliseconds) override {
        ++calls;
        totalMilliseconds += milliseconds;
        if (onSleep)
            onSleep(calls);
    }
    int calls = 0;
    long long totalMilliseconds = 0;
    // Called after each wait with the number of waits so far: a test can end what the caller is
    // waiting for (another workstation's lock) after a given number of waits.
    std::function<void(int)> onSleep;
};

class FakeProgress final : public platform::IProgress {
public:
    void Show(const QString& text) override {
        visible = true;
        texts << text;
    }
    void SetText(const QString& text) override { texts << text; }
    void Hide() override { visible = false; }
    bool visible = false;
    QStringList texts;
};

class FakeWaitCursor final : public platform::IWaitCursor {
public:
    void Begin() override { ++depth; }
    void End() override { --depth; }
    int depth = 0;
};

// All fakes at once, installed for the lifetime of the object.
class FakeServices {
public:
    FakeServices();
    FakePrompt prompt;
    FakeClock clock;
    FakeDelay delay;
    FakeProgress progress;
    FakeWaitCursor waitCursor;

private:
    platform::ScopedServices scope_;
};

} // namespace testing_support
