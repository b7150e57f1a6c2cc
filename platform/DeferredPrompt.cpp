#include "platform/DeferredPrompt.h"

namespace platform {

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
    for (const Box& box : kept)
        Prompt().Ok(box.text, box.icon, box.caption);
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
