#pragma once

#include "dialogs/EditorText.h"
#include "dialogs/QuestionPage.h"

#include <QList>
#include <QString>
#include <memory>
#include <vector>

class CQuestion;
class CQuestionArray;

// The rules of the question editor sheet. The sheet edits a working copy of the question: the
// pages load from it and save into it, and only an OK that every check passed copies it back into
// the question the opener gave. A refused OK or Cancel leaves that question as it was.
class CQuestionSheetForm {
public:
    // Refusals of OK; a duplicate name has the status 0.
    static constexpr int kQuestionEmpty = 5100;
    static constexpr int kNameEmpty = 5101;
    static constexpr int kNameHasQuote = 5102;
    static constexpr int kNameHasPipe = 5103;
    static constexpr int kNameUsed = 0;
    static constexpr int kMaxNameLength = 20;

    inline static const QString kNameEmptyMessage =
        QStringLiteral("Question name is empty. Please enter a question name.");
    inline static const QString kNameHasQuoteMessage =
        QStringLiteral("Single quote (') is not allowed in the question name. Please try again.");
    inline static const QString kNameHasPipeMessage =
        QStringLiteral("Pipe (|) is not allowed in the question name. Please try again.");
    inline static const QString kNameUsedMessage =
        QStringLiteral("Question name has already been used. Please try a different name.");
    inline static const QString kQuestionEmptyMessage =
        QStringLiteral("Question is empty. Please enter a question.");
    // The text a Matching question without text opens with.
    inline static const QString kMatchingInstruction =
        QStringLiteral("Match the items in the alphabetic list to the numbered items.");

    // The tabs of a question type, in order: the answer page of types 1-5, Score, Keyword, and for
    // types 1-3 Item Analysis and Response Frequencies.
    static QList<QuestionPageKind> PagesForType(int type);
    // The answer page's dialog id for a type (407, 405, 404, 458, 457); 0 for other types.
    static int AnswerDialogId(int type);
    // The type's name as the editor shows it, in its caption and on the Score page: "True False",
    // "Multiple Choice", "Matching", "Essay - Problem", "Fill In"; empty for other types.
    static QString TypeName(int type);
    // The caption the item-bank tree gives the sheet: "Question Edit - " and the type's name, then
    // " [Item Bank Locked]" or " [Locked]".
    static QString Caption(int type, bool itemBankLocked, bool questionLocked);
    // The caption for a question opened from a test: "Question Edit", plus " [Locked]".
    static QString TestCaption(bool questionLocked);
    // New Question opens the next blank editor after each saved question until the user stops:
    // that editor names the question saved before it and how to end, and Cancel reads "Close" (it
    // ends the run; the questions saved stay). Nothing when no question was saved before.
    static QString NextQuestionHint(const QString& savedBefore);
    static QString CancelText(const QString& savedBefore);

    // question: the opener's question, copied into the working copy. questions: the objective's
    // questions, searched for a duplicate name (may be null). editable: the question was opened
    // from its item bank (not from a test).
    CQuestionSheetForm(CQuestion& question, const CQuestionArray* questions, bool editable);
    ~CQuestionSheetForm();
    CQuestionSheetForm(const CQuestionSheetForm&) = delete;
    CQuestionSheetForm& operator=(const CQuestionSheetForm&) = delete;

    CQuestion& Working() { return *working_; }
    const CQuestion& Working() const { return *working_; }
    const CQuestion& Original() const { return original_; }
    bool IsEditable() const { return editable_; }

    // The name edit's and the question text's starting values. A Matching question without text
    // gets the default instruction.
    QString InitialName() const;
    QString InitialText() const;

    // OK starts enabled only for an owner or secondary user (not a public reader), not a secondary
    // user of a locked question, on an editable question never used in a test, in an unlocked
    // item bank.
    bool IsOkAllowedAtStart() const;
    // Lock Question and Keyword List are offered to the primary owner (Keyword List only of an
    // editable question).
    bool CanLockQuestion() const;
    bool CanEditKeywordList() const;
    // Lock Question: the working copy's lock flag.
    void SetQuestionLock(bool locked);

    // The pages, in tab order; not owned. The answer page is saved always, the others only once
    // they have been opened.
    void SetPages(std::vector<IQuestionPage*> pages) { pages_ = std::move(pages); }

    // OK: checks the name (trimmed) and the question text, then saves the pages in order, each
    // refusal after its message. On 1 the working copy has been copied into the opener's question.
    int ValidateAndSaveQuestion(const QString& nameText, const EditorText& questionText);

private:
    IQuestionPage* Page(QuestionPageKind kind) const;

    CQuestion& original_;
    std::unique_ptr<CQuestion> working_;
    const CQuestionArray* questions_ = nullptr;
    bool editable_ = true;
    std::vector<IQuestionPage*> pages_;
};

// Copies every part of a question that the editor shows or changes (header, answer part,
// statistics, both lists, frequency tables, matching tables, access state, item-bank lock and the
// response-order map) from one question into another of the same type.
void CopyQuestionForEditing(const CQuestion& from, CQuestion& to);
