/*
 * Counts consecutive conflict failures of one write, asking the user after each run of
 * kTriesBeforeAsking and giving up at once when the lock is held.
 */
#include "database/ConflictRetry.h"

#include "platform/Services.h"

#include <utility>

CConflictRetry::CConflictRetry(QString question, bool lockHeld)
    : question_(std::move(question)), lockHeld_(lockHeld) {}

bool CConflictRetry::Again() {
    if (lockHeld_)
        return false;
    if (++failures_ < kTriesBeforeAsking)
        return true;
    if (platform::Prompt().YesNo(question_) != platform::IDYES)
        return false;
    failures_ = 0;
    return true;
}
