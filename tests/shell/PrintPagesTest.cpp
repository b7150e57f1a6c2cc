// The printed pages of a generated test, word for word: three scrambled versions of questions with
// pictures, a question longer than a page and instructions that begin on a new page, printed as
// the test and as its key. Every page's text (read back with pdftotext) and every page record must
// stay as they are in the expectation files beside this test; a change to how the pages are laid
// out, joined or painted that moves a single line shows here.
//
// After a deliberate change of the printed text, EXAMBRY_WRITE_PRINT_EXPECTATIONS=1 rewrites the
// expectation files from the current output (read them before committing them).
#include "model/Instruction.h"
#include "model/Question.h"
#include "model/ScrambleEngine.h"
#include "model/Test.h"
#include "richtext/PrintView.h"
#include "richtext/PrinterService.h"
#include "richtext/rtf/PageDecoration.h"
#include "richtext/rtf/PageTempFile.h"
#include "richtext/rtf/RtfDocument.h"
#include "richtext/rtf/RtfWriter.h"
#include "shell/PrintCommands.h"
#include "shell/ViewListTestQuestion.h"
#include "system/UserPreference.h"
#include "tests/support/PdfPages.h"
#include "tests/support/datafolder/SystemTestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

namespace {

constexpr int kMultipleChoice = 2;
constexpr int kQuestions = 24;
constexpr int kVersions = 3;
constexpr unsigned kQuestionAndChoices = 0x4 | 0x8;
constexpr unsigned kCorrectAnswers = 0x10 | 0x80000;

QByteArray PicturePng(int n) {
    QImage image(96, 64, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((n * 37) % 360, 160, 220));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// A stored text of one paragraph in Times New Roman 12, with a picture after the words when asked.
QString StoredText(const QString& words, int picture = -1) {
    rtf::CharFormat body;
    body.font = rtf::Font{QStringLiteral("Times New Roman"), rtf::FontFamily::Roman, 0, 2};
    body.size = 24;
    rtf::Paragraph paragraph;
    paragraph.AppendText(words, body);
    if (picture >= 0) {
        rtf::Picture item;
        item.width = 96;
        item.height = 64;
        item.goalWidth = 1440;
        item.goalHeight = 960;
        item.data = PicturePng(picture);
        paragraph.content.emplace_back(item);
    }
    rtf::Document document;
    document.paragraphs.push_back(paragraph);
    return rtf::WriteRtf(document);
}

// Question n's stem: one to four lines, question 11 longer than a page.
QString Stem(int n) {
    QString words = QStringLiteral("Stem %1 asks which statement about the passage holds.").arg(n);
    const int repeats = n == 11 ? 160 : n % 4 * 3;
    for (int i = 0; i < repeats; ++i)
        words += QStringLiteral(" Clause %1 of stem %2 adds a detail.").arg(i).arg(n);
    return words;
}

class PrintPagesTest : public system_testing::BankSystemTest {
protected:
    void SetUp() override {
        BankSystemTest::SetUp();
        const int teacher = AddUser(QStringLiteral("Teacher"));
        const int bank = AddItemBank(QStringLiteral("Physics"), teacher);
        const int objective = AddObjective(bank, QStringLiteral("Motion"));
        QList<system_testing::EntryPlan> entries;
        const auto instruction = [&](const QString& name, const QString& text, bool newPage) {
            const int id = AddInstruction(name, teacher);
            Execute(system_testing::MainFile(data),
                    QStringLiteral("UPDATE INSTRUCTION SET instruct_contents = ?1, uMaskMode = ?2 "
                                   "WHERE instruct_index = ?3"),
                    {StoredText(text), newPage ? 1 : 0, id});
            entries << InstructionEntry(id, name);
        };
        // The test opens with an instruction on a new page; a second one starts a page in the
        // middle, a third does not.
        instruction(QStringLiteral("Opening"), QStringLiteral("Read every question before you answer."),
                    true);
        for (int n = 1; n <= kQuestions; ++n) {
            if (n == 13)
                instruction(QStringLiteral("Part two"), QStringLiteral("Part two: questions on energy."),
                            true);
            if (n == 19)
                instruction(QStringLiteral("Last part"), QStringLiteral("Answer the last questions."), false);
            const QString name = QStringLiteral("Q%1").arg(n, 2, 10, QChar(u'0'));
            const int question = AddQuestion(bank, objective, kMultipleChoice, name, [n](CQuestion& q) {
                q.SetText(StoredText(Stem(n), n % 5 == 0 ? n : -1));
                q.AnswersList().clear();
                for (int c = 0; c < 4; ++c)
                    q.AnswersList() << StoredText(
                        QStringLiteral("Choice %1 of question %2").arg(QChar(u'A' + c)).arg(n),
                        n == 7 && c == 2 ? 99 : -1);
                q.SetChoiceCount(4);
                q.SetAnswer(1 << (n % 4));
            });
            entries << QuestionEntry(bank, objective, question, name, kMultipleChoice);
        }
        const int testIndex = AddTest(QStringLiteral("Mechanics"), teacher, entries);
        ASSERT_EQ(LogIn(teacher), 1);
        test = Test(testIndex);
        ASSERT_NE(test, nullptr);
        ASSERT_EQ(system->LoadTest(test), 1);

        // The same arrangements on every run.
        ScrambleState().Reset();
        ScrambleState().SetSeed(20240611);
        fakes.prompt.AllowOkBoxes();
        CViewListTestQuestion list(*system);
        list.ShowTest(*test);
        list.SetGenerateDialog([](int& count, int& questions, int& answers, bool) {
            count = kVersions;
            questions = 1;
            answers = 1;
            return platform::IDOK;
        });
        ASSERT_EQ(list.GenerateTestVersions(*test), 1);
        ASSERT_EQ(test->GetVersionCount(), kVersions);

        commands = std::make_unique<CPrintCommands>(*system, nullptr, [] { return nullptr; });
        auto pdf = std::make_unique<CPdfPrinterService>(folder.filePath(QStringLiteral("print.pdf")));
        printer = pdf.get();
        commands->SetPrinter(std::move(pdf));
    }

    // The print job of all versions in the print mode with the section mask, as File > Print sets
    // it up.
    void Choose(int printMode, unsigned mask) {
        commands->SetPrintDialog([this](int) {
            CUserPreference* preferences = system->GetPreferences();
            preferences->SetReportKindToProduce(CPrintCommands::kTestReport);
            preferences->SetPrintFlags(CPageDecorationSettings::kPrintPageNumber |
                                       CPageDecorationSettings::kPrintVersion);
            return true;
        });
        commands->SetTestOptions([this, printMode, mask](int) {
            CUserPreference* preferences = system->GetPreferences();
            preferences->SetTestPrintMode(printMode);
            preferences->SetTestSectionMask(mask);
            preferences->SetVersionToPrint(0);
            return true;
        });
    }

    // Every page's text as pdftotext reads it, then every page record of the job.
    QString PrintedPages() {
        commands->OnPrint();
        QProcess process;
        process.start(QStringLiteral("pdftotext"), {printer->GetPdfPath(), QStringLiteral("-")});
        if (!process.waitForFinished(60000) || process.exitCode() != 0)
            return {};
        const QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(u'\f');
        QString out;
        for (qsizetype p = 0; p + 1 < pages.size(); ++p)
            out += QStringLiteral("--- page %1\n%2").arg(p + 1).arg(pages[p]);
        out += QStringLiteral("--- page records\n");
        CPageTempFile file;
        CPrintView view;
        const int pageCount = commands->Paginate(file, view, commands->Compose(file));
        const CPageRecordArray3& records = file.GetPageRecords();
        out += QStringLiteral("%1 pages\n").arg(pageCount);
        for (int i = 0; i < records.GetSize(); ++i) {
            const CPageRecord3& r = *records.GetAt(i);
            out += QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                       .arg(r.startOffset)
                       .arg(r.endOffset)
                       .arg(r.firstChar)
                       .arg(r.lastChar)
                       .arg(r.version)
                       .arg(r.pageInVersion);
        }
        return out;
    }

    static QString Expected(const QString& name, const QString& actual) {
        const QString path = QStringLiteral(EXAMBRY_TEST_DATA_DIR "/") + name;
        QFile file(path);
        if (qEnvironmentVariableIntValue("EXAMBRY_WRITE_PRINT_EXPECTATIONS") == 1 &&
            file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            file.write(actual.toUtf8());
            return actual;
        }
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir folder;
    CTest* test = nullptr;
    std::unique_ptr<CPrintCommands> commands;
    CPdfPrinterService* printer = nullptr;
};

TEST_F(PrintPagesTest, EveryPageOfTheTestAndItsKeyKeepsItsTextAndItsRecord) {
    const struct Case {
        const char* expectation;
        int printMode;
        unsigned mask;
    } cases[] = {
        {"print-test-pages.txt", 1, kQuestionAndChoices},
        {"print-key-pages.txt", 2, kQuestionAndChoices | kCorrectAnswers},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectation);
        Choose(c.printMode, c.mask);
        const QString actual = PrintedPages();
        ASSERT_FALSE(actual.isEmpty());
        // Compared line by line, so that a failure names the first line that moved.
        const QStringList expected = Expected(QString::fromLatin1(c.expectation), actual).split(u'\n');
        const QStringList lines = actual.split(u'\n');
        for (qsizetype i = 0; i < std::max(expected.size(), lines.size()); ++i) {
            ASSERT_EQ(i < lines.size() ? lines[i] : QStringLiteral("<end>"),
                      i < expected.size() ? expected[i] : QStringLiteral("<end>"))
                << "line " << i + 1;
        }
    }
}

// Every version shows the same five pictures (four stems and one choice); the file holds each of
// them once, however many versions, pages and PDF parts show it.
TEST_F(PrintPagesTest, EachPictureIsWrittenOnceForTheWholePrint) {
    Choose(2, kQuestionAndChoices | kCorrectAnswers);
    commands->OnPrint();
    ASSERT_EQ(printer->GetPrintCount(), 1);
    EXPECT_EQ(testing_support::PdfImageObjects(printer->GetPdfPath()), 5);
}

} // namespace
