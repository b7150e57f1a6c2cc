// Reading and writing 2000 rows of an item bank's question headers through recordsets, the way
// the table classes do: field by field.
#include "database/AdoHelper.h"
#include "database/SchemaBuilder.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The number of rows each write adds, and the per-iteration count reported as items processed.
constexpr int kRows = 2000;

// Fifteen integer columns. AddQuestions sets column c to the value c, except ques_index (c == 1),
// which gets the row number. For example, row 5 gets obj_index 0, ques_index 5 and ques_type 2.
const QStringList kIntegerColumns = {"obj_index", "ques_index", "ques_type", "keyword1", "keyword2",
                                     "keyword3",  "keyword4",   "keyword5",  "keyword6", "keyword7",
                                     "keyword8",  "extra_f1",   "extra_f2",  "extra_f3", "extra_f4"};

// An item bank in a temporary folder.
class ItemBankFile {
public:
    // path_ is built from dir_ in the initializer list, so dir_ has to be declared before path_.
    // The schema is built and the connection opened with an empty password, and neither call's
    // result is checked.
    ItemBankFile() : path_(dir_.filePath(QStringLiteral("I0000001.MDB"))) {
        database::SchemaBuildOptions options;
        options.password = QString();
        database::BuildDatabaseFile(database::DatabaseKind::ItemBank, path_, options);
        ado_.OpenConnection(conn_, path_, QString(), QString(), CAdoHelper::kFileTypeMdb);
    }

    const AdoConnectionPtr& Connection() const { return conn_; }
    const CAdoHelper& Ado() const { return ado_; }

    // Empties the table, so that every write iteration starts from zero rows.
    void Clear() { ado_.ExecuteSQL(conn_, QStringLiteral("DELETE FROM QUESTIONLINK")); }

    // Writes the rows through a recordset: AddNew, every field, Update.
    void AddQuestions() {
        AdoRecordsetPtr rs;
        // Opens the whole table, sorted by ques_name, as a recordset that new rows are appended
        // to.
        ado_.OpenTable(conn_, rs, QStringLiteral("select * from QUESTIONLINK ORDER by ques_name "));
        for (int q = 1; q <= kRows; ++q) {
            rs->AddNew();
            for (int c = 0; c < kIntegerColumns.size(); ++c)
                ado_.SetFieldLong(rs, kIntegerColumns[c], c == 1 ? q : c);
            ado_.SetFieldString(rs, QStringLiteral("ques_name"), QStringLiteral("Question %1").arg(q));
            ado_.SetFieldBool(rs, QStringLiteral("ques_lock"), q % 2 == 0);
            ado_.SetFieldString(rs, QStringLiteral("date_created"), QStringLiteral("03/07/24 09:05:00"));
            ado_.SetFieldString(rs, QStringLiteral("date_modified"), QStringLiteral("03/08/24 10:15:30"));
            // Each row is written by its own Update call, labelled with the string the table
            // classes use.
            ado_.UpdateRecord(rs, false, QStringLiteral("AddQLinkRecord"));
        }
        ado_.CloseTable(rs);
    }

private:
    // Declared first, so that the folder exists before path_ is made from it, and it is destroyed
    // last.
    QTemporaryDir dir_;
    QString path_;
    CAdoHelper ado_;
    AdoConnectionPtr conn_;
};

void BM_ReadAllRowsFieldByField(benchmark::State& state) {
    ItemBankFile file;
    {
        CAdoTransaction transaction(file.Ado(), file.Connection());
        file.AddQuestions();
        transaction.Commit();
    }
    const CAdoHelper& ado = file.Ado();
    long long checksum = 0;
    for (auto _ : state) {
        AdoRecordsetPtr rs;
        ado.OpenTable(file.Connection(), rs,
                      QStringLiteral("select * from QUESTIONLINK ORDER by ques_name "));
        // Positions run from 1 to the record count, and the count is asked for again on every
        // pass. Each row is reached by setting the current record number directly.
        for (int position = 1; position <= ado.ADO_GetRecordCount(rs); ++position) {
            ado.ADO_PutCurrentRecordNumber(rs, position);
            QString text;
            ado.GetFieldString(rs, QStringLiteral("ques_name"), text);
            // The checksum only adds up sizes and values, so that every field read has a use.
            checksum += text.size();
            for (const QString& column : kIntegerColumns)
                checksum += ado.GetFieldLong(rs, column);
            checksum += ado.GetFieldBool(rs, QStringLiteral("ques_lock"));
            ado.GetFieldString(rs, QStringLiteral("date_created"), text);
            ado.GetFieldString(rs, QStringLiteral("date_modified"), text);
            // date_accessed is never set by AddQuestions, yet it is still read for each row.
            ado.GetFieldString(rs, QStringLiteral("date_accessed"), text);
            checksum += text.size();
        }
        ado.CloseTable(rs);
    }
    benchmark::DoNotOptimize(checksum);
    // Reports 2000 rows per iteration, so the output shows rows per second.
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ReadAllRowsFieldByField)->Unit(benchmark::kMillisecond);

// Every row is its own transaction: synchronous=FULL writes each one through to the disk.
void BM_WriteRowsWithAddNewUpdate(benchmark::State& state) {
    ItemBankFile file;
    for (auto _ : state) {
        // Clearing the table is left out of the timed part, and only the writes are measured.
        state.PauseTiming();
        file.Clear();
        state.ResumeTiming();
        file.AddQuestions();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
// Fixed at three iterations.
BENCHMARK(BM_WriteRowsWithAddNewUpdate)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same rows inside one transaction, as a multi-step rewrite runs.
void BM_WriteRowsWithAddNewUpdateInOneTransaction(benchmark::State& state) {
    ItemBankFile file;
    for (auto _ : state) {
        state.PauseTiming();
        file.Clear();
        state.ResumeTiming();
        // The transaction begins and commits inside the timed part, so the commit is part of the
        // measurement.
        CAdoTransaction transaction(file.Ado(), file.Connection());
        file.AddQuestions();
        transaction.Commit();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_WriteRowsWithAddNewUpdateInOneTransaction)->Unit(benchmark::kMillisecond);

} // namespace
