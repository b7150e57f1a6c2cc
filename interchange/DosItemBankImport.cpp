/*
 * Stores what a DOS importer has read into item banks and tests, reporting each failure in a
 * message box where it happens through Fail, which shows the text and returns the status
 * unchanged. A new item bank is checked by name, given a file, and filled inside one
 * CQuestionBatch by FillNewItemBank; only then does it get its main-database row, and any failure
 * closes and deletes the file again. An append opens the target item bank, checks its room, asks
 * for a question name, and writes into a working copy of the objective inside a batch
 * (AppendInBatch); the target takes the copy's fields only when the batch succeeds. A DOS test is
 * built into the given test, validated and saved in one call.
 */
#include "interchange/DosItemBankImport.h"

#include "database/AdoError.h"
#include "database/MidItemBankEx.h"
#include "database/MidMainBankEx.h"
#include "database/MidTestEx.h"
#include "database/QuestionBatch.h"
#include "interchange/DosImport.h"
#include "model/DifficultyDiscriminationLevels.h"
#include "model/ItemBank.h"
#include "model/KeywordPack.h"
#include "model/RecordLists.h"
#include "model/Status.h"
#include "model/Test.h"
#include "model/UserInfo.h"
#include "platform/Services.h"
#include "system/BankSystem.h"
#include "system/DataPaths.h"

#include <QFile>

namespace {

// Names longer than this are cut to it after a notice; the description takes up to
// kMaxItemBankDescription characters of the uncut name.
constexpr int kMaxItemBankName = 50;
constexpr int kMaxItemBankDescription = 255;
// Thresholds for ImportedObjectiveName: "Biology" (7 characters) becomes "Biology Objective",
// "Chemistry Unit 1" (16) becomes "Chemistry Unit 1 Obj", and a 17-character name is only cut to
// kMaxObjectiveName, so it stays whole.
constexpr int kShortObjectiveName = 10;
constexpr int kMediumObjectiveName = 16;
constexpr int kMaxObjectiveName = 50;

// Shown when saving the keyword set fails for any reason other than denied permission.
const QString kDuplicateKeywordsMessage =
    QStringLiteral("The import procedure cannot be completed because there are duplicate\nkeywords found in "
                   "the DOS item bank "
                   "category list.\n\nTo resolve this problem, please run Exambry DOS to export the item "
                   "bank\nin text format "
                   "(.txt). Then re-import the item bank in text file format.\nOr run Exambry DOS to "
                   "eliminate the duplicate "
                   "keywords in the item\nbank before importing.");
const QString kItemBankNotWritableMessage =
    QStringLiteral("The item bank cannot be written: its file is read-only, or its folder does not allow "
                   "changes.\nNothing was imported.");
const QString kCategoriesMessage =
    QStringLiteral("Error retrieving DOS Category information from DOS Category array.");
const QString kWriteQuestionsMessage = QStringLiteral("Error writing DOS questions to database.");

// Returning the status it is given lets every failing step report and leave in one statement, as
// in return Fail(...).
int Fail(const QString& text, int status, platform::PromptIcon icon = platform::PromptIcon::Warning) {
    platform::Prompt().Ok(text, icon);
    return status;
}

// The keyword pack of the open item bank with the DOS categories added, written into it.
int AddCategoriesToKeywords(CDOSImport& importer, CMidItemBankEx& database, CKeywordPack& pack, int ownerId,
                            bool append) {
    if (const int status = database.LoadKeywordSet(pack, false); status != 1)
        return Fail(QStringLiteral("Error retrieving keyword list from itembank"), status);
    const int status = append ? importer.MergeCategoriesIntoKeywords(ownerId, pack)
                              : importer.ConvertCategoriesToKeywords(ownerId, pack);
    // This status is passed up without a second message box.
    if (status == CDOSImport::kNoFreeKeywordIndex)
        return status; // reported by the merge
    if (status != 1)
        return Fail(kCategoriesMessage, status);
    // Writing the keywords is the import's first write: a file that cannot be written fails here,
    // and is no matter of duplicate keywords.
    if (const int saved = database.SaveKeywordSet(pack); saved != 1)
        return Fail(saved == ado::DB_SEC_E_PERMISSIONDENIED ? kItemBankNotWritableMessage
                                                            : kDuplicateKeywordsMessage,
                    saved);
    return 1;
}

} // namespace

CDOSItemBankImport::CDOSItemBankImport(CBankSystem& system, CDOSImport& importer)
    : system_(system), importer_(importer) {}

// Scans from the first character, so only the first refused character is named: "Unit 1.2" is
// refused for its '.'. An empty name passes with 1.
int CDOSItemBankImport::CheckItemBankName(const QString& name) {
    static const QString kRefused = QStringLiteral("/\\:*?\"<>|.;{}");
    for (const QChar c : name)
        if (kRefused.contains(c))
            return Fail(
                QStringLiteral("The character (%1) is not allowed in the item bank name. Please try again.")
                    .arg(c),
                kNameRefused);
    return 1;
}

QString CDOSItemBankImport::ImportedObjectiveName(const QString& name) {
    if (name.size() <= kShortObjectiveName)
        return name + QStringLiteral(" Objective");
    if (name.size() <= kMediumObjectiveName)
        return name + QStringLiteral(" Obj");
    return name.left(kMaxObjectiveName);
}

// With 2300 questions read and room 2000, the notice names 2000 and the importer keeps 2000; with
// 2000 or fewer nothing is shown.
void CDOSItemBankImport::LimitToRoom(int room) {
    if (importer_.GetQuestionCount() <= room)
        return;
    platform::Prompt().Ok(
        QStringLiteral("Appending to this item bank will reach the maximum 2000 question\nlimit, "
                       "only %1 question(s) will be appended.")
            .arg(room));
    importer_.LimitQuestionCount(room);
}

// ---- a new item bank ----

int CDOSItemBankImport::ImportAsNewItemBank(const QString& name, CItemBank*& created,
                                            CObjective*& objective) {
    // Cleared first so that every early return below leaves both outputs null.
    created = nullptr;
    objective = nullptr;
    CUserInfo* user = system_.GetCurrentUser();
    CItemBankArray* list = system_.GetItemBankList();
    CMidMainBankEx* mainDatabase = system_.GetMainDatabase();
    // Returned without a message box, unlike the later failures.
    if (!user || !list || !mainDatabase)
        return status::kInternalLogicError;
    // The name becomes the record's and the objective's; it is checked before any file exists.
    if (const int status = CheckItemBankName(name); status != 1)
        return status;
    QString bankName = name;
    if (bankName.size() > kMaxItemBankName) {
        platform::Prompt().Ok(
            QStringLiteral("The imported file name is longer than 50 characters to be used for "
                           "item bank name.\nIt will be truncated to 50 characters."));
        bankName.truncate(kMaxItemBankName);
    }
    // The clash check uses the cut name, so two long names sharing their first 50 characters
    // clash.
    if (list->FindByNameAndOwner(bankName, user->GetUserId()))
        return Fail(QStringLiteral("The item bank name is already in use."), kNameInUse);
    // A new item bank starts empty, so its whole question limit is room.
    LimitToRoom(CBankSystem::kQuestionLimit);

    auto itemBank = std::make_unique<CItemBank>();
    itemBank->SetPrimaryUserId(user->GetUserId());
    for (int slot = 1; slot <= kSecondaryUserCount; ++slot)
        itemBank->SetSecondaryUserId(slot, -1);
    itemBank->SetName(bankName);
    itemBank->SetDescription(name.left(kMaxItemBankDescription));
    itemBank->SetPrimaryLoginName(user->GetName());
    itemBank->UpdateAccessState(user->GetUserId());
    itemBank->StampDates(CItemBank::kDateCreated | CItemBank::kDateAccessed | CItemBank::kDateModified);
    // Gives the item bank its path; from here on every failure must remove the file, which is why
    // the full file name is resolved at once. An unresolved name leaves file empty, and discard
    // then removes nothing.
    if (const int status = system_.AssignNewItemBankFile(*itemBank); status != 1)
        return status;
    const QString file =
        data_paths::ResolveFile(system_.GetDataFolder(), itemBank->GetPath(), CBankSystem::kDatabaseExtension)
            .value_or(QString());
    // Undoes the file for each failure after this point: it is closed first when it became the
    // open item bank, then deleted. itemBank still owns the object whenever discard runs.
    const auto discard = [&] {
        if (system_.GetOpenItemBank() == itemBank.get())
            system_.CloseItemBank(itemBank.get());
        if (!file.isEmpty())
            QFile::remove(file);
    };

    auto made = std::make_unique<CObjective>();
    made->SetName(ImportedObjectiveName(bankName));
    // After this the file exists; FillNewItemBank still checks for its database before writing.
    int status = system_.CreateItemBankFile(itemBank.get(), true);
    if (status != 1) {
        discard();
        return Fail(QStringLiteral("Error creating new itembank."), status);
    }
    status = FillNewItemBank(*itemBank, *made);
    if (status != 1) {
        discard();
        return status;
    }

    // The file is complete: only now does the item bank get its row, and the file its id.
    itemBank->SetObjectiveCount(1);
    itemBank->SetQuestionCount(made->GetQuestionCount());
    // The row is written only now, so a failure up to here leaves no row to remove.
    if (mainDatabase->CreateItemBankWithRetry(*itemBank) != 1) {
        discard();
        return Fail(QStringLiteral("Error adding new item bank information to main database."), 2);
    }
    // Without a database the step fails like a failed update, with kInternalLogicError.
    status =
        itemBank->GetDatabase()
            ? itemBank->GetDatabase()->UpdateItemBankInfoWithRetry(*itemBank, CMidItemBank::kInfoAllFields)
            : static_cast<int>(status::kInternalLogicError);
    if (status != 1) {
        // The row just written is deleted before the file, so neither is left without the other.
        mainDatabase->DeleteItemBankRecords({itemBank.get()});
        discard();
        return Fail(QStringLiteral("Error updating the item bank information to an item bank database."),
                    status);
    }
    // The id exists only after the row is written. The raw pointers are taken before each
    // unique_ptr is moved into its list, since a moved-from pointer is null.
    made->SetItemBankId(itemBank->GetId());
    objective = made.get();
    itemBank->GetObjectives().Add(std::move(made));
    created = itemBank.get();
    list->Add(std::move(itemBank));
    // The system's keyword set follows the open item bank: the new one.
    system_.LoadItemBankKeywords();
    return 1;
}

// Every write of a new item bank runs inside one batch; the lambda returns the first failing
// step's status, and that status goes through batch.Finish, whose result is returned.
int CDOSItemBankImport::FillNewItemBank(CItemBank& itemBank, CObjective& objective) {
    CMidItemBankEx* database = itemBank.GetDatabase();
    if (!database)
        return Fail(QStringLiteral("The target item bank is not opened. (Internal Logic error)"),
                    status::kInternalLogicError);
    CQuestionBatch batch(
        *database,
        QStringLiteral("A conflict has occurred while importing the item bank \"%1\".\nDo you "
                       "want to retry?")
            .arg(itemBank.GetName()),
        QStringLiteral("The item bank \"%1\" could not be imported.").arg(itemBank.GetName()));
    if (batch.BeginStatus() != 1)
        return batch.BeginStatus();
    const int status = [&] {
        int result = database->AddObjective(objective);
        if (result != 1)
            return Fail(QStringLiteral("Error adding objective to an item bank database."), result);
        CKeywordPack pack;
        // The current user was checked by ImportAsNewItemBank, the only caller here.
        result =
            AddCategoriesToKeywords(importer_, *database, pack, system_.GetCurrentUser()->GetUserId(), false);
        if (result != 1)
            return result;
        // The questions are converted with the pack just saved, so they refer to its keywords.
        result = importer_.ConvertAllQuestions(objective, pack);
        if (result != 1)
            return result;
        // The DOS level bounds are saved into the item bank, then each question is classified
        // against them before the questions are written, so they are stored with their levels.
        CDifficultyDiscriminationLevels levels;
        if (importer_.ApplyDOSLevels(levels) != 1)
            return Fail(
                QStringLiteral("Error retrieving DOS Difficulty Discrimination information from DOS Item "
                               "Bank."),
                status::kInternalLogicError);
        result = database->SaveDifficultyDiscriminationSettings(levels);
        if (result != 1)
            return Fail(
                QStringLiteral("Error retrieving Difficulty and Discrimination information from MainBank "
                               "database."),
                result);
        objective.GetQuestions().ClassifyAllLevels(levels);
        result = database->AddObjectiveQuestions(objective, true);
        if (result != 1)
            return Fail(kWriteQuestionsMessage, result);
        return 1;
    }();
    return batch.Finish(status);
}

// ---- appended to an item bank ----

int CDOSItemBankImport::AppendToItemBank(CItemBank& itemBank, CObjective& target,
                                         const AskQuestionName& askName) {
    // Opening makes the item bank the open one, whose keywords LoadItemBankKeywords later reloads.
    int status = system_.OpenItemBank(&itemBank, false);
    if (status != 1)
        return Fail(QStringLiteral("Error open the selected item bank."), status,
                    platform::PromptIcon::Error);
    CMidItemBankEx* database = itemBank.GetDatabase();
    if (!database || !system_.GetCurrentUser())
        return status::kInternalLogicError;
    // Checked before the name is asked, so a full item bank is refused without the dialog. With
    // 1950 questions stored and 120 read, 50 are appended.
    const int count = database->GetQuestionCount();
    if (count >= CBankSystem::kQuestionLimit)
        return Fail(QStringLiteral("You have reached the 2000 question limit for this item bank."),
                    kItemBankFull);
    LimitToRoom(CBankSystem::kQuestionLimit - count);

    QString lastName;
    if (database->GetLastQuestionName(target.GetObjectiveIndex(), lastName) != 1)
        return Fail(QStringLiteral("Error retrieving the last question name for importing questions."),
                    status::kInternalLogicError);
    QString name = QStringLiteral("New Question");
    // A missing callback counts as a cancel.
    if (!askName || !askName(name))
        return kAppendCancelled;
    QString format;
    int start = 0;
    // Fills format and start from the given name; a negative start means no unique names can be
    // made.
    CDOSImport::MakeAppendQuestionNames(name, format, start);
    if (start < 0)
        return Fail(
            QStringLiteral("Unable to generate a unique name for appending questions.\nPlease try append "
                           "to other objective."),
            kNoUniqueQuestionName);

    // The keywords are reloaded whether the batch succeeds or fails, so memory matches the file
    // either way.
    status = AppendInBatch(itemBank, target, format, start);
    if (status != 1) {
        // The keywords the rolled-back writes added are in memory only.
        system_.LoadItemBankKeywords();
        return status;
    }
    system_.LoadItemBankKeywords();
    // The list is emptied and read back from the file, so the target shows the stored questions.
    target.GetQuestions().RemoveAllKeepIndex();
    if (system_.LoadObjectiveQuestions(itemBank, target) != 1)
        return Fail(QStringLiteral("Error retrieving questions from itembank."), status::kInternalLogicError);
    platform::Prompt().Ok(
        QStringLiteral("Warning: the imported Labels and Keywords have been merged\nwith "
                       "existing Labels and Keywords; manual reorganization\nmay be required."));
    return 1;
}

int CDOSItemBankImport::AppendInBatch(CItemBank& itemBank, CObjective& target, const QString& format,
                                      int start) {
    // AppendToItemBank checked that the database exists before calling.
    CMidItemBankEx& database = *itemBank.GetDatabase();
    CQuestionBatch batch(
        database,
        QStringLiteral("A conflict has occurred while appending questions to the item bank "
                       "\"%1\".\nDo you want to retry?")
            .arg(itemBank.GetName()),
        QStringLiteral("No question was appended to the item bank \"%1\".\nThe item bank is as "
                       "it was before.")
            .arg(itemBank.GetName()));
    if (batch.BeginStatus() != 1)
        return batch.BeginStatus();
    // The questions are written into a working copy of the objective; the target takes its fields
    // once they are stored.
    CObjective copy;
    // The target stays untouched if the batch fails.
    copy.CopyFrom(target, false);
    const int status = [&] {
        // Counted again under the write lock: another workstation may have added questions since.
        const int count = database.GetQuestionCount();
        if (count >= CBankSystem::kQuestionLimit)
            return Fail(QStringLiteral("You have reached the 2000 question limit for this item bank."),
                        kItemBankFull);
        // May cut the importer again, with a second notice, when the recount shows less room.
        LimitToRoom(CBankSystem::kQuestionLimit - count);
        CKeywordPack pack;
        int result =
            AddCategoriesToKeywords(importer_, database, pack, system_.GetCurrentUser()->GetUserId(), true);
        if (result != 1)
            return result;
        // The objective is read from the file for its stored question count, not the one in
        // memory: 40 stored and 25 appended give 65.
        CObjective stored;
        stored.SetObjectiveIndex(target.GetObjectiveIndex());
        result = database.GetObjectiveByIndex(stored);
        if (result != 1)
            return Fail(QStringLiteral("Error retrieving objective record."), result);
        const int before = stored.GetQuestionCount();
        result = importer_.ConvertAllQuestionsNamed(copy, pack, format, start);
        if (result != 1)
            return result;
        CDifficultyDiscriminationLevels levels;
        // An append keeps the item bank's own level bounds rather than the DOS ones.
        result = database.LoadDifficultyDiscriminationSettings(levels);
        if (result != 1)
            return Fail(
                QStringLiteral("Error retrieving Difficulty Discrimination information from Item Bank."),
                result);
        copy.GetQuestions().ClassifyAllLevels(levels);
        result = database.AddObjectiveQuestions(copy, true);
        if (result != 1)
            return Fail(kWriteQuestionsMessage, result);
        copy.SetQuestionCount(before + copy.GetQuestions().GetSize());
        result = database.UpdateObjectiveByIndex(copy);
        if (result != 1)
            return Fail(QStringLiteral("Error updating objective to item bank database."), result);
        return 1;
    }();
    // The target takes the copy's fields only after a successful finish.
    const int finished = batch.Finish(status);
    if (finished == 1)
        target.CopyFrom(copy, true);
    return finished;
}

// ---- a test ----

int ImportDOSTestInto(CBankSystem& system, CDOSImport& importer, CTest& test) {
    if (const int status = importer.BuildTestQuestions(test); status != 1)
        return Fail(QStringLiteral("Error retrieving question from DOS test file"), status);
    // Entries whose item bank or question the user lacks are named in the check's message; they
    // stay, marked invalid, for the user to mend.
    system.ValidateTest(test, true);
    CMidTestEx* database = test.GetDatabase();
    if (!database)
        return Fail(
            QStringLiteral("pcMidTestEx is not available. (Test is not opened) (Internal logic error)"),
            status::kInternalLogicError);
    // Versions and scramble settings are cleared so the saved test holds no versions that no
    // longer match its entries.
    if (test.GetVersionCount() > 0) {
        platform::Prompt().Ok(QStringLiteral("Please regenerate the test after test import is complete."));
        test.SetVersionCount(0);
        test.SetAnswersScrambled(0);
        test.SetQuestionsScrambled(0);
    }
    const int status = database->SaveImportedTest(test);
    // Tells a failure to save the test information apart from a failure to save the entries, each
    // with its own message.
    if (status == CMidTestEx::kInfoNotSaved)
        return Fail(QStringLiteral("Error updating test information to test database."), status);
    if (status != 1)
        return Fail(QStringLiteral("Error saving test questions to test database."), status);
    return 1;
}
