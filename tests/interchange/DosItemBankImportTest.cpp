// DOS item banks and tests stored into a data folder: a new item bank, questions appended to an
// objective, a test's entries, and what a failure on the way leaves (nothing).
#include "interchange/DosItemBankImport.h"

#include "DosFixtures.h"
#include "database/MidItemBankEx.h"
#include "interchange/DosImport.h"
#include "model/DifficultyDiscriminationLevels.h"
#include "model/ItemBank.h"
#include "model/KeywordPack.h"
#include "model/NoStatisticsFlag.h"
#include "model/Question.h"
#include "model/RecordLists.h"
#include "model/Test.h"
#include "richtext/rtf/RtfDocument.h"
#include "richtext/rtf/RtfReader.h"
#include "richtext/rtf/RtfText.h"
#include "system/StartupRecovery.h"
#include "tests/support/Interruption.h"
#include "tests/support/PcxFiles.h"
#include "tests/support/TestFiles.h"
#include "tests/support/datafolder/SystemTestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

using namespace dos_fixture;

namespace {

using system_testing::BankSystemTest;

// Message texts are compared exactly, so these must match the strings that are shown.
const QString kWriteFailed = QStringLiteral("Error writing DOS questions to database.");
const QString kMerged =
    QStringLiteral("Warning: the imported Labels and Keywords have been merged\nwith existing "
                   "Labels and Keywords; manual reorganization\nmay be required.");

// Each test logs in as the user Pat, whose folder gets the new item bank files. Message boxes are
// answered OK, and their texts are recorded.
class DosImportStoreTest : public BankSystemTest {
protected:
    void SetUp() override {
        BankSystemTest::SetUp();
        pat = AddUser(QStringLiteral("Pat"));
        fakes.prompt.AllowOkBoxes();
    }

    QString Source(const QString& name) const { return QDir(source.path()).filePath(name); }

    // A binary bank: True-False, Multiple-Choice with item analysis, categories and a PCX figure,
    // Essay with a text figure.
    QString WriteBinaryBank() {
        // The True-False question has answer code 0x02. The Multiple-Choice question has code
        // 0x85, category codes 1 and 7, figure 3, and three choices before the first empty one.
        // The Essay question has figure 12.
        BankFiles files;
        BankQuestion tf;
        tf.type = 1;
        tf.correct = 0x02;
        tf.text = "The earth is flat.";
        tf.choices = {};
        files.AddQuestion(tf);
        BankQuestion mc;
        mc.type = 2;
        mc.correct = 0x85;
        mc.figure = 3;
        mc.codes = {1, 7, 0, 0, 0, 0};
        mc.text = "Pick two:";
        mc.choices = {"red", "green", "blue", "", ""};
        mc.lastStudents = 40;
        // With 40 students, 75 % correct makes 30 correct in the stored question.
        mc.percents = {0, 75, 0, 75, 0, 30};
        files.AddQuestion(mc);
        BankQuestion essay;
        essay.type = 4;
        essay.correct = 0;
        essay.figure = 12;
        essay.text = "Explain.";
        essay.choices = {};
        files.AddQuestion(essay);
        files.definitions = DefaultDefinitionFile();
        EXPECT_TRUE(files.Write(source.path(), "BIO"));
        testing_support::PcxPicture pcx;
        // The PCX figure and the text figure sit beside the bank, where the importer looks for
        // figures by number.
        pcx.lines = {7, 0};
        EXPECT_TRUE(testing_support::WriteFileBytes(Source("3.PCX"), testing_support::MakePcx(pcx)));
        EXPECT_TRUE(testing_support::WriteFileBytes(Source("12.txt"), "A table"));
        return Source("BIO.BNK");
    }

    // A plain-layout text bank of n questions, alternately Multiple-Choice and True-False.
    QString WriteTextBank(int n, const QString& name = QStringLiteral("CHEM.TXT")) {
        // Even positions get Multiple-Choice questions and odd positions True-False, so the second
        // question is always True-False.
        QStringList lines;
        for (int k = 0; k < n; ++k)
            lines +=
                k % 2 == 0 ? FullQuestion("MC", "A", {"Cells", "Book"}) : FullQuestion("TF", "T", {"Cells"});
        EXPECT_TRUE(testing_support::WriteFileBytes(Source(name), Lines(lines)));
        return Source(name);
    }

    // Lists the item bank files in Pat's folder, so that a check can see whether a file was made
    // or left behind.
    QStringList ItemBankFiles() {
        return QDir(data.FilePath(UserFolderOf(pat))).entryList({"I*.MDB"}, QDir::Files);
    }
    // Counts the MAIN rows for the given bank name. 0 means no item bank row was added.
    int MainRows(const QString& name) {
        return Scalar(system_testing::MainFile(data), "select count(*) from MAIN where bank_name = ?1",
                      {name})
            .toInt();
    }
    QString File(const CItemBank& itemBank) { return data.FilePath(itemBank.GetPath() + ".MDB"); }
    // Checks that ImportAsNewItemBank hands back an objective exactly when it returns 1.
    int Import(CDOSImport& importer, const QString& name, CItemBank*& created) {
        CObjective* objective = nullptr;
        const int status =
            CDOSItemBankImport(*system, importer).ImportAsNewItemBank(name, created, objective);
        EXPECT_EQ(objective != nullptr, status == 1);
        return status;
    }

    int pat = 0;
    QTemporaryDir source;
    FakeImageConverter converter;
};

TEST_F(DosImportStoreTest, BinaryBankBecomesANewItemBankWithItsFiguresKeywordsAndLevels) {
    ASSERT_EQ(LogIn(pat), 1);
    CDOSImport importer;
    importer.SetImageConverter(&converter);
    ASSERT_EQ(importer.OpenItemBankFile(WriteBinaryBank()), 1);
    // A binary bank leaves the no-statistics flag at 0. The text banks below set it to 1.
    EXPECT_EQ(GetNoStatisticsFlag(), 0);

    CItemBank* created = nullptr;
    CObjective* objective = nullptr;
    ASSERT_EQ(CDOSItemBankImport(*system, importer).ImportAsNewItemBank("Biology", created, objective), 1);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(system->GetItemBankList()->FindByNameAndOwner("Biology", pat), created);
    EXPECT_EQ(MainRows("Biology"), 1);
    EXPECT_EQ(objective->GetName(), "Biology Objective");
    EXPECT_EQ(objective->GetQuestionCount(), 3);
    // Importing uses up the importer's records.
    EXPECT_EQ(importer.GetQuestionCount(), 0);

    const QString file = File(*created);
    // The new file's IBINFO holds the id of the item bank that was made.
    EXPECT_EQ(Scalar(file, "select bank_index from IBINFO").toInt(), created->GetId());
    EXPECT_EQ(Scalar(file, "select count(*) from QUESTIONLINK").toInt(), 3);
    EXPECT_EQ(Scalar(file, "select num_ques from OBJECTIVE").toInt(), 3);
    EXPECT_EQ(Scalar(file,
                     "select group_concat(ques_name, '|') from (select ques_name from QUESTIONLINK order by "
                     "ques_name)")
                  .toString(),
              "Question 0001|Question 0002|Question 0003");
    // Algebra's DOS code 1 is stored as its index in KEYW1.
    EXPECT_EQ(Scalar(file, "select \"index\" from KEYW1 where data1 = 'Algebra'").toInt(), 1);
    ASSERT_NE(system->GetItemBankKeywords(), nullptr);
    EXPECT_NE(system->GetItemBankKeywords()->FindByName(1, "Algebra"), nullptr);
    EXPECT_EQ(
        Scalar(file, "select group_concat(key_label, '|') from KEYWLABEL").toString(),
        "Subject|Source|SysKeyLabel 3|SysKeyLabel 4|SysKeyLabel 5|SysKeyLabel 6|SysKeyLabel 7|SysKeyLabel 8");
    // "EH" is the first difficulty label followed by the third discrimination label.
    EXPECT_EQ(Scalar(file, "select difficulty_1 || discrimination_3 from DIFFDISCRIMLABEL").toString(), "EH");

    CMidItemBankEx* database = created->GetDatabase();
    ASSERT_NE(database, nullptr);
    CDifficultyDiscriminationLevels levels;
    ASSERT_EQ(database->LoadDifficultyDiscriminationSettings(levels), 1);
    EXPECT_FLOAT_EQ(levels.GetDifficultyUpperBound(1), 90);
    EXPECT_FLOAT_EQ(levels.GetDiscriminationUpperBound(1), 40);

    CQuestion mc(2);
    mc.SetName("Question 0002");
    mc.SetObjectiveIndex(objective->GetObjectiveIndex());
    // The question is looked up by its name within the new objective.
    ASSERT_EQ(database->GetQuestionByName(mc, 1), 1);
    EXPECT_EQ(mc.GetKeywordIndex(1), 1);
    EXPECT_EQ(mc.GetLastStudents(), 40);
    EXPECT_EQ(mc.GetLastCorrect(), 30);
    // Only "red", "green" and "blue" come before the first empty choice.
    EXPECT_EQ(mc.GetChoiceCount(), 3);
    int pictures = 0;
    for (const rtf::Paragraph& paragraph : rtf::ReadRtf(mc.GetText()).paragraphs)
        for (const rtf::Inline& part : paragraph.content)
            pictures += std::holds_alternative<rtf::Picture>(part) ? 1 : 0;
    EXPECT_EQ(pictures, 1);
    // Exactly one figure, the PCX one, went through the converter. The Essay's text figure did not
    // use it.
    EXPECT_EQ(converter.readers, QList<rtf::FigureReader>{rtf::FigureReader::Pcx});

    CQuestion essay(4);
    essay.SetName("Question 0003");
    essay.SetObjectiveIndex(objective->GetObjectiveIndex());
    ASSERT_EQ(database->GetQuestionByName(essay, 1), 1);
    // The text figure is added after the Essay's text, with a blank line in between.
    EXPECT_EQ(rtf::RtfToPlainText(essay.GetText()), "Explain.\r\n\r\nA table");
    EXPECT_FALSE(fakes.prompt.Texts().contains(kWriteFailed));
}

TEST_F(DosImportStoreTest, TextBanksOfBothLayoutsStoreNoDifficulty) {
    ASSERT_EQ(LogIn(pat), 1);
    // The second text layout puts a number before each question and a letter or "*" before each
    // choice. These lines hold two questions and no categories.
    const QStringList optionII = {"MC", "1) Pick", "A) one", "*) two", "2) Next", "*) x", "B) y"};
    ASSERT_TRUE(testing_support::WriteFileBytes(Source("OPT.TXT"), Lines(optionII)));
    const struct {
        const char* name;
        QString path;
        int questions;
        const char* keyword; // of category 1, or null
    } cases[] = {
        {"Plain", WriteTextBank(3), 3, "Cells"},
        {"OptionII", Source("OPT.TXT"), 2, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The no-statistics flag is shared state. It is reset before each case and again at the
        // end, so that no later test sees it set.
        SetNoStatisticsFlag(0);
        CDOSImport importer;
        ASSERT_EQ(importer.OpenItemBankFile(c.path), 1);
        EXPECT_EQ(GetNoStatisticsFlag(), 1);
        CItemBank* created = nullptr;
        ASSERT_EQ(Import(importer, c.name, created), 1) << fakes.prompt.Texts().join(" | ").toStdString();
        const QString file = File(*created);
        EXPECT_EQ(Scalar(file, "select count(*) from QUESTIONLINK").toInt(), c.questions);
        // Text banks store no difficulty, so the largest value stored is 0.
        EXPECT_EQ(Scalar(file, "select max(difficulty) from COMMON").toInt(), 0);
        if (c.keyword) {
            EXPECT_EQ(Scalar(file, "select count(*) from KEYW1 where data1 = ?1", {c.keyword}).toInt(), 1);
        }
    }
    SetNoStatisticsFlag(0);
}

// A failure at any step leaves neither the item bank's file nor its row, and no success.
TEST_F(DosImportStoreTest, FailureOnTheWayLeavesNoItemBank) {
    const struct {
        const char* name;
        bool inTemplate; // the failure is in the new file (made from the template), else in MAIN
        const char* table;
        const char* message;
    } cases[] = {
        {"a question's part", true, "MCHOICE", "Error writing DOS questions to database."},
        {"a keyword", true, "KEYW1",
         "The import procedure cannot be completed because there are duplicate\nkeywords found"},
        {"the main database's row", false, "MAIN",
         "Error adding new item bank information to main database."},
    };
    ASSERT_EQ(LogIn(pat), 1);
    const QString path = WriteBinaryBank();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString target =
            c.inTemplate ? data.FilePath("TemplateItemBank.MDB") : system_testing::MainFile(data);
        // The trigger aborts every insert into the chosen table, either in the template that new
        // files copy or in the main database.
        Execute(target, QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, "
                                       "'refused'); END")
                            .arg(c.table));
        const QStringList before = ItemBankFiles();
        const qsizetype shown = fakes.prompt.Texts().size();
        CDOSImport importer;
        importer.SetImageConverter(&converter);
        ASSERT_EQ(importer.OpenItemBankFile(path), 1);
        CItemBank* created = nullptr;
        EXPECT_NE(Import(importer, "Biology", created), 1);
        EXPECT_EQ(created, nullptr);
        // No item bank file remains, no MAIN row remains, and the bank is not in the list of item
        // banks.
        EXPECT_EQ(ItemBankFiles(), before);
        EXPECT_EQ(MainRows("Biology"), 0);
        EXPECT_EQ(system->GetItemBankList()->FindByNameAndOwner("Biology", pat), nullptr);
        const QStringList messages = fakes.prompt.Texts().mid(shown);
        EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [&](const QString& text) {
            return text.startsWith(c.message);
        })) << messages.join(" | ").toStdString();
        // The trigger is dropped so that the next case fails only at its own table.
        Execute(target, "DROP TRIGGER refuse");
    }
    // With the way clear the same file imports.
    CDOSImport importer;
    importer.SetImageConverter(&converter);
    ASSERT_EQ(importer.OpenItemBankFile(path), 1);
    CItemBank* created = nullptr;
    EXPECT_EQ(Import(importer, "Biology", created), 1);
    EXPECT_EQ(MainRows("Biology"), 1);
}

// An import killed after its item-bank file was made, before the row: the next start removes the
// file once no one can be filling it any more.
TEST_F(DosImportStoreTest, AnImportKilledBeforeItsRowLeavesNoFileAfterTheNextStart) {
    ASSERT_EQ(LogIn(pat), 1);
    const QString path = WriteBinaryBank();
    const QStringList before = ItemBankFiles();
    // The import runs until the point named "item-bank-file-made" and is then killed. This leaves
    // a new file without its MAIN row.
    ASSERT_TRUE(testing_support::RunKilledAt("item-bank-file-made", [&] {
        CDOSImport importer;
        importer.SetImageConverter(&converter);
        importer.OpenItemBankFile(path);
        CItemBank* created = nullptr;
        Import(importer, "Biology", created);
    }));
    const QStringList made = ItemBankFiles();
    ASSERT_EQ(made.size(), before.size() + 1);
    EXPECT_EQ(MainRows("Biology"), 0);
    // The next start comes later than an import could still be filling the file.
    for (const QString& name : made) {
        // The modification time of each file is set back by twice kOrphanAgeSeconds, so startup
        // recovery treats it as old enough to remove.
        QFile file(QDir(data.FilePath(UserFolderOf(pat))).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            file.setFileTime(QDateTime::currentDateTime().addSecs(-2 * CStartupRecovery::kOrphanAgeSeconds),
                             QFileDevice::FileModificationTime));
    }

    EXPECT_EQ(CStartupRecovery(data.Folder()).Run(), 1);

    // Recovery removes only the file left by the killed import, and brings the folder back to the
    // files it held before.
    EXPECT_EQ(ItemBankFiles(), before);
    CDOSImport importer;
    importer.SetImageConverter(&converter);
    ASSERT_EQ(importer.OpenItemBankFile(path), 1);
    CItemBank* created = nullptr;
    EXPECT_EQ(Import(importer, "Biology", created), 1) << "the same file imports";
}

TEST_F(DosImportStoreTest, NamesFollowTheItemBankNameRules) {
    ASSERT_EQ(LogIn(pat), 1);
    // A 51-character name is one over the limit of 50.
    const QString long51 = QString(51, u'L');
    const struct {
        QString name;
        int status;
        QString stored; // the item bank's name; empty when none is made
        QString objective;
        const char* message;
    } cases[] = {
        {"..\\..\\Bio", CDOSItemBankImport::kNameRefused, "", "",
         "The character (.) is not allowed in the item bank name. Please try again."},
        {"Bio{1}", CDOSItemBankImport::kNameRefused, "", "",
         "The character ({) is not allowed in the item bank name. Please try again."},
        {long51, 1, long51.left(50), long51.left(50),
         "The imported file name is longer than 50 characters to be used for item bank name.\nIt will be "
         "truncated to 50 characters."},
        {"Sixteen chars ok", 1, "Sixteen chars ok", "Sixteen chars ok Obj", nullptr},
    };
    // Each case opens a new one-question text bank.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        CDOSImport importer;
        ASSERT_EQ(importer.OpenItemBankFile(WriteTextBank(1)), 1);
        const QStringList before = ItemBankFiles();
        const qsizetype shown = fakes.prompt.Texts().size();
        CItemBank* created = nullptr;
        CObjective* objective = nullptr;
        EXPECT_EQ(CDOSItemBankImport(*system, importer).ImportAsNewItemBank(c.name, created, objective),
                  c.status);
        const QStringList messages = fakes.prompt.Texts().mid(shown);
        if (c.message) {
            EXPECT_EQ(messages.value(0), c.message);
        } else {
            EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
        }
        if (c.stored.isEmpty()) {
            EXPECT_EQ(created, nullptr);
            EXPECT_EQ(ItemBankFiles(), before);
            // A refused name leaves the importer's record in place.
            EXPECT_EQ(importer.GetQuestionCount(), 1);
            continue;
        }
        ASSERT_NE(created, nullptr);
        EXPECT_EQ(created->GetName(), c.stored);
        // A shortened name keeps the full text as its description. The objective names in the
        // cases end with " Objective", " Obj" or nothing, depending on the name.
        EXPECT_EQ(created->GetDescription(), c.name);
        EXPECT_EQ(objective->GetName(), c.objective);
        EXPECT_EQ(MainRows(c.stored), 1);
    }
}

class DosAppendTest : public DosImportStoreTest {
protected:
    // The "Chemistry" bank has an objective "Other", a target objective "Acids" holding "Question
    // 0001", and the keyword "cells" in category 1. acids points at the loaded objective with the
    // target's index.
    void SetUp() override {
        DosImportStoreTest::SetUp();
        bank = AddItemBank("Chemistry", pat);
        other = AddObjective(bank, "Other");
        target = AddObjective(bank, "Acids");
        AddKeyword(bank, 1, 1, "cells");
        AddQuestion(bank, target, 2, "Question 0001");
        ASSERT_EQ(LogIn(pat), 1);
        itemBank = Bank(bank);
        ASSERT_EQ(system->LoadItemBankObjectives(*itemBank), 1);
        for (CObjective& objective : itemBank->GetObjectives())
            if (objective.GetObjectiveIndex() == target)
                acids = &objective;
        ASSERT_NE(acids, nullptr);
    }
    // Questions of the other objective, straight into the file, up to `total` in the item bank.
    void FillTo(int total) {
        // The recursive query adds total - 1 filler questions, numbered 1001 upward, to "Other".
        // With the existing "Question 0001" the bank then holds total questions.
        Execute(ItemBankFile(bank),
                "with recursive n(k) as (select 1 union all select k + 1 from n where k < ?1) insert into "
                "QUESTIONLINK (obj_index, ques_index, ques_name, ques_type) select ?2, 1000 + k, 'Filler ' "
                "|| k, 2 "
                "from n",
                {total - 1, other});
    }
    int Append(CDOSImport& importer, const QString& name = "New Question") {
        return CDOSItemBankImport(*system, importer)
            .AppendToItemBank(*itemBank, *acids, [name](QString& asked) {
                EXPECT_EQ(asked, "New Question");
                asked = name;
                return true;
            });
    }
    // Reads one number from the bank's file with the given query.
    int Stored(const QString& sql) { return Scalar(ItemBankFile(bank), sql).toInt(); }
    int ObjectiveCount() {
        return Scalar(ItemBankFile(bank), "select num_ques from OBJECTIVE where obj_index = ?1", {target})
            .toInt();
    }

    int bank = 0;
    int other = 0;
    int target = 0;
    CItemBank* itemBank = nullptr;
    CObjective* acids = nullptr;
};

TEST_F(DosAppendTest, AppendedQuestionsJoinTheObjectiveWithMergedKeywords) {
    CDOSImport importer;
    ASSERT_EQ(importer.OpenItemBankFile(WriteTextBank(3)), 1);
    const int countBefore = ObjectiveCount();
    // "Acid 7" starts the numbering at 8, so the three questions become Acid 0008 to Acid 0010.
    ASSERT_EQ(Append(importer, "Acid 7"), 1);
    // The notice about merged labels and keywords is the last message shown.
    EXPECT_EQ(fakes.prompt.Texts().last(), kMerged);
    EXPECT_EQ(Scalar(ItemBankFile(bank), "select group_concat(ques_name, '|') from (select ques_name from "
                                         "QUESTIONLINK where ques_name like 'Acid%' order by ques_name)")
                  .toString(),
              "Acid 0008|Acid 0009|Acid 0010");
    EXPECT_EQ(ObjectiveCount(), countBefore + 3);
    EXPECT_EQ(acids->GetQuestionCount(), countBefore + 3);
    // "Cells" was there as "cells"; "Book" is new in category 2.
    EXPECT_EQ(Stored("select count(*) from KEYW1 where data1 = 'cells'"), 1);
    EXPECT_EQ(Stored("select count(*) from KEYW2 where data2 = 'Book'"), 1);
}

TEST_F(DosAppendTest, AppendStopsAtTheQuestionLimit) {
    // With 1990 questions in the bank, 30 new ones would exceed the limit of 2000, so only 10 are
    // appended.
    FillTo(1990);
    CDOSImport importer;
    ASSERT_EQ(importer.OpenItemBankFile(WriteTextBank(30)), 1);
    ASSERT_EQ(Append(importer), 1);
    EXPECT_TRUE(
        fakes.prompt.Texts().contains("Appending to this item bank will reach the maximum 2000 question\n"
                                      "limit, only 10 question(s) will be appended."));
    EXPECT_EQ(Stored("select count(*) from QUESTIONLINK"), 2000);

    // A full item bank takes nothing more.
    CDOSImport more;
    ASSERT_EQ(more.OpenItemBankFile(WriteTextBank(2, "MORE.TXT")), 1);
    // A full bank is refused before any name is asked for, so the callback must not run.
    EXPECT_EQ(CDOSItemBankImport(*system, more)
                  .AppendToItemBank(*itemBank, *acids,
                                    [](QString&) {
                                        ADD_FAILURE() << "no name is asked for a full item bank";
                                        return true;
                                    }),
              CDOSItemBankImport::kItemBankFull);
    EXPECT_EQ(fakes.prompt.Texts().last(), "You have reached the 2000 question limit for this item bank.");
    EXPECT_EQ(Stored("select count(*) from QUESTIONLINK"), 2000);
}

TEST_F(DosAppendTest, FailureOrCancelAppendsNothing) {
    const int questionsBefore = Stored("select count(*) from QUESTIONLINK");
    const int countBefore = ObjectiveCount();
    // Checks that nothing at all changed: no question or keyword was added, the objective's stored
    // and loaded counts are the same, and the merge notice was not shown.
    const auto unchanged = [&] {
        EXPECT_EQ(Stored("select count(*) from QUESTIONLINK"), questionsBefore);
        EXPECT_EQ(Stored("select count(*) from KEYW2 where data2 = 'Book'"), 0);
        EXPECT_EQ(ObjectiveCount(), countBefore);
        EXPECT_EQ(acids->GetQuestionCount(), countBefore);
        EXPECT_FALSE(fakes.prompt.Texts().contains(kMerged));
    };
    {
        CDOSImport importer;
        ASSERT_EQ(importer.OpenItemBankFile(WriteTextBank(3)), 1);
        // A callback that returns false cancels the append.
        EXPECT_EQ(CDOSItemBankImport(*system, importer)
                      .AppendToItemBank(*itemBank, *acids, [](QString&) { return false; }),
                  CDOSItemBankImport::kAppendCancelled);
        unchanged();
    }
    {
        CDOSImport importer;
        ASSERT_EQ(importer.OpenItemBankFile(WriteTextBank(3)), 1);
        // "Question 9999" leaves no next number, so no unique name can be made.
        EXPECT_EQ(Append(importer, "Question 9999"), CDOSItemBankImport::kNoUniqueQuestionName);
        unchanged();
    }
    // The second question of the text bank is True-False, so the insert into TRUEFALSE fails after
    // the first question was written. unchanged() then shows that this first question is gone too.
    Execute(ItemBankFile(bank), "CREATE TRIGGER refuse BEFORE INSERT ON TRUEFALSE BEGIN SELECT RAISE(ABORT, "
                                "'refused'); END");
    CDOSImport importer;
    ASSERT_EQ(importer.OpenItemBankFile(WriteTextBank(3)), 1);
    EXPECT_NE(Append(importer), 1);
    EXPECT_TRUE(fakes.prompt.Texts().contains(kWriteFailed));
    unchanged();
}

// An item bank that cannot be written says so, rather than blaming duplicate keywords. The file is
// made immutable, which stops writes for every user, the file system's owner too.
TEST_F(DosAppendTest, AnItemBankThatCannotBeWrittenIsNamedAsSuch) {
    CDOSImport importer;
    ASSERT_EQ(importer.OpenItemBankFile(WriteTextBank(3)), 1);
    // The item bank is closed first, so that the append must open its file again, and that file is
    // now immutable.
    ASSERT_EQ(system->CloseItemBank(itemBank), 1);
    const QString file = ItemBankFile(bank);
    // Without chattr, or on a file system that does not support immutable files, the test is
    // skipped.
    if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), file}) != 0)
        GTEST_SKIP() << "the file system cannot make a file immutable here";
    // The guard clears the immutable flag even when a check fails, so the temporary data folder
    // can still be removed.
    const auto writable = qScopeGuard([&] {
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), file});
    });
    fakes.prompt.AllowOkBoxes();
    EXPECT_NE(Append(importer), 1);
    EXPECT_TRUE(fakes.prompt.Texts().contains(
        "The item bank cannot be written: its file is read-only, or its folder does not allow changes.\n"
        "Nothing was imported."))
        << fakes.prompt.Texts().join(" | ").toStdString();
    // No message may blame duplicate keywords for a file that cannot be written.
    for (const QString& text : fakes.prompt.Texts())
        EXPECT_FALSE(text.contains("duplicate")) << text.toStdString();
}

TEST_F(DosImportStoreTest, DosTestBecomesTheEntriesOfATest) {
    const int quiz = AddTest("Quiz", pat);
    ASSERT_EQ(LogIn(pat), 1);
    CTest* test = Test(quiz);
    ASSERT_NE(test, nullptr);
    ASSERT_EQ(system->OpenTest(test), 1);
    ASSERT_TRUE(testing_support::WriteFileBytes(
        Source("Q.EXM"),
        dos_fixture::TestFile(2, {"BIOLOGY"}, {{1, 5, {1, 2, 3, 4}, 1}, {1, 6, {}, 3}, {1, 7, {}, 2}})));
    CDOSImport importer;
    ASSERT_EQ(importer.OpenDOSTest(Source("Q.EXM")), 1);
    // Importing into an open test writes its entries and shows the Matching notice and the notice
    // to regenerate the test.
    ASSERT_EQ(ImportDOSTestInto(*system, importer, *test), 1);
    const QStringList shown = fakes.prompt.Texts();
    EXPECT_TRUE(shown.contains(
        "Exambry doesn't support Matching question type from Exambry DOS. Please review your test."));
    EXPECT_TRUE(shown.contains("Please regenerate the test after test import is complete."));
    // The two versions from the DOS file are not kept, so the test has no versions until it is
    // regenerated.
    EXPECT_EQ(test->GetVersionCount(), 0);
    // Of three entries, the Matching one is left out, which leaves two rows.
    EXPECT_EQ(Scalar(TestFile(quiz), "select count(*) from QUESTIONS").toInt(), 2);
    EXPECT_EQ(Scalar(TestFile(quiz), "select num_versions from INFO").toInt(), 0);
}

TEST_F(DosImportStoreTest, TestThatCannotBeWrittenKeepsNoEntries) {
    const int quiz = AddTest("Quiz", pat);
    ASSERT_EQ(LogIn(pat), 1);
    CTest* test = Test(quiz);
    ASSERT_EQ(system->OpenTest(test), 1);
    ASSERT_TRUE(testing_support::WriteFileBytes(
        Source("Q.EXM"),
        dos_fixture::TestFile(0, {"BIOLOGY"}, {{1, 5, {}, 1}, {1, 6, {}, 2}, {1, 7, {}, 2}})));
    // The trigger lets the first two rows in and refuses the third, so the failure comes after
    // some rows were written.
    Execute(TestFile(quiz), "CREATE TRIGGER refuse BEFORE INSERT ON QUESTIONS WHEN (select count(*) from "
                            "QUESTIONS) >= 2 BEGIN SELECT RAISE(ABORT, 'refused'); END");
    CDOSImport importer;
    ASSERT_EQ(importer.OpenDOSTest(Source("Q.EXM")), 1);
    EXPECT_NE(ImportDOSTestInto(*system, importer, *test), 1);
    EXPECT_TRUE(fakes.prompt.Texts().contains("Error saving test questions to test database."));
    // None of the rows written before the failure is kept.
    EXPECT_EQ(Scalar(TestFile(quiz), "select count(*) from QUESTIONS").toInt(), 0);
}

} // namespace
