// New entries of the open test: an item-bank question or an instruction put in at a row of the
// list, written to the test's file, and the test's information written after the last one.
#include "database/MidItemBankEx.h"
#include "database/MidTestEx.h"
#include "model/Instruction.h"
#include "model/ItemBank.h"
#include "model/Question.h"
#include "model/RecordLists.h"
#include "model/Status.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "model/UserInfo.h"
#include "platform/Services.h"
#include "shell/ViewListTestQuestion.h"
#include "system/BankSystem.h"

#include <QSignalBlocker>
#include <memory>

namespace {

int Refuse(const QString& text, int status) {
    platform::Prompt().Ok(text);
    return status;
}

} // namespace

int CViewListTestQuestion::InsertTestQuestion(CItemBank& itemBank, CTest& test, CQuestion& question,
                                              int position, bool isLast) {
    // The versions of a generated test have no place for a new entry (the callers ask first).
    if (test.HasVersions())
        return status::kCancelled;
    auto entry = std::make_unique<CTestQuestion>();
    entry->InitFromQuestion(question, true);
    // The keyword texts are named from the question's own item bank: it is opened and its keyword
    // set read first, so that another item bank's set, read last, cannot name them.
    int status = system_.OpenItemBank(&itemBank, false);
    if (status != 1)
        return Refuse(QStringLiteral("Error opening an item bank."), status);
    status = system_.LoadItemBankKeywords();
    if (status != 1)
        return Refuse(QStringLiteral("Error initializing keyword selection to test question."), status);
    system_.CopyKeywordTexts(question, *entry);
    CMidItemBankEx* bankDatabase = system_.GetItemBankDatabase();
    QString objectiveName;
    if (!bankDatabase ||
        bankDatabase->GetObjectiveNameByIndex(question.GetObjectiveIndex(), objectiveName) != 1)
        return Refuse(QStringLiteral("Error retrieving objective name for the test question."),
                      kObjectiveNameNotRead);
    entry->SetObjectiveName(objectiveName);
    entry->SetItemBankName(itemBank.GetName());
    if (test.ContainsQuestion(question))
        return Refuse(
            QStringLiteral("The Question \"%1\" in Objective \"%2\" of Item Bank \"%3\" is already in "
                           "the test.")
                .arg(entry->GetName(), objectiveName, itemBank.GetName()),
            kQuestionAlreadyInTest);
    entry->SetPrimaryUserId(itemBank.GetPrimaryUserId());
    for (int slot = 1; slot <= 5; ++slot)
        entry->SetSecondaryUserId(slot, itemBank.GetSecondaryUserId(slot));
    entry->SetPublic(itemBank.GetPublicUse());
    CTestQuestion& added = *entry;
    if (test.AddTestQuestion(std::move(entry), position) != 1)
        return Refuse(QStringLiteral("Error adding new test Question to the test."), kQuestionNotAdded);
    InsertRow(added, position, false);
    CMidTestEx* testDatabase = test.GetDatabase();
    if (!testDatabase || testDatabase->AddTestQuestion(added) != 1)
        return Refuse(QStringLiteral("Error adding new test Question to test database."), kQuestionNotStored);
    if (!isLast)
        return 1;
    status = SaveTestInfoAndList(test);
    if (status != 1)
        return status;
    SetOrderChanged(true);
    return SaveChangedOrder(false);
}

int CViewListTestQuestion::InsertTestInstruction(CTest& test, CInstruction& instruction, int position) {
    // The versions of a generated test have no place for a new entry (the callers ask first).
    if (test.HasVersions())
        return status::kCancelled;
    auto entry = std::make_unique<CTestQuestion>();
    entry->InitFromInstruction(instruction);
    if (test.ContainsTestQuestion(*entry))
        return Refuse(QStringLiteral("The instruction is already in the test."), kInstructionAlreadyInTest);
    int status = system_.OpenTest(&test);
    if (status != 1)
        return Refuse(QStringLiteral("Error opening test for test for adding instruction."), status);
    if (test.IsPrimaryAccess()) {
        bool refused = false;
        for (int slot = 1; slot <= 5; ++slot) {
            const int userId = test.GetSecondaryUserId(slot);
            if (userId < 0 || entry->UserHasAccess(userId))
                continue;
            // A user the list no longer knows is named by an empty name.
            const CUserArray* users = system_.GetUserList();
            const CUserInfo* user = users ? users->FindById(userId) : nullptr;
            platform::Prompt().Ok(
                QStringLiteral("Secondary user \"%1\" has access rights to this test, but\ndoes not have "
                               "access rights to the selected instruction.\nPlease give this secondary "
                               "user access rights to\nthis instruction and try again.")
                    .arg(user ? user->GetName() : QString()));
            refused = true;
        }
        if (refused)
            return kInstructionWithoutUserAccess;
    }
    CTestQuestion& added = *entry;
    if (test.AddTestQuestion(std::move(entry), position) != 1)
        return Refuse(QStringLiteral("Error adding new instruction to the test."), kInstructionNotAdded);
    InsertRow(added, position, false);
    CMidTestEx* testDatabase = test.GetDatabase();
    if (!testDatabase || testDatabase->AddTestQuestion(added) != 1)
        return Refuse(QStringLiteral("Error adding new instruction to test database."),
                      kInstructionNotStored);
    status = SaveTestInfoAndList(test);
    if (status != 1)
        return status;
    SetOrderChanged(true);
    return SaveChangedOrder(false);
}

void CViewListTestQuestion::InsertRow(CTestQuestion& entry, int position, bool scroll) {
    auto* item = new QTreeWidgetItem; // owned by the list once inserted
    {
        const QSignalBlocker quiet(this);
        const int row = position < 0 || position > RowCount() ? RowCount() : position;
        insertTopLevelItem(row, item);
        clearSelection();
        setCurrentItem(item);
        item->setSelected(true);
    }
    WriteRow(*item, entry);
    RefreshAllRows();
    if (scroll)
        scrollToItem(item);
}

void CViewListTestQuestion::EnsureSelectionVisible() {
    const int row = GetSingleSelectedRow();
    if (row >= 0)
        scrollToItem(topLevelItem(row));
}
