/*
 * Builds the online-test dialog over a COnlineTestGenerateForm that holds every value, while the
 * widgets only mirror it. The opener sets the file name and directory. DoModal then initializes
 * the form from the program folder, fills the widgets and runs the dialog. Clicks on the radios,
 * the list and Browse change the form first and then refresh the widgets from it, so the form
 * stays the one source of the chosen directory.
 */
#include "dialogs/OnlineTestGenerateDlg.h"

#include "dialogs/DialogWidgets.h"
#include "model/ui/SelectDirectoryDialog.h"
#include "platform/Prompt.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

COnlineTestGenerateDlg::COnlineTestGenerateDlg(QString programFolder, QWidget* parent)
    : QDialog(parent), programFolder_(std::move(programFolder)) {
    using dialog_widgets::ControlName;
    setObjectName(QStringLiteral("dlg1540"));
    setWindowTitle(COnlineTestGenerateForm::kCaption);
    name_ = new QLineEdit(this);
    name_->setObjectName(ControlName("edit", 807));
    name_->setReadOnly(true);
    dialog_widgets::ShowCharacters(name_, 40);
    userFolders_ = new QRadioButton(QStringLiteral("Exambry Online User Folder"), this);
    userFolders_->setObjectName(ControlName("radio", 1255));
    folders_ = new QListWidget(this);
    folders_->setObjectName(ControlName("list", 1257));
    folders_->setSelectionMode(QAbstractItemView::SingleSelection);
    specific_ = new QRadioButton(QStringLiteral("A Specific Directory"), this);
    specific_->setObjectName(ControlName("radio", 1254));
    browse_ = dialog_widgets::CommandButton(this, QStringLiteral("Browse..."), 1045);
    directory_ = new QLineEdit(this);
    directory_->setObjectName(ControlName("edit", 1046));
    directory_->setReadOnly(true);
    // OK accepts without any check; the opener reads the result afterwards through GetDirectory.
    QDialogButtonBox* buttons = dialog_widgets::OkCancel(this, [this] { accept(); });

    auto* group = new QGroupBox(QStringLiteral("Save Test File To"), this);
    auto* inGroup = new QVBoxLayout(group);
    inGroup->addWidget(userFolders_);
    inGroup->addWidget(folders_);
    inGroup->addWidget(specific_);
    inGroup->addWidget(browse_, 0, Qt::AlignLeft);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Test Name:"), this));
    layout->addWidget(name_);
    layout->addWidget(group);
    layout->addWidget(new QLabel(QStringLiteral("Currently Selected Directory:"), this));
    layout->addWidget(directory_);
    layout->addWidget(buttons);

    // SelectUserFolder ignores a row of -1, sent when the list has no current item, so the
    // directory keeps its last value; the edit is refreshed either way.
    connect(folders_, &QListWidget::currentRowChanged, this, [this](int row) {
        form_.SelectUserFolder(row);
        directory_->setText(form_.GetDirectory());
    });
    connect(userFolders_, &QRadioButton::clicked, this, [this] {
        form_.ChooseUserFolders();
        ShowChoice();
    });
    connect(specific_, &QRadioButton::clicked, this, [this] {
        form_.ChooseSpecificDirectory();
        ShowChoice();
    });
    connect(browse_, &QPushButton::clicked, this, [this] {
        // Cancelling the picker returns 0 and leaves both the form's directory and the edit as
        // they were.
        if (BrowseDirectory() == 1)
            directory_->setText(form_.GetDirectory());
    });
}

int COnlineTestGenerateDlg::DoModal() {
    // Runs before the widgets are filled because it resets the choice to user folders and builds
    // the list they show; after its missing-Users message the list shown is simply empty.
    form_.Initialize(programFolder_);
    name_->setText(form_.GetTestFileName());
    directory_->setText(form_.GetDirectory());
    folders_->addItems(form_.UserFolders());
    ShowChoice();
    // Maps the Qt result onto the platform's IDOK/IDCANCEL codes.
    return exec() == QDialog::Accepted ? platform::IDOK : platform::IDCANCEL;
}

int COnlineTestGenerateDlg::BrowseDirectory() {
    CSelectDirectoryDialog picker(form_.GetDirectory(), COnlineTestGenerateForm::kBrowseTitle, 0, this);
    if (picker.DoModal() != platform::IDOK)
        return 0;
    form_.SetDirectory(picker.GetFolder());
    return 1;
}

void COnlineTestGenerateDlg::ShowChoice() {
    // Both radios and the controls behind them come from the one specificDirectory flag, so one
    // radio is checked and only the chosen source is enabled.
    userFolders_->setChecked(!form_.BrowseEnabled());
    specific_->setChecked(form_.BrowseEnabled());
    browse_->setEnabled(form_.BrowseEnabled());
    folders_->setEnabled(form_.ListEnabled());
}
