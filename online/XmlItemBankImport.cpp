/*
 * Imports quiz XML as a new item bank with one objective. ImportXmlText parses text and hands the
 * document to ImportDocument. ImportDocument finds the quiz element and reads it into a Quiz. The
 * view then makes the item bank and the objective, and the item bank's access, view criteria,
 * capacity, questions, keywords and difficulty settings are checked. StoreQuestions translates
 * each quiz question with TranslateQuestionFromQuiz and adds the translations to the objective's
 * list. The whole list is stored in one batch, the item bank record is written to both databases,
 * and the question list and tree are refreshed.
 */
#include "online/XmlItemBankImport.h"

#include "database/MidItemBankEx.h"
#include "database/MidMainBankEx.h"
#include "interchange/XmlException.h"
#include "interchange/XmlHelpers.h"
#include "model/DifficultyDiscriminationLevels.h"
#include "model/ItemBank.h"
#include "model/Question.h"
#include "model/QuestionParts.h"
#include "model/RecordLists.h"
#include "model/SelectionCriteria.h"
#include "online/Quiz.h"
#include "online/QuizQuestionText.h"
#include "online/TestQuizTranslation.h"
#include "online/TranslatorException.h"
#include "platform/Prompt.h"
#include "platform/Services.h"
#include "system/BankSystem.h"

#include <cmath>
#include <memory>
#include <stdexcept>

namespace LessonHarbor {

namespace {

constexpr int kQuestionNameCriteria = 22;
constexpr int kAllFieldGroups = 7;
// Score modes set by TranslateQuestionFromQuiz: the first for questions with automatic credit, the
// second for all others.
constexpr int kAutoCreditScoreMode = 2;
constexpr int kActiveScoreMode = 1;
constexpr int kTrueFalseChoiceCount = 2;
// Letters A to Z: the most choices a question holds.
constexpr int kMaxChoices = 26;

// Shows the text in an OK box and passes the result through, so a failure path returns in one
// statement.
int Tell(const QString& text, int result) {
    platform::Prompt().Ok(text);
    return result;
}

// The points of a quiz question as an item-bank question keeps them.
float CheckedPoints(double points, const Question& source) {
    // NaN and infinities fail isfinite; 10000.0 fails the range check and throws, while 12.5
    // becomes 12.5f. The failure number is the unsupported-type number, so StoreQuestions skips
    // such a question the same way.
    if (!std::isfinite(points) || points < -kMaxImportedPoints || points > kMaxImportedPoints)
        throw LhTranslatorException(
            QStringLiteral("Question %1 has points out of range (%2).").arg(source.GetNumber()).arg(points),
            kQuestionTypeNotSupported);
    return static_cast<float>(points);
}

// The quiz element of the document: the root named "quiz", else the first "quiz" below another
// element, else the root named "itembank"; null when there is none.
XmlStuff::XmlNode FindQuizElement(const XmlStuff::XmlDocument& document) {
    const XmlStuff::XmlNode root = document.DocumentElement();
    if (root && root.NodeName() == QLatin1String("quiz"))
        return root;
    // Tried before the itembank root: an itembank root that holds a quiz element at any depth
    // imports that quiz. The XPath only matches a quiz element that has a parent element.
    if (const XmlStuff::XmlNode nested = document.SelectSingleNode(QStringLiteral("//*/quiz")))
        return nested;
    if (root && root.NodeName() == QLatin1String("itembank"))
        return root;
    return {};
}

} // namespace

void TranslateQuestionFromQuiz(const CRtfToTextConverter& converter, const Question& source,
                               CQuestion& question) {
    // A negative type means no question type matches; the throw comes before the question is
    // changed.
    const int type = QuizTypeToQuestionType(source.GetType());
    if (type < 0)
        throw LhTranslatorException(
            QStringLiteral("Question Type %1 not supported.").arg(QuestionTypeName(source.GetType())),
            kQuestionTypeNotSupported);
    question.SetType(type);
    question.SetName(QStringLiteral("Question: %1").arg(source.GetNumber()));
    question.SetPoints(CheckedPoints(source.GetRealPoints(), source));
    // A bad penalty throws after type, name and points are already set; StoreQuestions then drops
    // the partly filled question.
    question.SetPenalty(CheckedPoints(source.GetRealPenaltyPoints(), source));
    question.SetScoreMode(source.IsAutomaticCredit() ? kAutoCreditScoreMode : kActiveScoreMode);

    switch (type) {
    case kTrueFalseType:
        question.SetText(converter.TextToRtf(source.GetText()));
        question.SetAnswer(static_cast<int>(source.GetAnswerLetterSet()));
        question.SetTrueText(QString());
        question.SetFalseText(QString());
        question.SetChoiceCount(kTrueFalseChoiceCount);
        break;
    case kMultipleChoiceType: {
        // Splits the quiz text into the stem and its choices; each part is converted to rich text
        // on its own.
        const QuizQuestionText split(source.GetText());
        question.SetText(converter.TextToRtf(split.GetStem()));
        QStringList& choices = question.AnswersList();
        choices.clear();
        // Choices past the 26th are dropped: a question with 30 choices keeps 26, and its choice
        // count says 26.
        const int count = std::min(split.GetChoiceCount(), kMaxChoices);
        for (int n = 0; n < count; ++n)
            choices << converter.TextToRtf(split.GetChoice(n));
        question.SetChoiceCount(count);
        question.SetAnswer(static_cast<int>(source.GetAnswerLetterSet()));
        break;
    }
    // Covers every type other than the two above: text and answer text only, with no answer number
    // or choices.
    default: // Essay/Problem and Fill-In
        question.SetText(converter.TextToRtf(source.GetText()));
        question.SetExplanation(converter.TextToRtf(source.GetAnswerText()));
        break;
    }
}

int CXmlItemBankImport::ImportXmlText(CBankSystem& system, const CRtfToTextConverter& converter,
                                      const QString& name, const QString& xml) {
    // The try also covers ImportDocument, so exceptions of these types thrown during the import
    // end as kRefused after a message as well.
    try {
        const XmlStuff::XmlDocument document = XmlStuff::LoadXmlFromString(xml);
        return ImportDocument(system, converter, name, document);
    } catch (const XmlStuff::XmlDomError& e) {
        XmlStuff::ShowMessageText(
            e.Description().isEmpty() ? e.Message() : e.Message() + QLatin1Char(' ') + e.Description());
    } catch (const XmlStuff::XmlException& e) {
        XmlStuff::ShowMessageText(QString::fromStdString(e.what()));
    } catch (const std::runtime_error& e) { // not well-formed
        XmlStuff::ShowMessageText(QString::fromStdString(e.what()));
    }
    return kRefused;
}

int CXmlItemBankImport::ImportDocument(CBankSystem& system, const CRtfToTextConverter& converter,
                                       const QString& name, const XmlStuff::XmlDocument& document) {
    const XmlStuff::XmlNode element = FindQuizElement(document);
    if (!element) {
        XmlStuff::ShowMessageText(
            QStringLiteral("No quiz or itembank element found in XML. Cannot import item bank"));
        return kRefused;
    }
    Quiz quiz;
    try {
        quiz.FromXmlNode(element);
    } catch (const XmlStuff::XmlException& e) {
        // A quiz element that does not read as a Quiz stops the import before anything is made.
        return Tell(QString::fromStdString(e.what()), kRefused);
    } catch (const XmlStuff::XmlDomError& e) {
        return Tell(QString::fromStdString(e.what()), kRefused);
    }

    if (view_->SetDefaultViewForImport() == 0)
        return Tell(QStringLiteral("Error resetting the default views"), kRefused);

    QString itemBankName = name;
    CItemBank* itemBank = nullptr;
    // The view may change itemBankName under the item bank name rules; the objective is still
    // named with the name as passed. A status other than 1 is returned unchanged, and 1 with no
    // record gives kRefused.
    if (const int created = view_->CreateImportedItemBank(itemBankName, name, itemBank);
        created != 1 || !itemBank)
        return created != 1 ? created : kRefused;
    CObjective* objective = nullptr;
    if (const int created = view_->CreateImportedObjective(name, *itemBank, objective);
        created != 1 || !objective)
        return created != 1 ? created : kRefused;
    // No box here: the access check is left to report for itself.
    if (system.CheckItemBankAccess(itemBank) != 1)
        return kRefused;

    // A view without the Question Name criterion is switched to it, but only after the user
    // agrees; any other answer refuses the import.
    if (!system.GetQuestionViewCriteria().HasCode(kQuestionNameCriteria)) {
        if (platform::Prompt().YesNo(
                QStringLiteral("The current view criteria will be set to the default view "
                               "(Question Name)\nafter applying the new Difficulty "
                               "setting.\nDo you want to continue?")) != platform::IDYES)
            return kRefused;
        view_->SwitchToQuestionNameView();
    }
    if (system.IsItemBankFull(itemBank) != 0)
        return Tell(QStringLiteral("Reached the maximum question limit for the Item Bank."), kRefused);
    if (system.LoadObjectiveQuestions(*itemBank, *objective) != 1)
        return Tell(QStringLiteral("Error retrieving the existing questions in the objective."), kRefused);
    if (const int loaded = system.LoadItemBankKeywords(); loaded != 1)
        return Tell(QStringLiteral("Error retrieving keyword list from itembank"), loaded);
    // StoreQuestions dereferences the database without checking it, so this null check must stay
    // ahead of that call.
    CMidItemBankEx* database = itemBank->GetDatabase();
    if (!database)
        return Tell(QStringLiteral("The target item bank is not opened. (Internal Logic error)"),
                    kItemBankNotOpened);
    CDifficultyDiscriminationLevels levels;
    // The settings are only loaded here; a status other than 1 stops the import and is returned.
    if (const int loaded = database->LoadDifficultyDiscriminationSettings(levels); loaded != 1)
        return Tell(QStringLiteral("Error retrieving Difficulty and Discrimination information from MainBank "
                                   "database."),
                    loaded);
    if (!view_->HasObjectiveItem(*objective))
        return Tell(QStringLiteral("Unable to get the objective from the tree."), kNoObjectiveItem);
    return StoreQuestions(system, converter, quiz, *itemBank, *objective);
}

int CXmlItemBankImport::StoreQuestions(CBankSystem& system, const CRtfToTextConverter& converter,
                                       const Quiz& quiz, CItemBank& itemBank, CObjective& objective) {
    CMidItemBankEx& database = *itemBank.GetDatabase();
    CQuestionArray& list = objective.GetQuestions();
    // A new objective: its list holds only what this import adds, which the batch stores whole.
    if (list.GetSize() != 0 || objective.GetQuestionCount() != 0)
        return Tell(QStringLiteral("Error retrieving the existing questions in the objective."), kRefused);
    {
        // The progress scope spans only the loop's block and ends before the batch is stored.
        platform::ProgressScope progress{QString()};
        for (int i = 0; i < quiz.GetQuestionCount(); ++i) {
            progress.SetText(QStringLiteral("Importing question %1").arg(i + 1));
            const XmlStuff::Ptr<Question> source = quiz.GetQuestion(i);
            // The type may be negative for an unsupported quiz type; translation then throws and
            // the question is dropped.
            auto question = std::make_unique<CQuestion>(QuizTypeToQuestionType(source->GetType()));
            question->SetItemBankIndex(itemBank.GetId());
            question->SetObjectiveIndex(objective.GetObjectiveIndex());
            question->SetAccessState(itemBank.GetAccessState());
            try {
                TranslateQuestionFromQuiz(converter, *source, *question);
            } catch (const LhTranslatorException& e) {
                XmlStuff::ShowMessageText(e.Text());
                continue;
            }
            question->SetItemBankLocked(itemBank.IsLocked() ? 1 : 0);
            // Nothing is stored yet, so emptying the list undoes the whole loop. With a list
            // already at kQuestionLimit, the next question stops the import.
            if (list.GetSize() + 1 > CBankSystem::kQuestionLimit) {
                list.RemoveAllKeepIndex();
                return Tell(QStringLiteral("Reached the maximum question limit for the Item Bank."),
                            kRefused);
            }
            // List numbers are one-based: the first question added gets 1.
            record_list::SetListNumberOf(*question, list.GetSize() + 1);
            list.Add(std::move(question));
        }
    }
    // Every question and the objective's count in one batch: all or nothing.
    if (const int stored = database.AddObjectiveQuestions(objective, true); stored != 1) {
        // The in-memory list and count are reset to match the database, where nothing was stored;
        // the batch's status is returned without a box here.
        list.RemoveAllKeepIndex();
        objective.SetQuestionCount(0);
        return stored;
    }
    if (list.GetSize() > 0)
        objective.SetLastQuestionIndex(list.GetAt(list.GetSize() - 1)->GetQuestionIndex());

    itemBank.StampDates(CItemBank::kDateAccessed | CItemBank::kDateModified);
    // Both records are written with every field group: first the main database, then the item
    // bank's own database.
    if (const int written =
            system.GetMainDatabase()->UpdateMainBankRecordWithRetry(itemBank, kAllFieldGroups);
        written != 1)
        return Tell(QStringLiteral("Error updating item bank information to main database."), written);
    if (const int written = database.UpdateItemBankInfoWithRetry(itemBank, kAllFieldGroups); written != 1)
        return Tell(QStringLiteral("Error updating the item bank information to an item bank database."),
                    written);

    CSelectionCriteria& criteria = system.GetQuestionViewCriteria();
    // The system's shared criteria object is changed, so it keeps pointing at the new objective
    // after the import.
    criteria.SetObjectiveId(objective.GetObjectiveIndex());
    if (const int loaded = database.LoadQuestionListForView(list, criteria, itemBank.GetAccessState());
        loaded != 1)
        return Tell(QStringLiteral("Error refreshing question list."), loaded);
    if (const int shown = view_->ShowObjectiveQuestions(objective); shown != 1)
        return shown == 0 ? Tell(QStringLiteral("Error redraw question to tree."), kImported) : shown;
    list.ResetSideIndex();
    return kImported;
}

} // namespace LessonHarbor
