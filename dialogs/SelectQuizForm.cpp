/*
 * Sorts the entries without regard to letter case while each keeps its original index. stable_sort
 * keeps equal texts in the caller's order, so {"b", "A"} sorts to A (position 1), then b (position
 * 0).
 */
#include "dialogs/SelectQuizForm.h"

#include <algorithm>

CSelectQuizForm::CSelectQuizForm(const QStringList& entries, int chosen) {
    for (int i = 0; i < entries.size(); ++i)
        sorted_.push_back({entries[i], i});
    std::stable_sort(sorted_.begin(), sorted_.end(), [](const Entry& a, const Entry& b) {
        return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
    });
    initialRow_ = chosen >= 0 && chosen < entries.size() ? chosen : 0;
    chosen_ = sorted_.empty() ? -1 : sorted_[static_cast<std::size_t>(initialRow_)].position;
}

int CSelectQuizForm::Choose(int row) {
    if (row >= 0 && row < static_cast<int>(sorted_.size()))
        chosen_ = sorted_[static_cast<std::size_t>(row)].position;
    return chosen_;
}
