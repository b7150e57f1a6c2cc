#pragma once

#include "dialogs/PropertySheetQuestionEdit.h"

#include <functional>
#include <memory>

class CItemBank;
class CObjective;
class CQuestion;

// Opens the question editor on a question of an item bank and stores the result: the item bank is
// opened with its keywords and level settings, an existing question is marked in use while it is
// edited (and refused while another user edits it), and after OK a new question is added to the
// item bank and the objective, an existing one rewritten in all its tables. The item-bank tree
// refreshes its items afterwards and turns a saved question that its view criteria hide into 5129.
//
// Results: 1 saved; 2 cancelled or refused (the messages have been shown); 1000 the item bank is
// not open; any other value the failure of a database step, after its message.
class CQuestionEditCommand {
public:
    static constexpr int kNotOpened = 1000;
    inline static const QString kOpenFailedMessage =
        QStringLiteral("Error opening item bank for editing question.");
    inline static const QString kKeywordsFailedMessage =
        QStringLiteral("Error retrieving keyword list from itembank");
    inline static const QString kNotOpenedMessage =
        QStringLiteral("The target item bank is not opened. (Internal Logic error)");
    inline static const QString kLevelsFailedMessage =
        QStringLiteral("Error retrieving Difficulty and Discrimination information from MainBank database.");
    inline static const QString kInUseMessage =
        QStringLiteral("%1\n%2\n")
            .arg(QStringLiteral("Another user is currently editing this question.\n\n"),
                 QStringLiteral("Please try again later."));
    inline static const QString kOwnerUpdatingMessage =
        QStringLiteral("The item bank is currently being updated.  Please wait...");
    inline static const QString kNameUsedMessage =
        QStringLiteral("Question name is already used. Please change existing question name and try again.");
    inline static const QString kAddFailedMessage =
        QStringLiteral("Error adding new question to item bank database.  Please try again.");
    inline static const QString kObjectiveFailedMessage =
        QStringLiteral("Error updating objective to item bank database.");
    inline static const QString kInUseWriteFailedMessage =
        QStringLiteral("Error updating question record field reflecting\nquestion is in use by other user.");
    inline static const QString kUpdateFailedMessage =
        QStringLiteral("Error updating question to item bank database (ViewTreeEditQuestion).");
    inline static const QString kTestListUpdateFailedMessage =
        QStringLiteral("Error updating question to item bank database (ViewListEditQuestion).");

    // Runs the sheet; the default shows it modally. A test drives the real sheet instead.
    using SheetRunner = std::function<int(CPropertySheetQuestionEdit& sheet)>;

    explicit CQuestionEditCommand(CBankSystem& system);

    void SetSheetRunner(SheetRunner runner) { runner_ = std::move(runner); }
    void SetPageFactories(QuestionPageFactories factories) { factories_ = std::move(factories); }
    void SetKeywordListDialog(CBankSystem::KeywordListDialog dialog) {
        keywordListDialog_ = std::move(dialog);
    }
    void SetFontList(const CFontList* fonts) { fonts_ = fonts; }
    void SetMultimediaFolder(const QString& folder) { multimediaFolder_ = folder; }
    void SetParentWidget(QWidget* parent) { parent_ = parent; }
    // The page the sheet opens on, and where the page active at its end is kept (0 after a new
    // question).
    void SetLastPage(int* lastPage) { lastPage_ = lastPage; }
    // In a run of New Question: the name of the question saved just before (the editor says so).
    void SetSavedBefore(const QString& name) { savedBefore_ = name; }

    // An existing question of the objective (an element of its question list).
    int EditQuestion(CItemBank& itemBank, CObjective& objective, CQuestion& question);
    // A new question for the objective; on 1 it has joined the objective's question list.
    int NewQuestion(CItemBank& itemBank, CObjective& objective, std::unique_ptr<CQuestion> question);
    // A question of a test entry, read apart from the objective's list: edited under the caption
    // "Question Edit" without setting or clearing the in-use mark (another user's mark refuses it as
    // above), and rewritten in the item bank.
    int EditTestQuestion(CItemBank& itemBank, CObjective& objective, CQuestion& question);

private:
    enum class Mode { Existing, New, TestEntry };
    int Run(CItemBank& itemBank, CObjective& objective, CQuestion& question, Mode mode);
    int StoreNew(CItemBank& itemBank, CObjective& objective, CQuestion& question);
    int StoreExisting(CItemBank& itemBank, CQuestion& question);
    int StoreTestEntry(CItemBank& itemBank, CQuestion& question);
    int WriteInUseMark(CItemBank& itemBank, CQuestion& question, int mark);

    CBankSystem& system_;
    SheetRunner runner_;
    QuestionPageFactories factories_;
    CBankSystem::KeywordListDialog keywordListDialog_;
    const CFontList* fonts_ = nullptr;
    QString multimediaFolder_;
    QWidget* parent_ = nullptr;
    QString savedBefore_;
    int ownLastPage_ = 0;
    int* lastPage_ = &ownLastPage_;
    std::unique_ptr<CQuestion> pendingNew_;
};
