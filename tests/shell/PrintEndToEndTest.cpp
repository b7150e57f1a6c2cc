// Printing as a teacher does it in the running program: his generated three-version test through
// File > Print and File > Print Preview, with and without its key, and an item bank's listing,
// each to a PDF file read back with pdftotext.
#include "model/Question.h"
#include "model/RecordLists.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "model/TestQuestionList.h"
#include "richtext/PrinterService.h"
#include "richtext/rtf/PageDecoration.h"
#include "richtext/rtf/RtfText.h"
#include "shell/MainFrame.h"
#include "shell/PrintCommands.h"
#include "shell/ViewListTestQuestion.h"
#include "shell/ViewTreeItemBank.h"
#include "system/BankSystem.h"
#include "system/UserPreference.h"
#include "tests/shell/ScriptedApp.h"
#include "tests/shell/WorkbenchSteps.h"
#include "tests/support/PdfText.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <optional>

namespace {

using shell_testing::ScriptedAppTest;
using testing_support::PdfPages;

// Question type passed both to AddQuestion and to QuestionEntry for every question of the test.
constexpr int kMultipleChoice = 2;
constexpr int kQuestions = 6;
constexpr int kVersions = 3;
// Section masks given to SetTestSectionMask. The key test ORs the second into the first.
constexpr unsigned kQuestionAndChoices = 0x4 | 0x8;
constexpr unsigned kCorrectAnswers = 0x10 | 0x80000;

// Each stem is unique and ends in " asks", so "Stem number 1 asks" cannot match inside another
// question's stem when the PDF text is searched.
QString Stem(int n) {
    return QStringLiteral("Stem number %1 asks").arg(n);
}
// Choice c of question n, with the letters w to z: ChoiceText(3, 2) is "Pick3y". These tokens can
// never be mistaken for the A-D labels printed in front of the choices.
QString ChoiceText(int n, int c) {
    return QStringLiteral("Pick%1%2").arg(n).arg(QChar(u'w' + c));
}

class PrintEndToEndTest : public ScriptedAppTest {
protected:
    void SetUp() override {
        ScriptedAppTest::SetUp();
        const int teacher = AddUser(QStringLiteral("Teacher"));
        const int bank = AddItemBank(QStringLiteral("Biology"), teacher);
        biology = bank;
        const int cells = AddObjective(bank, QStringLiteral("Cells"));
        const int genes = AddObjective(bank, QStringLiteral("Genes"));
        cellsObjective = cells;
        QList<system_testing::EntryPlan> entries;
        for (int n = 1; n <= kQuestions; ++n) {
            const QString name = QStringLiteral("Q%1").arg(n);
            // Six multiple-choice questions in Cells, each with four choices. All of them go into
            // the test.
            const int question = AddQuestion(bank, cells, kMultipleChoice, name, [n](CQuestion& q) {
                q.SetText(rtf::PlainTextToRtf(Stem(n), QStringLiteral("Times New Roman"), 12));
                q.AnswersList().clear();
                for (int c = 0; c < 4; ++c)
                    q.AnswersList() << rtf::PlainTextToRtf(ChoiceText(n, c),
                                                           QStringLiteral("Times New Roman"), 12);
                q.SetChoiceCount(4);
                // Choice n % 4 is the correct one: for n = 5 the answer bit is 1 << 1, which is
                // "Pick5x". The key test derives the correct choice the same way.
                q.SetAnswer(1 << (n % 4));
            });
            entries << QuestionEntry(bank, cells, question, name, kMultipleChoice);
        }
        // G1 belongs to Genes and is left out of `entries`. It therefore appears only in the
        // item-bank listing, never in the test.
        AddQuestion(bank, genes, kMultipleChoice, QStringLiteral("G1"), [](CQuestion& q) {
            q.SetText(rtf::PlainTextToRtf(QStringLiteral("Genes stem asks"),
                                          QStringLiteral("Times New Roman"), 12));
        });
        unit = AddTest(QStringLiteral("Unit"), teacher, entries);

        app = StartAs(QStringLiteral("Teacher"), QStringLiteral("pw"));
        system = app->GetBankSystem();
        test = system->GetTestList()->FindByPath(TestPath(unit));
        ASSERT_NE(test, nullptr);
        ASSERT_EQ(system->LoadTest(test), 1);
        CViewListTestQuestion* list = app->GetTestQuestionList();
        list->ShowTest(*test);
        // Replaces the Generate dialog so that generation asks for kVersions versions. The other
        // two outputs are set to 1.
        list->SetGenerateDialog([](int& count, int& questions, int& answers, bool) {
            count = kVersions;
            questions = 1;
            answers = 1;
            return platform::IDOK;
        });
        // Lets the boxes that generation shows through without failing the test.
        fakes.prompt.AllowOkBoxes();
        ASSERT_EQ(list->GenerateTestVersions(*test), 1);
        ASSERT_EQ(test->GetVersionCount(), kVersions);

        commands = app->GetPrintCommands();
        ASSERT_NE(commands, nullptr);
        // The service writes into the temporary folder. `printer` keeps a raw pointer to it while
        // `commands` owns it.
        auto pdf = std::make_unique<CPdfPrinterService>(folder.filePath(QStringLiteral("print.pdf")));
        printer = pdf.get();
        commands->SetPrinter(std::move(pdf));
        // The Print dialog chooses the report and what the page header shows.
        commands->SetPrintDialog([this](int) {
            CUserPreference* preferences = system->GetPreferences();
            preferences->SetReportKindToProduce(reportKind);
            preferences->SetPrintFlags(CPageDecorationSettings::kPrintPageNumber);
            return true;
        });
        app->GetMainFrame()->UpdateCommandUI();
    }

    void TearDown() override {
        // `app` is null if SetUp stopped before starting the program.
        if (app)
            app->ExitInstance();
        ScriptedAppTest::TearDown();
    }

    // The stored test options of "Test" (printMode 1) or "Test with Selected Information" (2).
    void ChooseTestOptions(int printMode, unsigned mask) {
        CUserPreference* preferences = system->GetPreferences();
        preferences->SetTestPrintMode(printMode);
        preferences->SetTestSectionMask(mask);
        preferences->SetVersionToPrint(0);
    }

    // optionsExpected: how many options dialogs the command shows (none when it stops before).
    void Trigger(int command, int optionsExpected = 1) {
        QAction* action = app->GetMainFrame()->FindAction(command);
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled());
        // The command shows the real test or item-bank options dialog, taken as it opens.
        int optionsShown = 0;
        // trigger() runs the command's modal dialogs in nested event loops, and this timer fires
        // inside them every 10 ms. Only a visible dlg1554 or dlg1555 that has a btn1 is confirmed
        // and counted, and any other modal window is left alone.
        QTimer answerer;
        answerer.setInterval(10);
        QObject::connect(&answerer, &QTimer::timeout, [&optionsShown] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible() ||
                (dialog->objectName() != QLatin1String("dlg1554") &&
                 dialog->objectName() != QLatin1String("dlg1555")))
                return;
            if (auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("btn1"))) {
                ++optionsShown;
                ok->click();
            }
        });
        answerer.start();
        action->trigger();
        answerer.stop();
        // For example, without a printer the command ends before any options dialog, so the
        // expected count is 0.
        EXPECT_EQ(optionsShown, optionsExpected);
    }

    // The questions' numbers in the order a version lists them.
    QList<int> Order(int version) const {
        // Pairs each entry's position in the version with the number taken from its name, where
        // "Q3" gives 3, then sorts by position. For example, positions Q1→2, Q2→0 and Q3→1 give
        // the order 2, 3, 1.
        QList<std::pair<int, int>> positions;
        for (int i = 0; i < test->GetTestQuestions().GetSize(); ++i) {
            const CTestQuestion* entry = test->GetTestQuestions().GetAt(i);
            positions.append({entry->GetVersionPosition(version), entry->GetName().mid(1).toInt()});
        }
        std::sort(positions.begin(), positions.end());
        QList<int> order;
        for (const auto& [position, n] : positions)
            order << n;
        return order;
    }

    // The pages of each version: those headed with its letter.
    static QString VersionText(const QStringList& pages, int version) {
        // Version 1 gives the heading "Version B, Page ". Its pages are joined in print order, and
        // simplified() collapses the whitespace so that the single-space patterns match.
        const QString heading = QStringLiteral("Version %1, Page ").arg(QChar(u'A' + version));
        QString text;
        for (const QString& page : pages)
            if (page.contains(heading))
                text += page;
        return text.simplified();
    }

    QTreeWidgetItem* BiologyItem() const {
        QTreeWidgetItem* folder = app->GetTreeView()->GetItemBankFolder();
        for (int i = 0; i < folder->childCount(); ++i)
            if (folder->child(i)->text(0).endsWith(QStringLiteral("Biology")))
                return folder->child(i);
        return nullptr;
    }

    QString DatePrinted() {
        // The date in the test file is set only by a real print of the test, which is the rule the
        // tests check.
        return Scalar(TestFile(unit), QStringLiteral("SELECT date_printed FROM INFO")).toString();
    }

    QTemporaryDir folder;
    int unit = 0;
    int biology = 0;
    int cellsObjective = 0;
    // Read by the Print dialog lambda; the item-bank tests switch it before Trigger.
    int reportKind = CPrintCommands::kTestReport;
    std::unique_ptr<shell_testing::ScriptedApp> app;
    CBankSystem* system = nullptr;
    CTest* test = nullptr;
    CPrintCommands* commands = nullptr;
    CPdfPrinterService* printer = nullptr;
};

TEST_F(PrintEndToEndTest, EachVersionPrintsOnItsOwnPagesInItsOrderAndOnlyAPrintRecordsTheDate) {
    ChooseTestOptions(1, kQuestionAndChoices);
    Trigger(command_id::kPrintPreview);
    EXPECT_EQ(printer->GetPreviewCount(), 1);
    // A preview alone does not record a print date, neither in memory nor in the file.
    EXPECT_TRUE(test->GetDatePrinted().isEmpty());
    EXPECT_TRUE(DatePrinted().isEmpty());

    Trigger(command_id::kPrint);
    ASSERT_EQ(printer->GetPrintCount(), 1);
    const QStringList pages = PdfPages(printer->GetPdfPath());
    // The PDF's page count has to agree with the count the service reports for the last job.
    ASSERT_EQ(pages.size(), printer->GetLastPageCount());
    ASSERT_GE(pages.size(), kVersions);
    for (int version = 0; version < kVersions; ++version) {
        SCOPED_TRACE(version);
        EXPECT_TRUE(
            pages.join(u'\n').contains(QStringLiteral("Version %1, Page 1").arg(QChar(u'A' + version))));
        const QString text = VersionText(pages, version);
        qsizetype previous = -1;
        for (const int n : Order(version)) {
            // A missing stem gives -1, which can never be greater than `previous` (at least -1),
            // so a missing question fails the same way as a misplaced one.
            const qsizetype at = text.indexOf(Stem(n));
            EXPECT_GT(at, previous) << "question " << n << " in " << text.toStdString();
            previous = at;
        }
    }
    // A version's first page names no other version.
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Version B")));
    // The test itself was printed: its print date is recorded in the test and its file.
    EXPECT_FALSE(test->GetDatePrinted().isEmpty());
    EXPECT_FALSE(DatePrinted().isEmpty());
}

TEST_F(PrintEndToEndTest, TheKeyMarksEachVersionsCorrectChoices) {
    // Print mode 2 together with the answer sections, so the key marks the correct choices.
    ChooseTestOptions(2, kQuestionAndChoices | kCorrectAnswers);
    Trigger(command_id::kPrint);
    const QStringList pages = PdfPages(printer->GetPdfPath());
    ASSERT_GE(pages.size(), kVersions);
    for (int version = 0; version < kVersions; ++version) {
        SCOPED_TRACE(version);
        const QString text = VersionText(pages, version);
        for (int i = 0; i < test->GetTestQuestions().GetSize(); ++i) {
            const CTestQuestion* entry = test->GetTestQuestions().GetAt(i);
            const int n = entry->GetName().mid(1).toInt();
            // The correct choice, wherever the version placed it, is marked, and the answer line
            // names its letter in this version.
            const QRegularExpression marked(
                QStringLiteral("\\* ([A-D])\\. %1 .*?Correct Answer: ([A-D])").arg(ChoiceText(n, n % 4)));
            const QRegularExpressionMatch match = marked.match(text);
            ASSERT_TRUE(match.hasMatch()) << n << " in " << text.toStdString();
            EXPECT_EQ(match.captured(1), match.captured(2));
            for (int c = 0; c < 4; ++c) {
                // No wrong choice may carry the mark, whatever letter the version gave it.
                if (c != n % 4) {
                    EXPECT_FALSE(text.contains(
                        QRegularExpression(QStringLiteral("\\* [A-D]\\. ") + ChoiceText(n, c))));
                }
            }
        }
    }
    // The test with selected information is not the test itself: no print date.
    EXPECT_TRUE(DatePrinted().isEmpty());
}

TEST_F(PrintEndToEndTest, PrintingFromThePreviewRecordsTheDateAndACancelledPrintDoesNot) {
    ChooseTestOptions(1, kQuestionAndChoices);
    // Cancelling the print job leaves the print count at 0 and records no date.
    printer->SetCancelPrint(true);
    Trigger(command_id::kPrint);
    EXPECT_EQ(printer->GetPrintCount(), 0);
    EXPECT_TRUE(DatePrinted().isEmpty());

    // Printing from inside the preview counts as a real print and records the date.
    printer->SetPrintFromPreview(true);
    Trigger(command_id::kPrintPreview);
    EXPECT_EQ(printer->GetPrintCount(), 1);
    EXPECT_FALSE(DatePrinted().isEmpty());
}

TEST_F(PrintEndToEndTest, EveryCommandStartsWithThePrinterInPortrait) {
    // Landscape is set beforehand, so the print has to switch the printer back. Portrait is both
    // what was printed and what the printer is left with.
    printer->SetOrientation(QPageLayout::Landscape);
    ChooseTestOptions(1, kQuestionAndChoices);
    Trigger(command_id::kPrint);
    EXPECT_EQ(printer->GetPrintedOrientation(), QPageLayout::Portrait);
    EXPECT_EQ(printer->GetOrientation(), QPageLayout::Portrait);
}

TEST_F(PrintEndToEndTest, WithoutAPrinterNothingIsPrinted) {
    printer->SetPrinterPresent(false);
    // Expects the no-printer box; the command shows no options dialog, hence the 0 passed to
    // Trigger.
    fakes.prompt.ExpectOk();
    Trigger(command_id::kPrint, 0);
    EXPECT_EQ(fakes.prompt.Texts().back(), CPrintCommands::kNoPrinterMessage);
    EXPECT_EQ(printer->GetPrintCount(), 0);
}

TEST_F(PrintEndToEndTest, PrintSetupShowsThePageSetupOnlyWithAPrinter) {
    // Each case gives whether a printer is present, the orientation chosen in page setup (nullopt
    // when cancelled), how many page setups should be shown, and the orientation the printer is
    // left with.
    const struct Case {
        const char* name;
        bool present;
        std::optional<QPageLayout::Orientation> choice;
        int setups;
        QPageLayout::Orientation orientation;
    } cases[] = {
        {"landscape confirmed", true, QPageLayout::Landscape, 1, QPageLayout::Landscape},
        {"cancelled", true, std::nullopt, 1, QPageLayout::Portrait},
        {"no printer", false, QPageLayout::Landscape, 0, QPageLayout::Portrait},
    };
    for (const Case& c : cases) {
        // Installs a new service for each case, so its page-setup count starts from zero.
        auto pdf = std::make_unique<CPdfPrinterService>(folder.filePath(QStringLiteral("setup.pdf")));
        CPdfPrinterService& service = *pdf;
        commands->SetPrinter(std::move(pdf));
        service.SetPrinterPresent(c.present);
        service.SetPageSetupChoice(c.choice);
        // Lets the case check that no message box appears when a printer is present.
        const qsizetype messages = fakes.prompt.Texts().size();
        if (!c.present)
            fakes.prompt.ExpectOk();
        ASSERT_TRUE(shell_testing::Choose(*app->GetMainFrame(), command_id::kPrintSetup)) << c.name;
        EXPECT_EQ(service.GetPageSetupCount(), c.setups) << c.name;
        EXPECT_EQ(service.GetOrientation(), c.orientation) << c.name;
        if (c.present) {
            EXPECT_EQ(fakes.prompt.Texts().size(), messages) << c.name;
        } else {
            ASSERT_EQ(fakes.prompt.Texts().size(), messages + 1) << c.name;
            EXPECT_EQ(fakes.prompt.Texts().back(), CPrintCommands::kNoPrinterMessage) << c.name;
        }
    }
    // `printer` still points at the service installed in SetUp, which the loop replaced.
    printer = nullptr;
}

TEST_F(PrintEndToEndTest, TheItemBankListingStartsEachObjectiveOnANewPage) {
    // Switches the Print dialog to the item-bank report before the command runs.
    reportKind = CPrintCommands::kItemBankReport;
    CViewTreeItemBank& tree = *app->GetTreeView();
    QTreeWidgetItem* bankItem = BiologyItem();
    ASSERT_NE(bankItem, nullptr);
    tree.setCurrentItem(bankItem);
    // The Biology bank has to be selected and the command state refreshed for Print to apply to
    // the bank.
    app->GetMainFrame()->UpdateCommandUI();
    Trigger(command_id::kPrint);
    const QStringList pages = PdfPages(printer->GetPdfPath());
    ASSERT_GE(pages.size(), 2);
    // The Genes objective opens a page of its own, after every question of Cells.
    const auto genes = std::find_if(pages.begin(), pages.end(), [](const QString& page) {
        return page.contains(QStringLiteral("Genes stem asks"));
    });
    ASSERT_NE(genes, pages.end());
    const qsizetype genesPage = genes - pages.begin();
    ASSERT_GT(genesPage, 0);
    for (int n = 1; n <= kQuestions; ++n)
        EXPECT_FALSE(genes->contains(Stem(n))) << n;
    const auto lastCells = std::find_if(pages.begin(), pages.end(),
                                        [](const QString& page) { return page.contains(Stem(kQuestions)); });
    EXPECT_LT(lastCells, genes);
    // The header counts the pages of the whole listing and names no version.
    for (qsizetype page = 0; page < pages.size(); ++page) {
        // The \b stops "Page 1" from matching "Page 10", so each page has to carry its own number.
        EXPECT_TRUE(pages[page].contains(QRegularExpression(QStringLiteral("Page %1\\b").arg(page + 1))))
            << page;
        EXPECT_FALSE(pages[page].contains(QStringLiteral("Version")));
    }
    EXPECT_EQ(printer->GetPrintCount(), 1);
}

TEST_F(PrintEndToEndTest, SelectedQuestionsListOnlyTheQuestionsMarkedInTheTree) {
    reportKind = CPrintCommands::kItemBankReport;
    CViewTreeItemBank& tree = *app->GetTreeView();
    // The tree lists the objectives and questions the records count.
    Execute(ItemBankFile(biology),
            QStringLiteral("UPDATE OBJECTIVE SET num_ques = iif(obj_index = ?1, ?2, 1)"),
            {cellsObjective, kQuestions});
    Execute(system_testing::MainFile(data),
            QStringLiteral("UPDATE MAIN SET bank_num_objs = 2 WHERE bank_index = ?1"), {biology});
    ASSERT_TRUE(shell_testing::Choose(*app->GetMainFrame(), command_id::kRefresh));
    QTreeWidgetItem* bankItem = BiologyItem();
    ASSERT_NE(bankItem, nullptr);
    tree.expandItem(bankItem);
    QTreeWidgetItem* cells = nullptr;
    for (int i = 0; i < bankItem->childCount(); ++i)
        if (bankItem->child(i)->text(0).endsWith(QStringLiteral("Cells")))
            cells = bankItem->child(i);
    ASSERT_NE(cells, nullptr);
    tree.expandItem(cells);
    ASSERT_EQ(cells->childCount(), kQuestions);
    // The user clicks the second question and adds the fifth with Ctrl.
    const auto click = [&tree](QTreeWidgetItem* item, Qt::KeyboardModifiers keys) {
        tree.scrollToItem(item);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, keys, tree.visualItemRect(item).center());
    };
    // child(1) is Q2 and child(4) is Q5, which gives the {2, 5} of the first case.
    click(cells->child(1), Qt::NoModifier);
    click(cells->child(4), Qt::ControlModifier);
    ASSERT_EQ(tree.CountMarkedSiblings(cells->child(1)), 2);
    app->GetMainFrame()->UpdateCommandUI();

    const struct Case {
        const char* name;
        int questionsToPrint;
        QList<int> listed;
    } cases[] = {
        {"selected questions", CPrintCommands::kSelectedQuestions, {2, 5}},
        {"all questions", 1, {1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        // The options dialog shows the stored choice, which its OK keeps.
        system->GetPreferences()->SetQuestionsToPrint(c.questionsToPrint);
        Trigger(command_id::kPrint);
        const QString text = PdfPages(printer->GetPdfPath()).join(u' ');
        for (int n = 1; n <= kQuestions; ++n)
            EXPECT_EQ(text.contains(Stem(n)), c.listed.contains(n)) << c.name << ", question " << n;
        // G1's stem appears only in the case that lists all six questions.
        EXPECT_EQ(text.contains(QStringLiteral("Genes stem asks")), c.listed.size() == kQuestions) << c.name;
    }
    // Qt keeps the keys of the last input event: a plain click lets go of Ctrl, which the tests that
    // follow in this process would otherwise find held.
    click(cells->child(1), Qt::NoModifier);
}

} // namespace
