// Item-bank and test files: made, deleted, opened and closed one at a time, their date stamps, and
// the item-bank questions behind test entries.
#include "database/AdoConnection.h"
#include "database/DatabasePassword.h"
#include "database/MidItemBankEx.h"
#include "database/MidTestEx.h"
#include "model/DifficultyDiscriminationLevels.h"
#include "model/KeywordPack.h"
#include "model/Question.h"
#include "model/RecordLists.h"
#include "model/TestQuestion.h"
#include "model/TestQuestionList.h"
#include "platform/DateText.h"
#include "platform/Paths.h"
#include "tests/support/datafolder/SystemTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>

namespace {

using system_testing::BankSystemTest;
using system_testing::EntryPlan;
using system_testing::MainFile;
using system_testing::SecondaryUsers;
using system_testing::TestListFile;

// Known time for the fake clock, so stamped dates can be compared with FormatDateText of this
// value.
const QDateTime kMonday(QDate(2024, 3, 4), QTime(9, 30, 0));

// Pat is logged in with two item banks of his own (Biology with an objective of three questions
// and keywords) and one of Lee's shared with him, and two tests.
class FilesTest : public BankSystemTest {
protected:
    // Biology is Pat's, with Lee as a secondary user, and its trailing true is what the fetch case
    // later sees as a public entry. Lee's Chemistry lists Pat as a secondary user, so Pat can open
    // it but does not own it. Nucleus is the question with the category-1 keyword "Easy reading".
    // Only login happens here, and no item bank or test is opened.
    void SetUp() override {
        BankSystemTest::SetUp();
        fakes.clock.SetNow(kMonday);
        pat = AddUser(QStringLiteral("Pat"));
        lee = AddUser(QStringLiteral("Lee"));
        biology = AddItemBank(QStringLiteral("Biology"), pat, {lee, -1, -1, -1, -1}, true);
        geology = AddItemBank(QStringLiteral("Geology"), pat);
        leesBank = AddItemBank(QStringLiteral("Chemistry"), lee, {pat, -1, -1, -1, -1});
        cells = AddObjective(biology, QStringLiteral("Cells"));
        AddKeyword(biology, 1, 1, QStringLiteral("Easy reading"));
        SetKeywordLabel(biology, 1, QStringLiteral("Level"));
        SetKeywordLabel(biology, 2, QStringLiteral("Chapter"));
        nucleus = AddQuestion(biology, cells, 1, QStringLiteral("Nucleus"), 1);
        membrane = AddQuestion(biology, cells, 2, QStringLiteral("Membrane"));
        pairs = AddQuestion(biology, cells, 3, QStringLiteral("Pairs"));
        directions = AddInstruction(QStringLiteral("Directions"), pat);
        midterm = AddTest(QStringLiteral("Midterm"), pat,
                          {InstructionEntry(directions, QStringLiteral("Directions")),
                           QuestionEntry(biology, cells, nucleus, QStringLiteral("Nucleus")),
                           QuestionEntry(biology, cells, pairs, QStringLiteral("Pairs"), 3)},
                          system_testing::kNoSecondaryUsers, 2);
        quiz = AddTest(QStringLiteral("Quiz"), pat,
                       {QuestionEntry(biology, cells, membrane, QStringLiteral("Membrane"), 2)});
        ASSERT_EQ(LogIn(pat), 1);
    }

    // The column name is spliced into the SQL and the bank index is bound. The result is null when
    // no row matches or the column is empty.
    QVariant MainColumn(int bankIndex, const QString& column) {
        return Scalar(MainFile(data), QStringLiteral("select %1 from MAIN where bank_index = ?1").arg(column),
                      {bankIndex});
    }
    // IBINFO is read without a WHERE clause, so the value comes from the bank file's single
    // information row.
    QVariant InfoColumn(int bankIndex, const QString& column) {
        return Scalar(ItemBankFile(bankIndex), QStringLiteral("select %1 from IBINFO").arg(column));
    }
    QVariant TestListColumn(int testIndex, const QString& column) {
        return Scalar(TestListFile(data),
                      QStringLiteral("select %1 from TESTLIST where test_index = ?1").arg(column),
                      {testIndex});
    }
    QVariant TestInfoColumn(int testIndex, const QString& column) {
        return Scalar(TestFile(testIndex), QStringLiteral("select %1 from INFO").arg(column));
    }

    int pat = 0;
    int lee = 0;
    int biology = 0;
    int geology = 0;
    int leesBank = 0;
    int cells = 0;
    int nucleus = 0;
    int membrane = 0;
    int pairs = 0;
    int directions = 0;
    int midterm = 0;
    int quiz = 0;
};

// --- Item banks ----------------------------------------------------------------------------------

TEST_F(FilesTest, OneItemBankIsOpenAtATime) {
    // false opens without stamping the accessed date, which the owner's opening case contrasts
    // with.
    CItemBank* first = Bank(biology);
    CItemBank* second = Bank(geology);
    ASSERT_EQ(system->OpenItemBank(first, false), 1);
    EXPECT_TRUE(first->IsOpen());
    EXPECT_EQ(first->GetDatabase(), system->GetItemBankDatabase());
    EXPECT_EQ(system->GetOpenItemBank(), first);
    // Opening a second item bank closes the first and clears its database pointer.
    ASSERT_EQ(system->OpenItemBank(second, false), 1);
    EXPECT_FALSE(first->IsOpen());
    EXPECT_FALSE(first->GetDatabase());
    EXPECT_EQ(system->GetOpenItemBank(), second);
    // Closing an item bank that is not the open one still returns 1 and changes nothing.
    EXPECT_EQ(system->CloseItemBank(first), 1) << "closing an item bank that is not open";
    EXPECT_EQ(system->CloseItemBank(second), 1);
    EXPECT_FALSE(system->GetOpenItemBank());
    EXPECT_FALSE(system->GetItemBankDatabase()->IsOpen());
}

TEST_F(FilesTest, AnItemBankMarkedOpenBesideTheSystemsOneIsAnInternalError) {
    ASSERT_EQ(system->OpenItemBank(Bank(biology), false), 1);
    CItemBank stray;
    // The stray bank claims to be open with no database, yet it is not the system's open bank, so
    // closing it returns 1000 and the real one stays open.
    stray.SetOpen(true, nullptr);
    EXPECT_EQ(system->CloseItemBank(&stray), 1000);
    EXPECT_EQ(system->GetOpenItemBank(), Bank(biology));
}

TEST_F(FilesTest, TheOwnersOpeningStampsTheAccessedDateInBothRecords) {
    // true stamps the date in the item bank object, its MAIN row and its own IBINFO row.
    ASSERT_EQ(system->OpenItemBank(Bank(geology), true), 1);
    const QString stamp = platform::FormatDateText(kMonday);
    EXPECT_EQ(Bank(geology)->GetDateAccessed(), stamp);
    EXPECT_FALSE(MainColumn(geology, QStringLiteral("last_accessed_date")).isNull());
    EXPECT_FALSE(InfoColumn(geology, QStringLiteral("last_accessed_date")).isNull());

    // An item bank open already is neither looked for nor stamped again.
    fakes.clock.Advance(3600);
    system->CloseItemBank(Bank(geology));
    ASSERT_EQ(system->OpenItemBank(Bank(geology), false), 1);
    ASSERT_TRUE(QFile::remove(ItemBankFile(geology)));
    EXPECT_EQ(system->OpenItemBank(Bank(geology), true), 1);
    EXPECT_EQ(Bank(geology)->GetDateAccessed(), stamp);
}

TEST_F(FilesTest, OnlyThePrimaryOwnerStampsDates) {
    // Lee owns this bank, so Pat's opening with true leaves the date empty.
    ASSERT_EQ(system->OpenItemBank(Bank(leesBank), true), 1);
    EXPECT_TRUE(MainColumn(leesBank, QStringLiteral("last_accessed_date")).isNull());
    // The call returns 1 even though nothing is written; 1 alone does not prove a stamp.
    EXPECT_EQ(system->StampItemBankDates(Bank(leesBank), CItemBank::kDateModified), 1);
    EXPECT_TRUE(MainColumn(leesBank, QStringLiteral("last_modified_date")).isNull());
}

TEST_F(FilesTest, AMissingItemBankFileIsReportedAndLeavesNoItemBankOpen) {
    ASSERT_EQ(system->OpenItemBank(Bank(biology), false), 1);
    // Biology stays open while Geology's file is removed.
    ASSERT_TRUE(QFile::remove(ItemBankFile(geology)));
    fakes.prompt.ExpectOk();
    EXPECT_EQ(system->OpenItemBank(Bank(geology), false), 4014);
    EXPECT_EQ(LastBox(), QStringLiteral("Item Bank %1 is not found.\nThis may be due to a path or file name "
                                        "change.\nPlease verify and try again.")
                             .arg(data.Folder() + ItemBankPath(geology) + QStringLiteral(".MDB")));
    EXPECT_FALSE(Bank(geology)->IsOpen());
}

TEST_F(FilesTest, AStoredPathLeavingTheDataFolderNamesNoFile) {
    // A file that would be found if the stored path were followed out of the data folder.
    const QString outside = QDir(data.Folder()).absoluteFilePath(QStringLiteral("../Stolen.MDB"));
    ASSERT_TRUE(QFile::copy(ItemBankFile(geology), outside));
    CItemBank* bank = Bank(geology);
    // The three stored paths are a relative path climbing out with backslashes, a rooted backslash
    // path, and the absolute path of the copied file without its four-character ".MDB". Each
    // returns 4014 and leaves the bank closed.
    for (const QString& path :
         {QStringLiteral("..\\Stolen"), QStringLiteral("\\tmp\\Stolen"), outside.chopped(4)}) {
        SCOPED_TRACE(path.toStdString());
        bank->SetPath(path);
        fakes.prompt.ExpectOk();
        EXPECT_EQ(system->OpenItemBank(bank, false), 4014);
        EXPECT_FALSE(bank->IsOpen());
    }
    // The copy lies beside the data folder, so it is removed here by hand.
    QFile::remove(outside);
}

TEST_F(FilesTest, TheQuestionsUsedFlagTellsWhetherAQuestionWasEverPutInATest) {
    ASSERT_EQ(system->OpenItemBank(Bank(biology), false), 1);
    // With no QUESTIONLINK row having an access date, the flag is 0; once Membrane's row gets one,
    // it becomes 1.
    EXPECT_EQ(Bank(biology)->GetRuntimeWord1(), 0);
    // The bank is closed before its file is edited, because reopening a bank that is already open
    // does not read the file again.
    system->CloseItemBank(Bank(biology));
    Execute(ItemBankFile(biology),
            QStringLiteral("UPDATE QUESTIONLINK SET date_accessed = '2024-01-02T10:00:00' "
                           "WHERE ques_index = ?1"),
            {membrane});
    ASSERT_EQ(system->OpenItemBank(Bank(biology), false), 1);
    EXPECT_EQ(Bank(biology)->GetRuntimeWord1(), 1);
}

TEST_F(FilesTest, ANewItemBankFileGetsTheDefaultKeywordsLevelsAndInformation) {
    // Adds a category-3 default keyword with index 4, renames the third label row and changes a
    // difficulty label in the main database.
    Execute(
        MainFile(data),
        QStringLiteral("INSERT INTO SYSKEYW3 (\"index\", data3, primary_userid) VALUES (4, 'Review', 0)"));
    Execute(MainFile(data), QStringLiteral("UPDATE SYSKEYWLABEL SET key_label = 'Unit' WHERE rowid = 3"));
    Execute(MainFile(data), QStringLiteral("UPDATE DIFFDISCRIMLABEL SET difficulty_1 = 'Simple'"));
    // The main database's views were read at login: open it again to see the new defaults.
    ASSERT_EQ(system->OpenMainDatabase(pat), 1);
    ASSERT_EQ(system->LoadSystemKeywords(), 1);

    CItemBank* bank = Bank(geology);
    // The path is relative to the data folder, and ".MDB" is added to find the file.
    bank->SetPath(UserFolderOf(pat) + QStringLiteral("I7654321"));
    bank->SetName(QStringLiteral("Geology 2"));
    // true copies the defaults loaded above and the bank's name into the new file, and the item
    // bank is left open.
    ASSERT_EQ(system->CreateItemBankFile(bank, true), 1);
    const QString file = data.FilePath(bank->GetPath()) + QStringLiteral(".MDB");
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_TRUE(bank->IsOpen());
    EXPECT_EQ(Scalar(file, QStringLiteral("select data3 from KEYW3 where \"index\" <> 0")).toString(),
              QStringLiteral("Review"));
    EXPECT_EQ(Scalar(file, QStringLiteral("select key_label from KEYWLABEL where rowid = 3")).toString(),
              QStringLiteral("Unit"));
    EXPECT_EQ(Scalar(file, QStringLiteral("select difficulty_1 from DIFFDISCRIMLABEL")).toString(),
              QStringLiteral("Simple"));
    EXPECT_EQ(Scalar(file, QStringLiteral("select bank_name from IBINFO")).toString(),
              QStringLiteral("Geology 2"));
}

TEST_F(FilesTest, ANewItemBankFileWithoutDefaultsIsTheTemplate) {
    CItemBank* bank = Bank(geology);
    bank->SetPath(UserFolderOf(pat) + QStringLiteral("I7654321"));
    ASSERT_EQ(system->CreateItemBankFile(bank, false), 1);
    const QString file = data.FilePath(bank->GetPath()) + QStringLiteral(".MDB");
    // Without defaults, IBINFO keeps the template's empty name.
    EXPECT_TRUE(Scalar(file, QStringLiteral("select bank_name from IBINFO")).isNull());
}

TEST_F(FilesTest, AMissingTemplateIsReported) {
    // Removing the template makes creation fail with 99101 and a box that starts "Source file '".
    ASSERT_TRUE(QFile::remove(data.FilePath(QStringLiteral("TemplateItemBank.MDB"))));
    CItemBank* bank = Bank(geology);
    bank->SetPath(UserFolderOf(pat) + QStringLiteral("I7654321"));
    fakes.prompt.ExpectOk();
    EXPECT_EQ(system->CreateItemBankFile(bank, true), 99101);
    EXPECT_TRUE(LastBox().startsWith(QStringLiteral("Source file '")));
}

TEST_F(FilesTest, DeletingAnItemBankFileClosesItFirst) {
    ASSERT_EQ(system->OpenItemBank(Bank(geology), false), 1);
    // Deleting the open item bank closes it first. A second delete returns 4010 because the file
    // is already gone.
    EXPECT_EQ(system->DeleteItemBankFile(Bank(geology)), 1);
    EXPECT_FALSE(QFile::exists(ItemBankFile(geology)));
    EXPECT_FALSE(system->GetOpenItemBank());
    EXPECT_EQ(system->DeleteItemBankFile(Bank(geology)), 4010) << "the file is gone already";
}

TEST_F(FilesTest, AFileAnotherConnectionHoldsOpenIsNotDeleted) {
    struct Case {
        const char* what;
        QString file;
        std::function<int()> remove;
        int refused;
    };
    const Case cases[] = {
        {"item bank", ItemBankFile(geology), [&] { return system->DeleteItemBankFile(Bank(geology)); },
         CBankSystem::kItemBankFileNotDeleted},
        {"test", TestFile(quiz), [&] { return system->DeleteTestFile(Test(quiz)); },
         CBankSystem::kTestFileNotDeleted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // Another workstation's connection, idle between its statements.
            AdoConnectionPtr other = CAdoConnection::Open(c.file, database::DatabasePassword());
            EXPECT_EQ(c.remove(), c.refused);
            EXPECT_TRUE(QFile::exists(c.file));
            EXPECT_EQ(other->Execute(QStringLiteral("PRAGMA user_version = 7")), 0) << "its file still works";
        }
        EXPECT_EQ(c.remove(), 1) << "once it has closed";
        EXPECT_FALSE(QFile::exists(c.file));
    }
}

TEST_F(FilesTest, AnItemBankIsFullAt2000Questions) {
    const int objective = AddObjective(geology, QStringLiteral("Rocks"));
    // Replaces all of Geology's question links with count rows numbered 1 to count, using a
    // recursive CTE. For example, 3 gives rows 1, 2 and 3, named Q1, Q2 and Q3.
    const auto fill = [&](int count) {
        Execute(ItemBankFile(geology), QStringLiteral("DELETE FROM QUESTIONLINK"));
        Execute(ItemBankFile(geology),
                QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
                               "INSERT INTO QUESTIONLINK (obj_index, ques_index, ques_name, ques_type) "
                               "SELECT ?2, i, 'Q' || i, 4 FROM n"),
                {count, objective});
    };
    fill(1999);
    EXPECT_EQ(system->GetItemBankQuestionCount(Bank(geology)), 1999);
    // 1999 questions is one short of the limit, so the result is 0 and no box is shown; 2000 gives
    // 1 and the box.
    EXPECT_EQ(system->IsItemBankFull(Bank(geology)), 0);
    system->CloseItemBank(Bank(geology));
    fill(2000);
    fakes.prompt.ExpectOk();
    EXPECT_EQ(system->IsItemBankFull(Bank(geology)), 1);
    EXPECT_EQ(LastBox(), QStringLiteral("You have reached the 2000 question limit for this item bank."));

    // Once the file is gone, the count reads -1 while the full check returns 0. AllowOkBoxes
    // accepts whatever boxes the missing file causes.
    system->CloseItemBank(Bank(geology));
    QFile::remove(ItemBankFile(geology));
    fakes.prompt.AllowOkBoxes();
    EXPECT_EQ(system->IsItemBankFull(Bank(geology)), 0) << "the caller goes on";
    EXPECT_EQ(system->GetItemBankQuestionCount(Bank(geology)), -1);
}

// --- Questions behind test entries ---------------------------------------------------------------

TEST_F(FilesTest, FetchingAQuestionBringsItsEntryUpToDate) {
    CQuestion question(1);
    question.SetItemBankIndex(biology);
    question.SetObjectiveIndex(cells);
    question.SetQuestionIndex(nucleus);
    CTestQuestion entry;
    // The question is read by its three indexes. The entry is filled with keyword texts, showing
    // "<None>" for a category without a keyword, along with the objective, the item bank, the
    // owners and the public flag.
    ASSERT_EQ(system->FetchItemBankQuestion(&entry, question, 3, 0), 1);
    EXPECT_EQ(question.GetName(), QStringLiteral("Nucleus"));
    EXPECT_EQ(question.GetAccessState(), 1);
    EXPECT_EQ(entry.GetKeywordText(1), QStringLiteral("Easy reading"));
    EXPECT_EQ(entry.GetKeywordText(2), QStringLiteral("<None>"));
    EXPECT_EQ(entry.GetObjectiveName(), QStringLiteral("Cells"));
    EXPECT_EQ(entry.GetItemBankName(), QStringLiteral("Biology"));
    EXPECT_EQ(entry.GetPrimaryUserId(), pat);
    EXPECT_EQ(entry.GetSecondaryUserId(1), lee);
    EXPECT_TRUE(entry.IsPublic());
    // The fetch leaves Biology open without stamping its accessed date.
    EXPECT_EQ(system->GetOpenItemBank(), Bank(biology));
    EXPECT_TRUE(Bank(biology)->GetDateAccessed().isEmpty()) << "fetched without the stamp";

    // Keywords are loaded from the open bank, so CopyKeywordTexts can fill a fresh entry from
    // them.
    ASSERT_EQ(system->LoadItemBankKeywords(), 1);
    CTestQuestion copy;
    system->CopyKeywordTexts(question, copy);
    EXPECT_EQ(copy.GetKeywordText(1), QStringLiteral("Easy reading"));
}

TEST_F(FilesTest, AQuestionThatIsGoneIsNotFound) {
    struct Case {
        const char* name;
        int bank;
        int objective;
        int question;
    };
    // 99, 42 and 777 are indexes that SetUp never assigned. Each fetch returns 4 with a null entry
    // pointer and shows no prompt.
    const Case cases[] = {
        {"item bank not listed", 99, cells, nucleus},
        {"objective gone", biology, 42, nucleus},
        {"question gone", biology, cells, 777},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQuestion question(1);
        question.SetItemBankIndex(c.bank);
        question.SetObjectiveIndex(c.objective);
        question.SetQuestionIndex(c.question);
        EXPECT_EQ(system->FetchItemBankQuestion(nullptr, question, 3, 0), 4);
    }
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST_F(FilesTest, FilesInAUserFolderThatIsALinkAreNotDeleted) {
    // Pat's folder is moved elsewhere and a link to it takes its place.
    const QString folder = platform::StripSeparator(data.FilePath(UserFolderOf(pat)));
    QTemporaryDir elsewhere;
    const QString moved = elsewhere.filePath(QStringLiteral("moved"));
    ASSERT_TRUE(QDir().rename(folder, moved));
    ASSERT_TRUE(QFile::link(moved, folder));
    const QString bankFile = moved + u'/' + QFileInfo(ItemBankFile(geology)).fileName();
    const QString testFile = moved + u'/' + QFileInfo(TestFile(quiz)).fileName();
    ASSERT_TRUE(QFileInfo::exists(bankFile));
    ASSERT_TRUE(QFileInfo::exists(testFile));

    // Through the link, the item bank delete is refused and the test delete reports a missing
    // file. Both real files stay where the folder was moved.
    EXPECT_EQ(system->DeleteItemBankFile(Bank(geology)), CBankSystem::kItemBankFileNotDeleted);
    EXPECT_EQ(system->DeleteTestFile(Test(quiz)), CBankSystem::kTestFileMissing);
    EXPECT_TRUE(QFileInfo::exists(bankFile));
    EXPECT_TRUE(QFileInfo::exists(testFile));

    // Removes the link and moves the folder back, so the fixture's teardown finds the data folder
    // as it made it.
    ASSERT_TRUE(QFile::remove(folder));
    ASSERT_TRUE(QDir().rename(moved, folder));
}

TEST_F(FilesTest, AQuestionOrKeywordThatCannotBeReadIsReportedWithItsStatus) {
    struct Case {
        const char* what;
        const char* change; // made to the file once the item bank is open
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"a question row that cannot be read", "ALTER TABLE TRUEFALSE DROP COLUMN score_mode",
         CBankSystem::kQuestionNotRead,
         "Error retrieving question from item bank.\nIt may have been deleted by another user.\nPlease "
         "press F5 to refresh your screen(1)."},
        // Nucleus has no keyword of category 2: only the entry's keyword texts read that row.
        {"the keyword row of a category without a keyword", "DELETE FROM KEYW2 WHERE \"index\" = 0",
         CBankSystem::kKeywordNotRead, "Error retrieving question keyword from Item Bank for Test Question."},
        {"the question's own keyword", "DELETE FROM KEYW1 WHERE \"index\" = 1", CBankSystem::kKeywordsNotRead,
         "Error retrieving keywords for question."},
    };
    fakes.prompt.AllowOkBoxes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = ItemBankFile(biology);
        const QString copy = file + QStringLiteral(".keep");
        // A copy is kept so the file can be put back whole, and each case starts from the intact
        // item bank.
        ASSERT_TRUE(QFile::copy(file, copy));
        ASSERT_EQ(system->OpenItemBank(Bank(biology), false), 1);
        // The change is made through a separate connection after the bank is open, so the open
        // bank meets a damaged file.
        Execute(file, QString::fromLatin1(c.change));

        CQuestion question(1);
        question.SetItemBankIndex(biology);
        question.SetObjectiveIndex(cells);
        question.SetQuestionIndex(nucleus);
        CTestQuestion entry;
        // Only boxes shown after this point count, so the last of them must be the case's message.
        const qsizetype before = fakes.prompt.Texts().size();
        EXPECT_EQ(system->FetchItemBankQuestion(&entry, question, CBankSystem::kReadWithoutTexts, 0),
                  c.status);
        const QStringList shown = fakes.prompt.Texts().mid(before);
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown.constLast(), QString::fromLatin1(c.message));
        EXPECT_TRUE(entry.GetItemBankName().isEmpty()) << "the entry is not brought up to date";

        // The bank is closed before its file is replaced by the kept copy.
        ASSERT_EQ(system->CloseItemBank(Bank(biology)), 1);
        ASSERT_TRUE(QFile::remove(file));
        ASSERT_TRUE(QFile::rename(copy, file));
    }
}

TEST_F(FilesTest, EveryQuestionEntryGetsItsQuestionAttached) {
    CTest* test = Test(midterm);
    ASSERT_EQ(system->LoadTest(test), 1);
    // Questions are attached only after LoadTest has read the entries.
    ASSERT_EQ(system->AttachItemBankQuestions(*test), 1);
    const CTestQuestionList& entries = test->GetTestQuestions();
    EXPECT_FALSE(entries.GetAt(0)->GetQuestion()) << "instructions get none";
    ASSERT_TRUE(entries.GetAt(1)->GetQuestion());
    EXPECT_EQ(entries.GetAt(1)->GetQuestion()->GetName(), QStringLiteral("Nucleus"));
    ASSERT_TRUE(entries.GetAt(2)->GetQuestion());
    // The Pairs entry is attached to a question of type 3, the type it was added with.
    EXPECT_EQ(entries.GetAt(2)->GetQuestion()->GetType(), 3);
}

// --- Tests ---------------------------------------------------------------------------------------

TEST_F(FilesTest, OneTestIsOpenAtATime) {
    ASSERT_EQ(system->OpenTest(Test(midterm)), 1);
    EXPECT_TRUE(Test(midterm)->IsOpen());
    EXPECT_EQ(Test(midterm)->GetDatabase(), system->GetTestDatabase());
    EXPECT_EQ(system->GetCurrentTest(), Test(midterm));
    // Opening Quiz closes Midterm; the current test is the same whether asked of the system or
    // through BankSystem().
    ASSERT_EQ(system->OpenTest(Test(quiz)), 1);
    EXPECT_FALSE(Test(midterm)->IsOpen());
    EXPECT_EQ(system->GetCurrentTest(), Test(quiz));
    EXPECT_EQ(BankSystem()->GetCurrentTest(), Test(quiz)) << "the records see it through the data system";

    CTest stray;
    stray.SetOpen(true, nullptr);
    // The stray test is marked open but is not current, so closing it returns 1000. Closing Quiz
    // returns 1 and leaves no current test.
    EXPECT_EQ(system->CloseTest(&stray), 1000);
    EXPECT_EQ(system->CloseTest(Test(quiz)), 1);
    EXPECT_FALSE(system->GetCurrentTest());
}

TEST_F(FilesTest, ATestWhoseFileIsGoneDoesNotOpen) {
    ASSERT_EQ(system->OpenTest(Test(quiz)), 1);
    ASSERT_TRUE(QFile::remove(TestFile(midterm)));
    fakes.prompt.AllowOkBoxes();
    // The open Quiz is closed before the missing file makes Midterm fail with 5002.
    EXPECT_EQ(system->OpenTest(Test(midterm)), 5002);
    EXPECT_FALSE(Test(midterm)->IsOpen());
    EXPECT_FALSE(Test(quiz)->IsOpen()) << "the previous test was closed first";
    EXPECT_FALSE(system->GetCurrentTest());
}

TEST_F(FilesTest, ATestPathLeavingTheDataFolderNamesNoFile) {
    const QString outside = QDir(data.Folder()).absoluteFilePath(QStringLiteral("../Elsewhere.MDB"));
    ASSERT_TRUE(QFile::copy(TestFile(quiz), outside));
    CTest* test = Test(quiz);
    // A relative path that climbs out of the data folder is refused both for opening (5002) and
    // for deleting (5015). The copy outside is untouched.
    test->SetPath(QStringLiteral("..\\Elsewhere"));
    fakes.prompt.ExpectOk();
    EXPECT_EQ(system->OpenTest(test), 5002);
    EXPECT_TRUE(LastBox().startsWith(QStringLiteral("Error opening connection to test file ")));
    EXPECT_EQ(system->DeleteTestFile(test), 5015);
    EXPECT_TRUE(QFile::exists(outside));
    QFile::remove(outside);
}

TEST_F(FilesTest, LoadingATestReadsValidatesAndStampsIt) {
    CTest* test = Test(midterm);
    ASSERT_EQ(system->LoadTest(test), 1);
    EXPECT_TRUE(test->IsOpen());
    // Three entries were read: the instruction, Nucleus and Pairs.
    ASSERT_EQ(test->GetTestQuestions().GetSize(), 3);
    EXPECT_EQ(test->GetCurrentVersion(), 0) << "version A of a generated test";
    EXPECT_EQ(test->GetVersionsValid(), 1);
    // The keyword labels come from Biology's labels set in SetUp.
    EXPECT_EQ(test->GetKeywordLabel(1), QStringLiteral("Level"));
    EXPECT_EQ(test->GetKeywordLabel(2), QStringLiteral("Chapter"));
    EXPECT_EQ(test->GetTestQuestions().GetAt(1)->GetKeywordText(1), QStringLiteral("Easy reading"));
    EXPECT_EQ(test->GetDateAccessed(), platform::FormatDateText(kMonday));
    EXPECT_FALSE(TestListColumn(midterm, QStringLiteral("date_accessed")).isNull());
    EXPECT_FALSE(TestInfoColumn(midterm, QStringLiteral("date_accessed")).isNull());
    // The entry count stays 3 after a second load, showing the entries were not read again.
    EXPECT_EQ(system->LoadTest(test), 1) << "a loaded test is not read again";
    EXPECT_EQ(test->GetTestQuestions().GetSize(), 3);
}

TEST_F(FilesTest, ATestWhoseCountDisagreesIsClosedAgain) {
    // INFO now claims five questions while the file holds one entry, so loading fails with 7028
    // and the test is closed again.
    Execute(TestFile(quiz), QStringLiteral("UPDATE INFO SET num_ques = 5"));
    fakes.prompt.ExpectOk();
    EXPECT_EQ(system->LoadTest(Test(quiz)), 7028);
    EXPECT_FALSE(Test(quiz)->IsOpen());
    EXPECT_FALSE(system->GetCurrentTest());
}

TEST_F(FilesTest, InformationOfATestThatIsNotOpenIsReadWithoutLosingTheCurrentTest) {
    Execute(TestFile(quiz), QStringLiteral("UPDATE INFO SET test_desc = 'Weekly'"));
    ASSERT_EQ(system->OpenTest(Test(midterm)), 1);
    // Quiz's description is read while Midterm stays open and current.
    ASSERT_EQ(system->ReadTestInformation(Test(quiz)), 1);
    EXPECT_EQ(Test(quiz)->GetDescription(), QStringLiteral("Weekly"));
    EXPECT_FALSE(Test(quiz)->IsOpen());
    EXPECT_EQ(system->GetCurrentTest(), Test(midterm));
    EXPECT_TRUE(Test(midterm)->IsOpen());
}

TEST_F(FilesTest, ANewTestFileBecomesTheOpenTestWithItsInformation) {
    ASSERT_EQ(system->OpenTest(Test(midterm)), 1);
    CTest* test = Test(quiz);
    test->SetPath(UserFolderOf(pat) + QStringLiteral("T1234567_Final"));
    test->SetName(QStringLiteral("Final"));
    // The new file gets the test's name in INFO, becomes the current test, and Midterm is closed.
    ASSERT_EQ(system->CreateTestFile(test), 1);
    const QString file = data.FilePath(test->GetPath()) + QStringLiteral(".MDB");
    EXPECT_EQ(Scalar(file, QStringLiteral("select test_name from INFO")).toString(), QStringLiteral("Final"));
    EXPECT_EQ(system->GetCurrentTest(), test);
    EXPECT_FALSE(Test(midterm)->IsOpen());
}

TEST_F(FilesTest, DeletingATestFileTakesItsOnlineTestFileAlong) {
    // The online file sits beside the test file under the same path with .TOL added.
    const QString online = data.FilePath(TestPath(quiz)) + QStringLiteral(".TOL");
    ASSERT_TRUE(QFile::copy(TestFile(quiz), online));
    ASSERT_EQ(system->OpenTest(Test(quiz)), 1);
    EXPECT_EQ(system->DeleteTestFile(Test(quiz)), 1);
    EXPECT_FALSE(QFile::exists(TestFile(quiz)));
    EXPECT_FALSE(QFile::exists(online));
    EXPECT_FALSE(system->GetCurrentTest());
}

TEST_F(FilesTest, DeletingATestWhoseFileIsMissingLeavesTheOnlineFileAlone) {
    const QString online = data.FilePath(TestPath(quiz)) + QStringLiteral(".tol");
    ASSERT_TRUE(QFile::copy(TestFile(quiz), online));
    ASSERT_TRUE(QFile::remove(TestFile(quiz)));
    // With the test file missing, the delete returns 5015 and the lower-case .tol file is left
    // alone.
    EXPECT_EQ(system->DeleteTestFile(Test(quiz)), 5015);
    EXPECT_TRUE(QFile::exists(online));
}

TEST_F(FilesTest, SavesActOnlyOnTheOpenCurrentTest) {
    CTest* test = Test(quiz);
    // Each member-function pointer is called on Quiz while it is not open. Each returns 1 without
    // writing, and no print date is set.
    for (int (CBankSystem::*save)(CTest*) :
         {&CBankSystem::SaveTestInfo, &CBankSystem::SaveTestQuestions, &CBankSystem::SaveTestVersionPositions,
          &CBankSystem::SaveScrambledTestQuestions, &CBankSystem::RecordTestPrinted})
        EXPECT_EQ((system.get()->*save)(test), 1) << "a test that is not open is left alone";
    EXPECT_TRUE(test->GetDatePrinted().isEmpty());

    ASSERT_EQ(system->OpenTest(Test(midterm)), 1);
    // Quiz now claims the open test database while Midterm is current, so saving it returns 1000.
    // It is marked closed again afterwards, so it no longer claims that database.
    test->SetOpen(true, system->GetTestDatabase());
    EXPECT_EQ(system->SaveTestInfo(test), 1000);
    EXPECT_EQ(system->SaveTestQuestions(test), 1000);
    test->SetOpen(false, nullptr);
}

TEST_F(FilesTest, TheInformationOfTheCurrentTestIsSaved) {
    CTest* test = Test(quiz);
    ASSERT_EQ(system->LoadTest(test), 1);
    // The header is stored in MISC and the description in INFO.
    test->SetHeader(QStringLiteral("Name:"));
    test->SetDescription(QStringLiteral("Changed"));
    ASSERT_EQ(system->SaveTestInfo(test), 1);
    EXPECT_EQ(TestInfoColumn(quiz, QStringLiteral("test_desc")).toString(), QStringLiteral("Changed"));
    EXPECT_EQ(Scalar(TestFile(quiz), QStringLiteral("select csHeader from MISC")).toString(),
              QStringLiteral("Name:"));
}

TEST_F(FilesTest, AReorderedTestIsRenumberedInItsSelectedVersion) {
    CTest* test = Test(midterm);
    ASSERT_EQ(system->LoadTest(test), 1);
    // Reordering is saved into version 1, the selected version.
    test->SetCurrentVersion(1);
    // The list view moved the last entry to the front.
    auto moved = test->GetTestQuestions().DetachAll();
    // Moves the last entry to the front: Directions, Nucleus, Pairs becomes Pairs, Directions,
    // Nucleus.
    std::rotate(moved.begin(), moved.end() - 1, moved.end());
    for (auto& entry : moved)
        test->GetTestQuestions().Add(std::move(entry), -1);
    test->SetModified(1);
    // Saving clears the modified flag and gives Pairs position 1 in version 1.
    ASSERT_EQ(system->SaveScrambledTestQuestions(test), 1);
    EXPECT_FALSE(test->IsModified());
    EXPECT_EQ(test->GetTestQuestions().GetAt(0)->GetVersionPosition(1), 1);
    EXPECT_EQ(test->GetTestQuestions().GetAt(0)->GetName(), QStringLiteral("Pairs"));

    system->CloseTest(test);
    ASSERT_EQ(system->LoadTest(test), 1);
    EXPECT_EQ(test->FindByVersionPosition(1, 1)->GetName(), QStringLiteral("Pairs"));
    // After a reload, version 0 still has Directions at position 1, so only the selected version
    // was renumbered.
    EXPECT_EQ(test->FindByVersionPosition(0, 1)->GetName(), QStringLiteral("Directions"));
}

TEST_F(FilesTest, PrintingStampsOneDateIntoBothRecords) {
    CTest* test = Test(quiz);
    ASSERT_EQ(system->LoadTest(test), 1);
    // Ninety seconds later, the printed date is kMonday plus 90 seconds, and the same value is in
    // both TESTLIST and INFO.
    fakes.clock.Advance(90);
    ASSERT_EQ(system->RecordTestPrinted(test), 1);
    EXPECT_EQ(test->GetDatePrinted(), platform::FormatDateText(kMonday.addSecs(90)));
    const QVariant listed = TestListColumn(quiz, QStringLiteral("date_printed"));
    EXPECT_FALSE(listed.isNull());
    EXPECT_EQ(listed, TestInfoColumn(quiz, QStringLiteral("date_printed")));
}

TEST_F(FilesTest, TestDatesAreStampedForTheOwnerEvenWhenTheTestIsClosed) {
    CTest* test = Test(quiz);
    // The date is stamped into TESTLIST and INFO without opening the test.
    ASSERT_EQ(system->StampTestDates(test, CTest::kDateModified), 1);
    EXPECT_FALSE(TestListColumn(quiz, QStringLiteral("date_modified")).isNull());
    EXPECT_FALSE(TestInfoColumn(quiz, QStringLiteral("date_modified")).isNull());
    EXPECT_FALSE(test->IsOpen());

    // Once Lee is the owner, the call still returns 1 but leaves the emptied creation date empty.
    test->SetPrimaryUserId(lee);
    test->SetDateCreated(QString());
    EXPECT_EQ(system->StampTestDates(test, CTest::kDateCreated), 1);
    EXPECT_TRUE(test->GetDateCreated().isEmpty()) << "only the owner stamps";
}

} // namespace
