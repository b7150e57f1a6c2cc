/*
 * Keeps the Keyword page's reference text and one keyword index per category, taken from the
 * question, mapped to and from combo positions through the keyword pack, and written back by
 * SaveToQuestion. Category n (1-based) lives in indexes_[n - 1].
 */
#include "dialogs/KeywordPageForm.h"

#include "model/KeywordPack.h"
#include "model/Question.h"

namespace {

// Refuses category numbers outside 1..kCategoryCount, such as 0 or 9, before they index indexes_.
bool IsCategory(int category) {
    return category >= 1 && category <= CKeywordPageForm::kCategoryCount;
}

} // namespace

void CKeywordPageForm::LoadFromQuestion() {
    if (!question_)
        return;
    const CMatchingStatistics* matching = question_->MatchingStatistics();
    // A Matching question without a matching statistics block loads an empty reference.
    reference_ = question_->GetType() == kMatchingType ? (matching ? matching->reference : QString())
                                                       : question_->GetReference();
    for (int n = 1; n <= kCategoryCount; ++n)
        indexes_[n - 1] = question_->GetKeywordIndex(n);
}

QStringList CKeywordPageForm::GetEntries(int category) const {
    QStringList names;
    const CKeywordArray* list = pack_ ? pack_->GetCategoryList(category) : nullptr;
    if (!list)
        return names;
    for (const CKeyword& keyword : *list)
        names.append(keyword.text);
    return names;
}

int CKeywordPageForm::GetSelection(int category) const {
    if (!pack_ || !IsCategory(category) || pack_->GetCategorySize(category) == 0)
        return -1;
    const int position = pack_->FindPosition(category, indexes_[category - 1]);
    // A keyword missing from the pack (FindPosition below 0) selects the first entry.
    return position < 0 ? 0 : position;
}

QString CKeywordPageForm::GetLabel(int category) const {
    return (pack_ ? pack_->GetLabel(category) : QString()) + QStringLiteral(":");
}

int CKeywordPageForm::GetKeywordIndex(int category) const {
    return IsCategory(category) ? indexes_[category - 1] : 0;
}

void CKeywordPageForm::ReadSelections(const std::array<int, kCategoryCount>& positions) {
    if (!pack_)
        return;
    for (int n = 1; n <= kCategoryCount; ++n) {
        // A negative position, or one for which GetItem yields no keyword, keeps the earlier
        // index.
        const CKeyword* keyword = positions[n - 1] >= 0 ? pack_->GetItem(n, positions[n - 1]) : nullptr;
        if (keyword)
            indexes_[n - 1] = keyword->index;
    }
}

int CKeywordPageForm::SaveToQuestion(const QString& reference) {
    if (!question_)
        return 1;
    reference_ = reference;
    if (question_->GetType() == kMatchingType) {
        // Runs before the block is looked up; if none is returned, the reference stays only on the
        // form.
        question_->CreateMatchingTables();
        if (CMatchingStatistics* matching = question_->MatchingStatistics())
            matching->reference = reference;
    } else {
        question_->SetReference(reference);
    }
    for (int n = 1; n <= kCategoryCount; ++n)
        question_->SetKeywordIndex(n, indexes_[n - 1]);
    return 1;
}
