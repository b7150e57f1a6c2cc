/*
 * Stands in for the program's user-facing services in tests. FakePrompt answers each prompt from a
 * queue filled by Expect, records every prompt shown for Texts, and flags a shown kind that
 * differs from the scripted one. Once the queue is empty, any further prompt is reported as a
 * failure. The destructor fails the test if scripted answers are left over. FakeClock starts at a
 * fixed local time, and FakeServices hands its prompt, clock, delay, progress and wait-cursor
 * fakes to scope_ together.
 */
#include "tests/support/FakeServices.h"

#include <gtest/gtest.h>

namespace testing_support {

using platform::PromptIcon;
using platform::PromptKind;

namespace {

const char* KindName(PromptKind kind) {
    switch (kind) {
    case PromptKind::Ok:
        return "OK";
    case PromptKind::YesNo:
        return "Yes/No";
    case PromptKind::YesNoCancel:
        return "Yes/No/Cancel";
    case PromptKind::YesYesToAllNoCancel:
        return "Yes/Yes to All/No/Cancel";
    case PromptKind::RetryCancel:
        return "Retry/Cancel";
    }
    return "?";
}

} // namespace

FakePrompt::~FakePrompt() {
    EXPECT_TRUE(queue_.empty()) << queue_.size() << " scripted prompt(s) were never shown";
}

void FakePrompt::Expect(PromptKind kind, int answer) {
    queue_.emplace_back(kind, answer);
}

QStringList FakePrompt::Texts() const {
    QStringList texts;
    for (const Record& r : records_)
        texts << r.text;
    return texts;
}

// Every prompt is recorded before it is answered, including unexpected ones.
int FakePrompt::Answer(const Record& shown, int fallback) {
    records_.push_back(shown);
    const PromptKind kind = shown.kind;
    const QString& text = shown.text;
    // With allowOk_ set, an OK prompt is answered IDOK without using the queue, unless the next
    // scripted entry is itself an OK, which is then consumed below.
    if (kind == PromptKind::Ok && allowOk_ && (queue_.empty() || queue_.front().first != PromptKind::Ok))
        return platform::IDOK;
    if (queue_.empty()) {
        ADD_FAILURE() << "unexpected " << KindName(kind) << " prompt: " << text.toStdString();
        // The fallback is the kind's cancel-like answer: IDNO for Yes/No, IDCANCEL for the others,
        // and IDOK for OK.
        return fallback;
    }
    const auto [expected, answer] = queue_.front();
    queue_.pop_front();
    // A mismatched kind still consumes the entry and returns its scripted answer, so later prompts
    // stay aligned with the script.
    if (expected != kind) {
        ADD_FAILURE() << "expected a " << KindName(expected) << " prompt, got " << KindName(kind) << ": "
                      << text.toStdString();
    }
    return answer;
}

int FakePrompt::Ok(const QString& text, PromptIcon icon, const QString& caption) {
    return Answer({PromptKind::Ok, text, icon, platform::IDOK, caption}, platform::IDOK);
}

int FakePrompt::YesNo(const QString& text, int defaultButton, PromptIcon icon, const QString& caption) {
    return Answer({PromptKind::YesNo, text, icon, defaultButton, caption}, platform::IDNO);
}

int FakePrompt::YesNoCancel(const QString& text, int defaultButton, PromptIcon icon, const QString& caption) {
    return Answer({PromptKind::YesNoCancel, text, icon, defaultButton, caption}, platform::IDCANCEL);
}

int FakePrompt::YesYesToAllNoCancel(const QString& text, const QString& caption) {
    // This kind takes no icon or default from the caller: the record uses Question and IDYES.
    return Answer({PromptKind::YesYesToAllNoCancel, text, PromptIcon::Question, platform::IDYES, caption},
                  platform::IDCANCEL);
}

int FakePrompt::RetryCancel(const QString& text, PromptIcon icon, const QString& caption) {
    return Answer({PromptKind::RetryCancel, text, icon, platform::IDRETRY, caption}, platform::IDCANCEL);
}

FakeClock::FakeClock() : now_(QDate(2024, 3, 7), QTime(9, 5, 0), Qt::LocalTime) {}

FakeServices::FakeServices() : scope_({&prompt, &clock, &delay, &progress, &waitCursor}) {}

} // namespace testing_support
