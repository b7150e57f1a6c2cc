// Exporting a generated test as a teacher does it in the running program: File > Export > Test
// opens Test Export, OK opens the save dialog, and the file chosen there holds every version with
// its questions in that version's order, as pandoc and unrtf read it; an HTML file name gives the
// page with its Images, Audio and Video folders.
#include "model/RecordLists.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "model/TestQuestionList.h"
#include "richtext/rtf/RtfToHtml.h"
#include "shell/MainFrame.h"
#include "shell/ViewListTestQuestion.h"
#include "system/BankSystem.h"
#include "system/DocumentExport.h"
#include "tests/shell/ScriptedApp.h"
#include "tests/support/ExportReaders.h"
#include "tests/support/widgets/ModalDialogs.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

namespace {

using shell_testing::ScriptedAppTest;
using testing_support::InOrder;

// Command ids matched to the frame's actions through FindAction.
constexpr int kGenerateTestVersions = 32791;
constexpr int kExportTest = 32606;

// Wraps text in a minimal one-paragraph RTF document with a single Arial font; fs24 is in
// half-points, which gives 12 points.
QString Rtf(const QString& text) {
    return QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\f0\\fs24 %1\\par}").arg(text);
}

class ExportEndToEndTest : public ScriptedAppTest {
protected:
    // A teacher owns bank Biology, whose objective Cells holds Q1 to Q5. Each has four choices
    // with answer 1, and all five go into the test Unit.
    void SetUp() override {
        ScriptedAppTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        const int teacher = AddUser(QStringLiteral("Teacher"));
        const int bank = AddItemBank(QStringLiteral("Biology"), teacher);
        const int cells = AddObjective(bank, QStringLiteral("Cells"));
        QList<system_testing::EntryPlan> entries;
        for (int n = 1; n <= 5; ++n) {
            const QString name = QStringLiteral("Q%1").arg(n);
            // The number in the question text matches the digits in its name, so ExpectedText
            // rebuilds the text from GetName().mid(1).
            const int question = AddQuestion(bank, cells, 2, name, [n](CQuestion& q) {
                q.SetText(Rtf(QStringLiteral("Question number %1 asks this?").arg(n)));
                q.AnswersList().clear();
                for (const char letter : {'a', 'b', 'c', 'd'})
                    q.AnswersList() << Rtf(QStringLiteral("Choice %1%2").arg(n).arg(QLatin1Char(letter)));
                q.SetAnswer(1);
            });
            entries << QuestionEntry(bank, cells, question, name, 2);
        }
        unit = AddTest(QStringLiteral("Unit"), teacher, entries);
    }

    // The running program with the test opened and three versions generated through Tools.
    std::unique_ptr<shell_testing::ScriptedApp> StartWithGeneratedTest() {
        // Finds the test by path and loads it (1 counts as success), shows it, and updates the
        // command UI so that Generate is enabled. The answers are queued before the trigger,
        // because the dialog runs modally inside it.
        auto app = StartAs(QStringLiteral("Teacher"), QStringLiteral("pw"));
        CBankSystem* system = app->GetBankSystem();
        test = system->GetTestList()->FindByPath(TestPath(unit));
        EXPECT_NE(test, nullptr);
        EXPECT_EQ(system->LoadTest(test), 1);
        app->GetTestQuestionList()->ShowTest(*test);
        CMainFrame* frame = app->GetMainFrame();
        frame->UpdateCommandUI();
        // Picks a radio, types 3 into the number field and presses OK; the version count of 3 is
        // then checked.
        testing_support::AnswerNextModal(QStringLiteral("dlg112"), [](QDialog& dialog) {
            dialog.findChild<QRadioButton*>(QStringLiteral("radio859"))->click();
            auto* number = dialog.findChild<QLineEdit*>(QStringLiteral("edit806"));
            number->selectAll();
            QTest::keyClicks(number, QStringLiteral("3"));
            dialog.findChild<QPushButton*>(QStringLiteral("btn1"))->click();
        });
        fakes.prompt.ExpectOk(); // "Test generation is complete."
        frame->FindAction(kGenerateTestVersions)->trigger();
        EXPECT_EQ(test->GetVersionCount(), 3);
        return app;
    }

    // File > Export > Test with all versions, the file chosen in the save dialog.
    void ExportThroughTheMenu(CMainFrame& frame, const QString& file) {
        // The save dialog's answer is queued inside the Export Test handler, before OK opens it
        // modally. With three versions the combo has four entries, and index 0 is All.
        testing_support::AnswerNextModal(QStringLiteral("dlg1554"), [file](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Export Test"));
            auto* versions = dialog.findChild<QComboBox*>(QStringLiteral("combo1085"));
            EXPECT_EQ(versions->count(), 4);
            versions->setCurrentIndex(0); // All
            testing_support::AnswerNextModal(QStringLiteral("dlgExportFile"), [file](QDialog& files) {
                static_cast<QFileDialog&>(files).selectFile(file);
                files.accept();
            });
            dialog.findChild<QPushButton*>(QStringLiteral("btn1"))->click();
        });
        // The update comes before the lookup, so the action's enabled state reflects the open,
        // generated test.
        frame.UpdateCommandUI();
        QAction* exportTest = frame.FindAction(kExportTest);
        ASSERT_NE(exportTest, nullptr);
        ASSERT_TRUE(exportTest->isEnabled());
        exportTest->trigger();
    }

    // What the page holds: each version's heading and its questions in the version's order.
    QStringList ExpectedText() const {
        // For each version there is a heading ("Version: A", and version 2 gives "C"), then the
        // questions sorted by their position in that version. If version 0 puts Q3 first,
        // "Question number 3 asks this?" follows heading A.
        QStringList expected;
        for (int version = 0; version < test->GetVersionCount(); ++version) {
            expected << QStringLiteral("Version: %1").arg(QChar(u'A' + version));
            QList<const CTestQuestion*> entries;
            for (int i = 0; i < test->GetTestQuestions().GetSize(); ++i)
                entries << test->GetTestQuestions().GetAt(i);
            std::sort(entries.begin(), entries.end(),
                      [version](const CTestQuestion* a, const CTestQuestion* b) {
                          return a->GetVersionPosition(version) < b->GetVersionPosition(version);
                      });
            for (const CTestQuestion* entry : entries)
                expected << QStringLiteral("Question number %1 asks this?").arg(entry->GetName().mid(1));
        }
        return expected;
    }

    QTemporaryDir folder;
    int unit = 0;
    CTest* test = nullptr;
};

TEST_F(ExportEndToEndTest, TheTestIsExportedAsRtfAndAsAnHtmlPage) {
    auto app = StartWithGeneratedTest();
    ASSERT_NE(test, nullptr);
    // Informational boxes are let through; after each export the last prompt text must be
    // kTestDone.
    fakes.prompt.AllowOkBoxes();

    const QString rtf = folder.filePath(QStringLiteral("unit.rtf"));
    ExportThroughTheMenu(*app->GetMainFrame(), rtf);
    EXPECT_EQ(fakes.prompt.Texts().back(), document_export::kTestDone);
    EXPECT_TRUE(InOrder(testing_support::PandocText(rtf), ExpectedText()));
    EXPECT_TRUE(InOrder(testing_support::UnrtfText(rtf), ExpectedText()));

    // The dialog starts from the file chosen last; an HTML name gives the page.
    const QString html = folder.filePath(QStringLiteral("unit.html"));
    // The second export goes into the same folder, where the media folders are created next to the
    // HTML page.
    ExportThroughTheMenu(*app->GetMainFrame(), html);
    EXPECT_EQ(fakes.prompt.Texts().back(), document_export::kTestDone);
    EXPECT_TRUE(InOrder(testing_support::HtmlText(html), ExpectedText()));
    for (const QString& name :
         {CRtfToHtml::kImagesFolder, CRtfToHtml::kAudioFolder, CRtfToHtml::kVideoFolder})
        EXPECT_TRUE(QFileInfo(folder.filePath(name)).isDir()) << name.toStdString();
    // The RTF exported before stays as it was.
    EXPECT_TRUE(InOrder(testing_support::PandocText(rtf), ExpectedText()));
    app->ExitInstance();
}

} // namespace

namespace {

// SelectTestPrintOptions returns 0 both with no test open and with a test loaded but never
// generated. Exactly two prompts must appear, in that order, each with the Error icon.
TEST_F(ExportEndToEndTest, TheTestOptionsAreRefusedWithoutAGeneratedTest) {
    auto app = StartAs(QStringLiteral("Teacher"), QStringLiteral("pw"));
    CBankSystem* system = app->GetBankSystem();
    // No test open.
    fakes.prompt.ExpectOk();
    EXPECT_EQ(app->SelectTestPrintOptions(3), 0);
    // The test open but never generated.
    test = system->GetTestList()->FindByPath(TestPath(unit));
    ASSERT_NE(test, nullptr);
    ASSERT_EQ(system->LoadTest(test), 1);
    fakes.prompt.ExpectOk();
    EXPECT_EQ(app->SelectTestPrintOptions(1), 0);
    ASSERT_EQ(fakes.prompt.Records().size(), 2u);
    EXPECT_EQ(fakes.prompt.Texts(),
              (QStringList{QStringLiteral("No test is opened."),
                           QStringLiteral("The current test has not been generated.")}));
    for (const auto& record : fakes.prompt.Records())
        EXPECT_EQ(record.icon, platform::PromptIcon::Error);
    app->ExitInstance();
}

} // namespace
