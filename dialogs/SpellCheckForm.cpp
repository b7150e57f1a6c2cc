/*
 * Decides which texts of a question or item are spell-checked, in what order and under what
 * caption, and walks them. Each CSpellPart pairs a caption with a pointer into the form's own
 * strings or into a CQuestion, so the check callback edits the text in place. CSpellCheckForm::Run
 * checks one item's parts. CSpellCheckItemBankForm::Run goes through every objective in the
 * database, loads its questions, checks each question's parts and saves any question that changed.
 * CSpellCheckerSetupForm keeps the checker's user dictionaries and the stored settings in step.
 */
#include "dialogs/SpellCheckForm.h"

#include "database/MidItemBankEx.h"
#include "database/QuestionTables.h"
#include "model/Question.h"
#include "model/QuestionParts.h"
#include "model/RecordLists.h"
#include "model/SelectionCriteria.h"
#include "platform/Services.h"
#include "richtext/WSpell.h"

#include <QFileInfo>
#include <algorithm>

namespace {

const QString kQuestionCaption = QStringLiteral("Question:");
const QString kExplanationCaption = QStringLiteral("Explanation/Rationale:");
const QString kReferenceCaption = QStringLiteral("Reference/Notes:");
const QString kChoiceCaption = QStringLiteral("Choice:");

// Letters the choice by index: 0 gives "Choice A:" and 2 gives "Choice C:".
QString LetteredChoice(int i) {
    return QStringLiteral("Choice %1:").arg(QChar(u'A' + i));
}

// Each part points into choices itself, so a checked choice is written straight back into the
// list.
void AddLetteredChoices(std::vector<CSpellPart>& parts, QStringList& choices) {
    for (int i = 0; i < choices.size(); ++i)
        parts.push_back({LetteredChoice(i), &choices[i]});
}

} // namespace

// A question and a matching item share "Question:". Any other kind, including text-only, gets an
// empty caption.
QString CSpellCheckForm::CaptionOfKind(int kind) {
    switch (kind) {
    case kQuestion:
    case kMatchingItem:
        return kQuestionCaption;
    case kInstruction:
        return QStringLiteral("Instruction:");
    case kAnswer:
        return QStringLiteral("Answer:");
    default:
        return {};
    }
}

QString CSpellCheckForm::ShownText() const {
    // A text-only form shows its first text. With no texts it falls through to text_.
    if (kind_ == kTextOnly && !texts_.empty())
        return texts_.front().second;
    if (kind_ == kMatchingItem)
        return matchingQuestions_.isEmpty() ? QString() : matchingQuestions_.first();
    return text_;
}

std::vector<CSpellPart> CSpellCheckForm::Parts() {
    std::vector<CSpellPart> parts;
    // A matching item gives at most two parts: its first question and its first choice.
    if (kind_ == kMatchingItem) {
        if (!matchingQuestions_.isEmpty())
            parts.push_back({kQuestionCaption, &matchingQuestions_[0]});
        if (!matchingChoices_.isEmpty())
            parts.push_back({kChoiceCaption, &matchingChoices_[0]});
        return parts;
    }
    // A text-only form with no texts falls through to a single part on text_, with an empty
    // caption.
    if (kind_ == kTextOnly && !texts_.empty()) {
        for (auto& [caption, text] : texts_)
            parts.push_back({caption, &text});
        return parts;
    }
    // The first part is always the main text under the kind's caption; only the question kind adds
    // more parts.
    parts.push_back({CaptionOfKind(kind_), &text_});
    if (kind_ != kQuestion)
        return parts;
    // The reference part is added last, and only when checkReference_ is set.
    const auto reference = [this, &parts] {
        if (checkReference_)
            parts.push_back({kReferenceCaption, &reference_});
    };
    // Example: a multiple-choice question with three choices gives main text, explanation, Choice
    // A, B and C, then the reference. Types other than the ones listed check only the main text.
    switch (questionType_) {
    case kTrueFalseType:
        parts.push_back({kExplanationCaption, &explanation_});
        parts.push_back({LetteredChoice(0), &choiceA_});
        parts.push_back({LetteredChoice(1), &choiceB_});
        reference();
        break;
    case kMultipleChoiceType:
        parts.push_back({kExplanationCaption, &explanation_});
        AddLetteredChoices(parts, choices_);
        reference();
        break;
    case kMatchingType: {
        parts.push_back({kExplanationCaption, &explanation_});
        // The questions and choices are interleaved row by row. With 3 questions and 2 choices the
        // order is Q, C, Q, C, Q.
        const int rows = static_cast<int>(std::max(matchingQuestions_.size(), matchingChoices_.size()));
        for (int i = 0; i < rows; ++i) {
            if (i < matchingQuestions_.size())
                parts.push_back({kQuestionCaption, &matchingQuestions_[i]});
            if (i < matchingChoices_.size())
                parts.push_back({kChoiceCaption, &matchingChoices_[i]});
        }
        reference();
        break;
    }
    case kEssayProblemType:
    case kFillInType:
        parts.push_back({kExplanationCaption, &explanation_});
        reference();
        break;
    default:
        break;
    }
    return parts;
}

// The counts of each part are added to the total. On a cancel the function returns at once,
// keeping the earlier parts' counts but leaving out the cancelled part's own counts.
CSpellPartResult CSpellCheckForm::Run(const SpellPartChecker& check) {
    CSpellPartResult total;
    for (const CSpellPart& part : Parts()) {
        const CSpellPartResult result = check(part.caption, *part.text);
        if (result.cancelled) {
            total.cancelled = true;
            return total;
        }
        total.misspelled += result.misspelled;
        total.changes += result.changes;
    }
    return total;
}

std::vector<CSpellPart> QuestionSpellParts(CQuestion& question) {
    CQuestionAnswer& answer = question.AnswerPart();
    // The question text, explanation and reference always come first, in that order, with no flag
    // for the reference. This differs from CSpellCheckForm, where the reference comes last.
    std::vector<CSpellPart> parts{{kQuestionCaption, &answer.text},
                                  {kExplanationCaption, &answer.explanation},
                                  {kReferenceCaption, &question.Statistics().reference}};
    switch (question.GetType()) {
    case kTrueFalseType:
        parts.push_back({LetteredChoice(0), &answer.trueText});
        parts.push_back({LetteredChoice(1), &answer.falseText});
        break;
    case kMultipleChoiceType:
        AddLetteredChoices(parts, question.AnswersList());
        break;
    // Here matching choices are lettered, not captioned "Choice:". Example: a choice count of 3
    // with 3 stimuli and 2 answers gives Q, Choice A, Q, Choice B, Q.
    case kMatchingType: {
        // Rows below the choice count, as far as the stored lists reach.
        QStringList& rows = question.StimuliList();
        QStringList& responses = question.AnswersList();
        for (int i = 0; i < question.GetChoiceCount(); ++i) {
            if (i < rows.size())
                parts.push_back({kQuestionCaption, &rows[i]});
            if (i < responses.size())
                parts.push_back({LetteredChoice(i), &responses[i]});
        }
        break;
    }
    default:
        break;
    }
    return parts;
}

CSpellCheckItemBankForm::CSpellCheckItemBankForm(CMidItemBankEx* database, CSelectionCriteria* criteria,
                                                 int accessState)
    : database_(database), criteria_(criteria), accessState_(accessState) {}

CSpellPartResult CSpellCheckItemBankForm::Run(const SpellPartChecker& check, ISpellWalkView* view) {
    CSpellPartResult total;
    // saved_ counts the questions written back in this run only.
    saved_ = 0;
    bool lastSaveFailed = false;
    // With no database there are no objectives, so the run only shows the nothing-found message.
    const int objectives = database_ ? database_->GetObjectiveCount() : 0;
    // Objective positions start at 1, not 0.
    for (int position = 1; position <= objectives && !total.cancelled; ++position) {
        CObjective objective;
        // An objective that fails to load is skipped without a message.
        if (database_->GetObjective(position, objective) != 1)
            continue;
        if (view)
            view->ShowObjective(objective.GetName());
        CSelectionCriteria ownCriteria;
        // Without caller criteria, a fresh local set is used for each objective. With caller
        // criteria, their objective id is overwritten each time, so it is left at the last
        // objective visited.
        CSelectionCriteria& criteria = criteria_ ? *criteria_ : ownCriteria;
        criteria.SetObjectiveId(objective.GetObjectiveIndex());
        CQuestionArray questions;
        if (database_->LoadQuestionListForView(questions, criteria, accessState_) != 1)
            continue;
        for (int i = 0; i < questions.GetSize() && !total.cancelled; ++i) {
            CQuestion* question = questions.GetAt(i);
            if (!question)
                continue;
            if (question->GetType() == kMatchingType)
                question->CreateMatchingTables();
            // A question whose full read fails is skipped unchecked.
            if (database_->GetQuestion(*question, CQuestionTables::kReadAll) != 1)
                continue;
            if (view)
                view->ShowQuestion(question->GetName());
            int changes = 0;
            for (const CSpellPart& part : QuestionSpellParts(*question)) {
                const CSpellPartResult result = check(part.caption, *part.text);
                // A cancelled part's findings count too: cancelling at the first finding is not
                // "nothing found".
                total.misspelled += result.misspelled;
                changes += result.changes;
                if (result.cancelled) {
                    total.cancelled = true;
                    break;
                }
            }
            // Changes made before a cancel still count, and the question is saved below, so edits
            // already made are kept.
            total.changes += changes;
            if (changes <= 0)
                continue;
            // The break ends only this objective's question loop. lastSaveFailed holds the result
            // of the latest save made.
            lastSaveFailed = database_->UpdateQuestionWithRetry(*question, CQuestionTables::kWriteAll) != 1;
            if (lastSaveFailed) {
                platform::Prompt().Ok(kSaveFailed, platform::PromptIcon::Error);
                break;
            }
            ++saved_;
        }
    }
    if (!lastSaveFailed) {
        // Nothing-found wins even after a cancel. Example: a cancel with 2 words found gives
        // kCancelled, while a full run with 2 found gives kFinished.
        const QString message = total.misspelled == 0 ? CSpellCheckForm::kNothingFound
                                                      : (total.cancelled ? CSpellCheckForm::kCancelled
                                                                         : CSpellCheckForm::kFinished);
        platform::Prompt().Ok(message, platform::PromptIcon::Information);
    }
    return total;
}

CSpellCheckerSetupForm::CSpellCheckerSetupForm(CWSpell& checker, QString userFolder)
    : checker_(checker), settings_(std::move(userFolder)) {}

// Each stored path is registered with the checker, and its file name goes to the caller's list.
QStringList CSpellCheckerSetupForm::Init() {
    QStringList names;
    for (const QString& path : settings_.LoadDictionaries()) {
        names << QFileInfo(path).fileName();
        checker_.AddUserDictionary(path);
    }
    return names;
}

int CSpellCheckerSetupForm::Add(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    // Duplicates are matched by file name with letter case ignored, so "a/med.dic" and "b/MED.DIC"
    // count as the same dictionary.
    for (int i = 0; i < checker_.GetUserDictionaryCount(); ++i) {
        if (checker_.GetUserDictionaryName(i).compare(name, Qt::CaseInsensitive) == 0) {
            platform::Prompt().Ok(name + kAlreadyAddedMessage);
            return kAlreadyAdded;
        }
    }
    // The dictionary goes to the checker first and is then appended to the stored settings; 1
    // means it was added.
    checker_.AddUserDictionary(path);
    settings_.AppendDictionary(path);
    return 1;
}

int CSpellCheckerSetupForm::Remove(const QString& selectedName, int listedCount) {
    // An empty name splits two cases: an empty list gives kNothingToRemove, and a list with
    // nothing selected gives kNoSelection.
    if (selectedName.isEmpty()) {
        if (listedCount == 0) {
            platform::Prompt().Ok(kNothingToRemoveMessage, platform::PromptIcon::Error);
            return kNothingToRemove;
        }
        platform::Prompt().Ok(kNoSelectionMessage, platform::PromptIcon::Error);
        return kNoSelection;
    }
    // The stored entry is removed by name and its path returned; the path is empty when no such
    // entry was stored.
    const QString path = settings_.RemoveDictionary(selectedName);
    for (int i = 0; i < checker_.GetUserDictionaryCount(); ++i) {
        if (checker_.GetUserDictionaryName(i).compare(selectedName, Qt::CaseInsensitive) == 0) {
            // The path comes from the engine at the same index i that matched the checker's name,
            // and only the first match is removed.
            checker_.RemoveUserDictionary(checker_.Engine().GetUserDictionaryPath(i));
            break;
        }
    }
    // kNotStored reports that the settings had no such entry, even when the checker dropped the
    // dictionary.
    return path.isEmpty() ? kNotStored : 1;
}

void CSpellCheckerSetupForm::EditOptions() {
    // The stored options are loaded first so the options dialog opens on them; whatever it leaves
    // is saved straight back.
    checker_.SetOptions(settings_.LoadOptions());
    checker_.ShowOptionsDialog();
    settings_.SaveOptions(checker_.GetOptions());
}
