// Generating 26 versions of a 200-question test (the five types in turn, one group) as the
// Generate button of the Generate Test Versions dialog does it: the test validated, its entries
// refreshed from the item bank and written, the question orders and answer arrangements of every
// version drawn, and the version slots of every entry written to the test file with its
// information record. The dialog's answer (26 versions, questions and answers scrambled) is given
// without showing it.
#include "bench/SampleQuestions.h"
#include "database/AdoHelper.h"
#include "database/DatabasePassword.h"
#include "database/QuestionTables.h"
#include "model/Test.h"
#include "platform/Prompt.h"
#include "shell/ViewListTestQuestion.h"
#include "system/BankSystem.h"
#include "tests/support/datafolder/SystemTestSupport.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kQuestions = 200;
constexpr int kVersions = 26;

// The teacher's item bank of 200 questions and his test holding all of them, logged in with the
// test open. Built with the test fixture's own helpers.
class LargeTest final : public system_testing::BankSystemTest {
public:
    void TestBody() override {}

    bool Make() {
        if (!data.IsValid())
            return false;
        const int teacher = AddUser(QStringLiteral("Teacher"));
        const int bank = AddItemBank(QStringLiteral("Large"), teacher);
        const int objective = AddObjective(bank, QStringLiteral("Objective"));
        QList<system_testing::EntryPlan> entries;
        {
            CAdoHelper ado;
            AdoConnectionPtr connection;
            if (ado.OpenConnection(connection, ItemBankFile(bank), QString(), database::DatabasePassword(),
                                   CAdoHelper::kFileTypeMdb) != 1)
                return false;
            CQuestionTables store(&connection);
            if (store.OpenAll() != 1)
                return false;
            for (int n = 0; n < kQuestions; ++n) {
                const auto question = bench::MakeQuestion(n);
                question->SetItemBankIndex(bank);
                question->SetObjectiveIndex(objective);
                if (store.AddQuestion(*question, false) != 1)
                    return false;
                entries << QuestionEntry(bank, objective, question->GetQuestionIndex(), question->GetName(),
                                         question->GetType());
            }
        }
        Execute(ItemBankFile(bank), QStringLiteral("UPDATE OBJECTIVE SET num_ques = ?1"), {kQuestions});
        Execute(system_testing::MainFile(data),
                QStringLiteral("UPDATE MAIN SET bank_num_objs = 1, bank_num_ques = ?1 WHERE bank_index = ?2"),
                {kQuestions, bank});
        const int testIndex = AddTest(QStringLiteral("Final"), teacher, entries);
        if (LogIn(teacher) != 1)
            return false;
        test_ = Test(testIndex);
        // The completion box of every round is answered.
        fakes.prompt.AllowOkBoxes();
        return test_ && system->LoadTest(test_) == 1;
    }

    CBankSystem& System() { return *system; }
    CTest& GetTest() { return *test_; }

private:
    CTest* test_ = nullptr;
};

void BM_Generate26VersionsOf200Questions(benchmark::State& state, LargeTest* data) {
    CViewListTestQuestion list(data->System());
    list.ShowTest(data->GetTest());
    list.SetGenerateDialog([](int& count, int& questions, int& answers, bool) {
        count = kVersions;
        questions = 1;
        answers = 1;
        return platform::IDOK;
    });
    for (auto _ : state) {
        if (list.GenerateTestVersions(data->GetTest()) != 1) {
            state.SkipWithError("the versions were not generated");
            break;
        }
    }
    state.SetLabel(QStringLiteral("%1 versions of %2 entries")
                       .arg(data->GetTest().GetVersionCount())
                       .arg(list.RowCount())
                       .toStdString());
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    LargeTest data;
    if (!data.Make()) {
        std::fprintf(stderr, "The test could not be made.\n");
        return 1;
    }
    benchmark::RegisterBenchmark("BM_Generate26VersionsOf200Questions", BM_Generate26VersionsOf200Questions,
                                 &data)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
