#include "platform/Files.h"

#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {

void WriteFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

class FilesTest : public ::testing::Test {
protected:
    QString At(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST(Paths, ConvertSeparatorsBothWays) {
    EXPECT_EQ(ToNativePath("\\data\\Users\\U1"), "/data/Users/U1");
    EXPECT_EQ(ToStoredPath("/data/Users/U1"), "\\data\\Users\\U1");
    EXPECT_EQ(AppendSeparator("\\data"), "\\data\\");
    EXPECT_EQ(AppendSeparator("\\data\\"), "\\data\\");
    EXPECT_EQ(AppendSeparator("/data"), "/data/");
    EXPECT_EQ(StripSeparator("\\data\\\\"), "\\data");
    EXPECT_EQ(StripSeparator("\\"), "\\");
}

TEST(Paths, PlainFileNamesOnly) {
    for (const char* ok : {"Admin.mdb", "I1234567.MDB", "a b", ".hidden"})
        EXPECT_TRUE(IsPlainFileName(ok)) << ok;
    for (const char* bad : {"", ".", "..", "../x", "a/b", "a\\b", "/etc/passwd", "C:x"})
        EXPECT_FALSE(IsPlainFileName(bad)) << bad;
}

TEST_F(FilesTest, ResolvesNamesWithoutRegardToCaseExactFirst) {
    WriteFile(At("Admin.mdb"), "a");
    EXPECT_EQ(*ResolveInFolder(dir.path(), "ADMIN.mdb"), At("Admin.mdb"));
    EXPECT_EQ(ResolveFilePath(At("admin.MDB")), At("Admin.mdb"));
    WriteFile(At("ADMIN.mdb"), "b");
    EXPECT_EQ(*ResolveInFolder(dir.path(), "ADMIN.mdb"), At("ADMIN.mdb"));
    EXPECT_EQ(*ResolveInFolder(dir.path(), "New.mdb"), At("New.mdb")); // not there yet: name as given
    EXPECT_FALSE(ResolveInFolder(dir.path(), "../Admin.mdb"));
    EXPECT_FALSE(ResolveInFolder(dir.path(), ".."));
}

TEST_F(FilesTest, InsideFolderCheck) {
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
        EXPECT_EQ(IsInsideFolderWithoutLinks(folder, folder + u'/' + QString::fromLatin1(c.path)), c.inside)
            << c.folder << " " << c.path;
    }
}

TEST_F(FilesTest, CopyReplacesTargetAndRefusesSelfCopy) {
    WriteFile(At("src"), "new");
    WriteFile(At("dst"), "old");
    EXPECT_EQ(CopyFileReplace(At("src"), At("dst")), FileError::None);
    EXPECT_EQ(ReadFile(At("dst")), "new");
    EXPECT_EQ(CopyFileReplace(At("src"), At("src")), FileError::SameFile);
    EXPECT_EQ(CopyFileReplace(At("src"), dir.path() + "/./src"), FileError::SameFile);
    EXPECT_EQ(ReadFile(At("src")), "new");
    EXPECT_EQ(CopyFileReplace(At("missing"), At("dst")), FileError::SourceMissing);
    EXPECT_EQ(ReadFile(At("dst")), "new");
    // Nothing but the two files is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST_F(FilesTest, FailedCopyLeavesTheTargetWhole) {
    WriteFile(At("dst"), "old");
    QDir().mkdir(At("folder"));
    EXPECT_NE(CopyFileReplace(At("folder"), At("dst")), FileError::None);
    EXPECT_EQ(CopyFileReplace(At("dst"), At("nowhere/dst")), FileError::Io);
    EXPECT_EQ(ReadFile(At("dst")), "old");
}

TEST_F(FilesTest, NoReplaceOperationsRefuseAnExistingTarget) {
    WriteFile(At("a"), "A");
    WriteFile(At("b"), "B");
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

TEST_F(FilesTest, CreatesNewFilesExclusively) {
    EXPECT_EQ(CreateNewFile(At("u")), FileError::None);
    EXPECT_EQ(CreateNewFile(At("u")), FileError::TargetExists);
    EXPECT_EQ(CreateNewFile(At("no/such/u")), FileError::Io);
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

    const DeleteResult r = DeleteFilesInFolder(At("work"), "*.tmp");
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.deleted, 3);
    EXPECT_TRUE(QFileInfo::exists(At("work/keep.mdb")));
    EXPECT_TRUE(QFileInfo::exists(At("work/sub/c.tmp")));
    EXPECT_TRUE(QFileInfo::exists(At("outside/target.tmp")));

    EXPECT_FALSE(DeleteFilesInFolder(At("missing")).ok());
}

} // namespace
