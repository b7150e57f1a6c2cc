#pragma once

#include <QString>
#include <QStringList>
#include <array>

class CUserPreference;

// The rules of the Test Key's Keyword Selection (dialog 1558): the test version (combo1085 "Test
// Version:") and exactly two of the eight keyword categories (check3610 to check3617), which become
// the two keyword columns of the Test Key.
//
// It starts from the preferences: one letter per version of the print test, the stored version
// (1-based; the first when none is stored) and the two stored categories. OK writes the version and
// the two categories back, in category order.
class CKeywordSelectionForm {
public:
    static constexpr int kCategoryCount = 8;
    static constexpr int kFirstCheckId = 3610;
    // The result of OK while fewer than two categories are checked: the dialog stays.
    static constexpr int kStayOpen = 0;

    inline static const QString kSelectTwo = QStringLiteral("Please select two keyword options.");

    // The preferences are not owned; mode 1 Print, 2 Preview (the Print dialog's).
    CKeywordSelectionForm(CUserPreference& preferences, int mode);

    void Initialize();

    // "Print Test Key" or "Preview Test Key".
    QString Caption() const;
    const QStringList& Versions() const { return versions_; }
    int SelectedVersion() const { return selectedVersion_; }
    void SelectVersion(int index);

    // Categories 1..8. A box that is not enabled cannot be checked: at most two are.
    bool IsChecked(int category) const;
    bool IsEnabled(int category) const;
    void SetChecked(int category, bool on);

    // IDOK after the choice is stored, or kStayOpen after "Please select two keyword options.".
    int Ok();

private:
    int CheckedCount() const;

    CUserPreference& preferences_;
    int mode_;
    QStringList versions_;
    int selectedVersion_ = 0;
    std::array<bool, kCategoryCount> checked_{};
};
