// The Import Test command: reading the chosen file, the test name taken from its path, the
// dispatch by extension, and the command-line import of a test package, which deletes the file
// only after a successful import.
#include "model/ItemBank.h"
#include "model/RecordLists.h"
#include "platform/Files.h"
#include "shell/ImportTest.h"
#include "shell/TreeImportViews.h"
#include "shell/ViewTreeItemBank.h"
#include "system/BankSystem.h"
#include "tests/shell/WorkbenchFixture.h"
#include "tests/support/FakeServices.h"
#include "tests/support/PrintQString.h"
#include "tests/support/SpecialFiles.h"
#include "tests/support/TestFiles.h"
#include "tests/support/widgets/ModalDialogs.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testing_support::FakeServices;

TEST(ImportTestCommandTest, TheTitleIsTheFileNameBeforeItsLastDot) {
    const struct {
        const char* path;
        const char* title;
    } cases[] = {
        {"C:\\Tests\\Unit 1.RTF", "Unit 1"}, {"/home/lee/Final exam .tb", "Final exam"},
        {"/home/lee/a.b.exm", "a.b"},        {"/home/lee/noextension", ""},
        {"/home/lee.d/plain", ""},           {"Quiz.XML", "Quiz"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CImportTest::GetTitleFromPath(QString::fromLatin1(c.path)), QString::fromLatin1(c.title))
            << c.path;
}

// Each case runs ReadFileText on a path that fails in a different way, or on one readable file,
// and checks the result, the output text and the messages it shows.
TEST(ImportTestCommandTest, ReadingRefusesWhatCannotBeReadAndStopsAtAZeroByte) {
    FakeServices fakes;
    // Failed reads report through OK boxes. Allowing them lets the loop read their texts
    // afterwards.
    fakes.prompt.AllowOkBoxes();
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.rtf"));
    const QString empty = dir.filePath(QStringLiteral("empty.rtf"));
    const QString zero = dir.filePath(QStringLiteral("zero.rtf"));
    const QString large = dir.filePath(QStringLiteral("large.rtf"));
    const QString fifo = dir.filePath(QStringLiteral("fifo.rtf"));
    const QString device = dir.filePath(QStringLiteral("device.rtf"));
    // A fifo and a device node both exist but are not regular files, so each should be refused
    // with the same not-a-regular-file message as a directory.
    ASSERT_TRUE(testing_support::MakeSpecialFile(testing_support::SpecialFile::Fifo, fifo));
    ASSERT_TRUE(testing_support::MakeSpecialFile(testing_support::SpecialFile::Device, device));
    ASSERT_TRUE(testing_support::WriteFileBytes(empty, QByteArray()));
    // The explicit length of 22 covers the 21 visible bytes plus the literal's own terminating
    // zero. Without it, QByteArray would stop at the embedded zero and "trailing" would never
    // reach the file.
    ASSERT_TRUE(testing_support::WriteFileBytes(zero, QByteArray("{\\rtf1 caf\xe9}\0trailing", 22)));
    {
        QFile file(large);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // One byte over kMaxImportFileBytes is enough to trip the size check. Because resize
        // leaves the file sparse, the test never writes the full amount.
        ASSERT_TRUE(file.resize(CImportTest::kMaxImportFileBytes + 1)); // sparse: nothing is written
    }
    const struct {
        QString path;
        int result;
        QString text;
        QString message; // the start of the one message; empty: none
    } cases[] = {
        {missing, 0, {}, QStringLiteral("Could not open the file %1").arg(missing)},
        {dir.path(), 0, {}, platform::NotRegularFileMessage(dir.path())},
        {fifo, 0, {}, platform::NotRegularFileMessage(fifo)},
        {device, 0, {}, platform::NotRegularFileMessage(device)},
        {empty, 0, {}, QStringLiteral("Could not read file into memory.")},
        {zero, 1, QStringLiteral("{\\rtf1 caf\u00e9}"), {}},
        {large, 0, {}, QStringLiteral("The file %1 is larger than 64 MB").arg(large)},
    };
    // Only the zero-byte case succeeds. Its expected text stops before the zero, and the byte 0xE9
    // comes back as é.
    for (const auto& c : cases) {
        // Counting the records shown before the call means only this call's messages are compared,
        // not those of earlier cases.
        const std::size_t shown = fakes.prompt.Records().size();
        // Presetting the text shows that a failed read empties the output and a successful one
        // replaces it.
        QString text = QStringLiteral("left over");
        EXPECT_EQ(CImportTest::ReadFileText(c.path, text), c.result) << c.path.toStdString();
        EXPECT_EQ(text, c.text) << c.path.toStdString();
        const QStringList texts = fakes.prompt.Texts().mid(static_cast<qsizetype>(shown));
        if (c.message.isEmpty()) {
            EXPECT_TRUE(texts.isEmpty()) << c.path.toStdString();
            continue;
        }
        // Exactly one message is expected, and only its start is compared because the rest may
        // vary.
        ASSERT_EQ(texts.size(), 1) << c.path.toStdString();
        EXPECT_TRUE(texts.front().startsWith(c.message)) << texts.front().toStdString();
    }
}

// The command with its file dialog answered and its branches recorded.
class RecordingImportTest final : public CImportTest {
public:
    // All three constructor arguments are null. The test exercises only Run's reading and
    // dispatch, through the overrides below.
    RecordingImportTest() : CImportTest(nullptr, nullptr, nullptr) {}

    // This stands in for the file dialog. An empty chosenPath reports a cancel as 0, and the
    // chosen extension is handed back as given.
    int AskImportFile(QString& path, QString& extension) override {
        path = chosenPath;
        extension = chosenExtension;
        return chosenPath.isEmpty() ? 0 : 1;
    }
    // Each importer override records which branch ran and the text it was given, then returns
    // branchResult so the test can see Run pass it on.
    int ImportXml(const QString& path, const QString& text) override { return Record("xml", path, text); }
    int ImportTalentBridgeFile(const QString& path, const QString& text) override {
        return Record("tb", path, text);
    }
    int ImportRtfFile(const QString& path, const QString& text) override { return Record("rtf", path, text); }
    int ImportDOSTest(const QString& path, const QString& text) override { return Record("exm", path, text); }

    QString chosenPath;
    QString chosenExtension;
    QString branch;
    QString text;
    // The default of 1 is a successful import. A case sets 0 to check that a failing importer
    // makes Run return 0.
    int branchResult = 1;

private:
    // The path is ignored; only the text Run read from the file is kept.
    int Record(const char* name, const QString&, const QString& read) {
        branch = QString::fromLatin1(name);
        text = read;
        return branchResult;
    }
};

TEST(ImportTestCommandTest, TheExtensionChoosesTheImporterInAnyLetterCase) {
    FakeServices fakes;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("test.any"));
    // The file's own extension "any" matches none of the importers. The branch that runs therefore
    // follows chosenExtension alone, ignoring letter case, as the "XML", "Tb" and "RtF" cases
    // show.
    ASSERT_TRUE(testing_support::WriteFileBytes(file, "content"));
    const struct {
        const char* extension;
        const char* branch; // "": none runs
        int branchResult;
        int result;
    } cases[] = {
        {"xml", "xml", 1, 1}, {"XML", "xml", 1, 1}, {"Tb", "tb", 1, 1},   {"TB", "tb", 0, 0},
        {"rtf", "rtf", 1, 1}, {"RtF", "rtf", 1, 1}, {"EXM", "exm", 1, 1}, {"exm", "exm", 0, 0},
        {"txt", "", 1, 0},    {"", "", 1, 0},       {"xmlx", "", 1, 0},
    };
    for (const auto& c : cases) {
        // A fresh command for each case starts with an empty branch, so a case where no importer
        // runs cannot see a branch left over from the previous one.
        RecordingImportTest command;
        command.chosenPath = file;
        command.chosenExtension = QString::fromLatin1(c.extension);
        command.branchResult = c.branchResult;
        EXPECT_EQ(command.Run(), c.result) << c.extension;
        EXPECT_EQ(command.branch, QString::fromLatin1(c.branch)) << c.extension;
        if (!command.branch.isEmpty()) {
            EXPECT_EQ(command.text, QStringLiteral("content")) << c.extension;
        }
    }
    // These fakes allow no OK boxes, so an empty record list shows that "txt", "" and "xmlx"
    // produced no message at all.
    EXPECT_TRUE(fakes.prompt.Records().empty()); // an extension outside the four ends silently

    // A cancelled dialog and an unreadable file run no importer.
    RecordingImportTest cancelled;
    // With chosenPath empty, AskImportFile returns 0 and Run stops before reading anything.
    EXPECT_EQ(cancelled.Run(), 0);
    EXPECT_TRUE(cancelled.branch.isEmpty());
    RecordingImportTest empty;
    empty.chosenPath = dir.filePath(QStringLiteral("empty.xml"));
    empty.chosenExtension = QStringLiteral("xml");
    ASSERT_TRUE(testing_support::WriteFileBytes(empty.chosenPath, QByteArray()));
    // The empty file fails the read, which shows exactly one OK box. The importer is then never
    // reached.
    fakes.prompt.ExpectOk();
    EXPECT_EQ(empty.Run(), 0);
    EXPECT_TRUE(empty.branch.isEmpty());
    EXPECT_EQ(fakes.prompt.Texts(), QStringList{QStringLiteral("Could not read file into memory.")});
}

// The cases expect 10 n's plus " Objective" (20 characters) and 11 plus " Obj" (15). They also
// expect 16 plus " Obj" (20), 17 left at 17 with no suffix, and 60 cut down to 50.
TEST(TreeImportViewsTest, ImportedObjectiveNamesAreShaped) {
    const struct {
        int length;
        const char* suffix;
        int shapedLength;
    } cases[] = {{10, " Objective", 20}, {11, " Obj", 15}, {16, " Obj", 20}, {17, "", 17}, {60, "", 50}};
    for (const auto& c : cases) {
        // A name made of one repeated letter means only its length decides how it is shaped.
        const QString name(c.length, u'n');
        const QString shaped = CTreeImportViews::ShapeObjectiveName(name);
        EXPECT_EQ(shaped.size(), c.shapedLength) << c.length;
        EXPECT_TRUE(shaped.endsWith(QString::fromLatin1(c.suffix))) << c.length;
    }
}

// The command-line import on a real tree and data folder.
class StartupImportTest : public shell_testing::TreeTest {
protected:
    // The teacher must be logged in and the tree shown before ImportStartupXml can add a bank to
    // the tree. The imports report their outcome through OK boxes.
    void SetUp() override {
        TreeTest::SetUp();
        ASSERT_EQ(LogIn(teacher), 1);
        ShowTree(view);
        fakes.prompt.AllowOkBoxes();
    }

    // Wraps the given content in a testPackage root element with its namespace and writes it as
    // UTF-8 into the scratch folder.
    QString WritePackage(const QString& name, const QString& content) {
        const QString path = scratch.filePath(name);
        EXPECT_TRUE(testing_support::WriteFileBytes(
            path, QStringLiteral("<tp:testPackage xmlns:tp='urn:schema-exambry-com:testpackage'>%1"
                                 "</tp:testPackage>")
                      .arg(content)
                      .toUtf8()));
        return path;
    }

    CViewTreeItemBank view;
    QTemporaryDir scratch;
};

TEST_F(StartupImportTest, TheFileIsDeletedOnlyAfterASuccessfulImport) {
    const QString imported = WritePackage(
        QStringLiteral("good.xml"), QStringLiteral("<itembank name='Imported Bank'><objective name='Atoms'>"
                                                   "<question name='Q1' type='4' RTF='Why?'/></objective>"
                                                   "</itembank>"));
    // A package whose content fails schema validation still returns 1, but the file is kept.
    const QString invalid = WritePackage(QStringLiteral("invalid.xml"), QStringLiteral("<exam/>"));
    // The slash breaks the item-bank naming rules and triggers the rename dialog.
    const QString unnamed =
        WritePackage(QStringLiteral("refused.xml"),
                     QStringLiteral("<itembank name='Bad/Name'><objective name='A'/></itembank>"));
    // An XML file whose root is not a test package.
    const QString other = scratch.filePath(QStringLiteral("quiz.xml"));
    ASSERT_TRUE(testing_support::WriteFileBytes(other, "<quiz id='1'/>"));

    // Only the refused name returns 0. A missing file returns 1 and counts as not kept simply
    // because it never existed.
    const struct {
        QString path;
        int result;
        bool kept;
        const char* message;
    } cases[] = {
        {imported, 1, false, "Import complete."},
        {invalid, 1, true, "Schema validation error: "},
        // A name the item-bank rules refuse is named, and the import fails when its renaming is
        // cancelled.
        {unnamed, 0, true, "The character (/) is not allowed in the item bank name. Please try again."},
        {other, 1, true, nullptr}, // no test package: neither imported nor deleted
        {scratch.filePath(QStringLiteral("none.xml")), 1, false, "Unable to open/read "},
    };
    for (const auto& c : cases) {
        const std::size_t shown = fakes.prompt.Records().size();
        // Rejecting the rename dialog (dlg421) cancels the renaming, which makes the import of the
        // refused bank fail.
        if (c.path == unnamed)
            testing_support::AnswerNextModal(QStringLiteral("dlg421"),
                                             [](QDialog& dialog) { dialog.reject(); });
        // A fresh command per case, on the real view and system, so that a successful import
        // reaches the tree and the item-bank list.
        CImportTest command(&view, system.get(), nullptr);
        EXPECT_EQ(command.ImportStartupXml(c.path), c.result) << c.path.toStdString();
        // The file must be gone only after the successful import; every other case keeps its file.
        EXPECT_EQ(QFile::exists(c.path), c.kept) << c.path.toStdString();
        const QStringList texts = fakes.prompt.Texts().mid(static_cast<qsizetype>(shown));
        // Only the first new message is checked against the expected start. A null message means
        // the case must show none.
        if (c.message)
            EXPECT_TRUE(!texts.isEmpty() && texts.front().startsWith(QString::fromLatin1(c.message)))
                << c.path.toStdString() << ": " << texts.join(u'|').toStdString();
        else
            EXPECT_TRUE(texts.isEmpty()) << texts.join(u'|').toStdString();
    }
    // The imported item bank is listed and shown in the tree.
    const CItemBank* bank = system->GetItemBankList()->FindByName(QStringLiteral("Imported Bank"));
    // The good package's bank must be listed after the loop, and the bank with the refused name
    // must not.
    ASSERT_NE(bank, nullptr);
    EXPECT_NE(Child(view.GetItemBankFolder(), QStringLiteral("Imported Bank")), nullptr);
    EXPECT_EQ(system->GetItemBankList()->FindByName(QStringLiteral("Bad/Name")), nullptr);
}

} // namespace
