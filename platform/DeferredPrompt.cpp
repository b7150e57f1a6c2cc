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
        Prompt().Ok(box.text, box.icon);
}

int DeferredPrompt::Ok(const QString& text, PromptIcon icon) {
    kept_.push_back({text, icon});
    return IDOK;
}

int DeferredPrompt::Decline(int answer) {
    ++declined_;
    return answer;
}

int DeferredPrompt::YesNo(const QString&, int, PromptIcon) {
    return Decline(IDNO);
}

int DeferredPrompt::YesNoCancel(const QString&, int, PromptIcon) {
    return Decline(IDCANCEL);
}

int DeferredPrompt::YesYesToAllNoCancel(const QString&) {
    return Decline(IDCANCEL);
}

int DeferredPrompt::RetryCancel(const QString&, PromptIcon) {
    return Decline(IDCANCEL);
}

} // namespace platform
