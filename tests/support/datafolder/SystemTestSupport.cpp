/*
 * Helps system tests build a data folder's contents and log in. BankSystemTest owns a CBankSystem
 * installed for its lifetime, a data folder fixture and the prompt and other fakes; it writes rows
 * straight into the system databases with SQL, uses the program's own writers for item-bank
 * records, questions and tests, and then logs a user in so that tests can inspect the loaded
 * lists. Item-bank and test file names share one counter, and the workstation variable and shell
 * flags are restored when the fixture ends.
 */
#include "tests/support/datafolder/SystemTestSupport.h"

#include "database/DatabasePassword.h"
#include "database/MidItemBank.h"
#include "database/MidTestEx.h"
#include "database/MidTestListEx.h"
#include "database/ObjectiveTable.h"
#include "database/QuestionTables.h"
#include "database/SchemaBuilder.h"
#include "model/ItemBank.h"
#include "model/PasswordHash.h"
#include "model/Question.h"
#include "model/RecordLists.h"
#include "model/ShellServices.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "model/TestQuestionList.h"
#include "model/UserIds.h"
#include "platform/Paths.h"
#include "system/DataPaths.h"

#include <QFile>

namespace system_testing {

namespace {

// The variable is pointed at the fixture's own workstation folder for each test and given back
// afterwards.
const char* const kWorkstationVariable = "EXAMBRY_WORKSTATION_DIR";

} // namespace

QString AdminFile(const testing_support::DataFolderFixture& data) {
    return data.FilePath(database::DatabaseFileName(database::DatabaseKind::Admin));
}

QString MainFile(const testing_support::DataFolderFixture& data) {
    return data.FilePath(database::DatabaseFileName(database::DatabaseKind::Main));
}

QString TestListFile(const testing_support::DataFolderFixture& data) {
    return data.FilePath(database::DatabaseFileName(database::DatabaseKind::TestList));
}

// --- The fixture ---------------------------------------------------------------------------------

BankSystemTest::BankSystemTest()
    : system(std::make_unique<CBankSystem>()), savedWorkstation_(qgetenv(kWorkstationVariable)),
      hadWorkstation_(qEnvironmentVariableIsSet(kWorkstationVariable)), savedFlags_(ShellFlags()),
      installed_(std::make_unique<ScopedBankSystem>(system.get())) {
    // Runs after all the initialisers, so the value saved above is the one from before the test.
    qputenv(kWorkstationVariable, workstation.path().toUtf8());
}

BankSystemTest::~BankSystemTest() {
    // The installed scope goes first, while the system it refers to still exists.
    installed_.reset();
    system.reset();
    ShellFlags() = savedFlags_;
    // A variable that was not set before is removed rather than left empty.
    if (hadWorkstation_)
        qputenv(kWorkstationVariable, savedWorkstation_);
    else
        qunsetenv(kWorkstationVariable);
}

// A failed open is reported to the test and gives a null connection.
AdoConnectionPtr BankSystemTest::Connect(const QString& file) {
    AdoConnectionPtr connection;
    EXPECT_EQ(ado_.OpenConnection(connection, file, QString(), database::DatabasePassword(),
                                  CAdoHelper::kFileTypeMdb),
              1)
        << file.toStdString();
    return connection;
}

void BankSystemTest::Execute(const QString& file, const QString& sql, const QVariantList& params) {
    const AdoConnectionPtr connection = Connect(file);
    // A failed ASSERT ends only this helper; the calling test keeps running and sees the failure
    // afterwards.
    ASSERT_TRUE(connection);
    ASSERT_EQ(ado_.ExecuteSQL(connection, sql, params), 1) << sql.toStdString();
}

QVariant BankSystemTest::Scalar(const QString& file, const QString& sql, const QVariantList& params) {
    const AdoConnectionPtr connection = Connect(file);
    AdoRecordsetPtr rs;
    // Any failure or an empty result gives a null QVariant, which reads as 0 or as an empty
    // string.
    if (!connection || ado_.OpenTable(connection, rs, sql, params) != 1 || !rs || rs->RecordCount() == 0)
        return {};
    return rs->GetValue(0);
}

int BankSystemTest::AddUser(const QString& name, const QString& password) {
    return data.AddUser(name, password);
}

QString BankSystemTest::UserFolderOf(int userId) {
    // The Administrator's folder comes from the fixture; any other id is looked up in ADMIN, and
    // an unknown one gives an empty string.
    if (userId == 0)
        return data.AdministratorFolder();
    return Scalar(AdminFile(data), QStringLiteral("select userpath from ADMIN where userid = ?1"), {userId})
        .toString();
}

QString BankSystemTest::UserSettingsFile(int userId) {
    return data.FilePath(UserFolderOf(userId) + kSettingsFileName);
}

// --- Item banks ----------------------------------------------------------------------------------

int BankSystemTest::NextBankIndex() {
    // One past the value stored in MAXID: 4 gives 5.
    return Scalar(MainFile(data), QStringLiteral("select lastMaxID from MAXID")).toInt() + 1;
}

int BankSystemTest::AddItemBank(const QString& name, int ownerId, const SecondaryUsers& secondary,
                                bool publicUse) {
    const int bankIndex = NextBankIndex();
    // The owner's folder, then "I" and a seven-digit counter: counter 3 in "U1234567\" gives
    // "U1234567\I0000003".
    const QString path =
        UserFolderOf(ownerId) + QStringLiteral("I%1").arg(nextFileNumber_++, 7, 10, QChar(u'0'));
    // ?1 fills both the name and the base name; the five secondary users fill slots 1 to 5.
    Execute(
        MainFile(data),
        QStringLiteral("INSERT INTO MAIN (bank_name, bank_path, bank_index, bank_basename, bank_num_ques, "
                       "bank_num_objs, primary_userid, primary_loginName, secondary_userid, "
                       "secondary2_userid, secondary3_userid, secondary4_userid, secondary5_userid, "
                       "public_use, attrib_1, attrib_2, attrib_3, attrib_4, attrib_5, attrib_6, attrib_7, "
                       "attrib_8, uReserved, uMaskMode) VALUES (?1, ?2, ?3, ?1, 0, 0, ?4, '', ?5, ?6, ?7, "
                       "?8, ?9, ?10, 0, 0, 0, 0, 0, 0, 0, 0, 6, 0)"),
        {name, path, bankIndex, ownerId, secondary[0], secondary[1], secondary[2], secondary[3], secondary[4],
         publicUse ? 1 : 0});
    // Raised after the row is in, so the next call gets the following index.
    Execute(MainFile(data), QStringLiteral("UPDATE MAXID SET lastMaxID = ?1"), {bankIndex});

    const QString file = data.FilePath(path) + QStringLiteral(".MDB");
    // The empty item-bank database is copied under the new name; QFile::copy fails when that file
    // already exists.
    EXPECT_TRUE(
        QFile::copy(data.FilePath(database::DatabaseFileName(database::DatabaseKind::ItemBank)), file));
    CItemBank itemBank;
    itemBank.SetName(name);
    itemBank.SetPath(path);
    itemBank.SetId(bankIndex);
    itemBank.SetPrimaryUserId(ownerId);
    // The setter's slots count from 1, the array from 0.
    for (int slot = 1; slot <= 5; ++slot)
        itemBank.SetSecondaryUserId(slot, secondary[slot - 1]);
    itemBank.SetPublicUse(publicUse ? 1 : 0);
    CMidItemBank writer;
    // Writes the bank's own record inside the new file so that it agrees with the MAIN row.
    EXPECT_EQ(writer.UpdateItemBankInfoInFile(file, itemBank), 1);
    return bankIndex;
}

QString BankSystemTest::ItemBankPath(int bankIndex) {
    return Scalar(MainFile(data), QStringLiteral("select bank_path from MAIN where bank_index = ?1"),
                  {bankIndex})
        .toString();
}

QString BankSystemTest::ItemBankFile(int bankIndex) {
    return data.FilePath(ItemBankPath(bankIndex)) + QStringLiteral(".MDB");
}

int BankSystemTest::AddObjective(int bankIndex, const QString& name) {
    AdoConnectionPtr connection = Connect(ItemBankFile(bankIndex));
    CObjectiveTable objectives(&connection);
    EXPECT_EQ(objectives.Open(), 1);
    CObjective objective;
    objective.SetName(name);
    EXPECT_EQ(objectives.AddObjective(objective), 1);
    // Returns the index the objective holds after the table added it.
    return objective.GetObjectiveIndex();
}

int BankSystemTest::AddQuestion(int bankIndex, int objectiveIndex, int type, const QString& name,
                                int keyword1) {
    // Only keyword slot 1 is set by this form.
    return AddQuestion(bankIndex, objectiveIndex, type, name,
                       [keyword1](CQuestion& question) { question.SetKeywordIndex(1, keyword1); });
}

int BankSystemTest::AddQuestion(int bankIndex, int objectiveIndex, int type, const QString& name,
                                const std::function<void(CQuestion&)>& shape) {
    AdoConnectionPtr connection = Connect(ItemBankFile(bankIndex));
    CQuestionTables store(&connection);
    EXPECT_EQ(store.OpenAll(), 1);
    CQuestion question(type);
    question.SetName(name);
    question.SetItemBankIndex(bankIndex);
    question.SetObjectiveIndex(objectiveIndex);
    question.SetPoints(1.0f);
    question.SetScoreMode(1);
    // Type 2 gets the four answers A to D and type 3 two matching pairs; other types get no
    // choices or pairs here.
    if (type == 2) {
        question.SetChoiceCount(4);
        question.AnswersList() = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                  QStringLiteral("D")};
    } else if (type == 3) {
        question.CreateMatchingTables();
        question.SetPairCount(2);
        question.SetChoiceCount(2);
        question.StimuliList() = {QStringLiteral("one"), QStringLiteral("two")};
        question.AnswersList() = {QStringLiteral("1"), QStringLiteral("2")};
    }
    // The shaping runs last, so a test can change any of the defaults set above.
    shape(question);
    EXPECT_EQ(store.AddQuestion(question, false), 1);
    return question.GetQuestionIndex();
}

void BankSystemTest::AddKeyword(int bankIndex, int category, int index, const QString& text) {
    // The category number names both the table and the column: category 2 writes KEYW2.data2.
    // "index" is quoted because it is an SQL keyword.
    Execute(ItemBankFile(bankIndex),
            QStringLiteral("INSERT INTO KEYW%1 (\"index\", data%1, primary_userid) VALUES (?1, ?2, 0)")
                .arg(category),
            {index, text});
}

void BankSystemTest::SetKeywordLabel(int bankIndex, int category, const QString& label) {
    // Row n of KEYWLABEL holds the label of category n.
    Execute(ItemBankFile(bankIndex), QStringLiteral("UPDATE KEYWLABEL SET key_label = ?1 WHERE rowid = ?2"),
            {label, category});
}

void BankSystemTest::DeleteQuestionRows(int bankIndex, int objectiveIndex, int questionIndex) {
    // Only the QUESTIONLINK rows that have both indexes are removed.
    Execute(ItemBankFile(bankIndex),
            QStringLiteral("DELETE FROM QUESTIONLINK WHERE obj_index = ?1 AND ques_index = ?2"),
            {objectiveIndex, questionIndex});
}

// --- Instructions --------------------------------------------------------------------------------

int BankSystemTest::AddInstruction(const QString& name, int ownerId, const SecondaryUsers& secondary,
                                   bool publicUse) {
    // One past the largest index, or 1 when the table is empty.
    const int index =
        Scalar(MainFile(data), QStringLiteral("select coalesce(max(instruct_index), 0) from INSTRUCTION"))
            .toInt() +
        1;
    Execute(
        MainFile(data),
        QStringLiteral("INSERT INTO INSTRUCTION (instruct_name, instruct_contents, instruct_index, "
                       "primary_userid, secondary_userid, secondary2_userid, secondary3_userid, "
                       "secondary4_userid, secondary5_userid, public_use, uMaskMode, uReserved1, uReserved2) "
                       "VALUES (?1, '', ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, 0, 0, 0)"),
        {name, index, ownerId, secondary[0], secondary[1], secondary[2], secondary[3], secondary[4],
         publicUse ? 1 : 0});
    return index;
}

void BankSystemTest::DeleteInstructionRow(int instructionIndex) {
    Execute(MainFile(data), QStringLiteral("DELETE FROM INSTRUCTION WHERE instruct_index = ?1"),
            {instructionIndex});
}

// --- Tests ---------------------------------------------------------------------------------------

EntryPlan BankSystemTest::QuestionEntry(int bankIndex, int objectiveIndex, int questionIndex,
                                        const QString& name, int type) const {
    return {type, bankIndex, objectiveIndex, questionIndex, name};
}

EntryPlan BankSystemTest::InstructionEntry(int instructionIndex, const QString& name) const {
    // Type 0 with no bank or objective marks an instruction; its index goes in the question-index
    // slot.
    return {0, 0, 0, instructionIndex, name};
}

int BankSystemTest::AddTest(const QString& name, int ownerId, const QList<EntryPlan>& entries,
                            const SecondaryUsers& secondary, int versionCount) {
    CTest test;
    test.SetName(name);
    test.SetBaseName(name);
    // The file name is "T", a seven-digit number from the same counter as the item banks, "_" and
    // the name: counter 4 and name Quiz give "T0000004_Quiz".
    test.SetPath(UserFolderOf(ownerId) +
                 QStringLiteral("T%1_%2").arg(nextFileNumber_++, 7, 10, QChar(u'0')).arg(name));
    test.SetPrimaryUserId(ownerId);
    for (int slot = 1; slot <= 5; ++slot)
        test.SetSecondaryUserId(slot, secondary[slot - 1]);
    // The count takes in every entry, instructions included.
    test.SetQuestionCount(static_cast<int>(entries.size()));
    test.SetVersionCount(versionCount);

    CMidTestListEx list;
    EXPECT_EQ(list.OpenInFolder(data.Folder(), user_id::kAllUsers), 1);
    // The test-list record is made first; the index returned at the end is the one the test holds
    // after this call.
    EXPECT_EQ(list.CreateTestListRecordWithRetry(test), 1);

    const QString file = data.FilePath(test.GetPath()) + QStringLiteral(".MDB");
    // Copies the empty test database; the writer then fills in its info and one row per entry.
    EXPECT_TRUE(QFile::copy(data.FilePath(database::DatabaseFileName(database::DatabaseKind::Test)), file));
    CMidTestEx writer;
    EXPECT_EQ(writer.OpenTestForEditing(file), 1);
    EXPECT_EQ(writer.UpdateTestInfo(test), 1);
    int position = 0;
    for (const EntryPlan& plan : entries) {
        CTestQuestion entry;
        entry.SetType(plan.type);
        entry.SetItemBankId(plan.bankIndex);
        entry.SetObjectiveId(plan.objectiveIndex);
        entry.SetQuestionIndex(plan.questionIndex);
        // An entry of a stored question takes its data as the test list view gives it.
        if (plan.type != 0 && plan.bankIndex > 0) {
            CQuestion question(plan.type);
            question.SetItemBankIndex(plan.bankIndex);
            question.SetObjectiveIndex(plan.objectiveIndex);
            question.SetQuestionIndex(plan.questionIndex);
            AdoConnectionPtr connection = Connect(ItemBankFile(plan.bankIndex));
            CQuestionTables store(&connection);
            // When the question cannot be read, the entry keeps only the plan's indexes and name.
            if (store.OpenAll() == 1 && store.GetQuestion(question, CQuestionTables::kReadScoring) == 1)
                entry.InitFromQuestion(question, true);
        }
        entry.SetName(plan.name);
        entry.SetPrimaryUserId(ownerId);
        ++position;
        // Positions count from 1 in plan order and are the same in every version; a version count
        // of 0 still sets version 0.
        for (int version = 0; version < std::max(versionCount, 1); ++version)
            entry.SetVersionPosition(version, position);
        EXPECT_EQ(writer.AddTestQuestion(entry), 1);
    }
    writer.CloseTest();
    return test.GetIndex();
}

QString BankSystemTest::TestPath(int testIndex) {
    return Scalar(TestListFile(data), QStringLiteral("select test_path from TESTLIST where test_index = ?1"),
                  {testIndex})
        .toString();
}

QString BankSystemTest::TestFile(int testIndex) {
    return data.FilePath(TestPath(testIndex)) + QStringLiteral(".MDB");
}

// --- Login ---------------------------------------------------------------------------------------

CUserInfo* BankSystemTest::UserRecord(int userId) {
    // Null before a login has loaded the user list.
    return system->GetUserList() ? system->GetUserList()->FindById(userId) : nullptr;
}

CItemBank* BankSystemTest::Bank(int bankIndex) const {
    return system->FindItemBankByIndex(bankIndex);
}

CTest* BankSystemTest::Test(int testIndex) const {
    return system->GetTestList() ? system->GetTestList()->FindByIndex(testIndex) : nullptr;
}

QString BankSystemTest::LastBox() const {
    // The text of the most recent prompt, or empty when none has been shown.
    return fakes.prompt.Records().empty() ? QString() : fakes.prompt.Records().back().text;
}

// Returns the admin-open result when it is not 1, -1 when the user is not in the loaded list, and
// otherwise the result of opening the user's data.
int BankSystemTest::LogIn(int userId) {
    const int opened = system->OpenAdminDatabase(data.Folder());
    if (opened != 1)
        return opened;
    // The login stores whether the databases have the newest layout before the user's data opens.
    ShellFlags().newestSchemaFlag = system->IsMainDatabase65(data.Folder());
    CUserInfo* user = UserRecord(userId);
    if (!user)
        return -1;
    return system->OpenUserData(data.Folder(), user);
}

} // namespace system_testing
