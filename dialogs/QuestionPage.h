#pragma once

#include <QString>
#include <functional>
#include <memory>

class CBankSystem;
class CDifficultyDiscriminationLevels;
class CFontList;
class CKeywordPack;
class CQuestion;
class CRichTextEx;
class CSpellCheckForm;
class QWidget;

// The tabs of the question editor, in the order the sheet adds them. The answer page is the one of
// the question's type; Item Analysis and Response Frequencies exist for True-False, Multiple-Choice
// and Matching questions only.
enum class QuestionPageKind { Answer, Score, Keyword, ItemAnalysis, ResponseFrequency };

// Dialog ids of the pages, used for context help: (409, dialog id) for the tab control, and the
// pages' own (dialog id, control id) pairs.
namespace question_page {
inline constexpr int kSheetHelpDialog = 409;
inline constexpr int kTrueFalseDialog = 407;
inline constexpr int kMultipleChoiceDialog = 405;
inline constexpr int kMatchingDialog = 404;
inline constexpr int kEssayProblemDialog = 458;
inline constexpr int kFillInDialog = 457;
inline constexpr int kScoreDialog = 408;
inline constexpr int kKeywordDialog = 401;
inline constexpr int kItemAnalysisDialog = 403;
inline constexpr int kResponseFrequencyDialog = 406;
} // namespace question_page

// What the question editor sheet does for its pages. A page reaches the sheet only through this.
class IQuestionSheetHost {
public:
    virtual ~IQuestionSheetHost() = default;

    // The Score page's Protected button: OK enabled or disabled.
    virtual void EnableOk(bool enable) = 0;
    virtual bool IsOkEnabled() const = 0;

    // A rich-text control of a page joins the sheet's editing commands: the sheet becomes its
    // listener (focus makes it the active editor and wakes the formatting toolbar, Enter inserts a
    // line break, Ctrl+F/N/H run Find, Find Next and Replace, F1 gives the help of (helpDialog,
    // helpControl)).
    virtual void AttachEditor(CRichTextEx* editor, int helpDialog, int helpControl) = 0;
    // The control the formatting and editing commands act on; null until one was activated.
    virtual CRichTextEx* ActiveEditor() const = 0;
    // Makes the control the active editor without moving the focus or refreshing the toolbar (what
    // the Keyword page does with its Reference/Notes control when it is first opened).
    virtual void SetActiveEditor(CRichTextEx* editor) = 0;
};

// What a page is handed when the sheet builds it. The question is the sheet's working copy: pages
// read it when they load and write into it when OK saves them. Pointers are not owned and live as
// long as the sheet.
struct QuestionPageContext {
    CQuestion* question = nullptr;
    // The open item bank's keywords (eight categories and labels).
    CKeywordPack* keywordPack = nullptr;
    // The item bank's level settings.
    CDifficultyDiscriminationLevels* levels = nullptr;
    // Used by Keyword List; may be null (the command is then unavailable).
    CBankSystem* system = nullptr;
    // Installed fonts; its default face and size are every editor's starting font. May be null.
    const CFontList* fontList = nullptr;
    QString multimediaFolder;
    // Where Spell Check keeps its options and user dictionaries (the user's settings folder).
    QString spellCheckFolder;
    // The sheet shows a question of the open test (opened from the test question list).
    bool shownFromTest = false;
    IQuestionSheetHost* sheet = nullptr;
};

// One tab of the question editor. The sheet owns its pages for one run; each page's widget is
// placed in the sheet's tab widget.
//
// Sequence: the sheet builds the page with its context, calls LoadFromQuestion once, calls
// Activate each time the page's tab becomes current (the first call is the page's "created"
// moment; the answer page is activated when the sheet opens), and on OK calls SaveToQuestion:
// - the answer page always;
// - the Score and Keyword pages only when created; a result other than 1 ends OK;
// - the Item Analysis and Response Frequencies pages only when created; their result is ignored
//   and they must not write into the question.
class IQuestionPage {
public:
    virtual ~IQuestionPage() = default;

    virtual QuestionPageKind Kind() const = 0;
    // The tab caption: "Answer", "Score", "Keyword", "Item Analysis", "Response Frequencies".
    virtual QString Caption() const = 0;
    // The page's dialog id (question_page constants), for the tab control's context help.
    virtual int DialogId() const = 0;
    // The page's widget. A page that is itself a QWidget returns itself and then belongs to the
    // sheet's tab widget; any other page object is deleted by the sheet and must leave its widget
    // to the tab widget.
    virtual QWidget* Widget() = 0;

    // Fills the page's values from the question of the context.
    virtual void LoadFromQuestion() = 0;
    // The page's tab became current.
    virtual void Activate() = 0;
    // True once the page's tab has been current at least once.
    virtual bool IsCreated() const = 0;
    // Checks what the user entered and writes it into the question. 1 when saved; otherwise the
    // refusal status, after its message has been shown through platform::Prompt() (plain OK box).
    virtual int SaveToQuestion() = 0;

    // Keyword List: before the keyword list is edited, keep the selections the user made; after
    // it, show the new keyword pack with the kept selections. Only the Keyword page acts on these.
    virtual void KeepKeywordSelections() {}
    virtual void SetKeywordPack(CKeywordPack* pack) { (void)pack; }

    // Spell Check of the sheet: the page hands the checker the texts it edits (the choices, the
    // explanation, the matching rows, the reference of an opened Keyword page) and afterwards takes
    // every text back from it, corrected or not.
    virtual void FillSpellCheck(CSpellCheckForm& form) { (void)form; }
    virtual void TakeSpellCheck(CSpellCheckForm& form) { (void)form; }
};

// Builds a page for the sheet. parent is the sheet's tab widget.
using QuestionPageFactory =
    std::function<std::unique_ptr<IQuestionPage>(const QuestionPageContext& context, QWidget* parent)>;

// The builders of the pages that are not answer pages. An empty builder leaves its page out.
struct QuestionPageFactories {
    QuestionPageFactory score;
    QuestionPageFactory keyword;
    QuestionPageFactory itemAnalysis;
    QuestionPageFactory responseFrequency;
};
