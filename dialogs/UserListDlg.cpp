/*
 * A Qt dialog over CUserListForm: the constructor builds the four-column tree and the buttons, and
 * each command button calls the matching form command, redrawing the rows only when it returns 1.
 * The first show fills the form's rows from the user list. After that, ShowRows rebuilds every
 * tree item from the form and puts back the form's selection. The form opens Edit User through
 * RunEditUser, which goes through the replaceable runner. The showing_ flag stops the tree's own
 * selection signals during a rebuild from overwriting the form's selection.
 */
#include "dialogs/UserListDlg.h"

#include "dialogs/DialogWidgets.h"
#include "dialogs/EditUserDlg.h"
#include "platform/Prompt.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

// The default runner shows the Edit User dialog modally with exec.
CUserListDlg::CUserListDlg(QWidget* parent)
    : QDialog(parent), runEditDialog_([](CEditUserDlg& dialog) { return dialog.exec(); }) {
    setObjectName(QStringLiteral("dlg107"));
    setWindowTitle(QStringLiteral("User List"));

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("list846"));
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setColumnCount(CUserListForm::kColumnCount);
    list_->setHeaderLabels(CUserListForm::kColumnHeadings);
    for (int column = 0; column < CUserListForm::kColumnCount; ++column)
        list_->setColumnWidth(column, CUserListForm::kColumnWidths[column]);
    // The header's length is the sum of the column widths set just above; the list is made 8
    // pixels wider than that.
    list_->setMinimumWidth(list_->header()->length() + 8);

    using dialog_widgets::CommandButton;
    auto* add = CommandButton(this, QStringLiteral("Add"), 10);
    // Edit, Delete and Reset Login are kept as members because UpdateButtons enables them from the
    // selection; the other buttons stay local.
    edit_ = CommandButton(this, QStringLiteral("Edit"), 15);
    delete_ = CommandButton(this, QStringLiteral("Delete"), 18);
    reset_ = CommandButton(this, QStringLiteral("Reset Login"), 1112);
    auto* refresh = CommandButton(this, QStringLiteral("Refresh"), 3);
    auto* ok = CommandButton(this, QStringLiteral("OK"), 1);
    auto* cancel = CommandButton(this, QStringLiteral("Cancel"), 2);
    connect(add, &QPushButton::clicked, this, &CUserListDlg::OnAdd);
    connect(edit_, &QPushButton::clicked, this, &CUserListDlg::OnEdit);
    connect(delete_, &QPushButton::clicked, this, &CUserListDlg::OnDelete);
    connect(reset_, &QPushButton::clicked, this, &CUserListDlg::OnResetLogin);
    connect(refresh, &QPushButton::clicked, this, &CUserListDlg::OnRefresh);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A double click goes through the same OnEdit as the button, so the form's checks still
    // decide.
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { OnEdit(); });
    connect(list_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // ShowRows clears and refills the tree, which fires this signal; without the flag, the
        // form's selection would be reset to -1 in the middle of the rebuild.
        if (showing_)
            return;
        // A null item, meaning no current row, maps to -1, which Select treats as no selection.
        form_.Select(item ? list_->indexOfTopLevelItem(item) : -1);
        UpdateButtons();
    });

    // The form's Add and Edit call back through this runner, so the form itself needs no widgets.
    form_.SetEditUserRunner([this](CUserInfo& user, const CUserArray* users, bool newUser) {
        return RunEditUser(user, users, newUser);
    });

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {add, edit_, delete_, reset_, refresh})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
}

void CUserListDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // showEvent runs on every show. The rows are filled only the first time, so hiding and showing
    // the dialog again keeps the selection and the in-memory marks.
    if (opened_)
        return;
    opened_ = true;
    form_.FillRows();
    ShowRows();
}

int CUserListDlg::RunEditUser(CUserInfo& user, const CUserArray* users, bool newUser) {
    CEditUserDlg dialog(this);
    dialog.Form().SetUser(&user);
    dialog.Form().SetUserList(users);
    dialog.Form().SetNewUser(newUser);
    // Accepted becomes IDOK and any other code becomes IDCANCEL, the two results the form's runner
    // type expects.
    return runEditDialog_(dialog) == QDialog::Accepted ? platform::IDOK : platform::IDCANCEL;
}

void CUserListDlg::ShowRows() {
    showing_ = true;
    list_->clear();
    for (int row = 0; row < form_.GetRowCount(); ++row)
        list_->addTopLevelItem(new QTreeWidgetItem(form_.GetRowTexts(row)));
    // The columns keep their own widths and widen where the font needs more for a whole date.
    for (int column = 0; column < CUserListForm::kColumnCount; ++column) {
        // A column never gets narrower than its default width. For example, a 120 column whose
        // dates need 140 becomes 140, and one whose texts need 60 stays 120.
        list_->resizeColumnToContents(column);
        list_->setColumnWidth(column,
                              std::max(CUserListForm::kColumnWidths[column], list_->columnWidth(column)));
    }
    list_->setMinimumWidth(list_->header()->length() + 8);
    // topLevelItem gives null for -1 or an out-of-range row, so nothing is made current when the
    // form has no selection.
    if (QTreeWidgetItem* selected = list_->topLevelItem(form_.GetSelectedRow())) {
        list_->setCurrentItem(selected);
        list_->setFocus();
    }
    showing_ = false;
    // This runs after showing_ is cleared, so the buttons follow the selection that was just
    // restored.
    UpdateButtons();
}

void CUserListDlg::UpdateButtons() {
    edit_->setEnabled(form_.CanEdit());
    delete_->setEnabled(form_.CanDelete());
    reset_->setEnabled(form_.CanResetLogin());
}

void CUserListDlg::OnAdd() {
    // Any other result, such as declined or refused, leaves the tree as it was; the form has
    // already shown any refusal message.
    if (form_.Add() == 1)
        ShowRows();
}

void CUserListDlg::OnEdit() {
    if (form_.Edit() == 1)
        ShowRows();
}

void CUserListDlg::OnDelete() {
    if (form_.Delete() == 1)
        ShowRows();
}

void CUserListDlg::OnResetLogin() {
    if (form_.ResetLogin() == 1)
        ShowRows();
}

void CUserListDlg::OnRefresh() {
    // The rows are redrawn whatever Refresh returns. After a reload, FillRows has left no row
    // selected.
    form_.Refresh();
    ShowRows();
}
