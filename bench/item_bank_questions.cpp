// Filling a new item bank with 2000 questions of all five types (the most an item bank holds),
// spread over five objectives, through the question store, and reading them all back. Each added
// question is one transaction of its own, as when questions are added one by one. The bulk path of
// the item-bank database object (an objective copied or imported with its questions) is timed too.
#include "bench/SampleQuestions.h"
#include "database/DatabasePassword.h"
#include "database/MidItemBankEx.h"
#include "database/ObjectiveTable.h"
#include "database/QuestionTables.h"
#include "database/SchemaBuilder.h"
#include "model/ItemBank.h"
#include "model/Question.h"
#include "model/RecordLists.h"
#include "model/SelectionCriteria.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kQuestions = 2000;
constexpr int kObjectives = 5;

std::unique_ptr<CQuestion> MakeQuestion(int n) {
    auto q = bench::MakeQuestion(n);
    q->SetObjectiveIndex(1 + n % kObjectives);
    return q;
}

// A new item bank with its objectives, open with the question store.
class ItemBankFile {
public:
    ItemBankFile() {
        const QString path = dir_.filePath(QStringLiteral("I0000001.MDB"));
        database::BuildDatabaseFile(database::DatabaseKind::ItemBank, path);
        ado_.OpenConnection(connection_, path, QString(), database::DatabasePassword(),
                            CAdoHelper::kFileTypeMdb);
        objectives_ = std::make_unique<CObjectiveTable>(&connection_);
        store_ = std::make_unique<CQuestionTables>(&connection_);
        objectives_->Open();
        store_->OpenAll();
        for (int k = 1; k <= kObjectives; ++k) {
            CObjective objective;
            objective.SetName(QStringLiteral("Objective %1").arg(k));
            objectives_->AddObjective(objective);
        }
    }

    CQuestionTables& Store() { return *store_; }
    const CAdoHelper& Ado() const { return ado_; }
    const AdoConnectionPtr& Connection() const { return connection_; }

private:
    QTemporaryDir dir_;
    CAdoHelper ado_;
    AdoConnectionPtr connection_;
    std::unique_ptr<CObjectiveTable> objectives_;
    std::unique_ptr<CQuestionTables> store_;
};

std::vector<std::unique_ptr<CQuestion>> MakeQuestions() {
    std::vector<std::unique_ptr<CQuestion>> questions;
    for (int n = 0; n < kQuestions; ++n)
        questions.push_back(MakeQuestion(n));
    return questions;
}

void AddAll(CQuestionTables& store, std::vector<std::unique_ptr<CQuestion>>& questions) {
    for (auto& question : questions)
        if (store.AddQuestion(*question, false) != 1)
            throw std::runtime_error("a question was not added");
}

void BM_AddMixedQuestionsToNewItemBank(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        ItemBankFile file;
        auto questions = MakeQuestions();
        state.ResumeTiming();
        AddAll(file.Store(), questions);
    }
    state.SetItemsProcessed(state.iterations() * kQuestions);
}
BENCHMARK(BM_AddMixedQuestionsToNewItemBank)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same inside one transaction of the caller's, as a bulk import can run it: each question's own
// transaction is then a savepoint, and the file is synchronised once.
void BM_AddMixedQuestionsInOneTransaction(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        ItemBankFile file;
        auto questions = MakeQuestions();
        state.ResumeTiming();
        CAdoTransaction transaction(file.Ado(), file.Connection());
        AddAll(file.Store(), questions);
        if (transaction.Commit() != 1)
            throw std::runtime_error("the questions were not committed");
    }
    state.SetItemsProcessed(state.iterations() * kQuestions);
}
BENCHMARK(BM_AddMixedQuestionsInOneTransaction)->Unit(benchmark::kMillisecond)->Iterations(3);

// An objective pasted with 2000 questions of all five types into an item bank open in the item-bank
// database object, while the tree shows another objective by type: the questions are added as new
// (range(0) 0) or imported (1).
void BM_AddObjectiveQuestions(benchmark::State& state) {
    const bool import = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("I0000001.MDB"));
        database::BuildDatabaseFile(database::DatabaseKind::ItemBank, path);
        CSelectionCriteria treeView;
        treeView.SetCode(4);
        treeView.SetObjectiveId(1);
        CMidItemBankEx bank;
        bank.SetQuestionViewCriteria(treeView);
        if (bank.Open(path, 0) != 1)
            throw std::runtime_error("the item bank was not opened");
        CObjective shown;
        shown.SetName(QStringLiteral("Shown"));
        CObjective pasted;
        pasted.SetName(QStringLiteral("Pasted"));
        if (bank.AddObjective(shown) != 1 || bank.AddObjective(pasted) != 1)
            throw std::runtime_error("an objective was not added");
        for (auto& question : MakeQuestions()) {
            question->SetObjectiveIndex(pasted.GetObjectiveIndex());
            pasted.GetQuestions().Append(std::move(question));
        }
        state.ResumeTiming();
        if (bank.AddObjectiveQuestions(pasted, import) != 1)
            throw std::runtime_error("the questions were not added");
    }
    state.SetItemsProcessed(state.iterations() * kQuestions);
}
BENCHMARK(BM_AddObjectiveQuestions)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every question read by its keys with all its parts and rich texts.
void BM_ReadAllQuestionsBack(benchmark::State& state) {
    ItemBankFile file;
    auto questions = MakeQuestions();
    AddAll(file.Store(), questions);
    for (auto _ : state) {
        for (const auto& stored : questions) {
            CQuestion read(stored->GetType());
            read.SetObjectiveIndex(stored->GetObjectiveIndex());
            read.SetQuestionIndex(stored->GetQuestionIndex());
            if (read.GetType() == kMatchingType)
                read.CreateMatchingTables();
            if (file.Store().GetQuestion(read, CQuestionTables::kReadAll) != 1)
                throw std::runtime_error("a question was not read");
            benchmark::DoNotOptimize(read.GetText().size());
        }
    }
    state.SetItemsProcessed(state.iterations() * kQuestions);
}
BENCHMARK(BM_ReadAllQuestionsBack)->Unit(benchmark::kMillisecond)->Iterations(5);

// The question list of the tree: every header, by position of the QUESTIONLINK recordset.
void BM_ReadAllHeadersByPosition(benchmark::State& state) {
    ItemBankFile file;
    auto questions = MakeQuestions();
    AddAll(file.Store(), questions);
    for (auto _ : state) {
        const int count = file.Store().GetQuestionCount();
        for (int position = 1; position <= count; ++position) {
            CQuestion read(kTrueFalseType);
            file.Store().GetQuestionByPosition(position, read, CQuestionTables::kReadHeader);
            benchmark::DoNotOptimize(read.GetName().size());
        }
    }
    state.SetItemsProcessed(state.iterations() * kQuestions);
}
BENCHMARK(BM_ReadAllHeadersByPosition)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
