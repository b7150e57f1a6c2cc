/*
 * Tests how the workstation folder is found and how a user name becomes part of a file name. The
 * environment variable wins over a non-empty fallback. An encoded name must always make a single
 * plain file name inside the folder, within 255 bytes, with no dots, different for every different
 * input, lower-cased, and percent-escaped.
 */
#include "platform/Workstation.h"

#include "platform/Paths.h"

#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(Workstation, FolderComesFromTheEnvironmentFirst) {
    // Saved for restoring afterwards; it is set again only when it was non-empty before.
    const QByteArray saved = qgetenv("EXAMBRY_WORKSTATION_DIR");
    qputenv("EXAMBRY_WORKSTATION_DIR", "/srv/ws");
    EXPECT_EQ(WorkstationFolder(), "/srv/ws");
    qunsetenv("EXAMBRY_WORKSTATION_DIR");
    EXPECT_FALSE(WorkstationFolder().isEmpty());
    if (!saved.isEmpty())
        qputenv("EXAMBRY_WORKSTATION_DIR", saved);
}

TEST(Workstation, EncodedNamesStayInsideTheFolderAndStayDistinct) {
    // Inputs that try path traversal, separators, a drive prefix, non-ASCII text, very long names,
    // an embedded NUL and the empty name.
    const QString names[] = {"teacher1",
                             "../../etc/passwd",
                             "..",
                             ".",
                             "a/b",
                             "a\\b",
                             "a%2Fb",
                             "C:x",
                             "Jos\u00e9 M\u00fcller",
                             "\u6559\u5e08",
                             QString(300, QChar(0x00e9)),
                             QString(300, QChar(0x00e9)) + "x",
                             QString::fromUtf8("nul\0x", 5),
                             ""};
    QTemporaryDir dir;
    QSet<QString> seen;
    for (const QString& name : names) {
        const QString part = EncodeNameForFileName(name);
        const QString file = "KVSignature" + part + ".dat";
        EXPECT_TRUE(IsPlainFileName(file)) << name.toStdString();
        EXPECT_FALSE(part.contains('.')) << name.toStdString();
        // The whole name with prefix and suffix must fit 255 UTF-8 bytes, even for 300 two-byte
        // characters.
        EXPECT_LE(file.toUtf8().size(), 255) << name.size();
        EXPECT_TRUE(IsInsideFolder(dir.path(), file));
        // No two inputs may share a part, including the two 300-character names that differ only
        // in a trailing "x", so shortening must still keep them apart.
        EXPECT_FALSE(seen.contains(part)) << name.toStdString();
        seen.insert(part);
    }
}

TEST(Workstation, EncodingFoldsCaseAndKeepsPlainNamesReadable) {
    // Case is folded, so names that differ only in letter case map to the same file.
    EXPECT_EQ(EncodeNameForFileName("Teacher_1"), "teacher_1");
    EXPECT_EQ(EncodeNameForFileName("TEACHER_1"), "teacher_1");
    EXPECT_EQ(EncodeNameForFileName("a b"), "a%20b");
    // É is lower-cased first, then its UTF-8 bytes are percent-escaped.
    EXPECT_EQ(EncodeNameForFileName("\u00c9"), "%C3%A9");
}

} // namespace
