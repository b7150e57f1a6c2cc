#pragma once

#include "dialogs/ZoomInForm.h"

#include <QDialog>

class CEditorCommands;
class CFontList;
class CRichTextEx;
class CToolBarCtrlTextFormat;
class QMenuBar;
class QPushButton;

// "Zoom In" (dialog 166): a large, resizable copy of an editor's rich text (edit914) with its own
// formatting toolbar (Bold to Align Right, Insert Multimedia File and Insert Symbol), Edit and Tools menus
// (menu138), Find, Find Next and Replace, OK (btn1033) and Cancel (btn2). OK writes the edited text back into
// the caller's string; Cancel leaves it. Enter breaks the line; it never closes the window.
class CDialogZoomIn : public QDialog {
    Q_OBJECT

public:
    // text: the caller's RTF (not owned); fonts: the installed fonts, whose default face and size
    // the text is shown in (may be null).
    CDialogZoomIn(QString* text, const CFontList* fonts, QWidget* parent = nullptr);

    void SetQuestionType(int type) { questionType_ = type; }
    int GetQuestionType() const { return questionType_; }
    // The folder Insert Multimedia File starts in.
    void SetMultimediaPath(const QString& folder);
    const QString& GetMultimediaPath() const { return multimediaFolder_; }
    CRichTextEx* Editor() const { return editor_; }
    CEditorCommands& Commands() { return *commands_; }

    // A text too large is refused with its message: the window then does not open (Rejected).
    int exec() override;
    void accept() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    CZoomInForm form_;
    int questionType_ = 0;
    QString multimediaFolder_;
    CEditorCommands* commands_ = nullptr;
    QMenuBar* menu_ = nullptr;
    CToolBarCtrlTextFormat* toolBar_ = nullptr;
    CRichTextEx* editor_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};
