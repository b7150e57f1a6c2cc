#pragma once

#include "dialogs/SpellSettings.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class CMidItemBankEx;
class CWSpell;
class CQuestion;
class CSelectionCriteria;

// One text of a check: the caption shown above it and the text (RTF) it corrects in place.
struct CSpellPart {
    QString caption;
    QString* text = nullptr;
};

// What checking one part gave: cancelled, or the findings met and the changes made.
struct CSpellPartResult {
    bool cancelled = false;
    int misspelled = 0;
    int changes = 0;
};

// Checks one part: its caption is shown, its text loaded into the checker's control, checked and
// taken back.
using SpellPartChecker = std::function<CSpellPartResult(const QString& caption, QString& text)>;

// The rules of the one-text spell checker ("Spell Checker"): what is checked for each kind of
// text, in which order and under which captions, and the message that ends a run. The caller fills
// the texts, runs the check and reads the texts back, whatever the result.
class CSpellCheckForm {
public:
    // Kinds of text.
    static constexpr int kQuestion = 1;
    static constexpr int kInstruction = 2;
    static constexpr int kMatchingItem = 3;
    static constexpr int kAnswer = 4;
    static constexpr int kTextOnly = 5;

    inline static const QString kNothingFound = QStringLiteral("No misspelled words found.");
    inline static const QString kFinished = QStringLiteral("Finished spell checking.");
    inline static const QString kCancelled = QStringLiteral("Spell checking is cancelled.");

    // The label over the text: "Question:", "Instruction:", "Answer:" or nothing.
    static QString CaptionOfKind(int kind);
    // The end of a run: nothing met, or the run finished.
    static QString FinishMessage(int misspelled) { return misspelled == 0 ? kNothingFound : kFinished; }

    void SetKind(int kind) { kind_ = kind; }
    int GetKind() const { return kind_; }
    // The question's type, for a question (kind 1).
    void SetQuestionType(int type) { questionType_ = type; }
    int GetQuestionType() const { return questionType_; }
    // False leaves the reference out of a question's check (the editor's Keyword page was never
    // opened, so the reference is not being edited).
    void SetCheckReference(bool check) { checkReference_ = check; }

    QString& Text() { return text_; }
    QString& ChoiceA() { return choiceA_; }
    QString& ChoiceB() { return choiceB_; }
    QString& Explanation() { return explanation_; }
    QString& Reference() { return reference_; }
    QStringList& Choices() { return choices_; }
    QStringList& MatchingQuestions() { return matchingQuestions_; }
    QStringList& MatchingChoices() { return matchingChoices_; }
    // A text without caption (kind 5) may come with more texts, each under its own caption: an
    // editor dialog hands in every rich-text control it holds. They are checked instead of the text.
    void AddText(const QString& caption, const QString& text) { texts_.push_back({caption, text}); }
    int GetTextCount() const { return static_cast<int>(texts_.size()); }
    const QString& GetAddedText(int i) const { return texts_[static_cast<std::size_t>(i)].second; }

    // The text shown when the dialog opens: the first matching question for a matching item,
    // otherwise the text.
    QString ShownText() const;
    // The parts to check, in order.
    std::vector<CSpellPart> Parts();
    // Checks the parts in order; a cancelled part stops the run at once (the parts done keep their
    // corrections). The run's result: cancelled, or the findings met in all.
    CSpellPartResult Run(const SpellPartChecker& check);

private:
    int kind_ = kQuestion;
    int questionType_ = 0;
    bool checkReference_ = true;
    QString text_;
    QString choiceA_;
    QString choiceB_;
    QString explanation_;
    QString reference_;
    QStringList choices_;
    QStringList matchingQuestions_;
    QStringList matchingChoices_;
    std::vector<std::pair<QString, QString>> texts_;
};

// The texts of a stored question in the item-bank checker's order: the question text, the
// explanation, the reference, then the two True-False choices, the Multiple-Choice choices, or the
// Matching rows and responses (below the choice count).
std::vector<CSpellPart> QuestionSpellParts(CQuestion& question);

// Where the item-bank walk is: shown in the dialog as it goes.
class ISpellWalkView {
public:
    virtual ~ISpellWalkView() = default;
    virtual void ShowObjective(const QString& name) = 0;
    virtual void ShowQuestion(const QString& name) = 0;
};

// The item-bank spell check: every question of every objective, in stored order, each saved when
// the check changed it.
class CSpellCheckItemBankForm {
public:
    inline static const QString kSaveFailed =
        QStringLiteral("Error updating question to item bank database.");

    // database: the item bank's open database; criteria: the question view criteria, which keep the
    // last objective walked; accessState: the item bank's access state for the user.
    CSpellCheckItemBankForm(CMidItemBankEx* database, CSelectionCriteria* criteria, int accessState);

    // Walks the item bank. A failed save shows its message and goes on with the next objective; a
    // cancelled part ends the walk. The closing message (unless the last save attempted failed):
    // nothing met, cancelled or finished.
    CSpellPartResult Run(const SpellPartChecker& check, ISpellWalkView* view = nullptr);
    // Questions saved by the last run.
    int GetSavedCount() const { return saved_; }

private:
    CMidItemBankEx* database_ = nullptr;
    CSelectionCriteria* criteria_ = nullptr;
    int accessState_ = 0;
    int saved_ = 0;
};

// The rules of "Spell Checker Setup...": the user dictionaries installed in the checker and kept in
// the settings file, added by full path and taken out by their file name.
class CSpellCheckerSetupForm {
public:
    // Results of Add and Remove besides 1 (done).
    static constexpr int kAlreadyAdded = 2;
    static constexpr int kNothingToRemove = 3;
    static constexpr int kNoSelection = 4;
    static constexpr int kNotStored = 5;

    inline static const QString kAlreadyAddedMessage =
        QStringLiteral(" already added to the dictionary list. Please re-select.");
    inline static const QString kNothingToRemoveMessage =
        QStringLiteral("No user defined dictionary is available for removal.");
    inline static const QString kNoSelectionMessage =
        QStringLiteral("To remove a dictionary, you must select one from the list.");
    inline static const QString kFilter = QStringLiteral("User Dictionary (*.tlx *.clx)");

    CSpellCheckerSetupForm(CWSpell& checker, QString userFolder);

    // Installs every stored dictionary in the checker: the file names to list, in order.
    QStringList Init();
    // Adds the chosen file (a native path): 1, or kAlreadyAdded after its message when a dictionary
    // of that file name is installed.
    int Add(const QString& path);
    // Takes out the selected dictionary (its listed file name; empty for no selection): 1, or
    // kNothingToRemove / kNoSelection after their messages, or kNotStored when the settings file
    // does not list it (it then leaves the checker too).
    int Remove(const QString& selectedName, int listedCount);
    // The options dialog of the checker on the stored options, which it stores again.
    void EditOptions();

    const CSpellSettings& Settings() const { return settings_; }

private:
    CWSpell& checker_;
    CSpellSettings settings_;
};
