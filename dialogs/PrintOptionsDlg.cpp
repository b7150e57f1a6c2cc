/*
 * Builds the print, preview and export dialogs over CPrintOptionsForm objects. The base dialog
 * owns the section check boxes and the OK and Cancel buttons; each subclass lays out its own top
 * controls through LayOut and supplies Initialize, ShowForm and FormOk. Control changes go into
 * the form at once through signal handlers. ShowForm redraws from the form with signals blocked,
 * so redrawing does not feed values back into it. OK asks the form for a result; in export mode a
 * kChooseFile result opens a save dialog, and the form checks the chosen path before the dialog
 * closes.
 */
#include "dialogs/PrintOptionsDlg.h"

#include "dialogs/DialogWidgets.h"
#include "platform/Prompt.h"
#include "system/UserPreference.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

using dialog_widgets::ControlName;

// This only stores the form reference and connects handlers; it never calls the form. That matters
// because subclasses pass their own form_ member before that member is constructed.
CSectionBoxes::CSectionBoxes(QWidget* parent, CPrintOptionsForm& form) : QObject(parent), form_(form) {
    group_ = new QGroupBox(QStringLiteral("Selected Information"), parent);
    auto* grid = new QGridLayout(group_);
    // Rows are half the section count, rounded up: ten checks give 5 rows, seven give 4. Boxes
    // fill the first column top-down, then the second, and the buttons sit in column 2 at rows 0
    // and 1.
    const int rows = static_cast<int>(kSectionChecks.size() + 1) / 2;
    for (std::size_t i = 0; i < kSectionChecks.size(); ++i) {
        auto* box = new QCheckBox(QString::fromLatin1(kSectionChecks[i].text), group_);
        box->setObjectName(ControlName("check", kSectionChecks[i].controlId));
        const int index = static_cast<int>(i);
        grid->addWidget(box, index % rows, index / rows);
        // The index matches the position in both kSectionChecks and boxes_, so each toggle updates
        // the matching form entry.
        connect(box, &QCheckBox::toggled, this,
                [this, index](bool on) { form_.SetSectionChecked(index, on); });
        boxes_ << box;
    }
    selectAll_ = dialog_widgets::CommandButton(group_, QStringLiteral("Select All"), 1083);
    clearAll_ = dialog_widgets::CommandButton(group_, QStringLiteral("Clear All"), 1084);
    grid->addWidget(selectAll_, 0, 2);
    grid->addWidget(clearAll_, 1, 2);
    connect(selectAll_, &QPushButton::clicked, this, [this] {
        // The form changes the checks, then Show redraws every box from it. Show blocks signals,
        // so these setChecked calls do not run the toggled handlers again.
        form_.SelectAll();
        Show();
    });
    connect(clearAll_, &QPushButton::clicked, this, [this] {
        form_.ClearAll();
        Show();
    });
}

void CSectionBoxes::Show() {
    for (int i = 0; i < boxes_.size(); ++i) {
        const QSignalBlocker quiet(boxes_[i]);
        boxes_[i]->setChecked(form_.IsSectionChecked(i));
    }
}

void CSectionBoxes::SetEnabled(bool enabled) {
    for (QCheckBox* box : boxes_)
        box->setEnabled(enabled);
    // The Select All and Clear All buttons follow the boxes' enabled state.
    selectAll_->setEnabled(enabled);
    clearAll_->setEnabled(enabled);
}

// The form reference may belong to a subclass member that is still unconstructed here, so this
// constructor and CSectionBoxes must only store it.
CPrintOptionsDlg::CPrintOptionsDlg(QWidget* parent, CPrintOptionsForm& form) : QDialog(parent), form_(form) {
    sections_ = new CSectionBoxes(this, form);
}

// Each subclass constructor calls this once. It installs the dialog's layout: the subclass's
// controls on top, then the sections, then the buttons.
void CPrintOptionsDlg::LayOut(QLayout* top) {
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(sections_->Group());
    layout->addWidget(dialog_widgets::OkCancel(this, [this] { OnOk(); }));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

int CPrintOptionsDlg::DoModal() {
    Initialize();
    // The caption is set after Initialize, from the form's mode and subject, and it replaces the
    // title the subclass constructor set.
    setWindowTitle(form_.Caption());
    ShowForm();
    // Accepted maps to IDOK. Every other result, including Escape and Cancel, maps to IDCANCEL.
    return exec() == QDialog::Accepted ? platform::IDOK : platform::IDCANCEL;
}

void CPrintOptionsDlg::OnOk() {
    // FormOk returns kStayOpen, kChooseFile or IDOK. With kChooseFile, a cancelled save dialog
    // becomes kStayOpen; otherwise the form's check of the path gives IDOK or kStayOpen. Only IDOK
    // closes the dialog.
    int result = FormOk();
    if (result == CPrintOptionsForm::kChooseFile) {
        const QString path = ChooseExportFile();
        result = path.isEmpty() ? CPrintOptionsForm::kStayOpen : form_.AcceptExportFile(path);
    }
    if (result == platform::IDOK)
        accept();
}

QString CPrintOptionsDlg::ChooseExportFile() {
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("dlgExportFile"));
    // This selects Qt's own widget dialog instead of the platform's.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(CPrintOptionsForm::kFileFilter);
    dialog.setDefaultSuffix(CPrintOptionsForm::kDefaultSuffix);
    const QString initial = form_.InitialExportFile();
    // Only a stored path is preselected; the form's default file name is not put into the dialog.
    if (initial != CPrintOptionsForm::kDefaultFileName)
        dialog.selectFile(initial);
    // The suffix follows the filter the user picks.
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        // A filter containing "html" makes the suffix html; any other filter restores the default.
        // For example, typing "report" under the HTML filter saves "report.html".
        dialog.setDefaultSuffix(filter.contains(QStringLiteral("html")) ? QStringLiteral("html")
                                                                        : CPrintOptionsForm::kDefaultSuffix);
    });
    // An empty result, returned when the dialog is rejected or gives no file, makes OnOk keep the
    // options dialog open.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

CTestExportDlg::CTestExportDlg(CUserPreference& preferences, int mode, QWidget* parent)
    : CPrintOptionsDlg(parent, form_), form_(preferences, mode) {
    setObjectName(QStringLiteral("dlg1554"));
    setWindowTitle(QStringLiteral("Test Export"));

    versions_ = new QComboBox(this);
    versions_->setObjectName(ControlName("combo", 1085));
    test_ = new QRadioButton(QStringLiteral("Test"), this);
    test_->setObjectName(ControlName("radio", 1086));
    selected_ = new QRadioButton(QStringLiteral("Test with Selected Information"), this);
    selected_->setObjectName(ControlName("radio", 1087));
    auto* choice = new QButtonGroup(this);
    choice->addButton(test_);
    choice->addButton(selected_);
    printVersion_ =
        dialog_widgets::TextFirstCheckBox(this, QStringLiteral("Print Test Version:"), 1088, false);
    lineSpacing_ = new QSpinBox(this);
    lineSpacing_->setObjectName(ControlName("edit", 1231));
    // The spin box's range matches the form's own clamp in SetLineSpacing.
    lineSpacing_->setRange(1, CTestExportForm::kLargestLineSpacing);
    lineSpacing_->setWrapping(true); // up from 4 gives 1, down from 1 gives 4
    lineSpacingLabel_ = new QLabel(QStringLiteral("Line Spacing:"), this);
    lineSpacingLabel_->setObjectName(ControlName("static", 1233));
    lineSpacingLabel_->setBuddy(lineSpacing_);

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Test Name:"), this), 0, 0);
    nameEdit_ = dialog_widgets::ReadOnlyEdit(this, 1089, QString());
    top->addWidget(nameEdit_, 0, 1, 1, 2);
    top->addWidget(new QLabel(QStringLiteral("Version:"), this), 1, 0);
    top->addWidget(versions_, 1, 1);
    top->addWidget(test_, 2, 0, 1, 2);
    top->addWidget(selected_, 3, 0, 1, 2);
    top->addWidget(printVersion_, 2, 2, Qt::AlignLeft);
    auto* spacing = new QHBoxLayout;
    spacing->addWidget(lineSpacingLabel_);
    spacing->addWidget(lineSpacing_);
    spacing->addStretch(1);
    top->addLayout(spacing, 3, 2);
    LayOut(top);

    // The version index goes straight into the form. ShowForm blocks this signal when it sets the
    // index.
    connect(versions_, &QComboBox::currentIndexChanged, this,
            [this](int index) { form_.SetVersionChoice(index); });
    // Choosing a radio button redraws the whole dialog, because the form decides from that choice
    // whether the version, line spacing and section controls are enabled.
    connect(test_, &QRadioButton::clicked, this, [this] {
        form_.ChooseTest();
        ShowForm();
    });
    connect(selected_, &QRadioButton::clicked, this, [this] {
        form_.ChooseSelectedInformation();
        ShowForm();
    });
    connect(printVersion_, &QCheckBox::toggled, this, [this](bool on) { form_.SetPrintVersion(on); });
    connect(lineSpacing_, &QSpinBox::valueChanged, this, [this](int lines) { form_.SetLineSpacing(lines); });
}

void CTestExportDlg::ShowForm() {
    nameEdit_->setText(form_.GetTestName());
    {
        const QSignalBlocker quiet(versions_);
        // The version list is rebuilt only when the entry count differs; with the same count the
        // existing items stay.
        if (versions_->count() != form_.VersionEntries().size()) {
            versions_->clear();
            versions_->addItems(form_.VersionEntries());
        }
        // With no entries there is no selection (-1); otherwise the form's choice is selected,
        // where 0 is the first entry.
        versions_->setCurrentIndex(form_.VersionEntries().isEmpty() ? -1 : form_.GetVersionChoice());
    }
    test_->setChecked(!form_.IsSelectedInformation());
    selected_->setChecked(form_.IsSelectedInformation());
    {
        const QSignalBlocker quiet(printVersion_);
        printVersion_->setChecked(form_.IsPrintVersion());
    }
    printVersion_->setEnabled(form_.PrintVersionEnabled());
    {
        const QSignalBlocker quiet(lineSpacing_);
        lineSpacing_->setValue(form_.GetLineSpacing());
    }
    lineSpacing_->setEnabled(form_.LineSpacingEnabled());
    lineSpacingLabel_->setEnabled(form_.LineSpacingEnabled());
    Sections()->Show();
    // The section boxes are redrawn, then enabled or disabled as the form decides for the current
    // choice.
    Sections()->SetEnabled(form_.SectionsEnabled());
}

CItemBankExportDlg::CItemBankExportDlg(CUserPreference& preferences, int mode, bool selectionAvailable,
                                       QWidget* parent)
    : CPrintOptionsDlg(parent, form_), form_(preferences, mode, selectionAvailable) {
    setObjectName(QStringLiteral("dlg1555"));
    setWindowTitle(QStringLiteral("Item Bank Export"));
    all_ = new QRadioButton(QStringLiteral("All Questions "), this);
    all_->setObjectName(ControlName("radio", 1093));
    selected_ = new QRadioButton(QStringLiteral("Selected Questions"), this);
    selected_->setObjectName(ControlName("radio", 1094));
    auto* choice = new QButtonGroup(this);
    choice->addButton(all_);
    choice->addButton(selected_);

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Item Bank Name:"), this), 0, 0);
    nameEdit_ = dialog_widgets::ReadOnlyEdit(this, 1089, QString());
    top->addWidget(nameEdit_, 0, 1);
    top->addWidget(all_, 1, 0, 1, 2);
    top->addWidget(selected_, 2, 0, 1, 2);
    LayOut(top);

    connect(all_, &QRadioButton::clicked, this, [this] {
        form_.ChooseAllQuestions();
        ShowForm();
    });
    connect(selected_, &QRadioButton::clicked, this, [this] {
        form_.ChooseSelectedQuestions();
        ShowForm();
    });
}

void CItemBankExportDlg::ShowForm() {
    nameEdit_->setText(form_.GetItemBankName());
    all_->setChecked(!form_.IsSelectedQuestions());
    selected_->setChecked(form_.IsSelectedQuestions());
    // Selected Questions can be chosen only when the form allows it. The form sets that from
    // selectionAvailable.
    selected_->setEnabled(form_.SelectedQuestionsEnabled());
    Sections()->Show();
}
