/*
 * Builds the login dialog's controls from a CServiceLoginForm and hands the Login button to it.
 * The form is held by reference, so it must outlive the dialog. The constructor fills the fields
 * and the address box from the form. TryLogin works out whether the box still shows a chosen entry
 * and passes the fields to the form's Attempt. AcceptOrRetry then closes the dialog or keeps it
 * open, depending on the result.
 */
#include "dialogs/ServiceLoginDlg.h"

#include "dialogs/DialogWidgets.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Width of the address box, in average characters, handed to ShowCharacters.
constexpr int kAddressCharacters = 48;

} // namespace

CServiceLoginDlg::CServiceLoginDlg(CServiceLoginForm& form, QWidget* parent) : QDialog(parent), form_(form) {
    setObjectName(QStringLiteral("dlg12003"));
    setWindowTitle(CServiceLoginForm::kCaption);

    userName_ = new QLineEdit(form.GetUserName(), this);
    userName_->setObjectName(dialog_widgets::ControlName("edit", 893));
    password_ = new QLineEdit(form.GetPassword(), this);
    password_->setObjectName(dialog_widgets::ControlName("edit", 900));
    password_->setEchoMode(QLineEdit::Password);
    address_ = new QComboBox(this);
    address_->setObjectName(dialog_widgets::ControlName("combo", 1258));
    address_->setEditable(true);
    // Typed text never becomes a new entry. This keeps the box's indexes the same as the form's
    // Entries, so an index can be passed straight to Attempt.
    address_->setInsertPolicy(QComboBox::NoInsert);
    for (const CServiceLoginForm::AddressEntry& entry : form.Entries())
        address_->addItem(entry.text, entry.address);
    address_->setCurrentIndex(0);
    // This must come after setCurrentIndex, which replaces the edit text with the item's text.
    // InitialText is the first entry's text, so the box opens showing entry 0 unchanged.
    address_->setEditText(form.InitialText());
    dialog_widgets::ShowCharacters(address_, kAddressCharacters);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("User Name:"), userName_);
    fields->addRow(QStringLiteral("Password:"), password_);
    fields->addRow(QStringLiteral("URL:"), address_);
    // TryLogin is given as the Login action in place of a plain accept, so the dialog closes only
    // through AcceptOrRetry.
    QDialogButtonBox* buttons = dialog_widgets::OkCancel(this, [this] { TryLogin(); });
    QPushButton* login = buttons->button(QDialogButtonBox::Ok);
    login->setText(QStringLiteral("Login"));
    login->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    (form.GetUserName().isEmpty() ? userName_ : password_)->setFocus();
}

int CServiceLoginDlg::TryLogin() {
    // A text that is not the chosen entry's was typed over it.
    const int index = address_->currentIndex();
    // Example: entry 0 reads "Site" and the user edits the box to "Site2". The texts differ, so -1
    // is sent and the form takes the typed text.
    const int selected = index >= 0 && address_->itemText(index) == address_->currentText() ? index : -1;
    const int result = form_.Attempt(userName_->text(), password_->text(), address_->currentText(), selected);
    // The password field is passed along so that a refused login leaves the password selected for
    // retyping.
    return dialog_widgets::AcceptOrRetry(this, result, password_);
}
