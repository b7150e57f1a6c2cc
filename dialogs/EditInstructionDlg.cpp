/*
 * Edits an instruction through CEditInstructionForm. The widgets are built in exec rather than in
 * the constructor, after form_.Init, so they show the form's values as they stand when the dialog
 * opens. The protect button and OK follow the form's access state through ShowAccess. OK copies
 * every control back into the form and closes only when Submit returns 1, so a refused submit
 * leaves the dialog open with its edits.
 */
#include "dialogs/EditInstructionDlg.h"

#include "dialogs/DialogWidgets.h"
#include "dialogs/EditorCommands.h"
#include "dialogs/EditorText.h"
#include "dialogs/SpellCheckForm.h"
#include "richtext/RichTextEx.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QVBoxLayout>

namespace {

constexpr int kDialogId = 153;
constexpr int kEditorId = 3620;

} // namespace

CEditInstructionDlg::CEditInstructionDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(dialog_widgets::ControlName("dlg", kDialogId));
    setWindowTitle(CEditInstructionForm::kCaption);
}

int CEditInstructionDlg::exec() {
    Build();
    return QDialog::exec();
}

void CEditInstructionDlg::Build() {
    // Init runs before any control reads the form's getters.
    form_.Init();
    auto* layout = new QVBoxLayout(this);

    auto* fields = new QFormLayout;
    name_ = new QLineEdit(form_.GetName(), this);
    name_->setObjectName(QStringLiteral("edit3602"));
    name_->setMaxLength(CEditInstructionForm::kMaxNameLength);
    dialog_widgets::ShowCharacters(name_, CEditInstructionForm::kMaxNameLength + 4);
    name_->setToolTip(QStringLiteral("Instruction Name"));
    fields->addRow(QStringLiteral("Name:"), name_);
    auto* owner = new QLineEdit(form_.GetOwnerName(), this);
    owner->setObjectName(QStringLiteral("edit836"));
    owner->setReadOnly(true);
    fields->addRow(QStringLiteral("Owner:"), owner);
    auto* dateUsed = new QLabel(form_.GetDateUsed(), this);
    dateUsed->setObjectName(QStringLiteral("static845"));
    fields->addRow(QStringLiteral("Date Last Used:"), dateUsed);

    auto* flags = new QVBoxLayout;
    using dialog_widgets::TextFirstCheckBox;
    public_ =
        TextFirstCheckBox(this, QStringLiteral("Public Read Access:"), 801, form_.GetPublicReadAccess());
    // Public access can be changed only when the form allows owner controls; the secondary users
    // control below gets the same flag.
    public_->setEnabled(form_.AreOwnerControlsEnabled());
    beginOnNewPage_ =
        TextFirstCheckBox(this, QStringLiteral("Begin On New Page:"), 802, form_.GetBeginOnNewPage());
    // Its text and visibility are set again by ShowAccess each time the protection changes.
    protect_ = dialog_widgets::CommandButton(this, form_.GetProtectButtonText(), 1037);
    connect(protect_, &QPushButton::clicked, this, [this] { ToggleProtected(); });
    flags->addWidget(public_);
    flags->addWidget(beginOnNewPage_);
    flags->addWidget(protect_, 0, Qt::AlignLeft);
    flags->addStretch();

    auto* top = new QHBoxLayout;
    top->addLayout(fields, 1);
    top->addLayout(flags);
    top->addSpacing(fontMetrics().averageCharWidth() * 3); // the group's title apart from the boxes
    // Create builds the secondary users control from the form's list; Ok later writes the
    // selections back with TakeSelections.
    top->addWidget(secondaryUsers_.Create(this, form_.SecondaryUsers(), form_.AreOwnerControlsEnabled()));
    layout->addLayout(top);

    editor_ = new CRichTextEx(this);
    editor_->setObjectName(dialog_widgets::ControlName("rich", kEditorId));
    editor_->setToolTip(QStringLiteral("Instruction Contents"));
    SetEditorDefaultFont(*editor_, fonts_);
    editor_->SetRTF(form_.GetContents());
    editor_->setMinimumSize(editor_->fontMetrics().averageCharWidth() * 70,
                            editor_->fontMetrics().height() * 12);

    commands_ = new CEditorCommands(this);
    commands_->AttachEditor(editor_, kDialogId, kEditorId);
    commands_->SetZoomInContext(fonts_, 0, form_.GetMultimediaPath());
    commands_->SetSpellCheckFolder(spellCheckFolder_);
    // Spell check covers only this instruction editor.
    commands_->SetSpellCheckTexts(CEditorCommands::OneText(CSpellCheckForm::kInstruction, editor_));
    commands_->SetMultimediaFailureMessage(QStringLiteral("Error inserting multimedia file to Instruction."));
    toolBar_ = CToolBarCtrlTextFormat::CreateEditorToolBar(fonts_, this);
    commands_->SetToolBar(toolBar_);
    auto* menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("menu138"));
    commands_->BuildMenus(menu);
    layout->setMenuBar(menu);
    layout->addWidget(toolBar_);
    layout->addWidget(editor_, 1);
    commands_->SetActiveEditor(editor_);
    // The toolbar and the editing items wake when the text gets the focus.
    commands_->DisableFormatControls();

    QDialogButtonBox* buttons = dialog_widgets::OkCancel(this, [this] { Ok(); });
    ok_ = buttons->button(QDialogButtonBox::Ok);
    layout->addWidget(buttons);
    // ShowAccess needs ok_ and protect_, so it runs only after both exist.
    ShowAccess();
    editor_->setFocus();
}

void CEditInstructionDlg::ShowAccess() {
    ok_->setEnabled(form_.IsOkEnabled());
    protect_->setText(form_.GetProtectButtonText());
    protect_->setVisible(form_.IsProtectButtonVisible());
}

int CEditInstructionDlg::ToggleProtected() {
    // The form decides the new state; ShowAccess then refreshes whether OK is enabled, and the
    // protect button's text and visibility.
    const int status = form_.ToggleProtected();
    ShowAccess();
    return status;
}

int CEditInstructionDlg::Ok() {
    // Every control is copied into the form before Submit, so the form checks the whole current
    // state; the contents go in with the editor's own emptiness flag.
    form_.SetName(name_->text());
    form_.SetPublicReadAccess(public_->isChecked());
    form_.SetBeginOnNewPage(beginOnNewPage_->isChecked());
    secondaryUsers_.TakeSelections(form_.SecondaryUsers());
    form_.SetContents(editor_->GetRTF(), editor_->IsEmpty());
    const int status = form_.Submit();
    // On any other status the dialog stays open with what was typed.
    if (status == 1)
        accept();
    return status;
}
