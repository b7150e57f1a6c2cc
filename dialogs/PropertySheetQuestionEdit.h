#pragma once

#include "dialogs/QuestionPage.h"
#include "dialogs/QuestionSheetForm.h"
#include "system/BankSystem.h"

#include <QDialog>
#include <memory>
#include <vector>

class CEditorCommands;
class CQuestionArray;
class CSpellCheckForm;
class CToolBarCtrlTextFormat;
class QAction;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QTabWidget;

// What the opener hands the question editor.
struct QuestionSheetInputs {
    CQuestion* question = nullptr;
    CKeywordPack* keywordPack = nullptr;
    const CFontList* fontList = nullptr;
    QString caption;
    CDifficultyDiscriminationLevels* levels = nullptr;
    // The objective's questions, searched for a duplicate name.
    const CQuestionArray* questions = nullptr;
    QString multimediaFolder;
    // Where the index of the page active at the end is written; the page opened first comes from
    // it too. May be null.
    int* lastPage = nullptr;
    // The question is edited from its item bank (a question shown from a test is not: OK stays off).
    bool editable = true;
    // The question is a question of the open test, opened from the test question list: it is
    // stored into its item bank after OK, and the Score page says that its protection is the item
    // bank's to lift ("Test question can be edited in item bank only.", no Protected button).
    bool shownFromTest = false;
    // In a run of New Question: the name of the question the previous editor of the run saved
    // (empty for the first).
    QString savedBefore;
    // For Keyword List; may be null.
    CBankSystem* system = nullptr;
    // Runs the Edit Keyword List dialog for Keyword List; without it the command is unavailable.
    CBankSystem::KeywordListDialog keywordListDialog;
    // The pages besides the answer page.
    QuestionPageFactories factories;
};

// The question editor: the question's name (131, at most 20 characters), the formatting toolbar
// (190), the question text (3209), one tab per aspect of the question (12320) and OK (1) and
// Cancel (2), with the editor menu (121). It edits a working copy of the question; OK copies the
// copy back into the opener's question only when every check passed.
class CPropertySheetQuestionEdit : public QDialog, public IQuestionSheetHost {
    Q_OBJECT

public:
    static constexpr int kLockQuestion = 32830;
    static constexpr int kKeywordList = 32907;

    explicit CPropertySheetQuestionEdit(QuestionSheetInputs inputs, QWidget* parent = nullptr);
    ~CPropertySheetQuestionEdit() override;

    CQuestionSheetForm& Form() { return form_; }
    const std::vector<IQuestionPage*>& Pages() const { return pageList_; }
    IQuestionPage* Page(QuestionPageKind kind) const;
    CEditorCommands& Commands() { return *commands_; }
    CToolBarCtrlTextFormat* ToolBar() const { return toolBar_; }
    CRichTextEx* QuestionText() const { return questionText_; }

    // OK: 1 when everything was checked and stored (the dialog then ends with Accepted), else the
    // refusal's status with the dialog still open.
    int ValidateAndSaveQuestion();
    // Lock Question: the working copy's lock flag, the toolbar's lock button and the menu's mark.
    void SetQuestionLock(bool locked);
    void OnKeywordList();

    // IQuestionSheetHost.
    void EnableOk(bool enable) override;
    bool IsOkEnabled() const override;
    void AttachEditor(CRichTextEx* editor, int helpDialog, int helpControl) override;
    CRichTextEx* ActiveEditor() const override;
    void SetActiveEditor(CRichTextEx* editor) override;

    void accept() override;
    void reject() override;

protected:
    // Tab out of the name edit moves on as usual and makes the question text the active editor.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenu();
    void AddPagesForType();
    void StoreLastPage();
    // Spell Check: the question text and every text of the pages, in the checker's question mode.
    void FillSpellCheck(CSpellCheckForm& form);
    void TakeSpellCheck(CSpellCheckForm& form);

    QuestionSheetInputs inputs_;
    CQuestionSheetForm form_;
    int ownLastPage_ = 0;
    CEditorCommands* commands_ = nullptr;
    QMenuBar* menu_ = nullptr;
    QAction* lockAction_ = nullptr;
    QAction* keywordListAction_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLabel* hint_ = nullptr;
    CToolBarCtrlTextFormat* toolBar_ = nullptr;
    CRichTextEx* questionText_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    std::vector<std::unique_ptr<IQuestionPage>> pages_;
    std::vector<IQuestionPage*> pageList_;
};
