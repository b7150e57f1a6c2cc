/*
 * Builds the Print/Preview dialog over CReportPrintForm: six report-kind radio buttons grouped
 * under the test and item-bank names, header and footer edits, and date and page-number check
 * boxes. The state lives in the form. Before a form call that reads it, TakeFields copies the
 * edits in, and afterwards ShowForm redraws the enabled and checked states from the form. DoModal
 * is the entry point, since it runs Initialize and fills the names and texts before exec. OK
 * either keeps the dialog open and redraws it, or ends it with the form's result code.
 */
#include "dialogs/ReportPrintDlg.h"

#include "dialogs/DialogWidgets.h"
#include "platform/Prompt.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>
#include <QSignalBlocker>

namespace {

// Indexed by CReportPrintForm::Kind, so this order must match that enum.
const char* const kKindTexts[CReportPrintForm::kKindCount] = {
    "Test and Selective Details", "Test Key", "Test Blueprint", "Answer Sheet", "Item Bank Details",
    "Item Bank Cross Reference"};

} // namespace

CReportPrintDlg::CReportPrintDlg(CUserPreference& preferences, IReportPrintHost& host, int mode,
                                 QWidget* parent)
    : QDialog(parent), form_(preferences, host, mode) {
    using dialog_widgets::ControlName;
    setObjectName(QStringLiteral("dlg1557"));

    auto* choice = new QGroupBox(QStringLiteral("Print"), this);
    auto* choiceLayout = new QGridLayout(choice);
    auto* group = new QButtonGroup(this);
    for (int kind = 0; kind < CReportPrintForm::kKindCount; ++kind) {
        auto* radio = new QRadioButton(QString::fromLatin1(kKindTexts[kind]), choice);
        radio->setObjectName(ControlName("radio", CReportPrintForm::kFirstRadioId + kind));
        group->addButton(radio, kind);
        kinds_[kind] = radio;
        // The edits are taken first so that ShowForm does not overwrite typed header or footer
        // text. A refused choice (a report window is open, or the kind is disabled) puts focus
        // back on the form's kept kind. ShowForm then re-checks that kind, because the click
        // already checked the new button.
        connect(radio, &QRadioButton::clicked, this, [this, kind] {
            TakeFields();
            if (!form_.ChooseKind(kind))
                kinds_[form_.GetKind()]->setFocus();
            ShowForm();
        });
    }
    test_ = dialog_widgets::ReadOnlyEdit(choice, 1719, QString());
    itemBank_ = dialog_widgets::ReadOnlyEdit(choice, 1709, QString());
    dialog_widgets::ShowCharacters(test_, 30);
    dialog_widgets::ShowCharacters(itemBank_, 30);
    choiceLayout->addWidget(new QLabel(QStringLiteral("Test:"), choice), 0, 0);
    choiceLayout->addWidget(test_, 0, 1);
    // The test kinds take rows 1 to 4 under the test name; the item-bank kinds take rows 6 and 7
    // under its name.
    for (int kind = CReportPrintForm::kTestAndDetails; kind <= CReportPrintForm::kAnswerSheet; ++kind)
        choiceLayout->addWidget(kinds_[kind], kind + 1, 1);
    choiceLayout->addWidget(new QLabel(QStringLiteral("Item Bank:"), choice), 5, 0);
    choiceLayout->addWidget(itemBank_, 5, 1);
    choiceLayout->addWidget(kinds_[CReportPrintForm::kItemBankDetails], 6, 1);
    choiceLayout->addWidget(kinds_[CReportPrintForm::kCrossReference], 7, 1);

    header_ = dialog_widgets::LimitedEdit(this, 1105, CReportPrintForm::kMaxTextLength);
    footer_ = dialog_widgets::LimitedEdit(this, 1106, CReportPrintForm::kMaxTextLength);
    dialog_widgets::ShowCharacters(header_, CReportPrintForm::kMaxTextLength);
    headerLabel_ = new QLabel(QStringLiteral("Header:"), this);
    headerLabel_->setObjectName(ControlName("static", 1218));
    headerLabel_->setBuddy(header_);
    footerLabel_ = new QLabel(QStringLiteral("Footer:"), this);
    footerLabel_->setObjectName(ControlName("static", 1219));
    footerLabel_->setBuddy(footer_);
    date_ = dialog_widgets::TextFirstCheckBox(this, QStringLiteral("Print Date:"), 1107, false);
    pageNumber_ = dialog_widgets::TextFirstCheckBox(this, QStringLiteral("Print Page Number:"), 1108, false);
    auto* page = new QGroupBox(QStringLiteral("Page"), this);
    auto* pageLayout = new QGridLayout(page);
    // These controls were created on the dialog and are moved into the Page box here.
    headerLabel_->setParent(page);
    footerLabel_->setParent(page);
    header_->setParent(page);
    footer_->setParent(page);
    date_->setParent(page);
    pageNumber_->setParent(page);
    pageLayout->addWidget(headerLabel_, 0, 0);
    pageLayout->addWidget(header_, 0, 1);
    pageLayout->addWidget(footerLabel_, 1, 0);
    pageLayout->addWidget(footer_, 1, 1);
    pageLayout->addWidget(date_, 2, 0, 1, 2, Qt::AlignLeft);
    pageLayout->addWidget(pageNumber_, 3, 0, 1, 2, Qt::AlignLeft);

    auto* left = new QVBoxLayout;
    left->addWidget(choice);
    left->addWidget(page);
    // kStayOpen is 0 and is handled before done, so the dialog never ends with it. Other results
    // end the dialog, IDCANCEL after a printed report.
    dialog_widgets::FieldsBesideOkCancel(this, left, 1, [this] {
        TakeFields();
        const int result = form_.Ok();
        if (result == CReportPrintForm::kStayOpen)
            ShowForm();
        else
            done(result);
    })->setDefault(true);
}

int CReportPrintDlg::DoModal() {
    form_.Initialize();
    setWindowTitle(form_.Caption());
    test_->setText(form_.TestName());
    // Cursor position 0 shows the start of a name longer than the 30-character width.
    test_->setCursorPosition(0);
    itemBank_->setText(form_.ItemBankName());
    itemBank_->setCursorPosition(0);
    header_->setText(form_.Header());
    footer_->setText(form_.Footer());
    ShowForm();
    const int result = exec();
    // Any other result is mapped to IDCANCEL, so the caller sees only these two values.
    return result == platform::IDOK ? platform::IDOK : platform::IDCANCEL;
}

void CReportPrintDlg::TakeFields() {
    form_.SetHeader(header_->text());
    form_.SetFooter(footer_->text());
    form_.SetPrintDate(date_->isChecked());
    form_.SetPrintPageNumber(pageNumber_->isChecked());
}

void CReportPrintDlg::ShowForm() {
    for (int kind = 0; kind < CReportPrintForm::kKindCount; ++kind) {
        kinds_[kind]->setEnabled(form_.IsKindEnabled(kind));
        kinds_[kind]->setChecked(form_.GetKind() == kind);
    }
    test_->setEnabled(form_.IsTestNameEnabled());
    itemBank_->setEnabled(form_.IsItemBankNameEnabled());
    date_->setChecked(form_.PrintsDate());
    pageNumber_->setChecked(form_.PrintsPageNumber());
    const bool decorations = form_.AreDecorationsEnabled();
    // The header, the footer, their labels and both check boxes are enabled only for the two
    // detail kinds.
    for (QWidget* control : {static_cast<QWidget*>(header_), static_cast<QWidget*>(footer_),
                             static_cast<QWidget*>(headerLabel_), static_cast<QWidget*>(footerLabel_),
                             static_cast<QWidget*>(date_), static_cast<QWidget*>(pageNumber_)})
        control->setEnabled(decorations);
}
