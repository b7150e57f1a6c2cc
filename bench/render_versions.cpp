// Composing all 26 versions of a generated 200-question Multiple-Choice test (four choices each, a
// picture in every tenth question) into a page file, as printing and export do: the questions
// alternate between two item-bank files of the data folder, every version shows them in its own
// order with its own arrangement of the choices. Prints the wall time of each run and the size of
// the composed document.
#include "database/AdoHelper.h"
#include "database/DatabasePassword.h"
#include "database/QuestionTables.h"
#include "model/Question.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "model/TestQuestionList.h"
#include "richtext/rtf/DocumentRenderer.h"
#include "richtext/rtf/PageTempFile.h"
#include "richtext/rtf/RtfDocument.h"
#include "richtext/rtf/RtfText.h"
#include "richtext/rtf/RtfWriter.h"
#include "system/BankSystem.h"
#include "tests/support/datafolder/SystemTestSupport.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kQuestions = 200;
constexpr int kVersions = 26;
constexpr int kChoices = 4;

QString StoredText(int n) {
    rtf::CharFormat body;
    body.font = rtf::Font{"Arial", rtf::FontFamily::Swiss, 0, 2};
    body.size = 24;
    rtf::CharFormat emphasis = body;
    emphasis.bold = true;
    rtf::Paragraph p;
    p.AppendText(
        QStringLiteral("Question %1: which of the following statements about the passage is ").arg(n), body);
    p.AppendText(QStringLiteral("correct"), emphasis);
    p.AppendText(QStringLiteral(" when the sample is read as a whole?"), body);
    if (n % 10 == 0) {
        rtf::Picture picture;
        picture.width = 64;
        picture.height = 48;
        picture.goalWidth = 960;
        picture.goalHeight = 720;
        picture.data = QByteArray(4000, '\x42');
        p.content.emplace_back(picture);
    }
    rtf::Document d;
    d.paragraphs.push_back(p);
    return rtf::WriteRtf(d);
}

// The version's arrangement of four choices: a rotation by the version.
QString Arrangement(int version) {
    QString order;
    for (int c = 0; c < kChoices; ++c)
        order += QChar(u'A' + (c + version) % kChoices);
    return order;
}

// Two item banks of 100 questions each and a test of all 200, logged in with the test loaded.
class TwoBankTest final : public system_testing::BankSystemTest {
public:
    void TestBody() override {}

    bool Make() {
        if (!data.IsValid())
            return false;
        const int teacher = AddUser(QStringLiteral("Teacher"));
        QList<system_testing::EntryPlan> entries;
        for (int b = 0; b < 2; ++b) {
            const int bank = AddItemBank(QStringLiteral("Bank %1").arg(b + 1), teacher);
            const int objective = AddObjective(bank, QStringLiteral("Objective"));
            CAdoHelper ado;
            AdoConnectionPtr connection;
            if (ado.OpenConnection(connection, ItemBankFile(bank), QString(), database::DatabasePassword(),
                                   CAdoHelper::kFileTypeMdb) != 1)
                return false;
            CQuestionTables store(&connection);
            if (store.OpenAll() != 1)
                return false;
            for (int n = b; n < kQuestions; n += 2) {
                CQuestion question(kMultipleChoiceType);
                question.SetName(QStringLiteral("Question %1").arg(n, 4, 10, QChar(u'0')));
                question.SetItemBankIndex(bank);
                question.SetObjectiveIndex(objective);
                question.SetText(StoredText(n));
                for (int c = 0; c < kChoices; ++c)
                    question.AnswersList() << rtf::PlainTextToRtf(
                        QStringLiteral("Choice %1, a plausible answer").arg(QChar(u'A' + c)),
                        QStringLiteral("Times New Roman"), 12);
                question.SetChoiceCount(kChoices);
                question.SetAnswer(1 << (n % kChoices));
                if (store.AddQuestion(question, false) != 1)
                    return false;
                entries << QuestionEntry(bank, objective, question.GetQuestionIndex(), question.GetName(),
                                         kMultipleChoiceType);
            }
            Execute(ItemBankFile(bank), QStringLiteral("UPDATE OBJECTIVE SET num_ques = ?1"),
                    {kQuestions / 2});
            Execute(
                system_testing::MainFile(data),
                QStringLiteral("UPDATE MAIN SET bank_num_objs = 1, bank_num_ques = ?1 WHERE bank_index = ?2"),
                {kQuestions / 2, bank});
        }
        const int testIndex = AddTest(QStringLiteral("Final"), teacher, entries);
        if (LogIn(teacher) != 1)
            return false;
        test_ = Test(testIndex);
        if (!test_ || system->LoadTest(test_) != 1)
            return false;
        GenerateVersions();
        return true;
    }

    CBankSystem& System() { return *system; }
    CTest& GetTest() { return *test_; }

private:
    // Every version shows the questions in its own order (a stride through the list) with its own
    // arrangement of the choices.
    void GenerateVersions() {
        test_->SetVersionCount(kVersions);
        CTestQuestionList& list = test_->GetTestQuestions();
        const int count = list.GetSize();
        for (int i = 0; i < count; ++i) {
            CTestQuestion& entry = *list.GetAt(i);
            QString orders;
            for (int v = 0; v < kVersions; ++v) {
                // Strides prime to 200 walk every position once.
                static constexpr int kStrides[] = {1, 3, 7, 9, 11, 13, 17};
                const int stride = kStrides[v % 7];
                entry.SetVersionPosition(v, (i * stride + v) % count + 1);
                const QString order = Arrangement(v + i);
                orders += order + u';';
                int answer = 0;
                for (int c = 0; c < kChoices; ++c)
                    if ((entry.GetBaseAnswer() & (1 << (order[c].unicode() - u'A'))) != 0)
                        answer |= 1 << c;
                entry.SetVersionAnswer(v, answer);
            }
            entry.AppendVersionOrder(orders, true);
        }
    }

    CTest* test_ = nullptr;
};

void BM_Render26VersionsFromTwoItemBanks(benchmark::State& state, TwoBankTest* data) {
    CCompositionSettings settings;
    settings.testSectionMask =
        CRTFComposer::kQuestionText | CRTFComposer::kChoices | CRTFComposer::kVersionHeader;
    CDocumentRenderer renderer(data->System(), settings, {});
    QTemporaryDir folder;
    CPageTempFile page;
    page.SetPath(folder.filePath(CPageTempFile::kPageFileName));
    for (auto _ : state) {
        page.Open();
        if (renderer.RenderAllTestVersions(data->GetTest(), page) != 1) {
            state.SkipWithError("the versions were not composed");
            break;
        }
        page.Close();
    }
    state.SetLabel(QStringLiteral("%1 units, %2 MB composed")
                       .arg(page.GetUnitRecords().GetSize())
                       .arg(static_cast<double>(QFileInfo(page.GetPath()).size()) / 1e6, 0, 'f', 1)
                       .toStdString());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    TwoBankTest data;
    if (!data.Make()) {
        std::fprintf(stderr, "The test could not be made.\n");
        return 1;
    }
    benchmark::RegisterBenchmark("BM_Render26VersionsFromTwoItemBanks", BM_Render26VersionsFromTwoItemBanks,
                                 &data)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
