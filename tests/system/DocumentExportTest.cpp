// File > Export of a test and of an item bank after the options: the RTF that pandoc and unrtf
// read back, the HTML page with its folders, and the chosen file left whole by every export that
// does not finish.
#include "system/DocumentExport.h"

#include "model/ItemBank.h"
#include "model/Question.h"
#include "model/RecordLists.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "model/TestQuestionList.h"
#include "richtext/rtf/RtfToHtml.h"
#include "system/UserPreference.h"
#include "tests/support/ExportReaders.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestFiles.h"
#include "tests/support/datafolder/SystemTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace document_export;
using system_testing::BankSystemTest;
using testing_support::InOrder;

// Wraps plain text in a minimal RTF document: one font, Arial, at \fs24, which is 12 pt since RTF
// sizes are in half-points.
QString Rtf(const QString& text) {
    return QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\f0\\fs24 %1\\par}").arg(text);
}

// Replaces the whole file. A failed ASSERT here returns from this helper only, and the calling
// test goes on.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Pat's Midterm of two versions holds two Multiple-Choice questions of three choices. Version A
// puts the Mitosis question first with its choices in their own order and the Nucleus question's
// choices reversed; version B keeps the test's order and reverses the Mitosis choices.
class DocumentExportTest : public BankSystemTest {
protected:
    // The base SetUp must run first. Pat must be logged in before the test can be loaded, and the
    // test must be loaded before its questions can be arranged.
    void SetUp() override {
        BankSystemTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        pat = AddUser(QStringLiteral("Pat"));
        biology = AddItemBank(QStringLiteral("Biology"), pat);
        cells = AddObjective(biology, QStringLiteral("Cells"));
        nucleus = AddMultipleChoice(
            QStringLiteral("Nucleus"), QStringLiteral("Which organelle holds the genes?"),
            {QStringLiteral("Nucleus"), QStringLiteral("Ribosome"), QStringLiteral("Vacuole")});
        mitosis = AddMultipleChoice(
            QStringLiteral("Mitosis"), QStringLiteral("What does mitosis make?"),
            {QStringLiteral("Two cells"), QStringLiteral("Four spores"), QStringLiteral("One egg")});
        midterm = AddTest(QStringLiteral("Midterm"), pat,
                          {QuestionEntry(biology, cells, nucleus, QStringLiteral("Nucleus"), 2),
                           QuestionEntry(biology, cells, mitosis, QStringLiteral("Mitosis"), 2)},
                          system_testing::kNoSecondaryUsers, 2);
        ASSERT_EQ(LogIn(pat), 1);
        test = Test(midterm);
        ASSERT_EQ(system->LoadTest(test), 1);
        // The Nucleus entry: position 2 in version A and 1 in B. Its choices are "CBA" in A and
        // "ABC" in B, so the right answer, choice 1 "Nucleus", moves to 3 in A and stays 1 in B.
        Arrange(*test->GetTestQuestions().GetAt(0), {2, 1}, QStringLiteral("CBA;ABC;"), {3, 1});
        // The Mitosis entry: position 1 in A and 2 in B. Its choices are "ABC" in A and reversed
        // to "CBA" in B, so its answer is 1 in A and 3 in B.
        Arrange(*test->GetTestQuestions().GetAt(1), {1, 2}, QStringLiteral("ABC;CBA;"), {1, 3});
        preferences = system->GetPreferences();
        ASSERT_NE(preferences, nullptr);
        preferences->SetTestSectionMask(0x4 | 0x8);
        preferences->SetTestPrintMode(1);
        // Version 0 exports every version, as the first test shows;
        // TheChosenVersionAloneIsExported sets 2 for version B alone.
        preferences->SetVersionToPrint(0);
        // The export's message boxes go to the fake prompt, and the tests read them back through
        // Texts() and Records().
        fakes.prompt.AllowOkBoxes();
    }

    // Each question has the RTF-wrapped text and one RTF choice per list entry. Its choice count
    // equals the list size, and choice 1 is marked as the answer.
    int AddMultipleChoice(const QString& name, const QString& text, const QStringList& choices) {
        return AddQuestion(biology, cells, 2, name, [&](CQuestion& question) {
            question.SetText(Rtf(text));
            question.AnswersList().clear();
            for (const QString& choice : choices)
                question.AnswersList() << Rtf(choice);
            question.SetChoiceCount(static_cast<int>(choices.size()));
            question.SetAnswer(1);
        });
    }

    // positions and answers hold version A then B. orders holds one letter per choice for each
    // version, each version's order closed by ";".
    static void Arrange(CTestQuestion& entry, std::array<int, 2> positions, const QString& orders,
                        std::array<int, 2> answers) {
        for (int version = 0; version < 2; ++version) {
            entry.SetVersionPosition(version, positions[version]);
            entry.SetVersionAnswer(version, answers[version]);
        }
        entry.AppendVersionOrder(orders, true);
    }

    QString Path(const QString& name) const { return folder.filePath(name); }

    // Each export goes through preferences, which carry the target path, and a new
    // CDocumentExport; the returned code is compared with kExported and the other results.
    int ExportTestTo(const QString& path) {
        preferences->SetTestExportPath(path);
        return CDocumentExport(*system, *preferences).ExportTest(*test);
    }

    int ExportItemBankTo(const QString& path) {
        preferences->SetItemBankExportPath(path);
        // 1 lists every question of the bank; SelectedQuestionsListOnlyWhatTheTreeChose uses 2 for
        // the selected questions only.
        preferences->SetQuestionsToPrint(1);
        return CDocumentExport(*system, *preferences).ExportItemBank(*Bank(biology));
    }

    QTemporaryDir folder;
    int pat = 0;
    int biology = 0;
    int cells = 0;
    int nucleus = 0;
    int mitosis = 0;
    int midterm = 0;
    CTest* test = nullptr;
    CUserPreference* preferences = nullptr;
};

// The order follows from Arrange. Version A has Mitosis first with its choices as written, then
// Nucleus with its choices reversed; version B has Nucleus as written, then Mitosis reversed.
const QStringList kVersionA{QStringLiteral("Version: A"), QStringLiteral("What does mitosis make?"),
                            QStringLiteral("Two cells"),  QStringLiteral("Four spores"),
                            QStringLiteral("One egg"),    QStringLiteral("Which organelle holds the genes?"),
                            QStringLiteral("Vacuole"),    QStringLiteral("Ribosome"),
                            QStringLiteral("Nucleus")};
const QStringList kVersionB{QStringLiteral("Version: B"), QStringLiteral("Which organelle holds the genes?"),
                            QStringLiteral("Nucleus"),    QStringLiteral("Ribosome"),
                            QStringLiteral("Vacuole"),    QStringLiteral("What does mitosis make?"),
                            QStringLiteral("One egg"),    QStringLiteral("Four spores"),
                            QStringLiteral("Two cells")};

TEST_F(DocumentExportTest, TheExportedRtfReadsBackInEachVersionsOrderInPandocAndUnrtf) {
    const QString target = Path(QStringLiteral("midterm.rtf"));
    ASSERT_EQ(ExportTestTo(target), kExported);
    EXPECT_EQ(fakes.prompt.Texts().back(), kTestDone);
    const struct {
        const char* reader;
        QString (*read)(const QString&);
    } readers[] = {{"pandoc", testing_support::PandocText}, {"unrtf", testing_support::UnrtfText}};
    for (const auto& reader : readers) {
        SCOPED_TRACE(reader.reader);
        const QString text = reader.read(target);
        EXPECT_TRUE(InOrder(text, kVersionA + kVersionB));
    }
    // A test export drops the choices' hanging indent; the version heading stays asked for.
    EXPECT_FALSE(testing_support::ReadFileBytes(target).contains("\\fi-900"));
    // Exporting does not clear the version heading bit from the test section mask.
    EXPECT_NE(preferences->GetTestSectionMask() & kVersionHeading, 0u);
}

TEST_F(DocumentExportTest, TheChosenVersionAloneIsExported) {
    preferences->SetVersionToPrint(2);
    const QString target = Path(QStringLiteral("b.rtf"));
    ASSERT_EQ(ExportTestTo(target), kExported);
    const QString text = testing_support::PandocText(target);
    EXPECT_TRUE(InOrder(text, kVersionB));
    EXPECT_FALSE(text.contains(QStringLiteral("Version: A")));
}

// Unlike a test export, an item bank listing keeps the choices' hanging indent "\fi-900".
TEST_F(DocumentExportTest, AnItemBankListingKeepsItsHangingIndents) {
    const QString target = Path(QStringLiteral("biology.rtf"));
    ASSERT_EQ(ExportItemBankTo(target), kExported);
    EXPECT_EQ(fakes.prompt.Texts().back(), kItemBankDone);
    EXPECT_TRUE(testing_support::ReadFileBytes(target).contains("\\fi-900"));
    EXPECT_TRUE(InOrder(testing_support::PandocText(target),
                        {QStringLiteral("Biology"), QStringLiteral("What does mitosis make?"),
                         QStringLiteral("Two cells"), QStringLiteral("Which organelle holds the genes?"),
                         QStringLiteral("Nucleus"), QStringLiteral("Ribosome"), QStringLiteral("Vacuole")}));
}

TEST_F(DocumentExportTest, SelectedQuestionsListOnlyWhatTheTreeChose) {
    const QString target = Path(QStringLiteral("chosen.rtf"));
    int fills = 0;
    // Stands in for the question tree: it fills the copy with the first objective, copied, holding
    // only the Nucleus question, and counts how often it is called.
    const CDocumentExport::SelectedQuestions chosen = [&](CItemBank& copy) {
        ++fills;
        auto objective = std::make_unique<CObjective>();
        objective->CopyFrom(*Bank(biology)->GetObjectives().GetAt(0), false);
        auto question = std::make_unique<CQuestion>(2);
        question->SetItemBankIndex(biology);
        question->SetObjectiveIndex(cells);
        question->SetQuestionIndex(nucleus);
        objective->GetQuestions().Append(std::move(question));
        copy.GetObjectives().Append(std::move(objective));
        return 1;
    };
    const struct {
        const char* name;
        int choice;
        int fills;
        bool mitosisListed;
    } cases[] = {{"Selected Questions", 2, 1, false}, {"All Questions", 1, 0, true}};
    ASSERT_EQ(system->LoadWholeItemBank(*Bank(biology)), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fills = 0;
        preferences->SetItemBankExportPath(target);
        preferences->SetQuestionsToPrint(c.choice);
        ASSERT_EQ(CDocumentExport(*system, *preferences).ExportItemBank(*Bank(biology), chosen), kExported);
        EXPECT_EQ(fills, c.fills);
        const QString text = testing_support::PandocText(target);
        EXPECT_TRUE(text.contains(QStringLiteral("Which organelle holds the genes?")));
        EXPECT_EQ(text.contains(QStringLiteral("What does mitosis make?")), c.mitosisListed);
    }
}

TEST_F(DocumentExportTest, AFailedExportLeavesTheChosenFileAsItWas) {
    const QByteArray old = "an earlier export the teacher keeps";
    const struct {
        const char* name;
        QString file;
    } cases[] = {{"RTF", QStringLiteral("kept.rtf")}, {"HTML", QStringLiteral("kept.html")}};
    // Another workstation deleted a question of the test: the export cannot compose it.
    DeleteQuestionRows(biology, cells, mitosis);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = Path(c.file);
        WriteAll(target, old);
        EXPECT_NE(ExportTestTo(target), kExported);
        EXPECT_EQ(testing_support::ReadFileBytes(target), old);
    }
}

TEST_F(DocumentExportTest, AWriteThatFailsMidwayLeavesTheChosenFileAsItWas) {
    const QString target = Path(QStringLiteral("kept.rtf"));
    const QByteArray old(64, 'x');
    WriteAll(target, old);
    {
        // The file size limit holds only inside this scope. The chosen file must still hold its 64
        // bytes afterwards, which a write made straight into it would not leave.
        testing_support::FileSizeLimit limit(2000); // the composed test is larger
        EXPECT_NE(ExportTestTo(target), kExported);
    }
    EXPECT_EQ(testing_support::ReadFileBytes(target), old);
}

TEST_F(DocumentExportTest, TheHtmlPageHasItsFoldersAndLeavesAnRtfOfItsNameAlone) {
    // The upper-case extension still selects the HTML export. The RTF of the same base name beside
    // it must keep its content.
    const QString target = Path(QStringLiteral("midterm.HTML"));
    const QString sameName = Path(QStringLiteral("midterm.rtf"));
    WriteAll(sameName, "the teacher's own midterm.rtf");
    ASSERT_EQ(ExportTestTo(target), kExported);
    EXPECT_TRUE(InOrder(testing_support::HtmlText(target), kVersionA + kVersionB));
    for (const QString& name :
         {CRtfToHtml::kImagesFolder, CRtfToHtml::kAudioFolder, CRtfToHtml::kVideoFolder})
        EXPECT_TRUE(QFileInfo(Path(name)).isDir()) << name.toStdString();
    EXPECT_EQ(testing_support::ReadFileBytes(sameName), "the teacher's own midterm.rtf");
    // Nothing else is left beside the page.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(),
              5);
}

TEST_F(DocumentExportTest, TargetsWithoutExtensionOrAccessAreRefusedWithTheirMessage) {
    const struct {
        const char* name;
        QString path;
        QString message;
    } cases[] = {
        {"no extension", Path(QStringLiteral("midterm")), kExtensionMessage},
        {"a dot only in the folder name", Path(QStringLiteral("a.b/midterm")), kExtensionMessage},
        {"a missing folder", Path(QStringLiteral("missing/midterm.rtf")), kAccessMessage},
        {"a folder", folder.path(), kAccessMessage},
    };
    // "a.b" must exist so that its case fails on the missing extension rather than on a missing
    // folder.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("a.b")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExportTestTo(c.path), kRefused);
        // Each message is a template whose %1 is filled with the refused path, and it is shown
        // with the Information icon.
        EXPECT_EQ(fakes.prompt.Records().back().text, c.message.arg(c.path));
        EXPECT_EQ(fakes.prompt.Records().back().icon, platform::PromptIcon::Information);
        EXPECT_FALSE(QFileInfo(c.path).isFile());
    }
}

TEST_F(DocumentExportTest, AMediaFolderThatCannotBeMadeStopsTheHtmlExport) {
    // A file with the audio folder's name blocks making that folder.
    WriteAll(Path(CRtfToHtml::kAudioFolder), "a file where the folder should be");
    const QString target = Path(QStringLiteral("midterm.html"));
    EXPECT_EQ(ExportTestTo(target), kFolderNotMade);
    const QStringList texts = fakes.prompt.Texts();
    ASSERT_GE(texts.size(), 2);
    // The failure for the audio folder, naming its path with a trailing "/", comes just before the
    // message naming the test. The images folder is made first and the video folder is never
    // attempted.
    EXPECT_EQ(texts[texts.size() - 2], kAudioFolderFailed.arg(Path(CRtfToHtml::kAudioFolder) + u'/'));
    EXPECT_EQ(texts.back(), kTestHtmlFailed.arg(QStringLiteral("Midterm")));
    EXPECT_TRUE(QFileInfo(Path(CRtfToHtml::kImagesFolder)).isDir());
    EXPECT_FALSE(QFileInfo::exists(Path(CRtfToHtml::kVideoFolder)));
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST(StripRtfFirstLineIndentTest, RemovesTheIndentLineByLine) {
    const struct {
        const char* name;
        QByteArray in;
        QByteArray out;
    } cases[] = {
        {"every occurrence", "\\fi-900\\li900 A\\fi-900 B\n", "\\li900 A B\n"},
        {"CR LF ends become LF", "one\\fi-900\r\ntwo\r\n", "one\ntwo\n"},
        {"a last line without its end gets one", "{\\rtf1 x}", "{\\rtf1 x}\n"},
        {"other indents stay", "\\fi-540\\li540\\fi-9000\n", "\\fi-540\\li5400\n"},
    };
    QTemporaryDir folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(QStringLiteral("t.rtf"));
        WriteAll(path, c.in);
        EXPECT_EQ(StripRtfFirstLineIndent(path), 1);
        EXPECT_EQ(testing_support::ReadFileBytes(path), c.out);
        // A single file in the folder means no temporary file was left behind.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
}

TEST(StripRtfFirstLineIndentTest, AFailedRewriteKeepsTheFile) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("t.rtf"));
    QByteArray text;
    // 200 lines of 42 bytes give 8400 bytes, and still 7000 after stripping 7 bytes per line, well
    // over the 1000-byte limit, so the rewrite fails, returns 0, and the file keeps its text with
    // no leftover file.
    for (int line = 0; line < 200; ++line)
        text += "\\fi-900\\li900 a line of the composed test\n";
    WriteAll(path, text);
    {
        testing_support::FileSizeLimit limit(1000);
        EXPECT_EQ(StripRtfFirstLineIndent(path), 0);
    }
    EXPECT_EQ(testing_support::ReadFileBytes(path), text);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(StripRtfFirstLineIndentTest, AMissingFileIsNotMade) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("missing.rtf"));
    // A missing file gives 0, and nothing is created in its place.
    EXPECT_EQ(StripRtfFirstLineIndent(path), 0);
    EXPECT_TRUE(QDir(folder.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

TEST(CanWriteFileTest, TheCheckChangesNothing) {
    QTemporaryDir folder;
    const QString existing = folder.filePath(QStringLiteral("old.rtf"));
    WriteAll(existing, "old text");
    // The check is true for an existing file and for a new name in a writable folder, and it
    // neither changes the first nor creates the second.
    EXPECT_TRUE(CanWriteFile(existing));
    EXPECT_EQ(testing_support::ReadFileBytes(existing), "old text");
    EXPECT_TRUE(CanWriteFile(folder.filePath(QStringLiteral("new.rtf"))));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("old.rtf")});
    // A folder and an empty path are both refused.
    EXPECT_FALSE(CanWriteFile(folder.path()));
    EXPECT_FALSE(CanWriteFile(QString()));
}

} // namespace
