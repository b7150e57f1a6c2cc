/*
 * Shows a caller's rich text in a large, resizable editor with its own menus and formatting
 * toolbar, and writes the edited RTF back through the form only when OK is pressed. The form holds
 * the caller's string, and exec asks it whether the text is small enough before the window opens.
 * The dialog has no layout, so resizeEvent places each child by hand.
 */
#include "dialogs/DialogZoomIn.h"

#include "dialogs/DialogWidgets.h"
#include "dialogs/EditorCommands.h"
#include "dialogs/EditorText.h"
#include "richtext/RichTextEx.h"

#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>
#include <algorithm>

namespace {

constexpr int kDialogId = 166;
constexpr int kEditorId = 914;

} // namespace

CDialogZoomIn::CDialogZoomIn(QString* text, const CFontList* fonts, QWidget* parent)
    : QDialog(parent), form_(text) {
    setObjectName(QStringLiteral("dialog%1").arg(kDialogId));
    setWindowTitle(QStringLiteral("Zoom In"));
    setSizeGripEnabled(true);

    commands_ = new CEditorCommands(this);
    menu_ = new QMenuBar(this);
    menu_->setObjectName(QStringLiteral("menu138"));
    commands_->BuildMenus(menu_);
    toolBar_ = new CToolBarCtrlTextFormat(fonts, CToolBarCtrlTextFormat::kZoomInButtons, this);
    toolBar_->AddMultimediaButton();
    toolBar_->AddSymbolButton();
    commands_->SetToolBar(toolBar_);
    editor_ = new CRichTextEx(this);
    editor_->setObjectName(QStringLiteral("edit%1").arg(kEditorId));
    SetEditorDefaultFont(*editor_, fonts);
    commands_->AttachEditor(editor_, kDialogId, kEditorId);
    // Enter breaks the line in the text; it presses no button.
    ok_ = dialog_widgets::CommandButton(this, QStringLiteral("OK"), 1033);
    cancel_ = dialog_widgets::CommandButton(this, QStringLiteral("Cancel"), 2);
    connect(ok_, &QPushButton::clicked, this, &CDialogZoomIn::accept);
    connect(cancel_, &QPushButton::clicked, this, &CDialogZoomIn::reject);

    // A text over the limit is not loaded into the editor; exec refuses it before the window
    // shows.
    if (form_.WorkingText().size() <= CZoomInForm::kMaxTextLength)
        editor_->SetRTF(form_.WorkingText());
    commands_->SetActiveEditor(editor_);
    commands_->RefreshFormatControls();
    resize(640, 480);
}

void CDialogZoomIn::SetMultimediaPath(const QString& folder) {
    multimediaFolder_ = folder;
    commands_->SetMultimediaFolder(folder);
}

int CDialogZoomIn::exec() {
    // The refusal returns without showing the window, and setResult makes result() read Rejected
    // too.
    if (!form_.CheckSize()) {
        setResult(Rejected);
        return Rejected;
    }
    return QDialog::exec();
}

void CDialogZoomIn::accept() {
    form_.Accept(editor_->GetRTF());
    QDialog::accept();
}

void CDialogZoomIn::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    editor_->setFocus();
}

void CDialogZoomIn::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The client area lies below the menu bar.
    const int top = menu_->sizeHint().height();
    menu_->setGeometry(0, 0, width(), top);
    // LayoutFor works in client coordinates, so it gets the height below the menu, and each
    // rectangle is then moved down by top.
    const CZoomInForm::Layout layout = CZoomInForm::LayoutFor(width(), height() - top);
    // The toolbar spans the width less 10 on each side, but never less than 211, and is at most 34
    // high.
    toolBar_->setGeometry(10, top + 1, std::max(width() - 20, 211),
                          std::min(toolBar_->sizeHint().height(), 34));
    ok_->setGeometry(layout.ok.translated(0, top));
    cancel_->setGeometry(layout.cancel.translated(0, top));
    editor_->setGeometry(layout.editor.translated(0, top));
    update();
}
