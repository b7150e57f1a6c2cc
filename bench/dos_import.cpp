// Importing a DOS item bank of 2000 questions in the text format into a new item bank of the data
// folder: reading the file, converting every question (markup into RTF, categories into keywords,
// item analysis into statistics) and writing the item bank. Prints the wall time of each run.
#include "interchange/DosImport.h"
#include "interchange/DosItemBankImport.h"
#include "model/ItemBank.h"
#include "platform/Cp1252.h"
#include "tests/support/datafolder/SystemTestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kQuestions = 2000;

// Question n of the file in the plain layout: Multiple-Choice with five choices, or True-False,
// with two categories and both item analyses.
QStringList QuestionLines(int n) {
    const bool choice = n % 2 == 0;
    QStringList lines = {
        QStringLiteral("\\\\"), choice ? QStringLiteral("MC") : QStringLiteral("TF"),
        choice ? QStringLiteral("C") : QStringLiteral("T"), QStringLiteral("\\"),
        QStringLiteral("Question %1: which of the statements about the \x02passage\x02 is true "
                       "when the sample is read as a whole?")
            .arg(n)};
    for (int c = 0; c < 5; ++c)
        lines << QStringLiteral("\\")
              << (choice ? QStringLiteral("Choice %1, a plausible answer").arg(c) : QString());
    lines << QStringLiteral("\\") << QStringLiteral("Because the passage says so.") << QStringLiteral("\\")
          << QStringLiteral("Chapter %1").arg(n % 12) << "0"
          << "2"
          << "1"
          << "3"
          << "m"
          << "H" << QStringLiteral("Unit %1").arg(n % 9) << QStringLiteral("Source %1").arg(n % 4) << ""
          << ""
          << ""
          << ""
          << "40 75 80 30 25 10 20 30 40 0"
          << "300 60 70 20 -31 11 21 31 41 1"
          << "3843";
    return lines;
}

class DosImportBench final : public system_testing::BankSystemTest {
public:
    void TestBody() override {}

    bool Prepare() {
        if (!data.IsValid())
            return false;
        fakes.prompt.AllowOkBoxes();
        const int teacher = AddUser(QStringLiteral("Teacher"));
        if (LogIn(teacher) != 1)
            return false;
        QFile file(QDir(source_.path()).filePath(QStringLiteral("BANK.TXT")));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        for (int n = 1; n <= kQuestions; ++n)
            for (const QString& line : QuestionLines(n))
                file.write(platform::EncodeCp1252(line) + "\r\n");
        path_ = file.fileName();
        return true;
    }

    // One whole import into a new item bank; false when it fails.
    bool Import(int run) {
        CDOSImport importer;
        if (importer.OpenItemBankFile(path_) != 1)
            return false;
        CItemBank* created = nullptr;
        CObjective* objective = nullptr;
        return CDOSItemBankImport(*system, importer)
                       .ImportAsNewItemBank(QStringLiteral("Bank %1").arg(run), created, objective) == 1 &&
               objective->GetQuestionCount() == kQuestions;
    }

private:
    QTemporaryDir source_;
    QString path_;
};

void BM_ImportDosTextBank(benchmark::State& state) {
    DosImportBench bench;
    if (!bench.Prepare()) {
        state.SkipWithError("the data folder could not be made");
        return;
    }
    int run = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        if (!bench.Import(++run)) {
            state.SkipWithError("the import failed");
            return;
        }
        std::printf("import of a %d-question DOS text item bank: %lld ms\n", kQuestions,
                    static_cast<long long>(timer.elapsed()));
    }
}
BENCHMARK(BM_ImportDosTextBank)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
