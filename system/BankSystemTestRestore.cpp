// A backup test file read back into a test of the logged-in user: every question goes back into an
// item bank of the user of the stored name (made when missing), into the objective of the stored
// name (made when missing), added beside, kept or replacing a question of the same name; every
// instruction into the instruction list; then the new test file is built aside and takes its
// place only when it is complete.
#include "database/MidItemBankEx.h"
#include "database/MidMainBankEx.h"
#include "database/MidTestEx.h"
#include "database/MidTestListEx.h"
#include "database/QuestionBatch.h"
#include "database/QuestionTables.h"
#include "model/FileUtilities.h"
#include "model/Instruction.h"
#include "model/ItemBank.h"
#include "model/Question.h"
#include "model/RecordLists.h"
#include "model/Status.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "model/TestQuestionList.h"
#include "model/UserInfo.h"
#include "platform/Files.h"
#include "platform/InterruptionPoint.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "system/BankSystem.h"
#include "system/ChosenFiles.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

// Shown when instructionArray_ is null at the start of a synchronize pass or a restore pass.
const QString kNoInstructionList = QStringLiteral(
    "Instruction array is not initialized for verifying test question. (Internal Logic Error)");
// Shared by the question save and the objective creation when writing the item bank's row in the
// main database fails.
const QString kMainRowFailed = QStringLiteral("Error updating item bank information to main database.");
// Shared by the same paths when writing the info row kept in the item bank's own file fails.
const QString kInfoRowFailed =
    QStringLiteral("Error updating the item bank information to an item bank database.");

// Shows the text with an OK prompt and hands back the given status, so a caller can report and
// return in one statement.
int Tell(const QString& text, int status) {
    platform::Prompt().Ok(text);
    return status;
}

// Only IDYES counts as yes; any other result is taken as no.
bool AnsweredYes(const QString& text) {
    return platform::Prompt().YesNo(text) == platform::IDYES;
}

// A question record carrying the entry's ids and type, as the backup file keys it.
std::unique_ptr<CQuestion> KeyedQuestion(const CTestQuestion& entry) {
    return chosen_files::ScratchQuestionOf(entry);
}

// The eight keyword texts of an entry, category 1 first.
QStringList EntryKeywordNames(const CTestQuestion& entry) {
    QStringList names;
    // Index 0 of the list holds category 1, and the list holds eight texts in category order.
    for (int category = 1; category <= 8; ++category)
        names.append(entry.GetKeywordText(category));
    return names;
}

// The stored path of a file made under the data folder: only a leading data folder is taken off,
// so that a user folder whose name repeats the data folder's text keeps it.
QString StoredPathOf(const QString& path, const QString& dataFolder) {
    // The match is case-sensitive. Example: with dataFolder "D:/Data/", the path
    // "D:/Data/U1/I0001" gives "U1/I0001". A path that does not start with the folder is returned
    // whole.
    if (!dataFolder.isEmpty() && path.startsWith(dataFolder))
        return path.mid(dataFolder.size());
    return path;
}

// The instruction a backup file carries as a question record.
void FillInstruction(CInstruction& instruction, const CQuestion& record, const CUserArray* users,
                     int userId) {
    // The backup keeps an instruction in a question record. Its name and text map across directly,
    // the protected flag becomes public use and the modified date becomes the date used.
    instruction.SetName(record.GetName());
    instruction.SetContents(record.GetText());
    instruction.SetPublicUse(record.IsProtected() ? 1 : 0);
    instruction.SetDateUsed(record.GetDateModified());
    // The reference and four extra texts hold the secondary users' names for slots 1 to 5. The
    // loop reads names[slot - 1], so it relies on kSecondaryUserCount being at most five.
    const QString names[] = {record.GetReference(), record.GetExtraText1(), record.GetExtraText2(),
                             record.GetExtraText3(), record.GetExtraText4()};
    for (int slot = 1; slot <= kSecondaryUserCount; ++slot) {
        instruction.SetSecondaryUserName(slot, names[slot - 1]);
        // An empty or unknown name, or a missing user array, gives the id -1. The name itself is
        // stored either way.
        const CUserInfo* user =
            users && !names[slot - 1].isEmpty() ? users->FindByName(names[slot - 1]) : nullptr;
        instruction.SetSecondaryUserId(slot, user ? user->GetUserId() : -1);
    }
    // The record's score mode field carries the instruction's mask mode.
    instruction.SetMaskMode(static_cast<std::uint32_t>(record.GetScoreMode()));
    // The restoring user becomes the primary user, whoever is named in the record.
    instruction.SetPrimaryUserId(userId);
}

// The progress text of a question entry at the running number, which then moves past the entry's
// numbers: a matching entry shows its first and last number, any other its number and name.
QString EntryProgress(const CTestQuestion& entry, int& number, const QString& matchingForm,
                      const QString& singleForm) {
    // Example: with number at 4, a matching entry with a number count of 3 shows 5 and 7 and
    // leaves number at 7. Any other entry shows 5 and its name and leaves number at 5. A matching
    // entry with a count of 0 still takes one number.
    const int first = number + 1;
    if (entry.GetType() != kMatchingType) {
        number = first;
        return singleForm.arg(first).arg(entry.GetName());
    }
    number += std::max(entry.GetNumberCount(), 1);
    return matchingForm.arg(first).arg(number);
}

// The backup's copy of the entry's question into the keyed question: 1, or the status after the
// messages.
int ReadEntryBackup(CBankSystem& system, const CTest& test, const CTestQuestion& entry, CQuestion& question) {
    // kNotFound reaches here without a message from ReadBackupQuestion. Other failures have
    // already shown that message and get this entry-specific one as well.
    const int status = system.ReadBackupQuestion(test, question);
    if (status == 1)
        return 1;
    return Tell(
        QStringLiteral("Error retrieving test question %1 from test %2.\nPlease verify and try again.")
            .arg(entry.GetName(), test.GetName()),
        status);
}

// A question record of the type carrying the ids of the given question.
std::unique_ptr<CQuestion> SameIds(const CQuestion& question, int type) {
    // Only the type and the three indexes are set; every other field stays as the constructor
    // leaves it.
    auto keyed = std::make_unique<CQuestion>(type);
    keyed->SetItemBankIndex(question.GetItemBankIndex());
    keyed->SetObjectiveIndex(question.GetObjectiveIndex());
    keyed->SetQuestionIndex(question.GetQuestionIndex());
    return keyed;
}

} // namespace

// --- Reading the backup -----------------------------------------------------------------------------

int CBankSystem::OpenBackupTestForRestore(CTest& test, CMidTestEx& database, const QString& path) {
    // The old entries are dropped first, so a failed open leaves the test with no entries.
    test.GetTestQuestions().DeleteAll();
    // The backup is closed even when the open fails, and the failure becomes kTestOpenFailed.
    if (database.OpenBackupTest(path) != 1) {
        database.CloseBackupTest();
        return kTestOpenFailed;
    }
    // The test keeps a pointer to the caller's database. The database must outlive the open mark,
    // because CloseBackupTestForRestore closes it through that pointer.
    test.SetOpen(true, &database);
    const int status = database.LoadTestWithCountCheck(test);
    // A failed load closes the backup and clears the open mark.
    if (status != 1) {
        database.CloseBackupTest();
        test.SetOpen(false, nullptr);
    }
    return status;
}

void CBankSystem::CloseBackupTestForRestore(CTest& test) {
    // A test with no database only has its open mark cleared.
    if (test.GetDatabase())
        test.GetDatabase()->CloseBackupTest();
    test.SetOpen(false, nullptr);
}

int CBankSystem::ReadBackupQuestion(const CTest& test, CQuestion& question) {
    // Both the open mark and the database pointer are needed. A test not opened through
    // OpenBackupTestForRestore gets an internal logic error without a message.
    if (!test.IsOpen() || !test.GetDatabase())
        return status::kInternalLogicError;
    const int status = test.GetDatabase()->ReadBackupQuestion(question);
    // Success and kNotFound pass through without a message, so callers can treat a missing
    // question their own way.
    if (status == 1 || status == status::kNotFound)
        return status;
    return Tell(
        QStringLiteral("Error retrieving question from item bank.\nIt may have been deleted by another "
                       "user.\nPlease press F5 to refresh your screen(3)."),
        kQuestionNotRead);
}

int CBankSystem::ReadBackupInstruction(const CTest& test, const CTestQuestion& entry,
                                       CInstruction& instruction) {
    // The instruction is looked up in the backup under the entry's ids, as a question record.
    auto record = KeyedQuestion(entry);
    // Any failure, kNotFound included, ends with this message and kQuestionNotRead.
    if (ReadBackupQuestion(test, *record) != 1)
        return Tell(
            QStringLiteral("Error retrieving instruction %1 from test %2.\nPlease verify and try again.")
                .arg(entry.GetName(), test.GetName()),
            kQuestionNotRead);
    FillInstruction(instruction, *record, userArray_.get(), CurrentUserId());
    return 1;
}

int CBankSystem::CheckRestoredTest(CTest& test) {
    // The per-entry steps show their own messages first; this adds a general one for any failure.
    const int status = SynchronizeRestoredTest(test);
    if (status != 1)
        return ShowMessage(QStringLiteral("Error restoring the test. Please verify and try again."), status);
    return 1;
}

// --- Choosing what becomes of each entry ------------------------------------------------------------

int CBankSystem::FindRestoreTarget(const CTestQuestion& entry, CItemBank*& itemBank, CObjective& objective,
                                   std::unique_ptr<CQuestion>& existing) {
    // Only an item bank of the stored name that the current user owns counts. With none, this
    // returns 1 with existing null, and the entry stays marked as new.
    itemBank = itemBankArray_ ? itemBankArray_->FindByNameAndOwner(entry.GetItemBankName(), CurrentUserId())
                              : nullptr;
    existing.reset();
    if (!itemBank)
        return 1;
    // The item bank is opened with a false flag, as in the other restore paths.
    int status = OpenItemBank(itemBank, false);
    if (status != 1)
        return status;
    objective.SetName(entry.GetObjectiveName());
    status = midItemBankEx_->GetObjectiveByName(objective);
    // A missing objective also means the question has nothing to match and is restored as new.
    if (status == status::kNotFound)
        return 1;
    if (status != 1)
        return ShowMessage(QStringLiteral("Error retrieving objective record."), status);
    CQuestion probe(entry.GetType());
    probe.SetName(entry.GetName());
    probe.SetItemBankIndex(itemBank->GetId());
    probe.SetObjectiveIndex(objective.GetObjectiveIndex());
    // The name lookup reads only the header, to learn the question index; the whole question is
    // then fetched by its ids.
    status = midItemBankEx_->GetQuestionByName(probe, CQuestionTables::kReadHeader);
    if (status == status::kNotFound)
        return 1;
    if (status != 1)
        return status;
    // The record takes the stored question's type, which can differ from the entry's (the
    // kDifferentType case below).
    existing = std::make_unique<CQuestion>(probe.GetType());
    existing->SetItemBankIndex(itemBank->GetId());
    existing->SetObjectiveIndex(objective.GetObjectiveIndex());
    existing->SetQuestionIndex(probe.GetQuestionIndex());
    return FetchItemBankQuestion(nullptr, *existing, kReadWhole, 0);
}

int CBankSystem::SynchronizeQuestionEntry(CTest& test, CTestQuestion& entry, int& number,
                                          platform::ProgressScope& progress) {
    CItemBank* itemBank = nullptr;
    CObjective objective;
    std::unique_ptr<CQuestion> existing;
    int status = FindRestoreTarget(entry, itemBank, objective, existing);
    // When no stored question of the same name exists, the entry keeps the new mark set by
    // SynchronizeRestoredTest.
    if (status != 1 || !existing)
        return status;
    auto backup = KeyedQuestion(entry);
    status = ReadEntryBackup(*this, test, entry, *backup);
    if (status != 1)
        return status;
    // The attached question carries only the stored question's ids and type;
    // RestoreQuestionToItemBank reads the stored question again through them.
    entry.SetQuestion(SameIds(*existing, existing->GetType()));
    // A stored question of the same name is set to be replaced. A "no" to the prompt below sets
    // keep-existing instead.
    entry.SetRestoreReplace(true);

    QString question;
    // Comparison results other than these three ask nothing, and the entry stays set to replace.
    switch (backup->Compare(*existing)) {
    case CQuestion::kDifferentDate:
        question =
            QStringLiteral("The question \"%1\" from the test \"%2\"\nhas different modified date %3\n"
                           "compared to the modified date %4\nof the question in the item bank \"%5\".\n"
                           "Would you like to replace the question on the item bank with\nquestion from "
                           "the test?")
                .arg(entry.GetName(), test.GetName(), backup->GetDateModified(), existing->GetDateModified(),
                     itemBank->GetName());
        break;
    case CQuestion::kDifferentCharacteristics:
        question = QStringLiteral("Although the modified date of the questions from test and item bank are "
                                  "identical.\nThe question \"%1\" from the test \"%2\"\nhas different "
                                  "characteristic compared to the question in\nthe item bank \"%3\".\nWould "
                                  "you like to replace the question on the item bank with\nquestion from the "
                                  "test?")
                       .arg(entry.GetName(), test.GetName(), itemBank->GetName());
        break;
    case CQuestion::kDifferentType:
        question =
            QStringLiteral("The question \"%1\" from the test \"%2\"\nand the question \"%3\" from the "
                           "item bank \"%4\"\nhave the same name but of the different question type.\n"
                           "Would you like to replace the question on the item bank with\nquestion from "
                           "the test?")
                .arg(backup->GetDisplayName(), test.GetName(), existing->GetDisplayName(),
                     itemBank->GetName());
        break;
    default:
        break;
    }
    if (!question.isEmpty() && !AnsweredYes(question)) {
        // A kept entry returns before the progress text, so number advances only for entries that
        // reach the end.
        entry.SetRestoreKeepExisting(true);
        return 1;
    }
    progress.SetText(EntryProgress(entry, number, QStringLiteral("Validating Question %1 - %2..."),
                                   QStringLiteral("Validating Question %1 - \"%2\"...")));
    return 1;
}

int CBankSystem::SynchronizeInstructionEntry(CTest& test, CTestQuestion& entry) {
    // The instruction is matched by name, and only when its primary user is the current user;
    // otherwise the entry stays marked as new.
    const CInstruction* listed = instructionArray_->FindOwnedByName(entry.GetName());
    if (!listed || listed->GetPrimaryUserId() != CurrentUserId())
        return 1;
    CInstruction existing;
    // An entry of instruction type keyed by the listed id is how ReadEntryInstruction reads an
    // instruction from the main database.
    CTestQuestion keyed;
    keyed.SetType(kInstructionType);
    keyed.SetQuestionIndex(listed->GetId());
    int status = chosen_files::ReadEntryInstruction(midMainBankEx_.get(), keyed, existing);
    if (status != 1)
        return status;
    CInstruction backup;
    status = ReadBackupInstruction(test, entry, backup);
    if (status != 1)
        return status;
    // The attached instruction carries only the id, which RestoreInstruction uses to replace or
    // reread the listed one.
    auto attached = std::make_unique<CInstruction>();
    attached->SetId(existing.GetId());
    entry.SetInstruction(std::move(attached));
    entry.SetRestoreReplace(true);
    switch (backup.Compare(existing)) {
    // An identical instruction is kept without a prompt.
    case CInstruction::kSame:
        entry.SetRestoreKeepExisting(true);
        return 1;
    case CInstruction::kDifferentDate:
        if (!AnsweredYes(
                QStringLiteral("The instruction \"%1\" from the test \"%2\"\nhas the last accessed date %3 "
                               "differed compared to\nthe last accessed date %4 of the instruction in the "
                               "instruction list.\n\nWould you like to replace the instruction in the "
                               "instruction list\nwith the instruction from the test?")
                    .arg(entry.GetName(), test.GetName(), backup.GetDateUsed(), existing.GetDateUsed())))
            entry.SetRestoreKeepExisting(true);
        return 1;
    // Every other comparison result is asked about as a difference in characteristics.
    default:
        if (!AnsweredYes(
                QStringLiteral("Although the accessed date of the instruction from the test\nand the "
                               "instruction list are identical.\nThe instruction \"%1\" from the test "
                               "\"%2\"\nhas different characteristic compared to the instruction in\n"
                               "the instruction list.\nWould you like to replace the instruction in "
                               "the instruction list\nwith the instruction from the test?")
                    .arg(entry.GetName(), test.GetName())))
            entry.SetRestoreKeepExisting(true);
        return 1;
    }
}

int CBankSystem::SynchronizeRestoredTest(CTest& test) {
    // This check comes before any progress window or prompt.
    if (!instructionArray_)
        return ShowMessage(kNoInstructionList, status::kInternalLogicError);
    // The window starts with no text; SynchronizeQuestionEntry sets it as entries are validated.
    platform::ProgressScope progress(QString{});
    const CTestQuestionList& entries = test.GetTestQuestions();
    // Every entry is marked new first; the per-entry steps change only the entries that match
    // something the current user owns.
    for (int i = 0; i < entries.GetSize(); ++i)
        entries.GetAt(i)->SetRestoreAsNew(true);
    int number = 0;
    for (int i = 0; i < entries.GetSize(); ++i) {
        CTestQuestion& entry = *entries.GetAt(i);
        // The first failing entry stops the pass, and the entries after it keep their new mark.
        const int status = entry.IsInstruction() ? SynchronizeInstructionEntry(test, entry)
                                                 : SynchronizeQuestionEntry(test, entry, number, progress);
        if (status != 1)
            return status;
    }
    return 1;
}

// --- Putting the entries back --------------------------------------------------------------------------

int CBankSystem::RestoreTestQuestionsToItemBanks(CTest& test) {
    if (!instructionArray_)
        return ShowMessage(kNoInstructionList, status::kInternalLogicError);
    platform::ProgressScope progress(QString{});
    const CTestQuestionList& entries = test.GetTestQuestions();
    int number = 0;
    for (int i = 0; i < entries.GetSize(); ++i) {
        CTestQuestion& entry = *entries.GetAt(i);
        // Entries marked IsRestoreNone are skipped and take no progress number.
        if (entry.IsRestoreNone())
            continue;
        if (entry.IsInstruction()) {
            const int status = RestoreInstruction(test, entry);
            if (status != 1)
                return status;
            continue;
        }
        const int status = RestoreQuestionToItemBank(test, entry);
        if (status != 1)
            return status;
        // The progress text is set after each restored question, so number advances for every
        // question restored.
        progress.SetText(EntryProgress(entry, number,
                                       QStringLiteral("Restoring Question %1 - %2 to item bank..."),
                                       QStringLiteral("Restoring Question %1 - \"%2\" to item bank...")));
    }
    return 1;
}

int CBankSystem::RestoreQuestionToItemBank(CTest& test, CTestQuestion& entry) {
    if (entry.IsInstruction())
        return status::kInternalLogicError;
    // This uses the same rule as FindRestoreTarget: the item bank of the stored name that the
    // current user owns, created when missing.
    CItemBank* itemBank = itemBankArray_
                              ? itemBankArray_->FindByNameAndOwner(entry.GetItemBankName(), CurrentUserId())
                              : nullptr;
    int status = 1;
    if (!itemBank) {
        status = CreateItemBankForRestore(entry.GetItemBankName(), itemBank);
        if (status != 1)
            return status;
    }
    status = OpenItemBank(itemBank, false);
    if (status != 1)
        return status;

    // The backup copy is read again here rather than kept from the synchronize pass.
    auto backup = KeyedQuestion(entry);
    status = ReadEntryBackup(*this, test, entry, *backup);
    if (status != 1)
        return status;

    // Everything this entry writes into the item bank's file is one unit: a failure anywhere (the
    // add after the delete of a replaced question too) leaves the file as it was.
    CObjective objective;
    std::unique_ptr<CQuestion> written;
    CMidItemBankEx& database = *midItemBankEx_;
    // The batch gets two messages: the retry prompt for a write conflict and the message for a
    // restore that fails.
    CQuestionBatch batch(
        database,
        QStringLiteral("A conflict has occurred while restoring the question \"%1\".\nThis "
                       "occurs when two or more users try to update the\nsame item bank at the "
                       "same time.\nDo you want to retry?")
            .arg(entry.GetName()),
        QStringLiteral("The question \"%1\" could not be restored into the item bank \"%2\".\n"
                       "The item bank is as it was before.")
            .arg(entry.GetName(), itemBank->GetName()));
    // If the batch cannot begin, its status is returned before anything is written.
    if (batch.BeginStatus() != 1)
        return batch.BeginStatus();
    // The count is recorded before the batch writes, so that a rollback can put it back.
    const int objectivesBefore = itemBank->GetObjectiveCount();
    status = [&] {
        objective.SetName(entry.GetObjectiveName());
        int result = database.GetObjectiveByName(objective);
        // A missing objective is created inside the batch, so a rollback removes it too.
        if (result == status::kNotFound)
            result = CreateObjectiveForRestore(entry.GetObjectiveName(), *itemBank, objective);
        else if (result != 1)
            return ShowMessage(QStringLiteral("Error retrieving objective record."), result);
        if (result != 1)
            return result;

        // A new question is a full copy of the backup, placed in this item bank and objective.
        if (entry.IsRestoreAsNew()) {
            written = std::make_unique<CQuestion>(backup->GetType());
            written->CopyFrom(*backup, CQuestion::kCopyAll);
            written->SetItemBankIndex(itemBank->GetId());
            written->SetObjectiveIndex(objective.GetObjectiveIndex());
        } else {
            // A non-new entry needs the ids attached during synchronizing; without them this is an
            // internal logic error.
            const CQuestion* attached = entry.GetQuestion();
            if (!attached)
                return static_cast<int>(status::kInternalLogicError);
            written = SameIds(*attached, attached->GetType());
            // The stored question is read whole by those ids.
            result = FetchItemBankQuestion(nullptr, *written, kReadWhole, 0);
            if (result != 1)
                return result;
            if (entry.IsRestoreReplace()) {
                auto replacement = std::make_unique<CQuestion>(backup->GetType());
                replacement->CopyFrom(*backup, CQuestion::kCopyAll);
                replacement->SetItemBankIndex(written->GetItemBankIndex());
                replacement->SetObjectiveIndex(written->GetObjectiveIndex());
                // The replacement keeps all three indexes of the stored question, so it takes the
                // same place.
                replacement->SetQuestionIndex(written->GetQuestionIndex());
                // The delete finds the rows the stored question has, whatever the type it takes.
                result = DeleteRestoredQuestion(*itemBank, *written);
                if (result != 1)
                    return result;
                written = std::move(replacement);
            }
        }
        // A kept question stays as the item bank has it, its keywords too; the entry takes them.
        if (entry.IsRestoreKeepExisting())
            return FetchItemBankQuestion(&entry, *written, kReadWhole, 0);
        // A new question is added and counted in its objective; any other question replaces the
        // stored one.
        result = SaveRestoredQuestion(*itemBank, objective, *written, entry.IsRestoreAsNew());
        if (result != 1)
            return result;
        // The keywords follow the texts the entry carries, category 1 first.
        result = RemapQuestionKeywords(itemBank, *written, EntryKeywordNames(entry));
        if (result != 1)
            return ShowMessage(QStringLiteral("Error updating keywords to question %1 in item bank %2.")
                                   .arg(written->GetName(), itemBank->GetName()),
                               result);
        return 1;
    }();
    // Finish takes the status of the writes and returns the final one; anything but 1 means the
    // item bank's file is as it was.
    status = batch.Finish(status);
    if (status != 1) {
        // Keywords the rolled-back writes added are in the set only.
        LoadItemBankKeywords();
        // An objective made for the entry went with the rollback: the main database's count of the
        // item bank's objectives, written outside it, follows.
        if (itemBank->GetObjectiveCount() != objectivesBefore) {
            // The count and the main row are put back. If that write fails, a message is shown,
            // but the original failure status is still returned.
            itemBank->SetObjectiveCount(objectivesBefore);
            if (midMainBankEx_->UpdateMainBankRecordWithRetry(*itemBank, CMidMainBank::kItemBankAllFields) !=
                1)
                ShowMessage(kMainRowFailed, status);
        }
        return status;
    }
    // On success, the entry takes the written question's fields and the item bank and objective
    // names, then drops its attached question.
    entry.InitFromQuestion(*written, false);
    entry.SetItemBankName(itemBank->GetName());
    entry.SetObjectiveName(objective.GetName());
    entry.ReleaseQuestion();
    return 1;
}

int CBankSystem::DeleteRestoredQuestion(CItemBank& itemBank, const CQuestion& question) {
    // An item bank with no open database gets an internal logic error, and the message is shown
    // for it too.
    const int status = itemBank.GetDatabase() ? itemBank.GetDatabase()->DeleteQuestion(question)
                                              : static_cast<int>(status::kInternalLogicError);
    if (status != 1)
        return ShowMessage(QStringLiteral("Error deleting selected question \"%1\" from item bank database.")
                               .arg(question.GetName()),
                           status);
    return 1;
}

int CBankSystem::SaveRestoredQuestion(CItemBank& itemBank, CObjective& objective, CQuestion& question,
                                      bool addAsNew) {
    // The item bank is opened again, so this works whatever item bank was opened last.
    int status = OpenItemBank(&itemBank, false);
    if (status != 1)
        return ShowMessage(QStringLiteral("Error opening item bank for editing question."), status);
    CMidItemBankEx& database = *itemBank.GetDatabase();
    if (addAsNew) {
        // A false flag adds a new question; kNameAlreadyUsed gets its own message.
        status = database.AddQuestion(question, false);
        if (status != 1)
            return ShowMessage(
                status == status::kNameAlreadyUsed
                    ? QStringLiteral("Question name is already used. Please verify and try again.")
                    : QStringLiteral("Error adding new question to item bank database."),
                status);
        // The objective's count and last index change only for a new question; a replacement
        // leaves them.
        objective.SetQuestionCount(objective.GetQuestionCount() + 1);
        objective.SetLastQuestionIndex(question.GetQuestionIndex());
        status = database.UpdateObjectiveByIndex(objective);
        if (status != 1)
            return ShowMessage(QStringLiteral("Error updating objective to item bank database."), status);
    } else {
        // A true flag replaces the stored question under its existing indexes.
        status = database.AddQuestion(question, true);
        if (status != 1)
            return ShowMessage(QStringLiteral("Error adding replacing question \"%1\" in item bank database.")
                                   .arg(question.GetName()),
                               status);
    }
    // Both dates are stamped, then the main row and then the item bank's info row are written; if
    // the second write fails, the first stays written.
    itemBank.StampDates(CItemBank::kDateAccessed | CItemBank::kDateModified);
    status = midMainBankEx_->UpdateMainBankRecordWithRetry(itemBank, CMidMainBank::kItemBankAllFields);
    if (status != 1)
        return ShowMessage(kMainRowFailed, status);
    status = database.UpdateItemBankInfoWithRetry(itemBank, CMidMainBank::kItemBankAllFields);
    if (status != 1)
        return ShowMessage(kInfoRowFailed, status);
    return 1;
}

int CBankSystem::CreateItemBankForRestore(const QString& name, CItemBank*& created) {
    created = nullptr;
    // A logged-in user, the item bank array and the main database are all required before anything
    // is built.
    if (!currentUser_ || !itemBankArray_ || !midMainBankEx_)
        return status::kInternalLogicError;
    auto itemBank = std::make_unique<CItemBank>();
    itemBank->SetPrimaryUserId(CurrentUserId());
    for (int slot = 1; slot <= kSecondaryUserCount; ++slot)
        itemBank->SetSecondaryUserId(slot, -1);
    itemBank->SetName(name);
    itemBank->SetPrimaryLoginName(currentUser_->GetName());
    itemBank->UpdateAccessState(CurrentUserId());
    // The name check comes after the object is built but before any file or row is made, so a
    // duplicate leaves nothing behind.
    if (itemBankArray_->FindByNameAndOwner(name, CurrentUserId()))
        return ShowMessage(
            QStringLiteral(
                "Error creating new item bank because the item bank name\n\"%1\" is already in use.\n")
                .arg(name),
            kRestoreNameInUse);

    // The file gets a unique name with the prefix "I" in the current user's folder under the data
    // folder.
    CUniqueFileName names;
    names.SetPrefix(QStringLiteral("I"));
    names.SetExtension(kDatabaseExtension);
    QString folder = dataFolder_ + currentUser_->GetUserPath();
    names.SetDirectory(folder);
    const QString path = names.MakeUniquePath();
    if (path.isEmpty())
        return ShowMessage(QStringLiteral("Error getting a unique file name for the item bank."),
                           kCopyFailed);
    // The stored path is relative to the data folder and upper-cased.
    itemBank->SetPath(StoredPathOf(path, dataFolder_).toUpper());
    itemBank->SetBaseName(names.GetLastName());

    // If the main row cannot be made, any file at the item bank's path is removed, and
    // kNameAlreadyUsed is returned whatever the cause.
    if (midMainBankEx_->CreateItemBankWithRetry(*itemBank) != 1) {
        QFile::remove(ItemBankFile(*itemBank));
        return ShowMessage(QStringLiteral("Error adding new item bank information to main database."),
                           status::kNameAlreadyUsed);
    }
    // The array takes ownership; the raw pointer stays valid for CreateItemBankFile and the
    // caller.
    CItemBank* stored = itemBank.get();
    itemBankArray_->Add(std::move(itemBank));
    // If the file cannot be created, the row and the array entry remain, and created stays null.
    const int status = CreateItemBankFile(stored, true);
    if (status != 1)
        return ShowMessage(QStringLiteral("Error creating new item bank."), status);
    created = stored;
    return 1;
}

int CBankSystem::CreateObjectiveForRestore(const QString& name, CItemBank& itemBank, CObjective& objective) {
    int status = OpenItemBank(&itemBank, false);
    if (status != 1)
        return ShowMessage(QStringLiteral("Error opening an item bank for editing objective."), status);
    CMidItemBankEx* database = itemBank.GetDatabase();
    if (!database)
        return ShowMessage(QStringLiteral("The target item bank is not opened. (Internal Logic error)"),
                           status::kInternalLogicError);
    // Callers come here only after a name lookup gave kNotFound, so finding the name now is
    // reported as an internal logic error.
    CObjective probe;
    probe.SetName(name);
    status = database->GetObjectiveByName(probe);
    if (status == 1)
        return ShowMessage(
            QStringLiteral("Error creating new objective '%1' because objective name is already "
                           "used.\n(Internal Logic error)")
                .arg(name),
            kRestoreNameInUse);
    if (status != status::kNotFound)
        return ShowMessage(QStringLiteral("Error retrieving objective record."), status);
    objective.SetName(name);
    objective.SetItemBankId(itemBank.GetId());
    status = database->AddObjective(objective);
    if (status != 1)
        return ShowMessage(QStringLiteral("Error adding objective to an item bank database."), status);
    // The count is raised in memory and written to both rows; this is the count
    // RestoreQuestionToItemBank puts back after a rollback.
    itemBank.AddToObjectiveCount(1);
    itemBank.StampDates(CItemBank::kDateAccessed | CItemBank::kDateModified);
    status = midMainBankEx_->UpdateMainBankRecordWithRetry(itemBank, CMidMainBank::kItemBankAllFields);
    if (status != 1)
        return ShowMessage(kMainRowFailed, status);
    status = database->UpdateItemBankInfoWithRetry(itemBank, CMidMainBank::kItemBankAllFields);
    if (status != 1)
        return ShowMessage(kInfoRowFailed, status);
    return 1;
}

int CBankSystem::RestoreInstruction(CTest& test, CTestQuestion& entry) {
    if (!entry.IsInstruction())
        return status::kInternalLogicError;
    CInstruction instruction;
    int status = ReadBackupInstruction(test, entry, instruction);
    if (status != 1)
        return status;
    const CInstruction* attached = entry.GetInstruction();
    // A new instruction is added and a replaced one updated under the attached id. A kept one is
    // read again from the list, so the entry takes the list's version.
    if (entry.IsRestoreAsNew()) {
        status = midMainBankEx_->CreateInstructionWithRetry(instruction);
        if (status != 1)
            return ShowMessage(QStringLiteral("Error adding instruction information to main database."),
                               status);
    } else if (!attached) {
        return status::kInternalLogicError;
    } else if (entry.IsRestoreReplace()) {
        instruction.SetId(attached->GetId());
        status = midMainBankEx_->UpdateInstructionWithRetry(instruction);
        if (status != 1)
            return ShowMessage(QStringLiteral("Error replacing instruction information to main database."),
                               status);
    } else {
        CTestQuestion keyed;
        keyed.SetType(kInstructionType);
        keyed.SetQuestionIndex(attached->GetId());
        status = chosen_files::ReadEntryInstruction(midMainBankEx_.get(), keyed, instruction);
        if (status != 1)
            return status;
    }
    // The entry's own date is kept over the one InitFromInstruction sets, unless it is empty.
    const QString dateUsed = entry.GetDateModified();
    entry.InitFromInstruction(instruction);
    if (!dateUsed.isEmpty())
        entry.SetDateModified(dateUsed);
    entry.ReleaseInstruction();
    return 1;
}

// --- The new test file -------------------------------------------------------------------------------

int CBankSystem::WriteRestoredTestInto(CTest& restored, CTest& newTest, const QString& file) {
    CMidTestEx database;
    // The file is closed even when it fails to open, and the failure becomes kTestOpenFailed.
    if (database.OpenTestForEditing(file) != 1) {
        database.CloseTest();
        return kTestOpenFailed;
    }
    // The restored test's counts, dates, scramble and font settings, version count and signatures
    // carry over to the new test.
    newTest.SetQuestionCount(restored.GetQuestionCount());
    newTest.SetDateCreated(restored.GetDateCreated());
    newTest.SetDateModified(restored.GetDateModified());
    newTest.SetDateAccessed(restored.GetDateAccessed());
    newTest.SetDatePrinted(restored.GetDatePrinted());
    newTest.SetQuestionsScrambled(restored.AreQuestionsScrambled() ? 1 : 0);
    newTest.SetAnswersScrambled(restored.AreAnswersScrambled() ? 1 : 0);
    newTest.SetSameFont(restored.IsSameFont() ? 1 : 0);
    newTest.SetFontType(restored.GetFontType());
    newTest.SetFontSize(restored.GetFontSize());
    newTest.SetVersionCount(restored.GetVersionCount());
    newTest.SetSignature(restored.GetSignature());
    newTest.SetOnlineSignature(restored.GetOnlineSignature());
    // The header and footer are taken from the backup only when the new test has neither.
    if (newTest.GetHeader().isEmpty() && newTest.GetFooter().isEmpty()) {
        newTest.SetHeader(restored.GetHeader());
        newTest.SetFooter(restored.GetFooter());
    }

    const CTestQuestionList& entries = restored.GetTestQuestions();
    int status = 1;
    // Entries are added in order, and the first failed add stops the loop.
    for (int i = 0; status == 1 && i < entries.GetSize(); ++i)
        status = database.AddTestQuestion(*entries.GetAt(i));
    if (status != 1) {
        database.CloseTest();
        return ShowMessage(QStringLiteral("Error saving test questions to test database."), status);
    }
    // The header and footer are written only when the file has the misc table.
    if (database.HasMiscTable() && database.UpdateTestHeaderAndFooter(newTest) != 1) {
        database.CloseTest();
        return ShowMessage(QStringLiteral("Error updating header and footer information."),
                           kBackupHeaderNotWritten);
    }
    status = database.UpdateTestInfoWithRetry(newTest);
    if (status != 1) {
        database.CloseTest();
        return ShowMessage(QStringLiteral("Error updating test information to test database."), status);
    }
    // A failed close is reported as kTestCloseFailed even when every write succeeded.
    return database.CloseTest() == 1 ? 1 : kTestCloseFailed;
}

int CBankSystem::WriteRestoredTest(CTest& restored, CTest& newTest) {
    platform::ProgressScope progress(QStringLiteral("Restoring test \"%1\"...").arg(newTest.GetName()));
    // An empty file path is reported as a failed open.
    const QString file = TestFile(newTest);
    if (file.isEmpty())
        return kTestOpenFailed;
    // The test is built in a file beside its own and takes its place only when it is complete, so
    // that a restore that fails leaves the test that was there (or the empty new file) untouched.
    CUniqueFileName names;
    names.SetPrefix(QStringLiteral("R"));
    names.SetExtension(kDatabaseExtension);
    // The aside file is made in the same folder as the test's file.
    QString folder = QFileInfo(file).absolutePath() + u'/';
    names.SetDirectory(folder);
    const QString aside = names.MakeUniquePath();
    if (aside.isEmpty())
        return ShowMessage(QStringLiteral("Error creating a file beside %1.").arg(file), kCopyFailed);
    const QString asideFile = platform::ToNativePath(aside + kDatabaseExtension);
    // The aside file is removed on every return, whether the restore succeeds or fails at any
    // later step.
    const chosen_files::ScopeExit removeAside([&asideFile] { QFile::remove(asideFile); });
    int status = CopyFileChecked(platform::ResolveFilePath(platform::ToNativePath(GetTemplateTestPath())),
                                 asideFile, kReportMissingSource | kReportCopyFailure);
    if (status != 1)
        return status;
    // A listed test that another workstation deletes meanwhile is not made again: its file would
    // have no row.
    const bool listed = IsTestListed(newTest);
    status = WriteRestoredTestInto(restored, newTest, asideFile);
    if (status != 1)
        return status;
    platform::InterruptionPoint("restored-test-built");
    const QString deleted =
        QStringLiteral("The test \"%1\" was deleted at another workstation while it was restored.\nThe "
                       "test is not restored.")
            .arg(newTest.GetName());
    // A listed test whose file has disappeared is not recreated.
    if (listed && !QFileInfo(file).isFile())
        return ShowMessage(deleted, kRestoredTestNotSwapped);
    // A file held open elsewhere and any other replace error each stop the restore with
    // kRestoredTestNotSwapped.
    switch (platform::ReplaceFileUnlessOpen(asideFile, file)) {
    case platform::FileError::None:
        break;
    case platform::FileError::InUse:
        return ShowMessage(
            QStringLiteral("The test file %1 is in use by another user.\nThe test is not restored.")
                .arg(file),
            kRestoredTestNotSwapped);
    default:
        return ShowMessage(QStringLiteral("Error replacing %1 with the restored test.").arg(file),
                           kRestoredTestNotSwapped);
    }
    platform::InterruptionPoint("restored-test-swapped");
    // If the list row vanished during the swap, the new file is removed and the restore is
    // reported as not done.
    if (listed && !IsTestListed(newTest)) {
        platform::RemoveFileUnlessOpen(file);
        return ShowMessage(deleted, kRestoredTestNotSwapped);
    }
    newTest.SetOpen(false, nullptr);
    return 1;
}

bool CBankSystem::IsTestListed(const CTest& test) const {
    CTest row;
    // A test with index 0, or with no test list open, counts as not listed. Any status but
    // kNotFound counts as listed, read errors included.
    return midTestListEx_ && test.GetIndex() != 0 &&
           midTestListEx_->GetTestListRecordByIndex(test.GetIndex(), row) != status::kNotFound;
}

int CBankSystem::CheckBackupFileWritable(const QString& path) {
    QFile file(path);
    // The file passes only if the path is an existing regular file that opens for reading and
    // writing; QFile closes it when it goes out of scope.
    if (QFileInfo(path).isFile() && file.open(QIODevice::ReadWrite))
        return 1;
    return ShowMessage(
        QStringLiteral("The backup file %1 cannot be written.\nThe date it is added or restored "
                       "is recorded in it: please make it writable and try again.")
            .arg(path),
        kBackupFileReadOnly);
}
