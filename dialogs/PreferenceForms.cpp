/*
 * Fills each preference page's plain fields from CUserPreference and writes them back on OK,
 * turning check boxes into bit masks and combo selections into 1-based columns.
 * CPreferenceSheetForm fills a page only the first time it is shown. On OK it applies only the
 * pages that were shown, in a fixed order, and a refusal stops the run. Each Apply returns a
 * preference_result code, and the sheet records which pages changed for the caller. FaceNames and
 * SizeTexts turn the font list into the entries of the face and size boxes.
 */
#include "dialogs/PreferenceForms.h"

#include "model/ui/FontResources.h"
#include "platform/Services.h"
#include "system/UserPreference.h"

namespace {

using namespace preference_result;

// The quick-preview bits of each check box, in order.
constexpr std::array<std::uint32_t, CPreferenceQuickPreviewForm::kParts> kQuickPreviewBits = {
    (1u << 2) | (1u << 3),
    (1u << 4) | (1u << 19),
    1u << 5,
    1u << 6,
    1u << 7,
    1u << 8,
    1u << 9,
    1u << 10,
    1u << 11,
    1u << 12,
};

// Test-window bits.
constexpr std::uint32_t kItemBankNameBit = 1u << 0;
constexpr std::uint32_t kObjectiveNameBit = 1u << 1;
constexpr std::uint32_t kQuestionTypeBit = 1u << 2;
constexpr std::uint32_t kShowKeywordsBit = 1u << 3;

// A null font list gives an empty list.
QStringList FaceNames(const CFontList* fonts) {
    QStringList faces;
    if (fonts)
        for (int i = 0; i < fonts->GetSize(); ++i)
            faces << fonts->GetFaceName(i);
    return faces;
}

// The list's point sizes as the size boxes show them: each put at the top, so they come in the
// reverse of the list's order. The sizes of the default face, or of the first face the system has.
QStringList SizeTexts(CFontList* fonts, int largest = 0) {
    QStringList texts;
    if (!fonts)
        return texts;
    // indexOf gives -1 when the default face is not in the list; clamping to 0 then starts the
    // search at the first face, and the loop takes the first face from there that has any sizes.
    const int preferred =
        std::max(0, static_cast<int>(FaceNames(fonts).indexOf(fonts->GetDefaultFontName())));
    for (int position = preferred; position < fonts->GetSize(); ++position) {
        const CSortedUIntArray& sizes = fonts->GetFontSizes(position);
        if (sizes.GetSize() == 0)
            continue;
        // Prepending reverses the order: sizes 8, 10, 12 become "12", "10", "8". With largest 14,
        // sizes 8, 12, 16 give "12", "8"; largest 0 keeps all of them.
        for (int i = 0; i < sizes.GetSize(); ++i)
            if (largest == 0 || static_cast<int>(sizes.GetAt(i)) <= largest)
                texts.prepend(QString::number(sizes.GetAt(i)));
        break;
    }
    return texts;
}

// Face names match regardless of case, so "arial" equals "Arial".
bool SameText(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// --- General ---------------------------------------------------------------------------------------

void CPreferenceGeneralForm::Init(const CUserPreference& preferences) {
    autoPrompt = preferences.IsAutoPromptQues();
    autoLoad = preferences.IsAutoLoadTest();
    showAccessRights = preferences.IsShowAccessRights();
    multimediaFolder = preferences.GetMultimediaFolder();
}

int CPreferenceGeneralForm::Apply(CUserPreference& preferences) const {
    // Read before the setters, since afterwards the stored value would always equal the form's.
    const bool accessChanged = preferences.IsShowAccessRights() != showAccessRights;
    preferences.SetAutoPromptQues(autoPrompt);
    preferences.SetAutoLoadTest(autoLoad);
    preferences.SetShowAccessRights(showAccessRights);
    preferences.SetMultimediaFolder(multimediaFolder);
    preferences.SaveGeneral();
    return accessChanged ? kChanged : kUnchanged;
}

// --- Quick Preview ---------------------------------------------------------------------------------

const std::array<const char*, CPreferenceQuickPreviewForm::kParts> CPreferenceQuickPreviewForm::kTexts = {
    "Question",
    "Correct Answer(s)",
    "Explanation/Rationale",
    "Reference/Notes",
    "Keywords",
    "Score Details",
    "Dates",
    "Difficulty and Discrimination",
    "Item Analysis",
    "Response Frequency",
};

void CPreferenceQuickPreviewForm::Init(const CUserPreference& preferences) {
    const std::uint32_t mask = preferences.GetQuickPreviewMask();
    // The first box is ticked when either of its bits, 2 or 3, is set.
    checks[0] = (mask & kQuickPreviewBits[0]) != 0;
    // The second box reads bit 4 only, while Mask writes bits 4 and 19 for it, so a stored mask
    // holding bit 19 alone shows that box unticked.
    checks[1] = (mask & (1u << 4)) != 0;
    for (int i = 2; i < kParts; ++i)
        checks[i] = (mask & kQuickPreviewBits[i]) != 0;
}

std::uint32_t CPreferenceQuickPreviewForm::Mask() const {
    // Ticking only the first and third boxes gives bits 2, 3 and 5: 4 + 8 + 32 = 44.
    std::uint32_t mask = 0;
    for (int i = 0; i < kParts; ++i)
        if (checks[i])
            mask |= kQuickPreviewBits[i];
    return mask;
}

int CPreferenceQuickPreviewForm::Apply(CUserPreference& preferences) const {
    const std::uint32_t mask = Mask();
    // Checked before the comparison, so an empty mask is refused even when it matches the stored
    // one.
    if (mask == 0) {
        platform::Prompt().Ok(kNothingChosen);
        return kRefused;
    }
    // An unchanged mask is not written again.
    if (mask == preferences.GetQuickPreviewMask())
        return kUnchanged;
    preferences.SetQuickPreviewMask(mask);
    preferences.SaveQuickPreviewMask();
    return kChanged;
}

// --- Test Window -----------------------------------------------------------------------------------

void CPreferenceTestWindowForm::Init(const CUserPreference& preferences, const QStringList& keywordLabels) {
    labels = keywordLabels;
    const std::uint32_t mask = preferences.GetTestWindowMask();
    itemBankName = (mask & kItemBankNameBit) != 0;
    objectiveName = (mask & kObjectiveNameBit) != 0;
    questionType = (mask & kQuestionTypeBit) != 0;
    // Stored columns are 1-based, with 0 for none. With three labels a stored 3 selects entry 2,
    // while 0 or 4 gives -1.
    const auto selection = [this](int column) {
        return column >= 1 && column <= labels.size() ? column - 1 : -1;
    };
    column1 = selection(preferences.GetKeywordColumn1());
    column2 = selection(preferences.GetKeywordColumn2());
    // Called last because, with the switch off, it fills empty selections, which must be read
    // first.
    SetShowKeywords((mask & kShowKeywordsBit) != 0);
}

QStringList CPreferenceTestWindowForm::Entries() const {
    // Numbers are right-aligned to width 3: the label "Math" at index 0 gives "  1. Math".
    QStringList entries;
    for (int i = 0; i < labels.size(); ++i)
        entries << QStringLiteral("%1. %2").arg(i + 1, 3).arg(labels[i]);
    return entries;
}

void CPreferenceTestWindowForm::SetShowKeywords(bool on) {
    showKeywords = on;
    if (on)
        return;
    // An empty first box gets the second label when there are at least two labels; an empty second
    // box gets the third when there are at least three.
    if (column1 < 0 && labels.size() > 1)
        column1 = 1;
    if (column2 < 0 && labels.size() > 2)
        column2 = 2;
}

int CPreferenceTestWindowForm::Apply(CUserPreference& preferences) const {
    std::uint32_t mask = 0;
    if (itemBankName)
        mask |= kItemBankNameBit;
    if (objectiveName)
        mask |= kObjectiveNameBit;
    if (questionType)
        mask |= kQuestionTypeBit;
    if (showKeywords)
        mask |= kShowKeywordsBit;
    // A selection of -1 (none) is stored as 0.
    const int first = column1 + 1;
    const int second = column2 + 1;
    // The unchanged test comes before the same-keyword check, so equal columns that are already
    // stored are not refused.
    if (mask == preferences.GetTestWindowMask() && first == preferences.GetKeywordColumn1() &&
        second == preferences.GetKeywordColumn2())
        return kUnchanged;
    // Equal columns are refused only while keywords are shown; with the switch off they are stored
    // as they are.
    if (showKeywords && column1 == column2) {
        platform::Prompt().Ok(kSameKeyword);
        return kRefused;
    }
    preferences.SetTestWindowMask(mask);
    preferences.SetKeywordColumn1(first);
    preferences.SetKeywordColumn2(second);
    preferences.SaveTestWindowSettings();
    return kChanged;
}

// --- Font Options ----------------------------------------------------------------------------------

void CPreferenceFontForm::Init(const CUserPreference& preferences, CFontList* fonts) {
    faces = FaceNames(fonts);
    sizes = SizeTexts(fonts);
    testSizes = SizeTexts(fonts, kLargestTestSize);
    defaultFace = preferences.GetDefaultFontType();
    defaultSize = QString::number(preferences.GetDefaultFontSize());
    // A setting with no face name takes both the default face and the default size, ignoring its
    // own size; a size of 10.5 shows as "10".
    const auto faceOr = [this](const QString& face) { return face.isEmpty() ? defaultFace : face; };
    const auto sizeOr = [this](const QString& face, double size) {
        return face.isEmpty() ? defaultSize : QString::number(static_cast<int>(size));
    };
    const CFontSetting& header = preferences.GetHeaderFooterFont();
    headerFace = faceOr(header.GetFaceName());
    headerSize = sizeOr(header.GetFaceName(), header.GetSize());
    const CFontSetting& label = preferences.GetNumberAndAnswerLabelFont();
    labelFace = faceOr(label.GetFaceName());
    labelSize = sizeOr(label.GetFaceName(), label.GetSize());
}

int CPreferenceFontForm::Apply(CUserPreference& preferences, CFontList* fonts) const {
    preferences.SetDefaultFontType(defaultFace);
    preferences.SetDefaultFontSize(defaultSize.toInt());
    // A null font list skips only the list's update; the preferences still receive the default.
    if (fonts) {
        fonts->SetDefaultFontName(defaultFace);
        fonts->SetDefaultFontSize(defaultSize.toInt());
    }
    // The header and footer font is always written but never counts as a change; only the number
    // and label font decides the result.
    CFontSetting& header = preferences.GetHeaderFooterFont();
    header.SetFaceName(headerFace);
    header.SetSize(headerSize.toInt());
    CFontSetting& label = preferences.GetNumberAndAnswerLabelFont();
    // Compares with the stored size cut to an integer, so a fractional stored size can equal the
    // typed whole number.
    const bool labelChanged =
        !SameText(label.GetFaceName(), labelFace) || static_cast<int>(label.GetSize()) != labelSize.toInt();
    if (labelChanged) {
        label.SetFaceName(labelFace);
        label.SetSize(labelSize.toInt());
    }
    // Both font groups are saved whether or not anything changed.
    preferences.SaveTestFonts();
    preferences.SaveDefaultFont();
    return labelChanged ? kChanged : kUnchanged;
}

// --- The sheet -------------------------------------------------------------------------------------

CPreferenceSheetForm::CPreferenceSheetForm(CUserPreference& preferences, CFontList* fonts,
                                           QStringList keywordLabels, int* pageStore)
    : preferences_(preferences), fonts_(fonts), keywordLabels_(std::move(keywordLabels)),
      pageStore_(pageStore ? pageStore : &ownPageStore_) {}

int CPreferenceSheetForm::StartPage() const {
    // A stored page outside 0 to 3 starts the sheet on General.
    return *pageStore_ >= 0 && *pageStore_ < kPageCount ? *pageStore_ : kGeneral;
}

void CPreferenceSheetForm::PageShown(int page) {
    // A page shown again is not refilled, so edits made on it survive switching pages.
    if (page < 0 || page >= kPageCount || shown_[page])
        return;
    shown_[page] = true;
    switch (page) {
    case kGeneral:
        general.Init(preferences_);
        break;
    case kQuickPreview:
        quickPreview.Init(preferences_);
        break;
    case kTestWindow:
        testWindow.Init(preferences_, keywordLabels_);
        break;
    case kFontOptions:
        font.Init(preferences_, fonts_);
        break;
    default:
        break;
    }
}

int CPreferenceSheetForm::Ok(int activePage) {
    // Quick Preview goes first, so its refusal comes before anything is written; a later Test
    // Window refusal comes after Quick Preview and General are already saved.
    if (shown_[kQuickPreview]) {
        const int result = quickPreview.Apply(preferences_);
        if (result == kRefused)
            return kQuickPreview;
        quickPreviewChanged_ = result == kChanged;
    }
    if (shown_[kGeneral])
        generalChanged_ = general.Apply(preferences_) == kChanged;
    if (shown_[kTestWindow]) {
        const int result = testWindow.Apply(preferences_);
        if (result == kRefused)
            return kTestWindow;
        testWindowChanged_ = result == kChanged;
    }
    if (shown_[kFontOptions])
        fontOptionsChanged_ = font.Apply(preferences_, fonts_) == kChanged;
    *pageStore_ = activePage;
    // -1 tells the caller to close; only this path stores the active page.
    return -1;
}

// --- Administrator ---------------------------------------------------------------------------------

void CAdministratorPreferencesForm::Init(const CUserPreference& preferences, CFontList* fonts,
                                         bool isAdministrator) {
    administrator = isAdministrator;
    autoPrompt = preferences.IsAutoPromptQues();
    autoLoad = preferences.IsAutoLoadTest();
    faces = FaceNames(fonts);
    sizes = SizeTexts(fonts);
    face = preferences.GetDefaultFontType();
    size = QString::number(preferences.GetDefaultFontSize());
    multimediaFolder = preferences.GetMultimediaFolder();
}

void CAdministratorPreferencesForm::Ok(CUserPreference& preferences, CFontList* fonts) const {
    preferences.SetAutoPromptQues(autoPrompt);
    preferences.SetAutoLoadTest(autoLoad);
    preferences.SetDefaultFontType(face);
    preferences.SetDefaultFontSize(size.toInt());
    if (fonts) {
        fonts->SetDefaultFontName(face);
        fonts->SetDefaultFontSize(size.toInt());
    }
    // The folder is set in the preferences for every user, but only the Administrator's run writes
    // it to the file.
    preferences.SetMultimediaFolder(multimediaFolder);
    preferences.SaveDefaultFont();
    if (administrator)
        preferences.SaveMultimediaFilePath();
}
