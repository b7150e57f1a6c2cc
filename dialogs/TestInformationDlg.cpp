/*
 * Qt view of the Test Information form. The opener's setters fill the form, and exec then calls
 * Build, which runs the form's Init against the test and lays out the controls from the form's
 * values. A secondary-user change goes to the form as soon as its box is activated, and the box is
 * then reset to whatever selection the form keeps. The other controls are copied into the form
 * only on OK, where Submit decides whether the dialog closes.
 */
#include "dialogs/TestInformationDlg.h"

#include "dialogs/DialogWidgets.h"
#include "model/ui/FontResources.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

using dialog_widgets::ControlName;
using dialog_widgets::ReadOnlyEdit;

// An index of -1 leaves the box with no current item, which is what the form uses for an empty
// list or an unmatched font.
QComboBox* FontBox(QWidget* parent, int id, const QStringList& entries, int selection, bool enabled) {
    auto* box = new QComboBox(parent);
    box->setObjectName(ControlName("combo", id));
    box->addItems(entries);
    box->setCurrentIndex(selection);
    box->setEnabled(enabled);
    return box;
}

} // namespace

CTestInformationDlg::CTestInformationDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlg150"));
    setWindowTitle(CTestInformationForm::kCaption);
}

void CTestInformationDlg::SetFontResources(CFontResources* fonts) {
    // A missing resource object or font list leaves the form's font choices untouched.
    CFontList* list = fonts ? fonts->GetFontList() : nullptr;
    if (!list)
        return;
    QStringList faces;
    for (int i = 0; i < list->GetSize(); ++i)
        faces.append(list->GetFaceName(i));
    std::vector<unsigned> sizes;
    // Sizes are taken from the list's first entry only, before the form sorts the faces, so they
    // need not belong to the face shown first.
    if (list->GetSize() > 0) {
        for (std::uint32_t size : list->GetFontSizes(0).Values())
            sizes.push_back(size);
    }
    form_.SetFontChoices(faces, sizes);
}

int CTestInformationDlg::exec() {
    Build();
    return QDialog::exec();
}

void CTestInformationDlg::Build() {
    CTestInformationForm& form = form_;
    // Init must run before any control reads the form, because it loads the test's values and
    // decides whether the owner controls are usable.
    form.Init();
    setWindowTitle(form.GetCaption());
    // Without primary access, the editable fields, boxes and OK button are disabled, so the dialog
    // is for viewing only.
    const bool owner = form.AreOwnerControlsEnabled();

    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    name_ = new QLineEdit(form.GetName(), this);
    name_->setObjectName(QStringLiteral("edit1719"));
    name_->setMaxLength(CTestInformationForm::kMaxNameLength);
    name_->setReadOnly(form.IsNameReadOnly());
    dialog_widgets::ShowCharacters(name_, CTestInformationForm::kMaxNameLength);
    fields->addRow(QStringLiteral("Name:"), name_);
    description_ = new QLineEdit(form.GetDescription(), this);
    description_->setObjectName(QStringLiteral("edit1721"));
    description_->setMaxLength(CTestInformationForm::kMaxDescriptionLength);
    description_->setEnabled(owner);
    fields->addRow(QStringLiteral("Description:"), description_);
    fields->addRow(QStringLiteral("Path:"), ReadOnlyEdit(this, 891, form.GetPath()));
    fields->addRow(QStringLiteral("Owner:"), ReadOnlyEdit(this, 836, form.GetOwnerName()));
    fields->addRow(QStringLiteral("Reference #:"), ReadOnlyEdit(this, 804, form.GetReferenceNumber()));
    layout->addLayout(fields);

    auto* middle = new QHBoxLayout;
    middle->addWidget(secondaryUsers_.Create(this, form.SecondaryUsers(), owner));
    // Slots are numbered from 1 to match the form's slot arguments, and each lambda captures its
    // slot so one handler serves every box.
    for (int slot = 1; slot <= kSecondaryUserCount; ++slot)
        connect(secondaryUsers_.Box(slot), &QComboBox::activated, this,
                [this, slot] { OnSecondaryUserChosen(slot); });

    middle->addWidget(dialog_widgets::InformationGroup(
        this, {
                  {"Date Created:", 233, form.GetDateCreated()},
                  {"Date Last Accessed:", 231, form.GetDateAccessed()},
                  {"Date Last Modified:", 230, form.GetDateModified()},
                  {"Date Last Printed:", 234, form.GetDatePrinted()},
                  {"Date Last Added/Restored:", 238, form.GetDateLastAdded()},
                  {"Date Last Duplicated:", 237, form.GetDateLastDuplicated()},
                  {"Total Questions:", 5251, form.GetTotalQuestions()},
                  {"Total Versions:", 5252, form.GetTotalVersions()},
                  {"Scramble Answers:", 5253, form.GetScrambleAnswers()},
                  {"Scramble Questions:", 5254, form.GetScrambleQuestions()},
              }));
    layout->addLayout(middle);

    auto* font = new QGroupBox(QStringLiteral("Font"), this);
    auto* fontLayout = new QFormLayout(font);
    sameFont_ = new QCheckBox(QStringLiteral("Set Font for Entire Test"), font);
    sameFont_->setObjectName(QStringLiteral("check1074"));
    sameFont_->setChecked(form.GetSetFontForEntireTest());
    sameFont_->setEnabled(owner);
    fontLayout->addRow(sameFont_);
    fontFace_ = FontBox(font, 3622, form.GetFontFaces(), form.GetFontFaceSelection(), owner);
    fontLayout->addRow(QStringLiteral("Font:"), fontFace_);
    fontSize_ = FontBox(font, 851, form.GetFontSizes(), form.GetFontSizeSelection(), owner);
    fontLayout->addRow(QStringLiteral("Size:"), fontSize_);
    auto* note = new QLabel(CTestInformationForm::kFontNote, font);
    note->setWordWrap(true);
    fontLayout->addRow(note);
    layout->addWidget(font);

    QDialogButtonBox* buttons = dialog_widgets::OkCancel(this, [this] { Ok(); });
    // OK stays disabled for a viewer without primary access, so Ok and Submit only run for the
    // owner.
    buttons->button(QDialogButtonBox::Ok)->setEnabled(owner);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    (form.IsNameReadOnly() ? description_ : name_)->setFocus();
}

void CTestInformationDlg::OnSecondaryUserChosen(int slot) {
    QComboBox* box = secondaryUsers_.Box(slot);
    form_.ChooseSecondaryUser(slot, box->currentIndex());
    // The box is blocked so that restoring the form's selection, which may differ from the one
    // clicked, emits no signals from it.
    const QSignalBlocker blocker(box);
    box->setCurrentIndex(form_.SecondaryUsers().GetSelection(slot));
}

int CTestInformationDlg::Ok() {
    // Every editable value is copied before Submit, because the form checks and stores only its
    // own copies. The test changes only on the path where Submit returns 1.
    form_.SetName(name_->text());
    form_.SetDescription(description_->text());
    form_.SetSetFontForEntireTest(sameFont_->isChecked());
    form_.SetFontFaceSelection(fontFace_->currentIndex());
    form_.SetFontSizeSelection(fontSize_->currentIndex());
    const int status = form_.Submit();
    if (status == 1)
        accept();
    return status;
}
