/*
 * Checks the platform file helpers on a real temporary folder. It covers conversion between stored
 * backslash paths and native ones, checks that a name or path stays inside a folder, and name
 * resolution that ignores case. It also covers copies and renames with and without replacing,
 * removal guarded by open marks, creation modes under the file mask, group names, pattern
 * deletion, and reads that open only regular files without blocking. The fixture gives each test
 * its own QTemporaryDir, and At joins a name onto it. WriteFile and ReadFile set up and inspect
 * file contents.
 */
#include "platform/Files.h"

#include "platform/Paths.h"
#include "tests/support/FileModes.h"
#include "tests/support/SpecialFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <grp.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace platform;

namespace {

// ASSERT inside a void helper returns only from the helper, so a failed open skips the write but
// the calling test goes on.
void WriteFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    // The open result is not checked: a file that cannot be opened reads as an empty array, which
    // the tests compare against the expected contents.
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

class FilesTest : public ::testing::Test {
protected:
    QString At(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST(Paths, ConvertSeparatorsBothWays) {
    // Stored paths use backslashes and native ones use forward slashes; these two functions swap
    // one kind for the other.
    EXPECT_EQ(ToNativePath("\\data\\Users\\U1"), "/data/Users/U1");
    EXPECT_EQ(ToStoredPath("/data/Users/U1"), "\\data\\Users\\U1");
    // AppendSeparator adds a separator of the kind the path already uses, and leaves a path that
    // already ends in one as it is.
    EXPECT_EQ(AppendSeparator("\\data"), "\\data\\");
    EXPECT_EQ(AppendSeparator("\\data\\"), "\\data\\");
    EXPECT_EQ(AppendSeparator("/data"), "/data/");
    // Every trailing separator is removed, but a path that is only a separator keeps it, so the
    // root is never stripped to empty.
    EXPECT_EQ(StripSeparator("\\data\\\\"), "\\data");
    EXPECT_EQ(StripSeparator("\\"), "\\");
}

TEST(Paths, PlainFileNamesOnly) {
    // A plain name is a single path component. Dot files count; an empty name, '.', '..', any
    // slash or backslash, an absolute path and a drive-style colon do not.
    for (const char* ok : {"Admin.mdb", "I1234567.MDB", "a b", ".hidden"})
        EXPECT_TRUE(IsPlainFileName(ok)) << ok;
    for (const char* bad : {"", ".", "..", "../x", "a/b", "a\\b", "/etc/passwd", "C:x"})
        EXPECT_FALSE(IsPlainFileName(bad)) << bad;
}

TEST_F(FilesTest, ResolvesNamesWithoutRegardToCaseExactFirst) {
    WriteFile(At("Admin.mdb"), "a");
    // With only Admin.mdb present, any case of the name finds it. Once ADMIN.mdb also exists, the
    // exact spelling wins.
    EXPECT_EQ(*ResolveInFolder(dir.path(), "ADMIN.mdb"), At("Admin.mdb"));
    EXPECT_EQ(ResolveFilePath(At("admin.MDB")), At("Admin.mdb"));
    WriteFile(At("ADMIN.mdb"), "b");
    EXPECT_EQ(*ResolveInFolder(dir.path(), "ADMIN.mdb"), At("ADMIN.mdb"));
    EXPECT_EQ(*ResolveInFolder(dir.path(), "New.mdb"), At("New.mdb")); // not there yet: name as given
    // A name that would step out of the folder gives no result at all, rather than a path.
    EXPECT_FALSE(ResolveInFolder(dir.path(), "../Admin.mdb"));
    EXPECT_FALSE(ResolveInFolder(dir.path(), ".."));
}

TEST_F(FilesTest, InsideFolderCheck) {
    // The path need not exist. A '..' that climbs above the folder, an absolute path, and the
    // folder itself ('.') are refused.
    EXPECT_TRUE(IsInsideFolder(dir.path(), "Users/U1/x.ini"));
    EXPECT_FALSE(IsInsideFolder(dir.path(), "../x"));
    EXPECT_FALSE(IsInsideFolder(dir.path(), "Users/../../x"));
    EXPECT_FALSE(IsInsideFolder(dir.path(), "/etc/passwd"));
    EXPECT_FALSE(IsInsideFolder(dir.path(), "."));
}

TEST_F(FilesTest, InsideFolderWithoutLinksRefusesEveryLinkBelowTheFolder) {
    ASSERT_TRUE(QDir(dir.path()).mkpath("data/Users/U1"));
    ASSERT_TRUE(QDir(dir.path()).mkpath("outside/sub"));
    ASSERT_TRUE(QFile::link(At("outside"), At("data/Depository"))); // leads out of the folder
    ASSERT_TRUE(QFile::link(At("data/Users"), At("data/Alias")));   // stays inside, still a link
    ASSERT_TRUE(QFile::link(At("nowhere"), At("data/Dangling")));
    ASSERT_TRUE(QFile::link(At("data"), At("via"))); // the folder itself may be reached through a link
    // Every link below the folder is refused: one that leads out (Depository), one that stays
    // inside (Alias) and one that leads nowhere (Dangling). Any path under such a link is refused
    // too. An empty path, meaning the folder itself, is refused as well. The folder may itself be
    // a link (via), and paths below it are then judged as they are under data.
    const struct {
        const char* folder;
        const char* path;
        bool inside;
    } cases[] = {
        {"data", "Users/U1", true},    {"data", "Users/U1/new.ini", true}, // not there yet
        {"data", "Depository", false}, {"data", "Depository/sub", false},      {"data", "Alias/U1", false},
        {"data", "Dangling", false},   {"data", "Users/../../outside", false}, {"data", "", false},
        {"via", "Users/U1", true},     {"via", "Depository", false},
    };
    for (const auto& c : cases) {
        const QString folder = At(QString::fromLatin1(c.folder));
        // The path is built as folder plus '/' plus the relative part, so an empty part gives the
        // folder with a trailing slash.
        EXPECT_EQ(IsInsideFolderWithoutLinks(folder, folder + u'/' + QString::fromLatin1(c.path)), c.inside)
            << c.folder << " " << c.path;
    }
}

TEST_F(FilesTest, CopyReplacesTargetAndRefusesSelfCopy) {
    WriteFile(At("src"), "new");
    WriteFile(At("dst"), "old");
    EXPECT_EQ(CopyFileReplace(At("src"), At("dst")), FileError::None);
    EXPECT_EQ(ReadFile(At("dst")), "new");
    // The same file is detected even when the second path is spelled with './', and the source is
    // left as it was.
    EXPECT_EQ(CopyFileReplace(At("src"), At("src")), FileError::SameFile);
    EXPECT_EQ(CopyFileReplace(At("src"), dir.path() + "/./src"), FileError::SameFile);
    EXPECT_EQ(ReadFile(At("src")), "new");
    // A missing source fails before the target is touched.
    EXPECT_EQ(CopyFileReplace(At("missing"), At("dst")), FileError::SourceMissing);
    EXPECT_EQ(ReadFile(At("dst")), "new");
    // Nothing but the two files is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST_F(FilesTest, FailedCopyLeavesTheTargetWhole) {
    WriteFile(At("dst"), "old");
    QDir().mkdir(At("folder"));
    // Copying from a folder fails with some error, and copying into a folder that does not exist
    // fails as Io.
    EXPECT_NE(CopyFileReplace(At("folder"), At("dst")), FileError::None);
    EXPECT_EQ(CopyFileReplace(At("dst"), At("nowhere/dst")), FileError::Io);
    // Neither failure disturbs the existing target.
    EXPECT_EQ(ReadFile(At("dst")), "old");
}

TEST_F(FilesTest, NoReplaceOperationsRefuseAnExistingTarget) {
    WriteFile(At("a"), "A");
    WriteFile(At("b"), "B");
    // Both no-replace operations refuse when the target exists and leave it intact. A rename onto
    // a free name moves the file, and renaming a source that has already moved away is
    // SourceMissing.
    EXPECT_EQ(RenameNoReplace(At("a"), At("b")), FileError::TargetExists);
    EXPECT_EQ(ReadFile(At("b")), "B");
    EXPECT_EQ(CopyFileNoReplace(At("a"), At("b")), FileError::TargetExists);
    EXPECT_EQ(ReadFile(At("b")), "B");
    EXPECT_EQ(RenameNoReplace(At("a"), At("c")), FileError::None);
    EXPECT_FALSE(QFileInfo::exists(At("a")));
    EXPECT_EQ(ReadFile(At("c")), "A");
    EXPECT_EQ(RenameNoReplace(At("a"), At("d")), FileError::SourceMissing);
    EXPECT_EQ(CopyFileNoReplace(At("c"), At("e")), FileError::None);
    EXPECT_EQ(ReadFile(At("e")), "A");
}

TEST_F(FilesTest, AFileIsRemovedOnlyWhileNoOneMarksItOpen) {
    WriteFile(At("bank"), "rows");
    {
        // Marks are shared: a second mark on the same file is held alongside the first.
        FileOpenMark first(At("bank"));
        FileOpenMark second(At("bank"));
        ASSERT_TRUE(first.IsHeld());
        ASSERT_TRUE(second.IsHeld()) << "any number of connections share the file";
        // Removal is refused while any mark is held, and the content stays.
        EXPECT_EQ(RemoveFileUnlessOpen(At("bank")), FileError::InUse);
        EXPECT_EQ(ReadFile(At("bank")), "rows");
    }
    {
        // Closing another descriptor of the file, as the database engine does, keeps the mark.
        FileOpenMark mark(At("bank"));
        QFile other(At("bank"));
        ASSERT_TRUE(other.open(QIODevice::ReadOnly));
        other.close();
        EXPECT_EQ(RemoveFileUnlessOpen(At("bank")), FileError::InUse);
    }
    // Once every mark has gone out of scope the file can be removed. A second removal finds
    // nothing, and a mark on a missing file is not held.
    EXPECT_EQ(RemoveFileUnlessOpen(At("bank")), FileError::None);
    EXPECT_FALSE(QFileInfo::exists(At("bank")));
    EXPECT_EQ(RemoveFileUnlessOpen(At("bank")), FileError::SourceMissing);
    EXPECT_FALSE(FileOpenMark(At("bank")).IsHeld());
}

TEST_F(FilesTest, CreatesNewFilesExclusively) {
    EXPECT_EQ(CreateNewFile(At("u")), FileError::None);
    EXPECT_EQ(CreateNewFile(At("u")), FileError::TargetExists);
    EXPECT_EQ(CreateNewFile(At("no/such/u")), FileError::Io);
}

TEST_F(FilesTest, NewFilesAndFoldersTakeTheirModeFromTheMask) {
    using testing_support::ModeOf;
    // The program's mask, and others: the mask decides, not the mode of a file replaced or copied.
    for (const mode_t mask : {mode_t{007}, mode_t{077}, mode_t{022}}) {
        // Holds the given mask for the duration of this pass of the loop.
        const testing_support::ScopedFileMask scoped(mask);
        QTemporaryDir work;
        const auto at = [&work](const char* name) { return work.filePath(QString::fromLatin1(name)); };
        WriteFile(at("source"), "data");
        // The source is made owner read-only and the private target owner read-write. A copy that
        // took either file's mode would then differ from the mode the mask gives.
        ASSERT_TRUE(QFile::setPermissions(at("source"), QFile::ReadOwner));
        WriteFile(at("private"), "old");
        ASSERT_TRUE(QFile::setPermissions(at("private"), QFile::ReadOwner | QFile::WriteOwner));

        // Example: with mask 022 a file is expected at 0644 and a folder at 02755. The 02000 bit
        // is set-group-ID on the folder.
        const int file = static_cast<int>(0666 & ~mask);
        const int folder = static_cast<int>(02000 | (0777 & ~mask));
        // The operations run in the order the braces list them, so 'private' has been replaced by
        // the source before the checks below read its mode and content.
        const struct {
            const char* what;
            FileError result;
            const char* path;
            int mode;
        } cases[] = {
            {"created", CreateNewFile(at("new")), "new", file},
            {"copied to a new name", CopyFileNoReplace(at("source"), at("copy")), "copy", file},
            {"copied with replace to a new name", CopyFileReplace(at("source"), at("fresh")), "fresh", file},
            {"copied over a private file", CopyFileReplace(at("source"), at("private")), "private", file},
            {"folder", MakeSharedFolder(at("folder")), "folder", folder},
        };
        for (const auto& c : cases) {
            EXPECT_EQ(c.result, FileError::None) << c.what;
            EXPECT_EQ(ModeOf(at(c.path)), c.mode) << c.what << " with the mask 0" << std::oct << mask;
        }
        // The copy over private replaced its content with the source's. The six entries counted
        // next are source, private, new, copy, fresh and folder.
        EXPECT_EQ(ReadFile(at("private")), "data");
        // Nothing is left beside the targets.
        EXPECT_EQ(QDir(work.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
                  6);
    }
}

TEST_F(FilesTest, SharedFoldersArePlainNewFolders) {
    // A second call, or a call on a path held by a file, reports TargetExists. A missing parent
    // gives Io, and no parent folders are made.
    EXPECT_EQ(MakeSharedFolder(At("a")), FileError::None);
    EXPECT_EQ(MakeSharedFolder(At("a")), FileError::TargetExists);
    WriteFile(At("file"), "x");
    EXPECT_EQ(MakeSharedFolder(At("file")), FileError::TargetExists);
    EXPECT_EQ(MakeSharedFolder(At("no/such/folder")), FileError::Io);
    EXPECT_FALSE(QFileInfo::exists(At("no")));
}

TEST_F(FilesTest, CopyWithReplaceReplacesALinkWithoutFollowingIt) {
    WriteFile(At("source"), "new");
    WriteFile(At("elsewhere"), "keep");
    ASSERT_TRUE(QFile::link(At("elsewhere"), At("target")));
    // The link at target is replaced by a regular file holding the copy, while the file it pointed
    // to keeps its content.
    EXPECT_EQ(CopyFileReplace(At("source"), At("target")), FileError::None);
    EXPECT_FALSE(QFileInfo(At("target")).isSymLink());
    EXPECT_EQ(ReadFile(At("target")), "new");
    EXPECT_EQ(ReadFile(At("elsewhere")), "keep");
}

TEST_F(FilesTest, GroupNameOfAFile) {
    WriteFile(At("mine"), "x");
    // A new file in the temporary folder is expected to carry the effective group, whose name
    // comes from the group database.
    const group* own = ::getgrgid(::getegid());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(FileGroupName(At("mine")), QString::fromLocal8Bit(own->gr_name));
    // A missing file gives a null string.
    EXPECT_EQ(FileGroupName(At("missing")), QString());
    if (::geteuid() != 0)
        return;                       // only root can give a file to another group
    constexpr gid_t kUnnamed = 54329; // a number no group of the system is likely to have
    // The test needs a gid with no group entry, so that the name falls back to the number in
    // decimal.
    ASSERT_EQ(::getgrgid(kUnnamed), nullptr);
    ASSERT_EQ(::chown(QFile::encodeName(At("mine")).constData(), -1, kUnnamed), 0);
    EXPECT_EQ(FileGroupName(At("mine")), QStringLiteral("54329"));
}

TEST_F(FilesTest, DeletesFilesOfOneFolderOnly) {
    QDir(dir.path()).mkpath("work/sub");
    QDir(dir.path()).mkpath("outside");
    WriteFile(At("work/a.tmp"), "1");
    WriteFile(At("work/b.TMP"), "1");
    WriteFile(At("work/keep.mdb"), "1");
    WriteFile(At("work/sub/c.tmp"), "1");
    WriteFile(At("outside/target.tmp"), "1");
    QFile::link(At("outside/target.tmp"), At("work/link.tmp"));

    // The pattern matches ignoring case (b.TMP goes) and does not descend into sub. link.tmp
    // itself is removed without touching the file it leads to, so three files are deleted.
    const DeleteResult r = DeleteFilesInFolder(At("work"), "*.tmp");
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.deleted, 3);
    EXPECT_TRUE(QFileInfo::exists(At("work/keep.mdb")));
    EXPECT_TRUE(QFileInfo::exists(At("work/sub/c.tmp")));
    EXPECT_TRUE(QFileInfo::exists(At("outside/target.tmp")));

    // A folder that does not exist reports a failure.
    EXPECT_FALSE(DeleteFilesInFolder(At("missing")).ok());
}

} // namespace

// Whatever stands at a path, opening it for reading answers at once; only a regular file (or a
// link to one) opens, and the copies refuse anything else as a missing source.
TEST_F(FilesTest, OnlyRegularFilesOpenForReadingAndNothingBlocks) {
    WriteFile(At("plain.txt"), "0123456789");
    ASSERT_TRUE(QFile::link(At("plain.txt"), At("link.txt")));
    // A link to a regular file opens like the file itself. A missing file reports Missing and
    // leaves the QFile closed.
    for (const auto& [name, expected] :
         {std::pair{"plain.txt", ReadOpen::Ok}, std::pair{"link.txt", ReadOpen::Ok},
          std::pair{"missing.txt", ReadOpen::Missing}}) {
        QFile file(At(name));
        EXPECT_EQ(OpenForReading(file), expected) << name;
        EXPECT_EQ(file.isOpen(), expected == ReadOpen::Ok) << name;
        EXPECT_EQ(IsRegularFile(At(name)), expected == ReadOpen::Ok) << name;
    }
    // For each special kind, opening reports NotRegular and nothing stays open. Both copies report
    // SourceMissing and create no file named copy.
    for (const testing_support::SpecialFile kind : testing_support::kSpecialFiles) {
        const QString path = At(QStringLiteral("special-%1").arg(static_cast<int>(kind)));
        ASSERT_TRUE(testing_support::MakeSpecialFile(kind, path)) << NameOf(kind);
        QFile file(path);
        EXPECT_EQ(OpenForReading(file), ReadOpen::NotRegular) << NameOf(kind);
        EXPECT_FALSE(file.isOpen()) << NameOf(kind);
        EXPECT_FALSE(IsRegularFile(path)) << NameOf(kind);
        EXPECT_EQ(CopyFileReplace(path, At("copy")), FileError::SourceMissing) << NameOf(kind);
        EXPECT_EQ(CopyFileNoReplace(path, At("copy")), FileError::SourceMissing) << NameOf(kind);
        EXPECT_FALSE(QFileInfo::exists(At("copy"))) << NameOf(kind);
    }
}

TEST_F(FilesTest, ReadingAtMostACapShowsAFileOverItAsLonger) {
    WriteFile(At("ten"), "0123456789");
    // ReadAtMost returns up to cap + 1 bytes, so a file longer than the cap shows itself by one
    // extra byte. Cap 4 gives '01234', cap 9 gives all ten bytes, and caps of 10 or more give the
    // file as it is. The 64 MiB cap checks that the buffer is not reserved at cap size.
    for (const auto& [cap, expected] :
         {std::pair{qint64(4), "01234"}, std::pair{qint64(9), "0123456789"},
          std::pair{qint64(10), "0123456789"}, std::pair{qint64(1 << 26), "0123456789"}}) {
        QFile file(At("ten"));
        ASSERT_EQ(OpenForReading(file), ReadOpen::Ok);
        const QByteArray bytes = ReadAtMost(file, cap);
        EXPECT_EQ(bytes, QByteArray(expected)) << cap;
        // What is kept follows the file, not the cap.
        EXPECT_LT(bytes.capacity(), 1024) << cap;
    }
}
