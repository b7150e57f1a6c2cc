#include "database/ConflictRetry.h"

#include "platform/Services.h"

#include <utility>

CConflictRetry::CConflictRetry(QString question) : question_(std::move(question)) {}

bool CConflictRetry::Again() {
    if (++failures_ < kTriesBeforeAsking)
        return true;
    if (platform::Prompt().YesNo(question_) != platform::IDYES)
        return false;
    failures_ = 0;
    return true;
}
