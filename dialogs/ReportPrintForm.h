#pragma once

#include <QString>

class CUserPreference;

// What the Print dialog asks of its opener: the report window (one at a time) and the report
// generator.
class IReportPrintHost {
public:
    virtual ~IReportPrintHost() = default;
    virtual bool IsReportWindowOpen() const = 0;
    // Restores the report window and brings it to the top.
    virtual void BringReportWindowToFront() = 0;
    // Produces the report of the preferences' kind to produce; the generator's status.
    virtual int GenerateReport() = 0;
};

// The rules of the Print dialog (dialog 1557, "Print" or "Preview"): what to produce (radio1098
// "Test and Selective Details" to radio1103 "Item Bank Cross Reference"), the page header and
// footer (edit1105, edit1106, at most 40 characters), "Print Date:" (check1107) and "Print Page
// Number:" (check1108), with the print item bank's name (edit1709) and the print test's (edit1719).
//
// The test and the item-bank details end the dialog with IDOK for the print view. The four reports
// are produced here: in Print mode the dialog then ends with IDCANCEL, in Preview mode it stays for
// further reports. While a report window is open the kind cannot be changed.
class CReportPrintForm {
public:
    enum Kind {
        kTestAndDetails = 0,
        kTestKey = 1,
        kTestBlueprint = 2,
        kAnswerSheet = 3,
        kItemBankDetails = 4,
        kCrossReference = 5,
    };
    static constexpr int kKindCount = 6;
    static constexpr int kFirstRadioId = 1098;
    static constexpr int kPrintMode = 1;
    static constexpr int kPreviewMode = 2;
    static constexpr int kMaxTextLength = 40;
    // The wait after a report before the dialog goes on.
    static constexpr int kReportWait = 2000;
    // The result of OK that leaves the dialog open.
    static constexpr int kStayOpen = 0;

    inline static const QString kTooLong = QStringLiteral("Enter no more than 40 characters.");

    // Neither is owned; mode kPrintMode or kPreviewMode.
    CReportPrintForm(CUserPreference& preferences, IReportPrintHost& host, int mode);

    void Initialize();

    QString Caption() const;
    int GetKind() const { return kind_; }
    bool IsKindEnabled(int kind) const;
    bool IsItemBankNameEnabled() const { return hasItemBank_; }
    bool IsTestNameEnabled() const { return hasTest_; }
    // Header, footer, date and page number apply to the test and item-bank details only.
    bool AreDecorationsEnabled() const { return kind_ == kTestAndDetails || kind_ == kItemBankDetails; }

    const QString& ItemBankName() const { return itemBankName_; }
    const QString& TestName() const { return testName_; }
    const QString& Header() const { return header_; }
    const QString& Footer() const { return footer_; }
    bool PrintsDate() const { return printDate_; }
    bool PrintsPageNumber() const { return printPageNumber_; }
    void SetHeader(const QString& text) { header_ = text; }
    void SetFooter(const QString& text) { footer_ = text; }
    void SetPrintDate(bool on) { printDate_ = on; }
    void SetPrintPageNumber(bool on) { printPageNumber_ = on; }

    // A click on a kind's radio button: false when a report window is open, which keeps the
    // previous kind and is brought to the front.
    bool ChooseKind(int kind);

    // IDOK (the details for the print view), IDCANCEL (a report printed) or kStayOpen.
    int Ok();

private:
    CUserPreference& preferences_;
    IReportPrintHost& host_;
    int mode_;
    int kind_ = -1;
    int previousKind_ = -1;
    bool hasItemBank_ = false;
    bool hasTest_ = false;
    QString itemBankName_;
    QString testName_;
    QString header_;
    QString footer_;
    bool printDate_ = false;
    bool printPageNumber_ = false;
};
