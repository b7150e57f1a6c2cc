/*
 * Exercises IniFile, which reads and writes sections and keys of a Windows-style settings file at
 * one path. The fixture points path at a file in a fresh temporary folder and lets tests write or
 * read its raw bytes. An IniFile made before the file changes still sees the new content, so it
 * reads the file at each call rather than once at construction.
 */
#include "platform/IniFile.h"

#include "tests/support/SpecialFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::IniFile;

namespace {

class IniFileTest : public ::testing::Test {
protected:
    QString Write(const QByteArray& content) {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return path;
    }
    QByteArray Read() const {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("ExambryWIN.ini"));
};

TEST_F(IniFileTest, MissingFileSectionOrKeyGivesDefault) {
    // The file does not exist yet, so each getter returns the default passed in.
    const IniFile ini(path);
    EXPECT_EQ(ini.GetString("Preference", "DefaultFontType", "Arial"), "Arial");
    EXPECT_EQ(ini.GetInt("Preference", "DefaultFontSize", 10), 10);
    EXPECT_TRUE(ini.GetBool("Preference", "AutoLoadTest", true));
    // A file holding only other sections still gives the default, and HasKey tells an absent key
    // apart from one that merely matches the default.
    Write("[Other]\nDefaultFontType=Courier\n");
    EXPECT_EQ(ini.GetString("Preference", "DefaultFontType", "Arial"), "Arial");
    EXPECT_FALSE(ini.HasKey("Preference", "DefaultFontType"));
}

// A FIFO or a device in place of a user's settings file reads as a missing file at once (a login
// must never wait on it), and the first setting written replaces it with a file.
TEST_F(IniFileTest, WhatIsNotAFileReadsAsMissingAndAWriteReplacesIt) {
    for (const testing_support::SpecialFile kind :
         {testing_support::SpecialFile::Fifo, testing_support::SpecialFile::Device}) {
        QFile::remove(path);
        ASSERT_TRUE(testing_support::MakeSpecialFile(kind, path)) << NameOf(kind);
        const IniFile ini(path);
        EXPECT_EQ(ini.GetString("Preference", "DefaultFontType", "Arial"), "Arial") << NameOf(kind);
        EXPECT_TRUE(ini.WriteString("Preference", "DefaultFontType", "Courier")) << NameOf(kind);
        EXPECT_TRUE(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink()) << NameOf(kind);
        EXPECT_EQ(ini.GetString("Preference", "DefaultFontType", "Arial"), "Courier") << NameOf(kind);
    }
}

TEST_F(IniFileTest, SectionsAndKeysIgnoreCaseAndValuesAreTrimmed) {
    // Spaces around keys and values are dropped, but a quoted value loses its quotes and keeps its
    // inner spaces.
    Write("; comment\r\n[Exambry for Windows]\r\n  DataBasePath = C:\\Data\\Exambry  \r\n"
          "Quoted=\"  spaced  \"\r\n");
    const IniFile ini(path);
    EXPECT_EQ(ini.GetString("EXAMBRY FOR WINDOWS", "databasepath"), "C:\\Data\\Exambry");
    EXPECT_EQ(ini.GetString("exambry for windows", "QUOTED"), "  spaced  ");
}

TEST_F(IniFileTest, NumbersAndFlagsReadAsTheLegacyReadersDo) {
    // GetInt takes the leading number (7abc gives 7) and yields 0, not the default, for text or an
    // empty value. GetBool is true only for 'true' in any case after trimming, so yes and 1 read
    // as false.
    Write("[P]\nA=12\nB=-3\nC=7abc\nD=abc\nE=\nF=TRUE\nG=True \nH=yes\nI=1\n");
    const IniFile ini(path);
    EXPECT_EQ(ini.GetInt("P", "A", 99), 12);
    EXPECT_EQ(ini.GetInt("P", "B", 99), -3);
    EXPECT_EQ(ini.GetInt("P", "C", 99), 7);
    EXPECT_EQ(ini.GetInt("P", "D", 99), 0);
    EXPECT_EQ(ini.GetInt("P", "E", 99), 0);
    EXPECT_TRUE(ini.GetBool("P", "F", false));
    EXPECT_TRUE(ini.GetBool("P", "G", false));
    EXPECT_FALSE(ini.GetBool("P", "H", true));
    EXPECT_FALSE(ini.GetBool("P", "I", true));
}

TEST_F(IniFileTest, WritingCreatesFileAndSectionAndKeepsOtherLines) {
    const IniFile ini(path);
    ASSERT_TRUE(ini.WriteString("Preference", "DefaultFontType", "Times New Roman"));
    EXPECT_EQ(ini.GetString("Preference", "DefaultFontType"), "Times New Roman");

    // The ini object was made before this content was written, and the writes below act on the new
    // content.
    Write("; keep me\r\n[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
    ASSERT_TRUE(ini.WriteInt("a", "Z", 5));      // new key lands in A, after its last line
    ASSERT_TRUE(ini.WriteBool("B", "Y", true));  // existing key replaced whatever its case
    ASSERT_TRUE(ini.WriteString("C", "k", "v")); // new section at the end
    // CR LF endings are kept. Z goes after x, before the blank line; Y keeps the new spelling of
    // its key; and C is added after a blank line.
    EXPECT_EQ(Read(),
              QByteArray("; keep me\r\n[A]\r\nx=1\r\nZ=5\r\n\r\n[B]\r\nY=true\r\n\r\n[C]\r\nk=v\r\n"));
    EXPECT_EQ(ini.Keys("a"), (QStringList{"x", "Z"}));
}

TEST_F(IniFileTest, DeletesKeysAndSectionsAndRefusesLineBreaks) {
    Write("[A]\nx=1\ny=2\n[B]\nz=3\n");
    const IniFile ini(path);
    ASSERT_TRUE(ini.DeleteKey("A", "X"));
    ASSERT_TRUE(ini.DeleteSection("b"));
    EXPECT_FALSE(ini.HasKey("A", "x"));
    EXPECT_EQ(ini.GetString("A", "y"), "2");
    EXPECT_FALSE(ini.HasKey("B", "z"));
    // A value holding a line break is refused and the file is left unchanged, so a value cannot
    // add a section.
    EXPECT_FALSE(ini.WriteString("A", "y", "two\n[Evil]\nkey=1"));
    EXPECT_EQ(ini.GetString("A", "y"), "2");
}

TEST_F(IniFileTest, ReadsLegacyWindows1252Text) {
    // The single non-UTF-8 byte is read as Windows-1252.
    Write("[P]\nName=Caf\xe9\n");
    EXPECT_EQ(IniFile(path).GetString("P", "Name"), QString::fromUtf8("Café"));
}

} // namespace
