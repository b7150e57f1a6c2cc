// The objectives and questions of an item bank loaded on demand, and the item-bank questions
// behind test questions.
#include "database/MidItemBankEx.h"
#include "model/ItemBank.h"
#include "model/KeywordPack.h"
#include "model/Question.h"
#include "model/QuestionParts.h"
#include "model/RecordLists.h"
#include "model/SelectionCriteria.h"
#include "model/Status.h"
#include "model/TestQuestion.h"
#include "model/TestQuestionList.h"
#include "platform/Services.h"
#include "system/BankSystem.h"

namespace {

// Keyword categories are numbered 1 through 8 in the loops that use this constant.
constexpr int kKeywordCategories = 8;
constexpr int kQuestionsByNameCode = 22;

} // namespace

// The item bank is found by the question's item bank index and opened. The objective must exist
// before the question is read in readMode and its keywords are loaded. With a non-null entry, the
// entry also takes the keyword texts, the objective and item bank names, the user ids and the
// public flag. Any nonzero stampFlag is passed to OpenItemBank as true.
int CBankSystem::FetchItemBankQuestion(CTestQuestion* entry, CQuestion& question, int readMode,
                                       int stampFlag) {
    CItemBank* itemBank = FindItemBankByIndex(question.GetItemBankIndex());
    if (!itemBank)
        return status::kNotFound;
    int status = OpenItemBank(itemBank, stampFlag != 0);
    if (status != 1)
        return status;
    CObjective objective;
    objective.SetObjectiveIndex(question.GetObjectiveIndex());
    if (midItemBankEx_->GetObjectiveByIndex(objective) != 1)
        return status::kNotFound;
    // Matching questions have their tables created before GetQuestion is called.
    if (question.GetType() == kMatchingType)
        question.CreateMatchingTables();
    status = midItemBankEx_->GetQuestion(question, readMode);
    // kNotFound goes back without a message; any other failure shows the message and returns
    // kQuestionNotRead.
    if (status == status::kNotFound)
        return status::kNotFound;
    if (status != 1)
        return ShowMessage(
            QStringLiteral("Error retrieving question from item bank.\nIt may have been deleted by "
                           "another user.\nPlease press F5 to refresh your screen(1)."),
            kQuestionNotRead);
    if (LoadQuestionKeywords(question) != 1)
        return kKeywordsNotRead;
    question.SetAccessState(itemBank->GetAccessState());
    // With no entry, only the question is filled.
    if (!entry)
        return 1;
    for (int category = 1; category <= kKeywordCategories; ++category) {
        CKeyword keyword;
        // Each category's keyword is read by the index the question stores. A failure returns
        // kKeywordNotRead, and the entry keeps the texts of the categories set before it.
        if (midItemBankEx_->GetKeywordRecordByIndex(category, question.GetKeywordIndex(category), keyword) !=
            1)
            return ShowMessage(
                QStringLiteral("Error retrieving question keyword from Item Bank for Test Question."),
                kKeywordNotRead);
        entry->SetKeywordText(category, keyword.text);
    }
    entry->SetObjectiveName(objective.GetName());
    entry->SetItemBankName(itemBank->GetName());
    entry->SetPrimaryUserId(itemBank->GetPrimaryUserId());
    for (int slot = 1; slot <= kSecondaryUserCount; ++slot)
        entry->SetSecondaryUserId(slot, itemBank->GetSecondaryUserId(slot));
    entry->SetPublic(itemBank->GetPublicUse());
    return 1;
}

int CBankSystem::LoadQuestionKeywords(CQuestion& question) {
    // When no item bank is open (midItemBankEx_ is null), this counts as a failure with the same
    // message.
    if (!midItemBankEx_ || midItemBankEx_->LoadQuestionKeywords(question) != 1)
        return ShowMessage(QStringLiteral("Error retrieving keywords for question."), kKeywordsNotRead);
    return 1;
}

// Names come from itemBankKeywordPack_ without reading the database; with no pack, every category
// gets an empty text.
void CBankSystem::CopyKeywordTexts(const CQuestion& question, CTestQuestion& entry) const {
    for (int category = 1; category <= kKeywordCategories; ++category)
        entry.SetKeywordText(
            category, itemBankKeywordPack_
                          ? itemBankKeywordPack_->GetKeywordName(category, question.GetKeywordIndex(category))
                          : QString());
}

int CBankSystem::AttachItemBankQuestions(CTest& test) {
    const CTestQuestionList& entries = test.GetTestQuestions();
    for (int i = 0; i < entries.GetSize(); ++i) {
        CTestQuestion& entry = *entries.GetAt(i);
        if (entry.IsInstruction())
            continue;
        // The old question is released before the fetch. If the fetch fails, the entry is left
        // with no question and the loop stops.
        entry.ReleaseQuestion();
        auto question = std::make_unique<CQuestion>(entry.GetType());
        question->SetItemBankIndex(entry.GetItemBankId());
        question->SetObjectiveIndex(entry.GetObjectiveId());
        question->SetQuestionIndex(entry.GetQuestionIndex());
        // A null entry leaves the entry's keyword and name fields as they are.
        const int status = FetchItemBankQuestion(nullptr, *question, kReadWithStatistics, 0);
        if (status != 1)
            return status;
        entry.SetQuestion(std::move(question));
    }
    return 1;
}
// --- Objectives and questions --------------------------------------------------------------------

int CBankSystem::LoadItemBankObjectives(CItemBank& itemBank) {
    int status = OpenItemBank(&itemBank, true);
    if (status != 1)
        return status;
    // The list is cleared before the load. Whatever the load status, each objective it produced
    // takes the item bank's access state, and the load status is returned.
    itemBank.DeleteObjectives();
    status = midItemBankEx_->LoadObjectiveList(itemBank);
    for (CObjective& objective : itemBank.GetObjectives())
        objective.SetState(itemBank.GetAccessState());
    return status;
}

int CBankSystem::LoadObjectiveQuestions(CItemBank& itemBank, CObjective& objective) {
    // The list is cleared before the open, so a failed open leaves the objective with an empty
    // list.
    objective.GetQuestions().RemoveAllKeepIndex();
    const int status = OpenItemBank(&itemBank, true);
    if (status != 1)
        return status;
    // Every question of the objective, whatever the tree's view criteria select.
    CSelectionCriteria everyQuestion;
    everyQuestion.SetCode(kQuestionsByNameCode);
    // The current user's id goes with the criteria to the view query.
    everyQuestion.SetUserId(CurrentUserId());
    everyQuestion.SetObjectiveId(objective.GetObjectiveIndex());
    objective.GetQuestions().SetItemBankId(itemBank.GetId());
    return midItemBankEx_->LoadQuestionListForView(objective.GetQuestions(), everyQuestion,
                                                   itemBank.GetAccessState());
}

int CBankSystem::LoadWholeItemBank(CItemBank& itemBank) {
    int status = LoadItemBankObjectives(itemBank);
    // The loop stops at the first objective whose questions fail to load and returns that status;
    // a failed objective load skips the loop.
    for (int i = 0; status == 1 && i < itemBank.GetObjectives().GetSize(); ++i)
        status = LoadObjectiveQuestions(itemBank, *itemBank.GetObjectives().GetAt(i));
    return status;
}
