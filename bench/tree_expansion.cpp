// The item-bank tree on an item bank of 2000 questions (20 objectives of 100 questions of the five
// types), made once through the data system in a temporary data folder: the tree built for the
// teacher and every objective expanded (objectives and questions read from the item bank, items
// inserted and sorted), and one question previewed: read again from its item bank, composed as a
// one-question document and set into a rich-edit control.
#include "bench/SampleQuestions.h"
#include "database/AdoHelper.h"
#include "database/DatabasePassword.h"
#include "database/MidMainBankEx.h"
#include "database/QuestionTables.h"
#include "model/DifficultyDiscriminationLevels.h"
#include "model/ItemBank.h"
#include "model/Question.h"
#include "model/RecordLists.h"
#include "richtext/RichTextEx.h"
#include "richtext/rtf/RtfComposer.h"
#include "shell/ViewTreeItemBank.h"
#include "system/BankSystem.h"
#include "system/UserPreference.h"
#include "tests/support/datafolder/SystemTestSupport.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

constexpr int kObjectives = 20;
constexpr int kQuestionsPerObjective = 100;
// The data folder with the teacher's item bank, logged in. Built with the test fixture's own
// helpers (which write through the database classes, as the program does).
class LargeItemBank final : public system_testing::BankSystemTest {
public:
    void TestBody() override {}

    bool Make() {
        if (!data.IsValid())
            return false;
        const int teacher = AddUser(QStringLiteral("Teacher"));
        bank_ = AddItemBank(QStringLiteral("Large"), teacher);
        std::vector<int> objectives;
        for (int k = 1; k <= kObjectives; ++k)
            objectives.push_back(
                AddObjective(bank_, QStringLiteral("Objective %1").arg(k, 2, 10, QChar(u'0'))));
        CAdoHelper ado;
        AdoConnectionPtr connection;
        if (ado.OpenConnection(connection, ItemBankFile(bank_), QString(), database::DatabasePassword(),
                               CAdoHelper::kFileTypeMdb) != 1)
            return false;
        {
            CQuestionTables store(&connection);
            if (store.OpenAll() != 1)
                return false;
            for (int n = 0; n < kObjectives * kQuestionsPerObjective; ++n) {
                const auto question = bench::MakeQuestion(n);
                question->SetItemBankIndex(bank_);
                question->SetObjectiveIndex(objectives[static_cast<std::size_t>(n / kQuestionsPerObjective)]);
                if (store.AddQuestion(*question, false) != 1)
                    return false;
            }
        }
        Execute(ItemBankFile(bank_), QStringLiteral("UPDATE OBJECTIVE SET num_ques = ?1"),
                {kQuestionsPerObjective});
        Execute(
            system_testing::MainFile(data),
            QStringLiteral("UPDATE MAIN SET bank_num_objs = ?1, bank_num_ques = ?2 WHERE bank_index = ?3"),
            {kObjectives, kObjectives * kQuestionsPerObjective, bank_});
        return LogIn(teacher) == 1;
    }

    CBankSystem& System() { return *system; }

private:
    int bank_ = 0;
};

void BM_BuildTreeAndExpandEveryObjective(benchmark::State& state, LargeItemBank* data) {
    CViewTreeItemBank view;
    view.SetBankSystem(&data->System());
    view.resize(400, 800);
    int questionItems = 0;
    for (auto _ : state) {
        view.BuildTree();
        QTreeWidgetItem* bank = view.GetItemBankFolder()->child(0);
        bank->setExpanded(true);
        questionItems = 0;
        for (int i = 0; i < bank->childCount(); ++i) {
            bank->child(i)->setExpanded(true);
            questionItems += bank->child(i)->childCount();
        }
        state.PauseTiming();
        // The next round reads the item bank again.
        view.CloseItemBankBranch(bank);
        state.ResumeTiming();
    }
    state.SetLabel(QStringLiteral("%1 question items").arg(questionItems).toStdString());
}

// The data system's share of the expansion: the questions of every objective read by name, as
// the first expansion of each objective reads them, without any tree.
void BM_ReadEveryObjectivesQuestions(benchmark::State& state, LargeItemBank* data) {
    CBankSystem& system = data->System();
    CItemBank* bank = system.GetItemBankList()->GetAt(0);
    if (!bank || system.LoadItemBankObjectives(*bank) != 1) {
        state.SkipWithError("item bank not read");
        return;
    }
    for (auto _ : state) {
        for (CObjective& objective : bank->GetObjectives())
            system.LoadObjectiveQuestions(*bank, objective);
    }
    bank->DeleteObjectives();
    system.CloseItemBank(bank);
}

void BM_PreviewOneQuestion(benchmark::State& state, LargeItemBank* data) {
    CBankSystem& system = data->System();
    CItemBank* bank = system.GetItemBankList()->GetAt(0);
    if (!bank || system.LoadItemBankObjectives(*bank) != 1 || bank->GetObjectives().IsEmpty() ||
        system.LoadObjectiveQuestions(*bank, *bank->GetObjectives().GetAt(0)) != 1) {
        state.SkipWithError("item bank not read");
        return;
    }
    const CQuestion& shown = *bank->GetObjectives().GetAt(0)->GetQuestions().GetAt(1);
    CRichTextEx pane;
    pane.CreateHidden();
    qsizetype size = 0;
    for (auto _ : state) {
        CQuestion working(shown.GetType());
        working.CopyFrom(shown, CQuestion::kCopyIdentity);
        if (system.FetchItemBankQuestion(nullptr, working, CBankSystem::kReadWhole, 1) != 1) {
            state.SkipWithError("question not read");
            break;
        }
        QString text;
        CRTFComposer composer;
        composer.SetQuestion(&working);
        composer.SetOutput(&text);
        composer.SetFlags(static_cast<int>(system.GetPreferences()->GetQuickPreviewMask()));
        composer.SetFont(QStringLiteral("Times New Roman"), 10);
        composer.SetLevelLabelReader([&system](CDifficultyDiscriminationLevels& levels) {
            return system.GetMainDatabase()->LoadDifficultyDiscriminationSettings(levels);
        });
        composer.ComposeSingleQuestionDocument();
        pane.SetRTF(text);
        size = text.size();
    }
    state.SetLabel(QStringLiteral("%1 characters of RTF").arg(size).toStdString());
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    LargeItemBank data;
    if (!data.Make()) {
        std::fprintf(stderr, "The item bank could not be made.\n");
        return 1;
    }
    benchmark::RegisterBenchmark("BM_BuildTreeAndExpandEveryObjective", BM_BuildTreeAndExpandEveryObjective,
                                 &data)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ReadEveryObjectivesQuestions", BM_ReadEveryObjectivesQuestions, &data)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_PreviewOneQuestion", BM_PreviewOneQuestion, &data)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
