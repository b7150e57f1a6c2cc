/*
 * Holds print and export options between the dialogs and the user preferences. Initialize loads
 * values from preferences, and the setters change only the form. Ok validates the choices, writes
 * them back, and returns kStayOpen, or IDOK or kChooseFile depending on the mode. AcceptExportFile
 * checks that the chosen path can be written before storing it. Section checks map to preference
 * bits through kSectionChecks.
 */
#include "dialogs/PrintOptionsForm.h"

#include "platform/Prompt.h"
#include "platform/Services.h"
#include "system/DocumentExport.h"
#include "system/PrintOptions.h"
#include "system/UserPreference.h"

#include <algorithm>

namespace {

// Any mode other than print or preview is shown as "Export".
QString ModeText(int mode) {
    switch (mode) {
    case CPrintOptionsForm::kPrint:
        return QStringLiteral("Print");
    case CPrintOptionsForm::kPreview:
        return QStringLiteral("Preview");
    default:
        return QStringLiteral("Export");
    }
}

} // namespace

CPrintOptionsForm::CPrintOptionsForm(CUserPreference& preferences, int mode)
    : preferences_(preferences), mode_(mode) {}

QString CPrintOptionsForm::Caption() const {
    return ModeText(mode_) + Subject();
}

// ORs the bits of every checked section, so with none checked the mask is 0, which both Ok methods
// refuse.
std::uint32_t CPrintOptionsForm::CheckedMask() const {
    std::uint32_t mask = 0;
    for (std::size_t i = 0; i < kSectionChecks.size(); ++i)
        if (checks_[i])
            mask |= kSectionChecks[i].bits;
    return mask;
}

// Reading a mask uses shownBy rather than bits: a check is set when any of its shownBy bits
// appears in the mask.
void CPrintOptionsForm::ShowMask(std::uint32_t mask) {
    for (std::size_t i = 0; i < kSectionChecks.size(); ++i)
        checks_[i] = (mask & kSectionChecks[i].shownBy) != 0;
}

int CPrintOptionsForm::Confirmed() const {
    return mode_ == kExport ? kChooseFile : platform::IDOK;
}

QString CPrintOptionsForm::InitialExportFile() const {
    const QString stored = StoredExportPath();
    return stored.isEmpty() ? kDefaultFileName : stored;
}

int CPrintOptionsForm::AcceptExportFile(const QString& path) {
    // An unwritable path shows a message and keeps the dialog open, and the path is not stored.
    if (!document_export::CanWriteFile(path)) {
        platform::Prompt().Ok(document_export::kAccessMessage.arg(path), platform::PromptIcon::Information);
        return kStayOpen;
    }
    StoreExportPath(path);
    return platform::IDOK;
}

void CTestExportForm::Initialize() {
    testName_ = preferences_.GetTestNameShown();
    // A negative version count becomes 0. Two or more versions force the version-letter flag on in
    // the preferences right away, before OK.
    versionCount_ = std::max(preferences_.GetPrintTestVersionCount(), 0);
    if (versionCount_ >= 2)
        preferences_.SetPrintFlags(preferences_.GetPrintFlags() | print_options::kPrintVersionLetter);
    printVersion_ = (preferences_.GetPrintFlags() & print_options::kPrintVersionLetter) != 0;
    versionEntries_.clear();
    if (versionCount_ > 0) {
        // Builds kAll followed by one letter per version; for example, 3 versions give kAll, A, B,
        // C, and 0 versions give an empty list.
        versionEntries_ << kAll;
        for (int version = 0; version < versionCount_; ++version)
            versionEntries_ << QString(QChar(u'A' + version));
    }
    // The choice is a position in the entries, clamped to 0..versionCount_. For example, a stored
    // 5 with 3 versions becomes 3, which is C.
    versionChoice_ = std::clamp(preferences_.GetVersionToPrint(), 0, versionCount_);
    // Print mode 2 means selected information; any other stored value means the test alone.
    selectedInformation_ = preferences_.GetTestPrintMode() == 2;
    SetLineSpacing(preferences_.GetLineSpacing());
    // All checks are cleared first, so in test mode the sections start unchecked and only
    // selected-information mode loads the stored mask.
    ClearAll();
    if (selectedInformation_)
        ShowMask(preferences_.GetTestSectionMask());
}

void CTestExportForm::SetLineSpacing(int lines) {
    lineSpacing_ = std::clamp(lines, 1, kLargestLineSpacing);
}

int CTestExportForm::Ok() {
    const std::uint32_t versionLetter = print_options::kPrintVersionLetter;
    // In test mode the section mask is fixed, and the version flag and line spacing are written.
    // In selected-information mode only the section mask is written.
    if (!selectedInformation_) {
        preferences_.SetTestSectionMask(print_options::kTestOnlyMask);
        const std::uint32_t flags = preferences_.GetPrintFlags();
        preferences_.SetPrintFlags(printVersion_ ? flags | versionLetter : flags & ~versionLetter);
        preferences_.SetLineSpacing(lineSpacing_);
    } else {
        std::uint32_t mask = CheckedMask();
        // With no section checked the user is prompted and nothing is written.
        if (mask == 0) {
            platform::Prompt().Ok(kSelectOption);
            return kStayOpen;
        }
        mask |= print_options::kSelectedInformationBits;
        if (printVersion_)
            mask |= 0x4;
        preferences_.SetTestSectionMask(mask);
    }
    // With no entries the stored version is 0.
    preferences_.SetVersionToPrint(versionEntries_.isEmpty() ? 0 : versionChoice_);
    preferences_.SetTestPrintMode(selectedInformation_ ? 2 : 1);
    return Confirmed();
}

QString CTestExportForm::StoredExportPath() const {
    return preferences_.GetTestExportPath();
}

void CTestExportForm::StoreExportPath(const QString& path) {
    preferences_.SetTestExportPath(path);
}

CItemBankExportForm::CItemBankExportForm(CUserPreference& preferences, int mode, bool selectionAvailable)
    : CPrintOptionsForm(preferences, mode), selectionAvailable_(selectionAvailable) {}

void CItemBankExportForm::Initialize() {
    itemBankName_ = preferences_.GetItemBankNameShown();
    // Selected questions are restored only when a selection is available and the stored choice is
    // 2.
    selectedQuestions_ = selectionAvailable_ && preferences_.GetQuestionsToPrint() == 2;
    ShowMask(preferences_.GetItemBankSectionMask());
}

int CItemBankExportForm::Ok() {
    const std::uint32_t mask = CheckedMask();
    // An empty selection is refused with a prompt, and nothing is written to the preferences.
    if (mask == 0) {
        platform::Prompt().Ok(kSelectOption);
        return kStayOpen;
    }
    // The listing bits are always added to the stored mask, on top of the checked sections.
    preferences_.SetItemBankSectionMask(mask | print_options::kItemBankListingBits);
    preferences_.SetQuestionsToPrint(selectedQuestions_ ? 2 : 1);
    return Confirmed();
}

QString CItemBankExportForm::StoredExportPath() const {
    return preferences_.GetItemBankExportPath();
}

void CItemBankExportForm::StoreExportPath(const QString& path) {
    preferences_.SetItemBankExportPath(path);
}
