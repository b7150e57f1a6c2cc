#pragma once

#include "richtext/FindReplaceForms.h"

#include <QDialog>
#include <memory>

class CRichTextEx;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// A rich-text control as the find dialogs see it.
class CRichTextFindTarget final : public IFindTarget {
public:
    explicit CRichTextFindTarget(CRichTextEx& control) : control_(control) {}
    int FindText(const QString& text, int from, int flags) override;
    QString GetSelText() const override;
    void GetSel(int& start, int& end) const override;
    void ReplaceSel(const QString& text) override;
    int ReplaceAll(const QString& text, const QString& replacement, int flags) override;

private:
    CRichTextEx& control_;
};

// What both find dialogs share: Find Text (edit1240), with Replace With (edit1242) in the Find and
// Replace dialog, Match whole word only (check1238), Match case (check1239), the Find button
// (btn1241) and Cancel (btn2). Enter in Find Text presses Find; Enter anywhere else does nothing.
class CFindDialogBase : public QDialog {
    Q_OBJECT

protected:
    // target may be null (no editor active): the dialog then opens with no field focused.
    CFindDialogBase(int dialogId, const QString& title, bool withReplace, CRichTextEx* target,
                    const CFindState& state, QWidget* parent);
    ~CFindDialogBase() override;

    IFindTarget* Target() const { return target_.get(); }
    FindFields Fields() const;
    // A button of the column on the right, before Cancel.
    QPushButton* AddButton(int id, const QString& text);
    // Find, from the button or Enter in Find Text.
    virtual void OnFind() = 0;

private:
    std::unique_ptr<CRichTextFindTarget> target_;
    QLineEdit* findText_ = nullptr;
    QLineEdit* replaceText_ = nullptr;
    QCheckBox* wholeWord_ = nullptr;
    QCheckBox* matchCase_ = nullptr;
    QVBoxLayout* buttons_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// "Find" (dialog 24330): searches the target from the owner's position and leaves the position
// and the search text to the owner's Find Next.
class CFindDlg final : public CFindDialogBase {
    Q_OBJECT

public:
    CFindDlg(QWidget* parent, CRichTextEx* target, CFindState& state);
    void OnFind() override;

private:
    CFindForm form_;
};

// "Find and Replace" (dialog 24335): Find, Replace (btn3), Replace All (btn4) and Cancel on the
// owner's search and replacement texts; its position is its own.
class CFindReplaceDlg final : public CFindDialogBase {
    Q_OBJECT

public:
    CFindReplaceDlg(QWidget* parent, CRichTextEx* target, CFindState& state);
    const CFindReplaceForm& Form() const { return form_; }
    void OnFind() override;
    void OnReplace();
    void OnReplaceAll();
    // Cancel, the close box and Escape: the replacement text goes back to the owner.
    void reject() override;

private:
    CFindReplaceForm form_;
};
