/*
 * Holds the Test Key choice of version and two keyword categories between the preferences and the
 * dialog: Initialize reads them, SelectVersion and SetChecked change them within their limits, and
 * Ok writes them back.
 */
#include "dialogs/KeywordSelectionForm.h"

#include "platform/Prompt.h"
#include "platform/Services.h"
#include "system/UserPreference.h"

#include <algorithm>

CKeywordSelectionForm::CKeywordSelectionForm(CUserPreference& preferences, int mode)
    : preferences_(preferences), mode_(mode) {}

void CKeywordSelectionForm::Initialize() {
    checked_.fill(false);
    versions_.clear();
    // At most 26 versions, lettered A to Z; a count of 3 gives A, B, C.
    const int versionCount = std::clamp(preferences_.GetPrintTestVersionCount(), 0, 26);
    for (int v = 0; v < versionCount; ++v)
        versions_ << QString(QChar(u'A' + v));
    const int stored = preferences_.GetVersionToPrint();
    // A stored version outside 1..count, such as 0 or 4 with three versions, selects the first.
    selectedVersion_ = stored >= 1 && stored <= versions_.size() ? stored - 1 : 0;
    // Equal stored categories check a single box; out-of-range ones check none.
    for (const int category : {preferences_.GetTestKeyCategory1(), preferences_.GetTestKeyCategory2()}) {
        if (category >= 1 && category <= kCategoryCount)
            checked_[category - 1] = true;
    }
}

QString CKeywordSelectionForm::Caption() const {
    return (mode_ == 1 ? QStringLiteral("Print") : QStringLiteral("Preview")) + QStringLiteral(" Test Key");
}

void CKeywordSelectionForm::SelectVersion(int index) {
    // Index 0 is accepted even when there are no versions.
    if (index >= 0 && index < std::max<int>(1, static_cast<int>(versions_.size())))
        selectedVersion_ = index;
}

bool CKeywordSelectionForm::IsChecked(int category) const {
    return category >= 1 && category <= kCategoryCount && checked_[category - 1];
}

bool CKeywordSelectionForm::IsEnabled(int category) const {
    // Once two boxes are checked only those two stay enabled, so either can be unchecked but no
    // third checked.
    return category >= 1 && category <= kCategoryCount && (CheckedCount() < 2 || checked_[category - 1]);
}

void CKeywordSelectionForm::SetChecked(int category, bool on) {
    if (!IsEnabled(category))
        return;
    checked_[category - 1] = on;
}

int CKeywordSelectionForm::CheckedCount() const {
    return static_cast<int>(std::count(checked_.begin(), checked_.end(), true));
}

int CKeywordSelectionForm::Ok() {
    // Stored before the categories are tested, so a refused OK still writes the version.
    preferences_.SetVersionToPrint(selectedVersion_ + 1);
    std::array<int, 2> chosen{};
    int found = 0;
    // Takes the first two checked in category order: boxes 7 and 2 give category 1 = 2 and
    // category 2 = 7.
    for (int category = 1; category <= kCategoryCount && found < 2; ++category) {
        if (checked_[category - 1])
            chosen[found++] = category;
    }
    if (found < 2) {
        platform::Prompt().Ok(kSelectTwo);
        return kStayOpen;
    }
    preferences_.SetTestKeyCategory1(chosen[0]);
    preferences_.SetTestKeyCategory2(chosen[1]);
    return platform::IDOK;
}
