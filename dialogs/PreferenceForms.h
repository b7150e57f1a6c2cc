#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

class CFontList;
class CUserPreference;

// The rules of the Preferences sheet's pages and of the Administrator's Preferences dialog. Each
// page form is filled from the preferences when its page is first shown and applied on OK: 1
// unchanged, 2 changed (the views must show the change), or a refusal after its message that keeps
// the sheet open on that page. Changes are written to the user's settings file at once.
namespace preference_result {
inline constexpr int kUnchanged = 1;
inline constexpr int kChanged = 2;
inline constexpr int kRefused = 3;
} // namespace preference_result

// "General": ask for the question type, reload the last test, show access codes in names; the
// multimedia folder shown read-only.
class CPreferenceGeneralForm {
public:
    void Init(const CUserPreference& preferences);
    // Only a change of the access-code switch counts as a change; the three keys are written
    // whatever changed.
    int Apply(CUserPreference& preferences) const;

    bool autoPrompt = false;
    bool autoLoad = false;
    bool showAccessRights = false;
    QString multimediaFolder;
};

// "Quick Preview": the ten parts of a question the quick preview shows.
class CPreferenceQuickPreviewForm {
public:
    static constexpr int kParts = 10;
    inline static const QString kNothingChosen = QStringLiteral("Please select an option for Quick Preview.");
    // The check boxes' texts, in order.
    static const std::array<const char*, kParts> kTexts;

    void Init(const CUserPreference& preferences);
    void SetAll(bool on) { checks.fill(on); }
    // The mask the ticked parts make.
    std::uint32_t Mask() const;
    // Refused when nothing is ticked.
    int Apply(CUserPreference& preferences) const;

    std::array<bool, kParts> checks{};
};

// "Test Window": the keyword columns of the test question list (the item-bank name, objective
// name and question type columns exist hidden).
class CPreferenceTestWindowForm {
public:
    inline static const QString kSameKeyword =
        QStringLiteral("Please select a different keyword for the second column.");

    void Init(const CUserPreference& preferences, const QStringList& labels);
    // The combo boxes' entries: "%3d. %s" of the 1-based number and the label.
    QStringList Entries() const;
    // Show Keywords switched: without it the boxes are disabled and an empty one gets its default
    // entry.
    void SetShowKeywords(bool on);
    // Refused when both columns show the same keyword.
    int Apply(CUserPreference& preferences) const;

    QStringList labels;
    bool itemBankName = false;
    bool objectiveName = false;
    bool questionType = false;
    bool showKeywords = false;
    int column1 = -1; // combo selections, -1 none
    int column2 = -1;
};

// "Font Options": the default font of new questions and imports, the header and footer font, and
// the font of question numbers and answer labels.
class CPreferenceFontForm {
public:
    // The largest size offered for the two test fonts.
    static constexpr int kLargestTestSize = 14;

    void Init(const CUserPreference& preferences, CFontList* fonts);
    int Apply(CUserPreference& preferences, CFontList* fonts) const;

    QStringList faces;
    QStringList sizes;     // in the reverse of the font list's order
    QStringList testSizes; // the same up to 14
    QString defaultFace;
    QString defaultSize;
    QString headerFace;
    QString headerSize;
    QString labelFace;
    QString labelSize;
};

// The sheet: the four pages in the order General, Quick Preview, Test Window, Font Options; only
// the pages that were shown are applied. The page shown last is kept in the page store between
// runs.
class CPreferenceSheetForm {
public:
    enum Page { kGeneral, kQuickPreview, kTestWindow, kFontOptions, kPageCount };

    CPreferenceSheetForm(CUserPreference& preferences, CFontList* fonts, QStringList keywordLabels,
                         int* pageStore = nullptr);

    // A page is shown for the first time: its form is filled.
    void PageShown(int page);
    bool WasShown(int page) const { return page >= 0 && page < kPageCount && shown_[page]; }
    int StartPage() const;

    // OK with the page that is active: -1 when every page was accepted (the active page is then
    // stored), else the page to activate (its refusal was shown).
    int Ok(int activePage);
    void Cancel(int activePage) { *pageStore_ = activePage; }

    bool QuickPreviewChanged() const { return quickPreviewChanged_; }
    bool GeneralChanged() const { return generalChanged_; }
    bool TestWindowChanged() const { return testWindowChanged_; }
    bool FontOptionsChanged() const { return fontOptionsChanged_; }

    CPreferenceGeneralForm general;
    CPreferenceQuickPreviewForm quickPreview;
    CPreferenceTestWindowForm testWindow;
    CPreferenceFontForm font;

private:
    CUserPreference& preferences_;
    CFontList* fonts_ = nullptr;
    QStringList keywordLabels_;
    int ownPageStore_ = 0;
    int* pageStore_ = nullptr;
    std::array<bool, kPageCount> shown_{};
    bool quickPreviewChanged_ = false;
    bool generalChanged_ = false;
    bool testWindowChanged_ = false;
    bool fontOptionsChanged_ = false;
};

// The Administrator's "Preferences": the default font every user inherits and the multimedia
// folder, which only the Administrator may change.
class CAdministratorPreferencesForm {
public:
    inline static const QString kBrowseTitle = QStringLiteral("Directory for Multimedia:");

    void Init(const CUserPreference& preferences, CFontList* fonts, bool administrator);
    // Stores the font (and, for the Administrator, the folder) in the preferences and the file.
    void Ok(CUserPreference& preferences, CFontList* fonts) const;
    bool IsFolderEditable() const { return administrator; }

    QStringList faces;
    QStringList sizes;
    QString face;
    QString size;
    QString multimediaFolder;
    bool autoPrompt = false;
    bool autoLoad = false;
    bool administrator = false;
};
