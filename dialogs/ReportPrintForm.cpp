/*
 * Holds the Print dialog's choices and applies them to CUserPreference and the host. Initialize
 * must run first. It reads the last report kind, the print item bank and test, the header and
 * footer texts and the print flags, and it moves the kind away from one whose item bank or test is
 * missing. ChooseKind and Ok consult the host's report window. Ok writes everything back, then
 * either returns to the caller or produces a report through the host.
 */
#include "dialogs/ReportPrintForm.h"

#include "model/ItemBank.h"
#include "model/Test.h"
#include "platform/Prompt.h"
#include "platform/Services.h"
#include "system/UserPreference.h"

namespace {

// These are bits of the preferences' print flags; e.g. 0x3 means both date and page number.
constexpr std::uint32_t kDateFlag = 0x1;
constexpr std::uint32_t kPageNumberFlag = 0x2;

bool IsTestKind(int kind) {
    return kind >= CReportPrintForm::kTestAndDetails && kind <= CReportPrintForm::kAnswerSheet;
}

bool IsReportKind(int kind) {
    return kind == CReportPrintForm::kTestKey || kind == CReportPrintForm::kTestBlueprint ||
           kind == CReportPrintForm::kAnswerSheet || kind == CReportPrintForm::kCrossReference;
}

} // namespace

CReportPrintForm::CReportPrintForm(CUserPreference& preferences, IReportPrintHost& host, int mode)
    : preferences_(preferences), host_(host), mode_(mode) {}

QString CReportPrintForm::Caption() const {
    return mode_ == kPrintMode ? QStringLiteral("Print") : QStringLiteral("Preview");
}

void CReportPrintForm::Initialize() {
    kind_ = previousKind_ = preferences_.GetLastReportKind();
    const CItemBank* itemBank = preferences_.GetPrintItemBank();
    itemBankName_ = itemBank ? itemBank->GetName() : QString();
    hasItemBank_ = !itemBankName_.isEmpty();
    // The item-bank kinds need a named item bank. The fallback is checked against the test below,
    // so with neither an item bank nor a test the kind ends as kItemBankDetails.
    if (!hasItemBank_ && (kind_ == kItemBankDetails || kind_ == kCrossReference))
        kind_ = previousKind_ = kTestAndDetails;

    const CTest* test = preferences_.GetPrintTest();
    header_ = preferences_.GetHeaderText();
    footer_ = preferences_.GetFooterText();
    testName_.clear();
    if (test) {
        // A test's own header and footer take the place of the preference texts.
        header_ = test->GetHeader();
        footer_ = test->GetFooter();
        testName_ = test->GetName();
    }
    // A test counts only when it has versions and its valid-versions value is nonzero.
    hasTest_ = test && test->HasVersions() && test->GetVersionsValid() != 0;
    if (!hasTest_ && IsTestKind(kind_))
        kind_ = previousKind_ = kItemBankDetails;

    const std::uint32_t flags = preferences_.GetPrintFlags();
    printPageNumber_ = (flags & kPageNumberFlag) != 0;
    printDate_ = (flags & kDateFlag) != 0;
}

bool CReportPrintForm::IsKindEnabled(int kind) const {
    if (IsTestKind(kind))
        return hasTest_;
    if (kind == kItemBankDetails || kind == kCrossReference)
        return hasItemBank_;
    return false;
}

bool CReportPrintForm::ChooseKind(int kind) {
    // While a report window is open, the kind reverts to the previous one, even for a click on an
    // enabled kind.
    if (host_.IsReportWindowOpen()) {
        kind_ = previousKind_;
        host_.BringReportWindowToFront();
        return false;
    }
    if (!IsKindEnabled(kind))
        return false;
    kind_ = previousKind_ = kind;
    return true;
}

int CReportPrintForm::Ok() {
    // Checked here as well, because the texts loaded by Initialize come from the test or the
    // preferences, not only from the edits.
    if (header_.size() > kMaxTextLength || footer_.size() > kMaxTextLength) {
        platform::Prompt().Ok(kTooLong, platform::PromptIcon::Warning);
        return kStayOpen;
    }
    preferences_.SetLastReportKind(kind_);
    preferences_.SetHeaderText(header_);
    preferences_.SetFooterText(footer_);
    preferences_.SetReportKindToProduce(kind_);
    preferences_.SetPrintFlags((printPageNumber_ ? kPageNumberFlag : 0) | (printDate_ ? kDateFlag : 0));
    if (CTest* test = preferences_.GetPrintTest()) {
        test->SetHeader(header_);
        test->SetFooter(footer_);
    }
    // The detail kinds return IDOK for the caller's print view; the other four kinds are produced
    // here.
    if (!IsReportKind(kind_))
        return platform::IDOK;
    if (host_.IsReportWindowOpen()) {
        host_.BringReportWindowToFront();
        return kStayOpen;
    }
    host_.GenerateReport();
    // After generating, waits kReportWait before returning. In Print mode the dialog then closes
    // with IDCANCEL; in Preview mode it stays open.
    platform::Delay().Sleep(kReportWait);
    return mode_ == kPrintMode ? platform::IDCANCEL : kStayOpen;
}
