// A file written whole or not at all: a write that the disk cuts short leaves the older file of
// that name as it was and no new file beside it.
#include "platform/SaveFile.h"

#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(SaveFileTest, AWriteCutShortKeepsTheOlderFile) {
    // One large write (which the library passes on in one piece) and many small ones (which it
    // buffers): both are cut short by the limit.
    const struct {
        const char* name;
        int chunks;
        int chunkSize;
    } cases[] = {{"one write", 1, 9000}, {"many writes", 30, 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("page.html"));
        ASSERT_TRUE(platform::WriteWholeFile(path, "older page"));
        QSaveFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        bool committed = true;
        {
            testing_support::FileSizeLimit limit(1000);
            qint64 written = 0;
            for (int i = 0; i < c.chunks; ++i)
                written += file.write(QByteArray(c.chunkSize, 'n'));
            committed = platform::CommitSaveFile(file, written);
        }
        EXPECT_FALSE(committed);
        EXPECT_EQ(testing_support::ReadFileBytes(path), "older page");
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("page.html")});
    }
}

TEST(SaveFileTest, AWholeWriteReplacesTheFile) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("page.html"));
    ASSERT_TRUE(platform::WriteWholeFile(path, "older page"));
    EXPECT_TRUE(platform::WriteWholeFile(path, QByteArray(5000, 'n')));
    EXPECT_EQ(testing_support::ReadFileBytes(path), QByteArray(5000, 'n'));
    EXPECT_FALSE(platform::WriteWholeFile(folder.filePath(QStringLiteral("missing/page.html")), "x"));
}

} // namespace
