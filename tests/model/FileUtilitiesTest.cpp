/*
 * Exercises CopyFileChecked, DeleteDirectoryFiles and CUniqueFileName on real files in a temporary
 * folder. Fixture tests set up and inspect files through At, the native path, and pass the helpers
 * Stored paths. Messages go to the fake prompt service: a test calls ExpectOk before a step that
 * should show one, then checks the last recorded text or the record count. After each call the
 * return code and the bytes on disk are checked, including that a failure leaves an existing
 * target as it was.
 */
#include "model/FileUtilities.h"

#include "platform/Paths.h"
#include "tests/support/FakeServices.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

namespace {

// Each test gets a new temporary folder and its own fake services, so files and prompt records
// never carry over between tests.
class FileUtilitiesTest : public ::testing::Test {
protected:
    QString At(const QString& name) const { return dir.filePath(name); }
    // The stored form of a path in the test folder, as callers pass it.
    QString Stored(const QString& name) const { return platform::ToStoredPath(At(name)); }

    QTemporaryDir dir;
    testing_support::FakeServices fakes;
};

TEST_F(FileUtilitiesTest, CopyReplacesTheTarget) {
    ASSERT_TRUE(WriteFileBytes(At("a.mdb"), "new"));
    ASSERT_TRUE(WriteFileBytes(At("b.mdb"), "old"));
    // Flag 3 asks for both kinds of message seen below; a successful copy returns 1, shows none
    // and overwrites the existing target rather than refusing it.
    EXPECT_EQ(CopyFileChecked(Stored("a.mdb"), Stored("b.mdb"), 3), 1);
    EXPECT_EQ(ReadFileBytes(At("b.mdb")), "new");
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST_F(FileUtilitiesTest, MissingSourceIsReportedOnlyWhenAsked) {
    ASSERT_TRUE(WriteFileBytes(At("b.mdb"), "old"));
    // Flag 0 still fails with 99101 for a missing source but prompts nothing; the same call with
    // flag 1 below adds the message.
    EXPECT_EQ(CopyFileChecked(Stored("none.mdb"), Stored("b.mdb"), 0), 99101);
    EXPECT_TRUE(fakes.prompt.Records().empty());
    fakes.prompt.ExpectOk();
    EXPECT_EQ(CopyFileChecked(Stored("none.mdb"), Stored("b.mdb"), 1), 99101);
    EXPECT_EQ(fakes.prompt.Texts().last(),
              "Source file '" + Stored("none.mdb") +
                  "' is not found for duplication.\nPlease verify and try again.\n\n");
    EXPECT_EQ(ReadFileBytes(At("b.mdb")), "old");
}

TEST_F(FileUtilitiesTest, FailedCopiesKeepTheTarget) {
    ASSERT_TRUE(WriteFileBytes(At("a.mdb"), "data"));
    // Onto itself: refused, and the file is whole.
    fakes.prompt.ExpectOk();
    // A copy onto itself fails with 99103 and flag 2 shows the copy-error text; the next check
    // catches a copy that emptied the target before reading it.
    EXPECT_EQ(CopyFileChecked(Stored("a.mdb"), Stored("a.mdb"), 2), 99103);
    EXPECT_EQ(ReadFileBytes(At("a.mdb")), "data");
    EXPECT_EQ(
        fakes.prompt.Texts().last(),
        "Error copying source file " + Stored("a.mdb") + "\nto target file '" + Stored("a.mdb") +
            "'.\nPlease verify and try again.\n\nPossible causes: The file(s) may be opened or the file "
            "path(s) may be invalid.");
    // Into a folder that does not exist: no message without the flag.
    EXPECT_EQ(CopyFileChecked(Stored("a.mdb"), Stored("missing/b.mdb"), 1), 99103);
    // Only the self-copy message was recorded: flag 1 reports a missing source, not a failed copy,
    // so the copy into a missing folder stayed silent.
    EXPECT_EQ(fakes.prompt.Records().size(), 1u);
}

// Makes a file that this process cannot delete: a folder without write permission, or for root an
// immutable file. False when the system allows neither.
bool MakeUndeletable(const QString& folder, const QString& file, bool on) {
    // Without root, a folder lacking write permission blocks deleting its entries; root bypasses
    // that, so the branch below uses the immutable attribute instead. Turning protection off gives
    // the owner read, write and execute again.
    if (::geteuid() != 0)
        return QFile::setPermissions(folder, on ? (QFile::ReadOwner | QFile::ExeOwner)
                                                : (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    int attributes = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &attributes) == 0;
    attributes = on ? (attributes | FS_IMMUTABLE_FL) : (attributes & ~FS_IMMUTABLE_FL);
    // The current attribute word is read first so only the immutable bit changes, and when that
    // read failed the set is skipped, so a zero word never overwrites attributes that could not be
    // read.
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &attributes) == 0;
    ::close(fd);
    return ok;
}

TEST_F(FileUtilitiesTest, DeleteStaysInTheFolderAndLeavesSubfolders) {
    QDir(dir.path()).mkpath("work/sub");
    ASSERT_TRUE(WriteFileBytes(At("work/a.tmp"), "a"));
    ASSERT_TRUE(WriteFileBytes(At("work/noext"), "b"));
    ASSERT_TRUE(WriteFileBytes(At("work/sub/c.tmp"), "c"));
    ASSERT_TRUE(WriteFileBytes(At("outside.tmp"), "d"));
    // A link inside the folder to a file outside it: the delete must remove the link and leave its
    // target.
    QFile::link(At("outside.tmp"), At("work/link.tmp"));

    // The subfolder stays, so the folder cannot go: reported only with flag 4, and still 1.
    EXPECT_EQ(DeleteDirectoryFiles(Stored("work") + "\\", true, 0), 1);
    EXPECT_TRUE(fakes.prompt.Records().empty());
    // System and hidden entries are counted too, so a leftover link or dot file would fail this;
    // the file in the subfolder remains because deletion does not descend.
    EXPECT_EQ(QDir(At("work")).entryList(QDir::Files | QDir::System | QDir::Hidden).size(), 0);
    EXPECT_TRUE(QFileInfo::exists(At("work/sub/c.tmp")));
    EXPECT_EQ(ReadFileBytes(At("outside.tmp")), "d");

    fakes.prompt.ExpectOk();
    // With flag 4 the same failure to remove the folder shows its message, and the result is still
    // 1.
    EXPECT_EQ(DeleteDirectoryFiles(Stored("work") + "\\", true, 4), 1);
    EXPECT_EQ(fakes.prompt.Texts().last(), "Error deleting directory " + Stored("work") +
                                               "\\.\nPossible causes: The directory may contain files or "
                                               "subdirectories, \nor the path may be invalid.");

    // An emptied folder goes.
    EXPECT_EQ(DeleteDirectoryFiles(Stored("work/sub") + "\\", true, 4), 1);
    EXPECT_FALSE(QFileInfo::exists(At("work/sub")));
    // Empty and missing folders: 1 at once.
    EXPECT_EQ(DeleteDirectoryFiles("", true, 4), 1);
    EXPECT_EQ(DeleteDirectoryFiles(Stored("nothing") + "\\", true, 4), 1);
}

TEST_F(FileUtilitiesTest, AFolderThatIsALinkIsRefused) {
    QDir(dir.path()).mkpath("elsewhere");
    ASSERT_TRUE(WriteFileBytes(At("elsewhere/a.tmp"), "a"));
    ASSERT_TRUE(QFile::link(At("elsewhere"), At("linked")));

    fakes.prompt.ExpectOk();
    // Refused with the platform's linked-folder message and a result of 1; the file behind the
    // link and the link itself both stay.
    EXPECT_EQ(DeleteDirectoryFiles(Stored("linked") + "\\", true, 4), 1);
    EXPECT_EQ(fakes.prompt.Texts().last(), platform::LinkedFolderMessage(Stored("linked") + "\\"));
    EXPECT_EQ(ReadFileBytes(At("elsewhere/a.tmp")), "a");
    EXPECT_TRUE(QFileInfo(At("linked")).isSymLink());
}

TEST_F(FileUtilitiesTest, FilesThatCannotBeDeletedAreReported) {
    QDir(dir.path()).mkpath("locked");
    ASSERT_TRUE(WriteFileBytes(At("locked/keep.mdb"), "k"));
    // Skipped, not failed, where neither protection works, such as a filesystem without attribute
    // support.
    if (!MakeUndeletable(At("locked"), At("locked/keep.mdb"), true))
        GTEST_SKIP() << "this system lets the test delete every file";
    fakes.prompt.ExpectOk();
    EXPECT_EQ(DeleteDirectoryFiles(Stored("locked") + "\\", false, 4), 1);
    // Protection is lifted before the checks so the temporary folder can still be removed when the
    // test ends.
    MakeUndeletable(At("locked"), At("locked/keep.mdb"), false);
    EXPECT_TRUE(QFileInfo::exists(At("locked/keep.mdb")));
    EXPECT_EQ(fakes.prompt.Texts().last(),
              "Error deleting file " + Stored("locked/keep.mdb") +
                  ".\nPossible causes: The file may be opened or the file path may "
                  "be invalid.");
}

TEST(UniqueFileName, DirectoryGetsATrailingBackslash) {
    CUniqueFileName names;
    QString folder = "C:\\Data";
    // SetDirectory takes the string by non-const reference and appends the backslash to the
    // caller's variable as well as to the stored directory; an empty string stays empty.
    names.SetDirectory(folder);
    EXPECT_EQ(folder, "C:\\Data\\");
    EXPECT_EQ(names.GetDirectory(), "C:\\Data\\");
    QString empty;
    names.SetDirectory(empty);
    EXPECT_EQ(names.GetDirectory(), "");
}

TEST_F(FileUtilitiesTest, UniqueNamesAreNewAndTakenExclusively) {
    QString folder = platform::ToStoredPath(dir.path());
    CUniqueFileName names;
    names.SetPrefix("i");
    names.SetExtension(".MDB");
    names.SetDirectory(folder);
    QStringList made;
    for (int i = 0; i < 50; ++i) {
        const QString path = names.MakeUniquePath();
        ASSERT_TRUE(path.startsWith(folder)) << path.toStdString();
        const QString name = path.mid(folder.size());
        EXPECT_TRUE(QRegularExpression("^I[0-9]{7}$").match(name).hasMatch()) << name.toStdString();
        EXPECT_EQ(names.GetNameWithoutFirstChar(), name.mid(1));
        // The file is made at once, so no later draw can give the name again.
        EXPECT_TRUE(QFileInfo::exists(At(name + ".MDB")));
        EXPECT_FALSE(made.contains(name));
        made << name;
    }
}

TEST_F(FileUtilitiesTest, UniqueNamesFailWhereNoFileCanBeMade) {
    CUniqueFileName names;
    names.SetPrefix("T");
    QString missing = Stored("missing");
    names.SetDirectory(missing);
    // A folder that does not exist gives an empty path instead of a name no file can be made for.
    EXPECT_EQ(names.MakeUniquePath(), "");
    QString folder = platform::ToStoredPath(dir.path());
    names.SetDirectory(folder);
    // A prefix containing ../ would put the file outside the folder and also gives an empty path.
    names.SetPrefix("../T");
    EXPECT_EQ(names.MakeUniquePath(), "");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 0);
}

} // namespace
