/*
 * Checks the DOS test-file reader, both through CDOSTestFile::Open and ReadAll and through
 * CDOSImport::OpenDOSTest, which also raises error prompts. The fixture writes the bytes built by
 * the TestFile helper into a temporary TEST.EXM and reads them back. Status 1 means success, and
 * 12101 to 12107 single out the failing part. The cases cover the header, names, entries,
 * signatures and version text, files cut at each length, out-of-range values, and 400 randomly
 * damaged files.
 */
#include "interchange/DosTestReader.h"

#include "DosFixtures.h"
#include "interchange/DosImport.h"
#include "tests/support/FakeServices.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dos_fixture;

namespace {

// These are the prompt texts OpenDOSTest is expected to show; the tests compare them word for
// word.
const QString kInvalidTest =
    QStringLiteral("Error reading question from DOS test file. Detecting invalid test file.");
const QString kReadFailed = QStringLiteral("Error retrieving question from DOS test file");

class DosTestFileTest : public ::testing::Test {
protected:
    QString Write(const QByteArray& bytes) {
        const QString path = QDir(dir.path()).filePath("TEST.EXM");
        EXPECT_TRUE(testing_support::WriteFileBytes(path, bytes));
        return path;
    }

    // Open must return 1, so the result is ReadAll's status alone; prompts are not checked on this
    // path.
    int Read(const QByteArray& bytes) {
        CDOSTestFile file;
        EXPECT_EQ(file.Open(Write(bytes)), 1);
        return file.ReadAll();
    }

    // Entry k gets name 1 + k % 3, question 100 + k, arrangements {1, 2, 3, k} and type 1 + k % 5.
    // Every entry is therefore valid and each one differs. For k = 7 this gives name 2, question
    // 107, arrangements ending in 7 and type 3, as checked below.
    static QList<TestEntry> Entries(int count) {
        QList<TestEntry> entries;
        for (int k = 0; k < count; ++k)
            entries.append({1 + k % 3, 100 + k, {1, 2, 3, static_cast<std::uint8_t>(k)}, 1 + k % 5});
        return entries;
    }

    // Prompts raised during a test are recorded here, and a test that expects none checks that
    // Records() is empty.
    testing_support::FakeServices fakes;
    QTemporaryDir dir;
};

TEST_F(DosTestFileTest, ReadsHeaderNamesAndEntries) {
    CDOSImport import;
    ASSERT_EQ(import.OpenDOSTest(Write(TestFile(4, {"BIOLOGY", "CHEM", "PHYSICS 101"}, Entries(20)))), 1);
    EXPECT_TRUE(fakes.prompt.Records().empty());
    const CDOSTestFile& test = import.GetTestFile();
    EXPECT_EQ(test.GetVersionCount(), 4);
    EXPECT_DOUBLE_EQ(test.GetVersionNumber(), 4.18);
    EXPECT_EQ(test.GetEntryCount(), 20) << "the stored count (5) is replaced";
    // Header bytes 47 and 48 are rewritten with the count actually read, 20, in place of the
    // stored one.
    EXPECT_EQ(test.GetHeader()[47], 20);
    EXPECT_EQ(test.GetHeader()[48], 0);
    EXPECT_EQ(test.GetNameCount(), 3);
    // Names are numbered from 1, and index 0 or one past the last gives an empty string.
    EXPECT_EQ(test.GetName(1), "BIOLOGY");
    EXPECT_EQ(test.GetName(3), "PHYSICS 101");
    EXPECT_EQ(test.GetName(0), "");
    EXPECT_EQ(test.GetName(4), "");
    const CDOSTestEntry* entry = test.GetEntry(7);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->nameNumber, 2);
    EXPECT_EQ(entry->questionNumber, 107);
    EXPECT_EQ(entry->arrangements, (std::array<std::uint8_t, 4>{1, 2, 3, 7}));
    EXPECT_EQ(entry->type, 3);
    EXPECT_EQ(test.GetEntryType(7), 3);
    // Entries are indexed 0 to count - 1. Outside that range, GetEntry gives nullptr and
    // GetEntryType gives 0.
    EXPECT_EQ(test.GetEntry(20), nullptr);
    EXPECT_EQ(test.GetEntry(-1), nullptr);
    EXPECT_EQ(test.GetEntryType(20), 0);
}

TEST_F(DosTestFileTest, InvalidSignatureIsReported) {
    // Each eight-byte value written over the start of a valid file must give 12107 and exactly one
    // prompt. The test reads the prompt from a per-round FakeServices, so each round's Texts()
    // holds only its own message.
    for (const QByteArray& signature : {QByteArray("\x07\xFEkv4.18", 8),
                                        QByteArray("\x07\xFEKV4\0"
                                                   "18",
                                                   8),
                                        QByteArray("\x06\xFEKV4.18", 8), QByteArray("\x07\xFFKV4.18", 8)}) {
        QByteArray bytes = TestFile(1, {"A"}, Entries(1));
        bytes.replace(0, 8, signature);
        testing_support::FakeServices local;
        local.prompt.ExpectOk();
        CDOSImport import;
        EXPECT_EQ(import.OpenDOSTest(Write(bytes)), 12107);
        EXPECT_EQ(local.prompt.Texts(), QStringList{kInvalidTest});
    }
}

TEST_F(DosTestFileTest, EveryVersionNumberIsRead) {
    for (const char* version : {"3.00", "4.18", "9.99", "abcd"}) {
        QByteArray bytes = TestFile(1, {"A"}, Entries(1));
        // The version field, bytes 4 to 7, is accepted whatever its text, including letters.
        bytes.replace(4, 4, version);
        EXPECT_EQ(Read(bytes), 1) << version;
    }
}

TEST_F(DosTestFileTest, FileCutShortGivesTheStatusOfItsPart) {
    const QByteArray whole = TestFile(2, {"ALPHA", "BETA"}, Entries(3));
    // The name list ends here: 64 header bytes, a 2-byte name count at offset 64 (where PutU16
    // below writes it), then 6 bytes for "ALPHA" and 5 for "BETA", one more than their letters.
    const int namesEnd = 64 + 2 + 6 + 5;
    struct Case {
        int size;
        int status;
    };
    // A cut inside the first 64 bytes gives 12102, a cut in the names gives 12103, and a cut
    // inside an entry gives 12104. These expectations treat entries as 30 bytes each: namesEnd +
    // 30 ends on a whole entry and reads with 1. namesEnd + 29, and namesEnd + 89 (two entries
    // plus 29 bytes), both end inside one.
    for (const Case& c : {Case{0, 12102}, Case{8, 12102}, Case{9, 12102}, Case{63, 12102}, Case{64, 12103},
                          Case{65, 12103}, Case{66, 12103}, Case{70, 12103}, Case{namesEnd, 12104},
                          Case{namesEnd + 29, 12104}, Case{namesEnd + 30, 1}, Case{namesEnd + 89, 12104}}) {
        EXPECT_EQ(Read(whole.left(c.size)), c.status) << c.size;
    }
}

TEST_F(DosTestFileTest, LastEntryCutShortIsReported) {
    fakes.prompt.ExpectOk();
    CDOSImport import;
    // Dropping the final byte leaves the fourth entry incomplete, which the import reports with
    // 12104 and the read-failure prompt.
    EXPECT_EQ(import.OpenDOSTest(Write(TestFile(1, {"A"}, Entries(4)).chopped(1))), 12104);
    EXPECT_EQ(fakes.prompt.Texts(), QStringList{kReadFailed});
}

TEST_F(DosTestFileTest, ImpossibleValuesAreRefused) {
    QByteArray longName = TestFile(1, {QByteArray(16, 'N')}, Entries(1));
    EXPECT_EQ(Read(longName), 12103) << "names of the DOS version have 15 characters at most";
    EXPECT_EQ(Read(TestFile(1, {QByteArray(15, 'N')}, Entries(1))), 1);
    // A version count of 26 is accepted, while 27 and -1 give 12107. Entry types 0, 6 and 255 lie
    // outside the 1 to 5 that Entries writes, and each gives 12104.
    EXPECT_EQ(Read(TestFile(27, {"A"}, Entries(1))), 12107);
    EXPECT_EQ(Read(TestFile(-1, {"A"}, Entries(1))), 12107);
    EXPECT_EQ(Read(TestFile(26, {"A"}, Entries(1))), 1);
    for (int type : {0, 6, 255}) {
        QList<TestEntry> entries = Entries(2);
        entries[1].type = type;
        EXPECT_EQ(Read(TestFile(1, {"A"}, entries)), 12104) << type;
    }
    QByteArray negativeCount = TestFile(1, {}, Entries(2));
    // Writes -3 as the name count; with no names written, the file still reads.
    PutU16(negativeCount, 64, -3);
    EXPECT_EQ(Read(negativeCount), 1) << "a negative count is an empty list";
}

TEST_F(DosTestFileTest, OpenFailureIsReported) {
    fakes.prompt.AllowOkBoxes();
    const QString path = QDir(dir.path()).filePath("NONE.EXM");
    CDOSImport import;
    // The file is never created, so the open fails with 12101 and two prompts, the first naming
    // the path.
    EXPECT_EQ(import.OpenDOSTest(path), 12101);
    EXPECT_EQ(fakes.prompt.Texts(), (QStringList{"Error opening " + path + ".", "Error opening test file "}));
}

TEST_F(DosTestFileTest, DamagedFilesNeverCrash) {
    fakes.prompt.AllowOkBoxes();
    const QByteArray original = TestFile(3, {"ONE", "TWO"}, Entries(6));
    Mutator mutator(4242);
    int failures = 0;
    for (int round = 0; round < 400; ++round) {
        const QByteArray bytes = mutator.Mutate(original);
        CDOSImport import;
        const int status = import.OpenDOSTest(Write(bytes));
        EXPECT_TRUE(status == 1 || (status >= 12102 && status <= 12107)) << status;
        // Even when a mutated count field claims more, the entries read never exceed what the file
        // size holds at 30 bytes each.
        EXPECT_LE(import.GetTestFile().GetEntryCount(), bytes.size() / 30);
        failures += status != 1;
    }
    // These bounds ensure the mutations broke more than 40 files yet left at least one readable,
    // so both outcomes ran.
    EXPECT_GT(failures, 40);
    EXPECT_LT(failures, 400);
}

} // namespace
