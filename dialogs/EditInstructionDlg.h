#pragma once

#include "dialogs/EditInstructionForm.h"
#include "dialogs/SecondaryUserBoxes.h"

#include <QDialog>

class CEditorCommands;
class CFontList;
class CRichTextEx;
class CToolBarCtrlTextFormat;
class QCheckBox;
class QLineEdit;
class QPushButton;

// "Edit Instruction" (dlg153): the name (edit3602), the owner (edit836, read-only), the date last
// used (static845), Public Read Access (check801), Begin On New Page (check802), the Protected
// switch (btn1037), the five secondary users (combo844, combo1260-combo1263) and the instruction's
// rich text in a CRichTextEx (rich3620), with the formatting toolbar (toolbar190) and the editor
// menu (menu138) of the editor dialogs: Enter inserts a line break and never presses OK, Ctrl+F,
// Ctrl+N and Ctrl+H find and replace, Zoom In, Insert Multimedia File, Insert Symbol and Spell
// Check act on the text. The form holds the rules; the instruction changes only when OK passes
// them.
class CEditInstructionDlg : public QDialog {
public:
    explicit CEditInstructionDlg(QWidget* parent = nullptr);

    CEditInstructionForm& GetForm() { return form_; }
    // The installed fonts: the editor starts in their default face and size.
    void SetFontList(const CFontList* fonts) { fonts_ = fonts; }
    // The folder of the user's settings file, where Spell Check keeps its options and dictionaries.
    void SetSpellCheckFolder(const QString& folder) { spellCheckFolder_ = folder; }
    // Built: the editor, its toolbar and its commands.
    CRichTextEx* Editor() const { return editor_; }
    CToolBarCtrlTextFormat* ToolBar() const { return toolBar_; }
    CEditorCommands* Commands() const { return commands_; }

    int exec() override;
    // Builds the controls from the form's inputs; exec does it before the loop runs.
    void Build();
    int Ok();
    // The Protected button.
    int ToggleProtected();

private:
    void ShowAccess();

    CEditInstructionForm form_;
    const CFontList* fonts_ = nullptr;
    QString spellCheckFolder_;
    QLineEdit* name_ = nullptr;
    QCheckBox* public_ = nullptr;
    QCheckBox* beginOnNewPage_ = nullptr;
    QPushButton* protect_ = nullptr;
    QPushButton* ok_ = nullptr;
    CRichTextEx* editor_ = nullptr;
    CToolBarCtrlTextFormat* toolBar_ = nullptr;
    CEditorCommands* commands_ = nullptr;
    CSecondaryUserBoxes secondaryUsers_;
};
