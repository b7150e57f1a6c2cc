/*
 * Tests the reader for a DOS item bank, which is a set of three files with the same base name:
 * `.BNK` holds 128-byte blocks, `.NDX` holds 16-byte entries after a 16-byte head, and `.DEF`
 * holds level bounds, category labels and categories. Each test builds the files in memory with
 * the `dos_fixture` helpers and damages them where needed. It writes them to a temporary folder,
 * then reads them through `CDOSImport::OpenDOSItemBank` or straight through `CDOSBankFile::Open`
 * and `ReadQuestion`. Status 1 is success, and failures give codes from 11000 to 12053. A fake
 * prompt service records every message box so its texts can be compared.
 */
#include "interchange/DosItemBankReader.h"

#include "DosFixtures.h"
#include "interchange/DosImport.h"
#include "tests/support/FakeServices.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace dos_fixture;

namespace {

// Each test gets a fresh temporary folder and a fresh set of fake services, so files and prompt
// records from one test never reach another.
class DosItemBankTest : public ::testing::Test {
protected:
    // Gives the full path of a file inside the temporary folder, so expected paths in messages
    // match what the reader builds.
    QString Path(const QString& name) const { return QDir(dir.path()).filePath(name); }

    // A bank of three questions: True-False, Multiple-Choice with item analysis, Essay.
    BankFiles ThreeQuestions() {
        // The choices of the True-False and Essay questions are cleared so they are written with
        // no choice strings at all.
        BankFiles files;
        BankQuestion tf;
        tf.type = 1;
        tf.correct = 0x02;
        tf.text = "The earth is flat.";
        tf.choices = {};
        files.AddQuestion(tf);

        BankQuestion mc;
        mc.type = 2;
        // The stored byte is compared unchanged in the test, so the reader copies the
        // correct-answer byte as it is.
        mc.correct = 0x85;
        mc.figure = -1;
        mc.date = 0x0F03;
        // Stored as 3 but read back as level 2, so the reader does not copy this byte unchanged;
        // levels above 3 are refused with 11004.
        mc.difficulty = 3;
        mc.discrimination = 0;
        mc.codes = {1, 7, 0, 0, 0, 2};
        // The single byte 0xE9 must come back as "é", which checks how the reader converts
        // single-byte text.
        mc.reference = "Chapter 4 \xE9t\xE9";
        mc.text = "Pick \x02two\x02:";
        // The empty second and fourth choices are dropped on reading, leaving three choices.
        mc.choices = {"red", "", "green", "", "blue"};
        mc.explanation = "Because.";
        mc.allStudents = 300;
        mc.lastStudents = 40;
        // Pairs of all-students and last-group values for percent correct, upper and lower: 60/75,
        // 70/80 and 20/30.
        mc.percents = {60, 75, 70, 80, 20, 30};
        // Per choice, the all-students value comes first and the last-group value second, so
        // choice 1 gives 10 and 11.
        mc.choicePercents = {10, 11, 20, 21, 30, 31, 40, 41, 50, 51};
        mc.lastPbc = -25;
        mc.allPbc = 31;
        files.AddQuestion(mc);

        BankQuestion essay;
        essay.type = 4;
        essay.correct = 0;
        essay.text = "Explain.";
        essay.choices = {};
        essay.explanation = "Model answer";
        files.AddQuestion(essay);
        // The default definitions file supplies the level bounds, the six labels and the two
        // categories checked below.
        files.definitions = DefaultDefinitionFile();
        return files;
    }

    // Collects the texts of every prompt raised while the fixture lives.
    testing_support::FakeServices fakes;
    QTemporaryDir dir;
};

TEST_F(DosItemBankTest, ReadsQuestionsLevelsLabelsAndCategories) {
    ASSERT_TRUE(ThreeQuestions().Write(dir.path(), "BIO"));
    CDOSImport import;
    ASSERT_EQ(import.OpenDOSItemBank(Path("BIO.BNK")), 1);
    // A readable bank raises no prompt at all.
    EXPECT_TRUE(fakes.prompt.Records().empty());
    // The base path is the bank path without its extension, and figures are looked for in the
    // bank's own folder.
    EXPECT_EQ(import.GetBasePath(), Path("BIO"));
    EXPECT_EQ(import.GetFigureFolder(), dir.path());
    ASSERT_EQ(import.GetQuestionCount(), 3);

    const CDOSQuestion& tf = *import.GetQuestions().GetAt(0);
    EXPECT_EQ(tf.type, 1);
    EXPECT_EQ(tf.correctAnswer, 0x02);
    EXPECT_EQ(tf.text, "The earth is flat.");
    EXPECT_TRUE(tf.choices.isEmpty());

    const CDOSQuestion& mc = *import.GetQuestions().GetAt(1);
    EXPECT_EQ(mc.type, 2);
    EXPECT_EQ(mc.correctAnswer, 0x85);
    EXPECT_EQ(mc.figureNumber, -1);
    EXPECT_EQ(mc.dateLastUsed, 0x0F03);
    EXPECT_EQ(mc.difficultyLevel, 2);
    EXPECT_EQ(mc.discriminationLevel, 0);
    EXPECT_EQ(mc.categoryCodes, (std::array<int, 6>{1, 7, 0, 0, 0, 2}));
    EXPECT_EQ(mc.reference, QString::fromUtf8("Chapter 4 été"));
    EXPECT_EQ(mc.text, "Pick \x02two\x02:");
    // The empty slots are gone, so "green" moves from the third position to the second.
    EXPECT_EQ(mc.choices, (QStringList{"red", "green", "blue"}));
    EXPECT_EQ(mc.explanation, "Because.");
    EXPECT_EQ(mc.allStudents, 300);
    EXPECT_EQ(mc.lastStudents, 40);
    EXPECT_EQ(mc.allPercentCorrect, 60);
    EXPECT_EQ(mc.lastPercentCorrect, 75);
    EXPECT_EQ(mc.allPercentUpper, 70);
    EXPECT_EQ(mc.lastPercentUpper, 80);
    EXPECT_EQ(mc.allPercentLower, 20);
    EXPECT_EQ(mc.lastPercentLower, 30);
    // The interleaved fixture bytes are split into two arrays: the even positions give 10, 20, 30,
    // 40 and 50.
    EXPECT_EQ(mc.allChoicePercent, (std::array<std::uint8_t, 5>{10, 20, 30, 40, 50}));
    EXPECT_EQ(mc.lastChoicePercent, (std::array<std::uint8_t, 5>{11, 21, 31, 41, 51}));
    EXPECT_EQ(mc.lastPointBiserial, -25);
    EXPECT_EQ(mc.allPointBiserial, 31);

    const CDOSQuestion& essay = *import.GetQuestions().GetAt(2);
    EXPECT_EQ(essay.type, 4);
    EXPECT_EQ(essay.explanation, "Model answer");

    EXPECT_EQ(import.GetLevelBounds(), (CDOSLevelBounds{90, 70, 85, 60, 80, 55, 75, 50, 70, 45,
                                                        20, 40, 25, 45, 30, 50, 35, 55, 40, 60}));
    EXPECT_EQ(import.GetCategoryLabels(),
              (QStringList{"Subject", "Source", "Topic", "Section", "Chapter", "Cognitive"}));
    ASSERT_EQ(import.GetCategories().GetSize(), 2);
    EXPECT_EQ(import.GetCategories().GetAt(0)->name, "Algebra");
    EXPECT_EQ(import.GetCategories().GetAt(0)->kind, 1);
    EXPECT_EQ(import.GetCategories().GetAt(1)->name, "It s here");
    EXPECT_EQ(import.GetCategories().GetAt(1)->code, 7);
}

TEST_F(DosItemBankTest, EmptySlotGivesBlankRecordAndReadingGoesOn) {
    // The second of three slots is marked blank, to check that a blank slot does not stop the
    // reading.
    BankFiles files;
    files.AddQuestion({});
    BankQuestion blank;
    blank.blank = true;
    files.AddQuestion(blank);
    files.AddQuestion({});
    files.definitions = DefaultDefinitionFile();
    ASSERT_TRUE(files.Write(dir.path(), "B"));
    CDOSImport import;
    ASSERT_EQ(import.OpenDOSItemBank(Path("B.BNK")), 1);
    ASSERT_EQ(import.GetQuestionCount(), 3);
    const CDOSQuestion& record = *import.GetQuestions().GetAt(1);
    // A blank slot becomes a record flagged blank, with type 0 and no text, and the third question
    // is still read after it.
    EXPECT_EQ(record.blank, 1);
    EXPECT_EQ(record.type, 0);
    EXPECT_TRUE(record.text.isEmpty());
    EXPECT_EQ(import.GetQuestions().GetAt(2)->text, "Question text");
}

TEST_F(DosItemBankTest, StringEndingAtLastByteOfBlockContinuesInLinkedBlock) {
    BankFiles files;
    BankQuestion q;
    // The text block starts at offset 256 with a 2-byte link, so 125 bytes plus the NUL end
    // exactly at the block's last byte.
    q.text = QByteArray(125, 'q'); // with its NUL it fills bytes 2 to 127
    q.choices = {"first", "second"};
    q.explanation = "why";
    files.AddQuestion(q);
    files.definitions = DefaultDefinitionFile();
    // Confirms the text's NUL really sits at byte 127 of block 2 before reading, so the choices
    // must come from the linked block.
    ASSERT_EQ(static_cast<uint8_t>(files.bank[2 * 128 + 127]), 0);
    ASSERT_TRUE(files.Write(dir.path(), "B"));

    CDOSBankFile bank;
    ASSERT_EQ(bank.Open(Path("B")), 1);
    CDOSQuestion record;
    ASSERT_EQ(bank.ReadQuestion(1, record), 1);
    EXPECT_EQ(record.text, QString(125, 'q'));
    EXPECT_EQ(record.choices, (QStringList{"first", "second"}));
    EXPECT_EQ(record.explanation, "why");
    // Reading past the last entry gives 10001, and position 0 gives 11000, so question numbers
    // start at 1.
    EXPECT_EQ(bank.ReadQuestion(2, record), 10001);
    EXPECT_EQ(bank.ReadQuestion(0, record), 11000);
}

TEST_F(DosItemBankTest, LongTextsRunAcrossSeveralBlocks) {
    BankFiles files;
    BankQuestion q;
    // The text ends with 0x18 bytes around "2", which must come back unchanged.
    q.text = QByteArray(300, 'x') + "\x18"
                                    "2"
                                    "\x18";
    q.choices = {QByteArray(200, 'c'), "d"};
    files.AddQuestion(q);
    files.definitions = DefaultDefinitionFile();
    ASSERT_TRUE(files.Write(dir.path(), "B"));
    CDOSBankFile bank;
    ASSERT_EQ(bank.Open(Path("B")), 1);
    CDOSQuestion record;
    ASSERT_EQ(bank.ReadQuestion(1, record), 1);
    EXPECT_EQ(record.text, QString(300, 'x') + "\x18"
                                               "2"
                                               "\x18");
    EXPECT_EQ(record.choices, (QStringList{QString(200, 'c'), "d"}));
    // The 303 text bytes and the 200- and 1-byte choices, with their NULs, pass four blocks of 126
    // bytes, so the chain needs five.
    EXPECT_EQ(bank.LastChainLength(), 5);
}

TEST_F(DosItemBankTest, QuestionWithoutCorrectAnswerStopsTheReading) {
    BankFiles files;
    files.AddQuestion({});
    files.AddQuestion({});
    BankQuestion bad;
    // The value 0x80 is the correct-answer byte this test uses for a question with no correct
    // answer.
    bad.correct = 0x80;
    files.AddQuestion(bad);
    files.AddQuestion({});
    files.definitions = DefaultDefinitionFile();
    ASSERT_TRUE(files.Write(dir.path(), "B"));
    fakes.prompt.ExpectOk();
    CDOSImport import;
    EXPECT_EQ(import.OpenDOSItemBank(Path("B.BNK")), 12048);
    EXPECT_EQ(
        fakes.prompt.Texts(),
        QStringList{"There is no correct answer for the question number 3.\nPlease verify and try again."});
    // The reading stops at question 3, so the fourth entry is never read, and the two records read
    // before it are kept.
    EXPECT_EQ(import.GetQuestionCount(), 2) << "records before the failure stay";
}

TEST_F(DosItemBankTest, FigureFileMustExistWithAKnownExtension) {
    BankFiles files;
    BankQuestion q;
    q.figure = 12;
    files.AddQuestion(q);
    files.definitions = DefaultDefinitionFile();
    ASSERT_TRUE(files.Write(dir.path(), "B"));
    // A `.gif` file with the figure's number does not satisfy the check, even though names are
    // matched without regard to case.
    ASSERT_TRUE(testing_support::WriteFileBytes(Path("12.gif"), "GIF"));
    {
        fakes.prompt.ExpectOk();
        CDOSImport import;
        EXPECT_EQ(import.OpenDOSItemBank(Path("B.BNK")), 12051);
        EXPECT_EQ(fakes.prompt.Texts().last(),
                  "The image file is not found for Figure Number 12 for the question "
                  "number 1.\nPlease verify and try again.");
    }
    ASSERT_TRUE(testing_support::WriteFileBytes(Path("12.PCX"), "PCX"));
    CDOSImport import;
    EXPECT_EQ(import.OpenDOSItemBank(Path("B.BNK")), 1);
}

TEST_F(DosItemBankTest, ChosenFileMustBeABankFile) {
    // The files are written with lower-case extensions to check that the names are matched without
    // regard to case.
    ASSERT_TRUE(ThreeQuestions().Write(dir.path(), "Bank", "bnk", "ndx", "def"));
    for (const char* name : {"Bank", "Bank.txt", "Bank.", "Bank.bnk.old"}) {
        CDOSImport import;
        // Any name without a `.BNK` extension is refused with 1000 before any file is opened, and
        // no prompt is shown.
        EXPECT_EQ(import.OpenDOSItemBank(Path(name)), 1000) << name;
    }
    EXPECT_TRUE(fakes.prompt.Records().empty());
    CDOSImport import;
    EXPECT_EQ(import.OpenDOSItemBank(Path("BANK.BNK")), 1) << "names are found without regard to case";
    EXPECT_EQ(import.GetQuestionCount(), 3);
}

TEST_F(DosItemBankTest, OpenFailureNamesTheMissingFile) {
    BankFiles files = ThreeQuestions();
    // Only the `.BNK` file is written; the missing `.NDX` gives 11001 and three prompts, from the
    // most specific file up to the whole bank.
    ASSERT_TRUE(testing_support::WriteFileBytes(Path("B.BNK"), files.bank));
    fakes.prompt.AllowOkBoxes();
    CDOSImport import;
    EXPECT_EQ(import.OpenDOSItemBank(Path("B.BNK")), 11001);
    EXPECT_EQ(fakes.prompt.Texts(),
              (QStringList{"Error opening " + Path("B.NDX") + ".", "Error opening " + Path("B.BNK") + ".",
                           "Error opening DOS item bank file."}));
    CDOSBankFile bank;
    // 11002 is given when none of the files exist; 11003 is given when the bank and index exist
    // but the definitions file is missing.
    EXPECT_EQ(bank.Open(Path("None")), 11002);
    ASSERT_TRUE(testing_support::WriteFileBytes(Path("B.NDX"), files.index));
    EXPECT_EQ(bank.Open(Path("B")), 11003);
}

TEST_F(DosItemBankTest, DefinitionFileWithoutCategoriesReadsNone) {
    BankFiles files = ThreeQuestions();
    files.definitions = DefinitionFile(DefaultDOSLevelBounds(), {"A", "B", "C", "D", "E", "F"}, {});
    // Without categories the definitions file is 144 bytes long, holding only the level bounds and
    // the labels.
    ASSERT_EQ(files.definitions.size(), 144);
    ASSERT_TRUE(files.Write(dir.path(), "B"));
    CDOSImport import;
    EXPECT_EQ(import.OpenDOSItemBank(Path("B.BNK")), 1);
    EXPECT_EQ(import.GetCategories().GetSize(), 0);
    EXPECT_EQ(import.GetCategoryLabels().size(), 6);
}

TEST_F(DosItemBankTest, ShortDefinitionFileFailsWithItsMessage) {
    struct Case {
        int size;
        const char* message;
    };
    // A file cut at 35 bytes ends inside the level bounds, and one cut at 143 ends inside the
    // labels; both give 11006 with their own message.
    for (const Case& c : {Case{35, "Error retrieving Difficulty and Discrimination from DOS item bank file"},
                          Case{143, "Error retrieving Category Labels from DOS Item bank file"}}) {
        BankFiles files = ThreeQuestions();
        files.definitions.truncate(c.size);
        ASSERT_TRUE(files.Write(dir.path(), "B"));
        // The texts are checked on this per-case instance, so each case sees only its own message.
        testing_support::FakeServices local;
        local.prompt.ExpectOk();
        CDOSImport import;
        EXPECT_EQ(import.OpenDOSItemBank(Path("B.BNK")), 11006);
        EXPECT_EQ(local.prompt.Texts(), QStringList{c.message});
        if (c.size == 35) {
            // When the bounds cannot be read in full, none of them is changed: they keep their
            // defaults.
            EXPECT_EQ(import.GetLevelBounds(), DefaultDOSLevelBounds()) << "bounds keep their defaults";
        }
    }
}

TEST_F(DosItemBankTest, CategoryCutShortEndsTheListWithoutFailing) {
    BankFiles files = ThreeQuestions();
    // Cutting 5 bytes leaves the second category incomplete; the first is kept, a prompt is shown
    // and the status is still 1.
    files.definitions.chop(5);
    ASSERT_TRUE(files.Write(dir.path(), "B"));
    fakes.prompt.ExpectOk();
    CDOSImport import;
    EXPECT_EQ(import.OpenDOSItemBank(Path("B.BNK")), 1);
    EXPECT_EQ(fakes.prompt.Texts(), QStringList{"Error retrieving category from DOS Itembank."});
    EXPECT_EQ(import.GetCategories().GetSize(), 1);
}

// Damage in one place of a one-question bank, and the status it must give.
TEST_F(DosItemBankTest, DamagedQuestionGivesItsStatus) {
    // Offsets in the damage functions: index entry 1 starts at 16, with the type at +6 and the
    // level at +7. Question 1's header block starts at 128, and its text block starts at 256.
    struct Case {
        const char* what;
        std::function<void(BankFiles&)> damage;
        int status;
    };
    // The header cases cut the file at growing offsets. Each cut must give the status of the field
    // it ends in, such as 12052 when the answer byte is missing.
    const std::vector<Case> cases = {
        {"index entry cut short", [](BankFiles& f) { f.index.chop(3); }, 11004},
        {"unknown type", [](BankFiles& f) { PutU8(f.index, 16 + 6, 6); }, 11004},
        {"type 0", [](BankFiles& f) { PutU8(f.index, 16 + 6, 0); }, 11004},
        {"level beyond 3", [](BankFiles& f) { PutU8(f.index, 16 + 7, 9); }, 11004},
        {"header beyond the bank", [](BankFiles& f) { PutU16(f.index, 16, 500); }, 11008},
        {"header cut in the link", [](BankFiles& f) { f.bank.truncate(128 + 1); }, 11005},
        {"header cut before the answer", [](BankFiles& f) { f.bank.truncate(128 + 2); }, 12052},
        {"header cut in the reference", [](BankFiles& f) { f.bank.truncate(128 + 30); }, 12022},
        {"header cut before the figure line", [](BankFiles& f) { f.bank.truncate(128 + 60); }, 12024},
        {"header cut before the blank lines", [](BankFiles& f) { f.bank.truncate(128 + 61); }, 12026},
        {"header cut in the statistics", [](BankFiles& f) { f.bank.truncate(128 + 70); }, 11005},
        {"header cut in the tail", [](BankFiles& f) { f.bank.truncate(128 + 127); }, 11005},
        {"no text block", [](BankFiles& f) { f.bank.truncate(256); }, 11005},
        {"text block cut short", [](BankFiles& f) { f.bank.chop(1); }, 11005},
        {"chain ends early", [](BankFiles& f) { f.bank.replace(256 + 2, 120, QByteArray(120, 'x')); }, 11005},
        {"chain links to itself",
         [](BankFiles& f) {
             // Fills the text block with no NUL and points its link back at block 2, so only a
             // loop check can end the reading.
             f.bank.replace(256 + 2, 126, QByteArray(126, 'x'));
             PutU16(f.bank, 256, 2);
         },
         11005},
        {"text link beyond the file", [](BankFiles& f) { PutU16(f.bank, 128, 0x7000); }, 11005},
        {"no correct answer", [](BankFiles& f) { PutU8(f.bank, 128 + 2, 0); }, 12048},
        {"blank question text", [](BankFiles& f) { f.bank[256 + 2] = '\0'; }, 12053},
    };
    // Each case starts from an undamaged one-question bank, so only one fault is present at a
    // time.
    for (const Case& c : cases) {
        BankFiles files;
        files.AddQuestion({});
        files.definitions = DefaultDefinitionFile();
        c.damage(files);
        ASSERT_TRUE(files.Write(dir.path(), "B"));
        CDOSBankFile bank;
        ASSERT_EQ(bank.Open(Path("B")), 1);
        CDOSQuestion record;
        EXPECT_EQ(bank.ReadQuestion(1, record), c.status) << c.what;
    }
}

TEST_F(DosItemBankTest, EntriesSharingOneLongChainAreStopped) {
    // Every index entry sends the reader through the same long chain: the whole bank would make
    // the reader take in far more text than the file holds.
    BankFiles files;
    BankQuestion q;
    // A text of 126 × 50 bytes fills a chain of 50 blocks, which every copied entry then points
    // to.
    q.text = QByteArray(126 * 50, 'x');
    files.AddQuestion(q);
    // Copies the first index entry, so all 201 entries send the reader to the same header block.
    const QByteArray entry = files.index.mid(16, 16);
    for (int k = 0; k < 200; ++k)
        files.index += entry;
    files.definitions = DefaultDefinitionFile();
    ASSERT_TRUE(files.Write(dir.path(), "B"));
    fakes.prompt.ExpectOk();
    CDOSImport import;
    // The first question reads, and the second is refused with 11005, so the reader stops once the
    // total text read passes what the file can hold.
    EXPECT_EQ(import.OpenDOSItemBank(Path("B.BNK")), 11005);
    EXPECT_EQ(fakes.prompt.Texts().first(),
              "Error reading question information for the question number 2.\nPlease verify and try again.");
}

TEST_F(DosItemBankTest, IndexLongerThanAnyBankIsRefused) {
    BankFiles files;
    BankQuestion blank;
    blank.blank = true;
    files.AddQuestion(blank);
    const QByteArray entry = files.index.mid(16, 16);
    // The index holds kMaxDOSQuestions + 1 entries, but the bank is only its 128-byte first block.
    files.index += entry.repeated(kMaxDOSQuestions);
    files.definitions = DefaultDefinitionFile();
    files.bank = QByteArray(128, '\0');
    ASSERT_TRUE(files.Write(dir.path(), "B"));
    fakes.prompt.ExpectOk();
    CDOSImport import;
    // The first kMaxDOSQuestions entries become records, and the extra entry is refused with
    // 11004.
    EXPECT_EQ(import.OpenDOSItemBank(Path("B.BNK")), 11004);
    EXPECT_EQ(import.GetQuestionCount(), kMaxDOSQuestions);
}

TEST(DosReaderErrorText, BuildsTheMessageOfEachCode) {
    // Success has no message; the second argument is the question number placed in the text.
    EXPECT_EQ(DOSReaderErrorText(1, 4), "");
    EXPECT_EQ(DOSReaderErrorText(12053, 4),
              "Blank question content detected for the question number 4.\nPlease verify and try again.");
    // Codes 12043 and 12007 share one message.
    EXPECT_EQ(DOSReaderErrorText(12043, 1), DOSReaderErrorText(12007, 1));
    EXPECT_EQ(
        DOSReaderErrorText(12051, 2, 7),
        "The image file is not found for Figure Number 7 for the question number 2.\nPlease verify and try "
        "again.");
    // A code with no wording of its own gets a general message that shows the code.
    EXPECT_EQ(DOSReaderErrorText(11004, 9),
              "Error (11004) found for the question number 9.\nPlease verify and try again.");
}

TEST(DosQuestionArray, OutsidePositionIsReportedAsInternalError) {
    testing_support::FakeServices fakes;
    fakes.prompt.AllowOkBoxes();
    CDOSQuestionArray list;
    list.Append(std::make_unique<CDOSQuestion>());
    EXPECT_NE(list.GetAt(0), nullptr);
    // A position outside the list gives nullptr, and DeleteAt(-1) gives 1000; each of these raises
    // the same internal-error prompt, so two prompts are expected.
    EXPECT_EQ(list.GetAt(1), nullptr);
    EXPECT_EQ(list.DeleteAt(-1), 1000);
    EXPECT_EQ(list.DeleteAt(0), 1);
    EXPECT_EQ(list.GetSize(), 0);
    EXPECT_EQ(fakes.prompt.Texts(),
              QStringList(2,
                          "Invalid DOS question index for retrieving from CDOSQuestionArray. (Internal Logic "
                          "Error)"));
}

TEST(DosQuestion, NewRecordHasFiveEmptyChoicesAndZeros) {
    const CDOSQuestion record;
    // A new record has five empty choice slots, even though choices read from a bank can be fewer.
    EXPECT_EQ(record.choices, QStringList(5, QString()));
    EXPECT_EQ(record.categoryLines.size(), 6);
    EXPECT_EQ(record.correctAnswer, 0);
    EXPECT_EQ(record.blank, 0);
}

// Mutated and truncated banks: the reading ends with a status, whatever the damage.
TEST_F(DosItemBankTest, DamagedFilesNeverCrashOrHang) {
    fakes.prompt.AllowOkBoxes();
    const BankFiles original = ThreeQuestions();
    // A fixed seed makes the same 400 mutations on every run, so a failure can be repeated.
    Mutator mutator(20240611);
    int failures = 0;
    for (int round = 0; round < 400; ++round) {
        BankFiles files = original;
        // Each round damages exactly one of the three files, chosen at random.
        switch (mutator.Below(3)) {
        case 0:
            files.index = mutator.Mutate(files.index);
            break;
        case 1:
            files.bank = mutator.Mutate(files.bank);
            break;
        default:
            files.definitions = mutator.Mutate(files.definitions);
            break;
        }
        ASSERT_TRUE(files.Write(dir.path(), "F"));
        CDOSImport import;
        const int status = import.OpenDOSItemBank(Path("F.BNK"));
        // Any ending other than success must be a status in the reader's range, whatever the
        // damage.
        EXPECT_TRUE(status == 1 || (status >= 11000 && status <= 12053)) << status;
        // The reader never keeps more records than there are 16-byte entries in the index.
        EXPECT_LE(import.GetQuestionCount(), files.index.size() / 16);
        failures += status != 1;
    }
    // These bounds check that the damage is neither always harmless nor always fatal.
    EXPECT_GT(failures, 40) << "the damage reaches the reader";
    EXPECT_LT(failures, 400) << "some damage leaves a readable bank";
}

} // namespace
