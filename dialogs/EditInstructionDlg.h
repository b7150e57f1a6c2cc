#pragma once

#include "dialogs/EditInstructionForm.h"
#include "dialogs/SecondaryUserBoxes.h"

#include <QDialog>

class CFontList;
class CRichTextEx;
class QCheckBox;
class QLineEdit;
class QPushButton;

// "Edit Instruction" (dlg153): the name (edit3602), the owner (edit836, read-only), the date last
// used (static845), Public Read Access (check801), Begin On New Page (check802), the Protected
// switch (btn1037), the five secondary users (combo844, combo1260-combo1263) and the instruction's
// rich text in a CRichTextEx (rich3620), where Enter inserts a line break and never presses OK.
// The form holds the rules; the instruction changes only when OK passes them.
class CEditInstructionDlg : public QDialog {
public:
    explicit CEditInstructionDlg(QWidget* parent = nullptr);

    CEditInstructionForm& GetForm() { return form_; }
    // The installed fonts: the editor starts in their default face and size.
    void SetFontList(const CFontList* fonts) { fonts_ = fonts; }

    int exec() override;
    // Builds the controls from the form's inputs; exec does it before the loop runs.
    void Build();
    int Ok();
    // The Protected button.
    int ToggleProtected();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowAccess();

    CEditInstructionForm form_;
    const CFontList* fonts_ = nullptr;
    QLineEdit* name_ = nullptr;
    QCheckBox* public_ = nullptr;
    QCheckBox* beginOnNewPage_ = nullptr;
    QPushButton* protect_ = nullptr;
    QPushButton* ok_ = nullptr;
    CRichTextEx* editor_ = nullptr;
    CSecondaryUserBoxes secondaryUsers_;
};
