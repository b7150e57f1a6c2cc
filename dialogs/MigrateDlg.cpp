/*
 * Builds the Migrate dialog around a CMigrateForm, which holds the folders and the check. The
 * read-only From edit and the frameless To line only display the form's folders. They are
 * refreshed from the form on every show, so the opener sets the folders through Form() first.
 * Browse asks the folder picker for a folder and, when one is chosen, stores it in the form and
 * mirrors it in the From edit. OK runs TryAccept, which closes the dialog only when the form's
 * Check returns 1.
 */
#include "dialogs/MigrateDlg.h"

#include "dialogs/DialogWidgets.h"
#include "model/ui/HelpWindow.h"
#include "model/ui/SelectDirectoryDialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CMigrateDlg::CMigrateDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlg1560"));
    help::SetFixedHelpId(*this, 907);
    setWindowTitle(CMigrateForm::kCaption);
    // The default picker runs a modal directory chooser parented to this dialog. A DoModal result
    // of 1 means a folder was picked; any other result yields an empty string, which Browse treats
    // as cancelled.
    picker_ = [this](const QString& initialFolder) {
        CSelectDirectoryDialog picker(initialFolder, CMigrateForm::kBrowseTitle, 0, this);
        return picker.DoModal() == 1 ? picker.GetFolder() : QString();
    };

    from_ = new QLineEdit(this);
    from_->setObjectName(QStringLiteral("edit1217"));
    from_->setReadOnly(true);
    dialog_widgets::ShowCharacters(from_, 40);
    to_ = new QLineEdit(this);
    to_->setObjectName(QStringLiteral("static1227"));
    to_->setReadOnly(true);
    to_->setFrame(false);
    QPushButton* browse = dialog_widgets::CommandButton(this, QStringLiteral("Browse..."), 1042);
    connect(browse, &QPushButton::clicked, this, &CMigrateDlg::Browse);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("From:"), this), 0, 0);
    fields->addWidget(from_, 0, 1);
    fields->addWidget(browse, 0, 2);
    fields->addWidget(new QLabel(QStringLiteral("To:"), this), 1, 0);
    fields->addWidget(to_, 1, 1, 1, 2);
    dialog_widgets::FieldsBesideOkCancel(this, fields, 1, [this] { TryAccept(); });
}

void CMigrateDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The controls are filled here rather than in the constructor because the opener sets the
    // form's folders after construction.
    from_->setText(form_.GetFromFolder());
    to_->setText(form_.GetToFolder());
}

void CMigrateDlg::Browse() {
    // With no picker set, Browse behaves as if cancelled. The picker starts at the folder
    // currently held in the form.
    const QString chosen = picker_ ? picker_(form_.GetFromFolder()) : QString();
    if (chosen.isEmpty())
        return;
    form_.SetFromFolder(chosen);
    from_->setText(chosen);
}

int CMigrateDlg::TryAccept() {
    const int status = form_.Check();
    // On kFolderRefused the dialog stays open, and Check has already shown its message.
    if (status == 1)
        accept();
    return status;
}
