/*
 * Exercises CPageTempFile, which appends RTF text to a file while recording where each unit and
 * each page ends, then reopens the file to read byte ranges back. The fixture writes "{", two
 * units and "}" into a file inside a temporary folder. The tests cover the recorded offsets,
 * inclusive range reads, short and bad ranges, and restarting with a second Open. They also cover
 * keeping text in the buffer when no file is open, paths that cannot be opened, and the owner-only
 * folder used for print files.
 */
#include "richtext/rtf/PageTempFile.h"

#include "tests/support/TestFiles.h"
#include "tests/support/rtf/RtfTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

class PageTempFileTest : public ::testing::Test {
protected:
    // Every path resolves inside the fixture's QTemporaryDir, which is removed with the fixture.
    QString PathIn(const QString& name) const { return folder.filePath(name); }

    // "{", two units, "}" as the renderers write them.
    void WriteTwoUnits() {
        page.SetPath(PathIn("doc.rtf"));
        ASSERT_EQ(page.Open(), 1);
        ASSERT_EQ(page.WriteText("{"), 1);
        page.GetTextBuffer() += "first";
        // AddUnitRecord writes the buffered text to the file and stores the unit's end offset; its
        // return value is the new record's index, 0 here and 1 below.
        ASSERT_EQ(page.AddUnitRecord(0, 0), 0);
        page.GetTextBuffer() += "second";
        // The two arguments come back as the unit's page-break and same-version values; the test
        // reads both as 1 for this unit.
        ASSERT_EQ(page.AddUnitRecord(1, 1), 1);
        ASSERT_EQ(page.WriteText("}"), 1);
    }

    QTemporaryDir folder;
    CPageTempFile page;
};

TEST_F(PageTempFileTest, WritesUnitsAndReadsTheirBytesBack) {
    WriteTwoUnits();
    const CPageRecordArray& units = page.GetUnitRecords();
    EXPECT_EQ(units.GetEndOffset(0), 6); // "{first": the first unit starts at offset 1
    // "{firstsecond" is 12 characters long, so the second unit ends at 12; an end offset is one
    // past the unit's last byte.
    EXPECT_EQ(units.GetEndOffset(1), 12);
    EXPECT_EQ(units.GetPageBreak(1), 1);
    EXPECT_EQ(units.GetSameVersion(1), 1);
    // The buffer is emptied each time a unit is written out.
    EXPECT_TRUE(page.GetTextBuffer().isEmpty());
    page.Close();
    EXPECT_EQ(testing_support::ReadFileBytes(PathIn("doc.rtf")), "{firstsecond}");

    // Reading starts from a closed file; ReadRange's bounds are inclusive, so (1, 1) yields one
    // character.
    ASSERT_EQ(page.ReopenForReading(), 1);
    QString text;
    EXPECT_EQ(page.ReadRange(1, 1, text), 1);
    EXPECT_EQ(text, "f");
    // End offsets are exclusive while ReadRange is inclusive: bytes 6 to 11 are exactly "second".
    EXPECT_EQ(page.ReadRange(units.GetEndOffset(0), units.GetEndOffset(1) - 1, text), 1);
    EXPECT_EQ(text, "second");
    // A short read gives what was there and 0; a reversed or negative range gives nothing.
    EXPECT_EQ(page.ReadRange(7, 40, text), 0);
    // The file "{firstsecond}" has 13 bytes, so a read from 7 stops at the last byte, 12, and
    // yields "econd}".
    EXPECT_EQ(text, "econd}");
    EXPECT_EQ(page.ReadRange(5, 4, text), 0);
    // The output string is cleared on a reversed range rather than left holding the previous read.
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(page.ReadRange(-1, 2, text), 0);
}

TEST_F(PageTempFileTest, LookupsBeyondTheRecordsGiveMinusOne) {
    WriteTwoUnits();
    // The arguments are start and end offset, first and last character, version and page within
    // version, in the order the getters below read them; the new record's index, 0, is returned.
    EXPECT_EQ(page.AddPageRecord(1, 11, 0, 9, 1, 1), 0);
    const CPageRecordArray3& pages = page.GetPageRecords();
    EXPECT_EQ(pages.GetStartOffset(0), 1);
    EXPECT_EQ(pages.GetEndOffset(0), 11);
    EXPECT_EQ(pages.GetFirstChar(0), 0);
    EXPECT_EQ(pages.GetLastChar(0), 9);
    EXPECT_EQ(pages.GetVersion(0), 1);
    EXPECT_EQ(pages.GetPageInVersion(0), 1);
    // Position 1 is one past the only page record and -1 lies before the first; both give -1
    // rather than failing.
    for (const int position : {1, -1}) {
        EXPECT_EQ(pages.GetStartOffset(position), -1);
        EXPECT_EQ(pages.GetPageInVersion(position), -1);
    }
    const CPageRecordArray& units = page.GetUnitRecords();
    EXPECT_EQ(units.GetEndOffset(units.GetSize()), -1);
    EXPECT_EQ(units.GetPageBreak(units.GetSize()), -1);
    EXPECT_EQ(units.GetSameVersion(-1), -1);
}

TEST_F(PageTempFileTest, OpeningAgainStartsAnEmptyDocument) {
    WriteTwoUnits();
    page.AddPageRecord(1, 11, 0, 9, 1, 1);
    ASSERT_EQ(page.Open(), 1); // still open: closed and truncated
    EXPECT_EQ(page.GetUnitRecords().GetSize(), 0);
    EXPECT_EQ(page.GetPageRecords().GetSize(), 0);
    page.GetTextBuffer() += "new";
    EXPECT_EQ(page.AddUnitRecord(0, 0), 0);
    // Offsets restart in the truncated file: "new" ends at 3.
    EXPECT_EQ(page.GetUnitRecords().GetEndOffset(0), 3);
    page.Close();
    EXPECT_EQ(testing_support::ReadFileBytes(PathIn("doc.rtf")), "new");
}

TEST_F(PageTempFileTest, KeepsTheTextInTheBufferWithoutAFile) {
    // With no file open, the unit's end offset is taken from the buffer length ("{abc" ends at 4),
    // WriteText appends to the buffer, and reading fails with 0.
    page.GetTextBuffer() = "{abc";
    EXPECT_EQ(page.AddUnitRecord(0, 0), 0);
    EXPECT_EQ(page.GetUnitRecords().GetEndOffset(0), 4);
    EXPECT_EQ(page.WriteText("}"), 1);
    EXPECT_EQ(page.GetTextBuffer(), "{abc}");
    QString text;
    EXPECT_EQ(page.ReadRange(0, 1, text), 0);
}

TEST_F(PageTempFileTest, ReportsFilesThatCannotBeOpened) {
    // The folder "missing" does not exist, so Open returns 0 and leaves the object closed;
    // reopening then fails, and so does opening with an empty path.
    page.SetPath(PathIn("missing/doc.rtf"));
    EXPECT_EQ(page.Open(), 0);
    EXPECT_FALSE(page.IsOpen());
    EXPECT_EQ(page.ReopenForReading(), 0);
    page.SetPath(QString());
    EXPECT_EQ(page.Open(), 0);
}

TEST_F(PageTempFileTest, PrintFileLivesInAPrivateFolderOfItsOwn) {
    QString folderPath;
    {
        CPageTempFile print;
        // UseTemporaryFolder makes a folder under the system temporary path and points the object
        // at a fixed file name inside it.
        ASSERT_EQ(print.UseTemporaryFolder(), 1);
        const QFileInfo file(print.GetPath());
        EXPECT_EQ(file.fileName(), "KV1188.TMP");
        folderPath = file.absolutePath();
        EXPECT_TRUE(folderPath.startsWith(QDir::tempPath()));
        struct stat info {};
        // lstat does not follow symbolic links, so a link at this path would fail the directory
        // check; the mode must be exactly owner read, write and execute.
        ASSERT_EQ(::lstat(QFile::encodeName(folderPath).constData(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0700u);

        // The same name is used for every print; each one empties the file.
        ASSERT_EQ(print.Open(), 1);
        print.WriteText("{old}");
        // Calling it again keeps the same folder, and the next Open truncates the earlier "{old}"
        // text.
        ASSERT_EQ(print.UseTemporaryFolder(), 1);
        EXPECT_EQ(QFileInfo(print.GetPath()).absolutePath(), folderPath);
        ASSERT_EQ(print.Open(), 1);
        print.WriteText("{}");
        print.Close();
        EXPECT_EQ(testing_support::ReadFileBytes(print.GetPath()), "{}");

        // Another print file gets a folder of its own.
        CPageTempFile other;
        ASSERT_EQ(other.UseTemporaryFolder(), 1);
        EXPECT_NE(other.GetPath(), print.GetPath());
    }
    // Once the scope has ended and both objects are destroyed, the print file's folder no longer
    // exists.
    EXPECT_FALSE(QFileInfo::exists(folderPath));
}

} // namespace
