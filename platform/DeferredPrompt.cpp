#include "platform/DeferredPrompt.h"

#include <QStringList>

namespace platform {
namespace {

// How much a box's icon asks of the user: the list of many boxes takes the gravest of theirs.
int Severity(PromptIcon icon) {
    switch (icon) {
    case PromptIcon::Error:
        return 3;
    case PromptIcon::Warning:
        return 2;
    case PromptIcon::Information:
    case PromptIcon::Question:
        return 1;
    case PromptIcon::None:
        return 0;
    }
    return 0;
}

} // namespace

DeferredPrompt::DeferredPrompt() {
    installed_.emplace(*this);
}

DeferredPrompt::~DeferredPrompt() {
    Release();
}

void DeferredPrompt::Release() {
    if (!installed_)
        return;
    installed_.reset();
    // Taken out first: a box shown now goes to the previous prompt, never back into this list.
    const std::vector<Box> kept = std::move(kept_);
    kept_.clear();
    if (kept.size() <= kMostBoxesOneByOne) {
        for (const Box& box : kept)
            Prompt().Ok(box.text, box.icon, box.caption);
        return;
    }
    // Many boxes (every question of a large import renamed) are not clicked through one by one:
    // one box says how many there are, the next lists them all.
    QStringList texts;
    PromptIcon icon = PromptIcon::None;
    for (const Box& box : kept) {
        texts << box.text;
        if (Severity(box.icon) > Severity(icon))
            icon = box.icon;
    }
    Prompt().Ok(
        QStringLiteral("%1 messages came up while the work was done.\nThey are listed together in the "
                       "next box.")
            .arg(kept.size()),
        PromptIcon::Information);
    Prompt().Ok(texts.join(u'\n'), icon);
}

int DeferredPrompt::Ok(const QString& text, PromptIcon icon, const QString& caption) {
    kept_.push_back({text, icon, caption});
    return IDOK;
}

int DeferredPrompt::Decline(int answer) {
    ++declined_;
    return answer;
}

int DeferredPrompt::YesNo(const QString&, int, PromptIcon, const QString&) {
    return Decline(IDNO);
}

int DeferredPrompt::YesNoCancel(const QString&, int, PromptIcon, const QString&) {
    return Decline(IDCANCEL);
}

int DeferredPrompt::YesYesToAllNoCancel(const QString&, const QString&) {
    return Decline(IDCANCEL);
}

int DeferredPrompt::RetryCancel(const QString&, PromptIcon, const QString&) {
    return Decline(IDCANCEL);
}

} // namespace platform
