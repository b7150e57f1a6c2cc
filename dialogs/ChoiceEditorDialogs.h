#pragma once

#include "dialogs/ChoiceEditorForms.h"

#include <QDialog>
#include <QRect>

class CEditorCommands;
class CFontList;
class CRichTextEx;
class CToolBarCtrlTextFormat;
class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QListWidget;
class QPushButton;

// "Edit Multiple Choice": one choice's rich text (930) and whether it is correct (945), with the
// formatting toolbar (190) and the editor menu (138). OK refuses an empty choice; on OK the
// caller's text and flag are rewritten.
class CMultipleChoiceEditDlg : public QDialog {
    Q_OBJECT

public:
    explicit CMultipleChoiceEditDlg(QWidget* parent = nullptr);

    void SetChoice(QChar letter, QString* choice, bool* correct);
    void SetFontList(const CFontList* fonts);
    // The folder Insert Multimedia File starts in.
    void SetMultimediaPath(const QString& folder);
    const QString& GetMultimediaPath() const;
    // Where Spell Check keeps its options and user dictionaries (the user's settings folder).
    void SetSpellCheckFolder(const QString& folder);
    CRichTextEx* Editor() const { return editor_; }
    CToolBarCtrlTextFormat* ToolBar() const { return toolBar_; }
    CEditorCommands* Commands() const { return commands_; }

    void accept() override;

private:
    QString* choice_ = nullptr;
    bool* correct_ = nullptr;
    QLabel* label_ = nullptr;
    QCheckBox* correctBox_ = nullptr;
    CRichTextEx* editor_ = nullptr;
    CToolBarCtrlTextFormat* toolBar_ = nullptr;
    CEditorCommands* commands_ = nullptr;
};

// "More Multiple Choices": every choice as a line "A", "B", ... of a checked list (700) with the
// selected choice's text beside it (930), and Add (1715), Del (1321) and Edit (1341).
class CMultipleChoiceMoreDlg : public QDialog {
    Q_OBJECT

public:
    explicit CMultipleChoiceMoreDlg(QWidget* parent = nullptr);

    void SetChoices(QStringList* choices, AnswerLetterSet* mask);
    void SetFontList(const CFontList* fonts) { fonts_ = fonts; }
    // Handed to the Edit Multiple Choice dialogs.
    void SetMultimediaPath(const QString& folder) { multimediaFolder_ = folder; }
    void SetSpellCheckFolder(const QString& folder) { spellCheckFolder_ = folder; }
    CMultipleChoiceMoreForm& Form() { return form_; }
    // Replaces the Edit Multiple Choice dialog (tests).
    void SetChoiceEditor(CMultipleChoiceMoreForm::ChoiceEditor editor) { editor_ = std::move(editor); }

    void accept() override;

private:
    void Fill();
    void ShowSelection();
    void EnableButtons();
    int RunChoiceEditor(QChar letter, QString& text, bool& correct);

    CMultipleChoiceMoreForm form_;
    CMultipleChoiceMoreForm::ChoiceEditor editor_;
    const CFontList* fonts_ = nullptr;
    QString multimediaFolder_;
    QString spellCheckFolder_;
    QListWidget* list_ = nullptr;
    CRichTextEx* preview_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* del_ = nullptr;
    QPushButton* edit_ = nullptr;
    bool filling_ = false;
};

// "Matching Item": a pair's stimulus (2076) and response (2077), with the formatting toolbar (190)
// and the editor menu (138) acting on the one of the two that was last active. OK requires a
// response; an empty stimulus comes back as an empty text. The dialog opens where it was last
// closed with OK.
class CMatchingItemDlg : public QDialog {
    Q_OBJECT

public:
    explicit CMatchingItemDlg(QWidget* parent = nullptr);

    void SetTexts(QString* stimulus, QString* response);
    void SetFontList(const CFontList* fonts);
    // The folder Insert Multimedia File starts in.
    void SetMultimediaPath(const QString& folder);
    const QString& GetMultimediaPath() const { return multimediaFolder_; }
    // Where Spell Check keeps its options and user dictionaries (the user's settings folder).
    void SetSpellCheckFolder(const QString& folder);
    // In a run of Ins that has added this many pairs already (0: the first, or an edit): the
    // dialog says so and how to end the run.
    void SetPairsAdded(int pairs);
    void SetSavedRect(const QRect& rect) { savedRect_ = rect; }
    const QRect& GetSavedRect() const { return savedRect_; }
    CRichTextEx* StimulusEditor() const { return stimulus_; }
    CRichTextEx* ResponseEditor() const { return response_; }
    CToolBarCtrlTextFormat* ToolBar() const { return toolBar_; }
    CEditorCommands* Commands() const { return commands_; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString* stimulusResult_ = nullptr;
    QString* responseResult_ = nullptr;
    QString multimediaFolder_;
    QRect savedRect_;
    CRichTextEx* stimulus_ = nullptr;
    CRichTextEx* response_ = nullptr;
    QLabel* hint_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
    CToolBarCtrlTextFormat* toolBar_ = nullptr;
    CEditorCommands* commands_ = nullptr;
};
