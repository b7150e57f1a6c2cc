#pragma once

#include "platform/Services.h"

#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

namespace platform {

// Holds back the message boxes of a stretch of work during which no box may wait for the user (a
// transaction that holds a database file's write lock against every workstation). From its
// construction until Release it is the prompt: every OK box is kept, in order, and a question is
// not asked but takes the answer that changes nothing (No, or Cancel where there is one) and is
// counted. Release puts the previous prompt back and shows the kept boxes on it (more than
// kMostBoxesOneByOne as one box saying how many, then one box listing their texts); the destructor
// releases what is still held.
class DeferredPrompt final : public IPrompt {
public:
    static constexpr std::size_t kMostBoxesOneByOne = 3;

    DeferredPrompt();
    ~DeferredPrompt() override;
    DeferredPrompt(const DeferredPrompt&) = delete;
    DeferredPrompt& operator=(const DeferredPrompt&) = delete;

    // Puts the previous prompt back, then shows the kept boxes on it in the order they came; later
    // calls do nothing.
    void Release();
    // The questions answered without asking so far.
    int DeclinedQuestions() const { return declined_; }

    int Ok(const QString& text, PromptIcon icon, const QString& caption) override;
    int YesNo(const QString& text, int defaultButton, PromptIcon icon, const QString& caption) override;
    int YesNoCancel(const QString& text, int defaultButton, PromptIcon icon, const QString& caption) override;
    int YesYesToAllNoCancel(const QString& text, const QString& caption) override;
    int RetryCancel(const QString& text, PromptIcon icon, const QString& caption) override;

private:
    struct Box {
        QString text;
        PromptIcon icon;
        QString caption;
    };

    int Decline(int answer);

    std::vector<Box> kept_;
    int declined_ = 0;
    std::optional<ScopedPrompt> installed_;
};

} // namespace platform
