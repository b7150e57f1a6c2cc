// The reports as a teacher produces them in the running program: with his test open and its
// versions generated, File > Print Preview opens the Print dialog, the Test Key asks for its
// keyword columns and opens a report window, which keeps the dialog on its kind; File > Print sends
// the Test Key and the Answer Sheet to the print dialog, here set to a PDF file.
#include "dialogs/ReportPrintForm.h"
#include "model/Question.h"
#include "model/RecordLists.h"
#include "model/Test.h"
#include "richtext/ReportRenderer.h"
#include "shell/CommandTable.h"
#include "shell/MainFrame.h"
#include "shell/ViewListTestQuestion.h"
#include "system/BankSystem.h"
#include "tests/shell/ScriptedApp.h"
#include "tests/support/PdfPages.h"
#include "tests/support/widgets/ModalDialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

namespace {

using shell_testing::ScriptedApp;
using shell_testing::ScriptedAppTest;
using testing_support::AnswerNextModal;
using testing_support::Control;

// This is the command id of generating test versions, which is looked up among the main frame's
// actions and triggered.
constexpr int kGenerateTestVersions = 32791;

// Every run of spaces and tabs becomes one space, so text pulled from a PDF can be matched with
// single spaces; for example "Unit   Version C" becomes "Unit Version C".
QString Folded(const QString& text) {
    return QString(text).replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
}

class ReportsEndToEndTest : public ScriptedAppTest {
protected:
    // In the data folder this builds one teacher and a "Biology" bank with the objective "Cells",
    // and keyword column 1 labelled "Topic" holding "Membranes". It then adds a test named "Unit"
    // made of four questions.
    void SetUp() override {
        ScriptedAppTest::SetUp();
        const int teacher = AddUser(QStringLiteral("Teacher"));
        const int bank = AddItemBank(QStringLiteral("Biology"), teacher);
        const int cells = AddObjective(bank, QStringLiteral("Cells"));
        SetKeywordLabel(bank, 1, QStringLiteral("Topic"));
        AddKeyword(bank, 1, 1, QStringLiteral("Membranes"));
        QList<system_testing::EntryPlan> entries;
        // True-False, Multiple-Choice, Matching (two pairs), True-False.
        for (const int type : {1, 2, 3, 1}) {
            // Names come from the list's size before the entry is appended, giving Q1 through Q4
            // in order.
            const QString name = QStringLiteral("Q%1").arg(entries.size() + 1);
            // Multiple-Choice: B is correct; True-False: true.
            const int question = AddQuestion(bank, cells, type, name, [type](CQuestion& shaped) {
                // Each question points keyword column 1 at its first keyword, "Membranes", which
                // the printed key is later expected to contain.
                shaped.SetKeywordIndex(1, 1);
                shaped.SetAnswer(type == 2 ? 0x2 : 1);
            });
            entries << QuestionEntry(bank, cells, question, name, type);
        }
        // The test id is kept so that OpenTestWithVersions can find the test by its path.
        unit = AddTest(QStringLiteral("Unit"), teacher, entries);
    }

    // The teacher's test opened in the list with three versions generated.
    void OpenTestWithVersions(ScriptedApp& app) {
        CBankSystem* system = app.GetBankSystem();
        // A fatal ASSERT inside this void helper returns only from the helper, and the calling
        // test goes on.
        CTest* test = system->GetTestList()->FindByPath(TestPath(unit));
        ASSERT_NE(test, nullptr);
        // The test must load with a result of 1 before the list can show it.
        ASSERT_EQ(system->LoadTest(test), 1);
        app.GetTestQuestionList()->ShowTest(*test);
        // The command states are refreshed after the test is shown and before the generate command
        // is triggered.
        app.GetMainFrame()->UpdateCommandUI();
        // The answer is registered before the trigger because the generate dialog runs modally
        // inside the trigger call. It picks an option, replaces the number field's text with 3 and
        // presses the first button.
        AnswerNextModal(QStringLiteral("dlg112"), [](QDialog& dialog) {
            dialog.findChild<QRadioButton*>(QStringLiteral("radio859"))->click();
            auto* number = dialog.findChild<QLineEdit*>(QStringLiteral("edit806"));
            // Selecting all first makes the typed "3" replace the field's text instead of being
            // added to it.
            number->selectAll();
            QTest::keyClicks(number, QStringLiteral("3"));
            dialog.findChild<QPushButton*>(QStringLiteral("btn1"))->click();
        });
        fakes.prompt.ExpectOk(); // "Test generation is complete."
        app.GetMainFrame()->FindAction(kGenerateTestVersions)->trigger();
        // With three versions generated, the Test Key's version combo later holds three entries.
        ASSERT_TRUE(test->HasValidVersions());
        app.GetMainFrame()->UpdateCommandUI();
        // Both tests depend on Print being enabled at this point.
        ASSERT_TRUE(app.GetMainFrame()->FindAction(command_id::kPrint)->isEnabled());
    }

    // Answers the report's print dialog with a PDF file.
    void PrintNextReportTo(const QString& path) {
        // The printer is switched to PDF output and given the file, so the printed pages can be
        // read back as text.
        AnswerNextModal(QStringLiteral("reportPrintDialog"), [path](QDialog& dialog) {
            auto& print = static_cast<QPrintDialog&>(dialog);
            print.printer()->setOutputFormat(QPrinter::PdfFormat);
            print.printer()->setOutputFileName(path);
            // Accepted as it stands: the printer keeps the file set here.
            print.done(QDialog::Accepted);
        });
    }

    // File > Print with the report of that radio button chosen in the Print dialog.
    void PrintReport(ScriptedApp& app, int kind) {
        // The radio button's object name is built from kFirstRadioId plus the report kind, so each
        // kind constant selects its own button.
        AnswerNextModal(QStringLiteral("dlg1557"), [kind](QDialog& dialog) {
            Control<QRadioButton>(&dialog,
                                  QStringLiteral("radio%1").arg(CReportPrintForm::kFirstRadioId + kind))
                ->click();
            Control<QPushButton>(&dialog, QStringLiteral("btn1"))->click();
        });
        // The trigger raises the Print dialog answered above, and then the report's own print
        // dialog, so PrintNextReportTo must be queued before this call.
        app.GetMainFrame()->FindAction(command_id::kPrint)->trigger();
    }

    // This stays 0 until SetUp stores the test's id.
    int unit = 0;
    // The PDFs are written here, and QTemporaryDir deletes them when the fixture is destroyed.
    QTemporaryDir output;
};

TEST_F(ReportsEndToEndTest, TheTestKeyIsPreviewedInAReportWindowThatHoldsTheDialogsKind) {
    auto app = StartAs(QStringLiteral("Teacher"), QStringLiteral("pw"));
    OpenTestWithVersions(*app);

    // This handler answers the Test Key's options dialog, which opens during the OK of the Preview
    // dialog; the first checkbox is checked by default.
    AnswerNextModal(QStringLiteral("dlg1558"), [](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Preview Test Key"));
        EXPECT_TRUE(Control<QCheckBox>(&dialog, QStringLiteral("check3610"))->isChecked());
        Control<QPushButton>(&dialog, QStringLiteral("btn1"))->click();
    });
    // The raw pointer is safe to use because the handler runs inside the trigger below, while
    // `app` is alive.
    ScriptedApp* running = app.get();
    // The flag proves the handler ran to its end; without it, a dialog that never opened would let
    // the test pass silently.
    bool answered = false;
    AnswerNextModal(QStringLiteral("dlg1557"), [running, &answered](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Preview"));
        EXPECT_FALSE(Control<QRadioButton>(&dialog, QStringLiteral("radio1102"))->isEnabled())
            << "no item bank chosen in the tree";
        Control<QRadioButton>(&dialog, QStringLiteral("radio1099"))->click();
        Control<QPushButton>(&dialog, QStringLiteral("btn1"))->click();
        EXPECT_TRUE(dialog.isVisible()) << "a preview keeps the dialog open";
        CReportWindow* window = running->GetReportWindow();
        ASSERT_NE(window, nullptr);
        // The window title keeps its raw spacing, three spaces and a trailing space, which Folded
        // would collapse in PDF text.
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Test Key Report - Unit   Version A "));
        // Q1, Q2 and Q4 give one row each and Q3's two pairs give two, so 3 + 2 = 5.
        EXPECT_EQ(window->Report().rows.size(), 5) << "one row for each question, two for the matching pairs";
        // updatePreview lays the pages out so that pageCount reports the current layout.
        window->Preview()->updatePreview();
        EXPECT_EQ(window->Preview()->pageCount(), 1);

        // Choosing another kind while a report window is open leaves the first kind checked.
        Control<QRadioButton>(&dialog, QStringLiteral("radio1101"))->click();
        EXPECT_TRUE(Control<QRadioButton>(&dialog, QStringLiteral("radio1099"))->isChecked())
            << "the open report window keeps the kind";
        // The second button closes the dialog, which returns control to the trigger call.
        Control<QPushButton>(&dialog, QStringLiteral("btn2"))->click();
        answered = true;
    });
    app->GetMainFrame()->FindAction(command_id::kPrintPreview)->trigger();
    EXPECT_TRUE(answered);
    ASSERT_NE(app->GetReportWindow(), nullptr);
    // Closing posts the window's deletion; flushing DeferredDelete events runs it, after which the
    // application holds no report window.
    app->GetReportWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app->GetReportWindow(), nullptr);
    // The application is ended before the fixture tears down its data folder.
    app->ExitInstance();
}

TEST_F(ReportsEndToEndTest, TheTestKeyAndTheAnswerSheetPrintToPdf) {
    auto app = StartAs(QStringLiteral("Teacher"), QStringLiteral("pw"));
    OpenTestWithVersions(*app);

    const QString keyFile = output.filePath(QStringLiteral("key.pdf"));
    // The combo is set to its third entry, version C. activated is emitted by hand because
    // setCurrentIndex emits only currentIndexChanged, and the dialog may listen to activated.
    AnswerNextModal(QStringLiteral("dlg1558"), [](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Print Test Key"));
        auto* versions = Control<QComboBox>(&dialog, QStringLiteral("combo1085"));
        EXPECT_EQ(versions->count(), 3);
        versions->setCurrentIndex(2);
        emit versions->activated(2);
        Control<QPushButton>(&dialog, QStringLiteral("btn1"))->click();
    });
    PrintNextReportTo(keyFile);
    PrintReport(*app, CReportPrintForm::kTestKey);
    const QStringList keyPages = testing_support::PdfPageTexts(keyFile);
    // The key must fit on one page.
    ASSERT_EQ(keyPages.size(), 1);
    const QString key = Folded(keyPages[0]);
    EXPECT_TRUE(key.contains(QStringLiteral("Test Key Report - Unit Version C"))) << key.toStdString();
    EXPECT_TRUE(key.contains(QStringLiteral("Topic"))) << "the first keyword column's label";
    // Each question must appear as a numbered row: a digit and a period, an optional answer token,
    // the name, the type code, the objective and the bank.
    for (const QString& name :
         {QStringLiteral("Q1"), QStringLiteral("Q2"), QStringLiteral("Q3"), QStringLiteral("Q4")})
        EXPECT_TRUE(key.contains(
            QRegularExpression(QStringLiteral("\\d\\. \\S* ?%1 (TF|MC|MT) Cells Biology").arg(name))))
            << name.toStdString() << "\n"
            << key.toStdString();
    // Version C may reorder the choices, so the letter of Q2's correct choice can be any of A to
    // D.
    EXPECT_TRUE(key.contains(QRegularExpression(QStringLiteral("\\d\\. [A-D] Q2 MC"))))
        << "the correct choice's letter in version C";
    // Q1's True-False answer, true, prints as A.
    EXPECT_TRUE(key.contains(QRegularExpression(QStringLiteral("\\d\\. A Q1 TF"))));
    EXPECT_TRUE(key.contains(QStringLiteral("Membranes")));
    // Five rows are numbered 1 through 5, and no sixth row is printed.
    EXPECT_TRUE(key.contains(QStringLiteral("5.")));
    EXPECT_FALSE(key.contains(QStringLiteral("6.")));

    const QString sheetFile = output.filePath(QStringLiteral("sheet.pdf"));
    PrintNextReportTo(sheetFile);
    PrintReport(*app, CReportPrintForm::kAnswerSheet);
    const QStringList sheetPages = testing_support::PdfPageTexts(sheetFile);
    ASSERT_EQ(sheetPages.size(), 1);
    const QString sheet = Folded(sheetPages[0]);
    EXPECT_TRUE(sheet.contains(QStringLiteral("Answer Sheet")));
    // Row 5 lists the choices A to E, and there is no row 6.
    EXPECT_TRUE(sheet.contains(QStringLiteral("5. A B C D E"))) << sheet.toStdString();
    EXPECT_FALSE(sheet.contains(QStringLiteral("6. A")));
    // The shared database is read directly after printing, so a row recorded for this five-row
    // sheet would show up here.
    EXPECT_EQ(
        Scalar(data.FilePath(QStringLiteral("ASRPT.mdb")), QStringLiteral("select count(*) from NUMQUESTION "
                                                                          "where numques = 5")),
        QVariant(0))
        << "the shared answer-sheet database is not written";
    app->ExitInstance();
}

} // namespace
