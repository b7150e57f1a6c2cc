/*
 * Gives tests of test files a fixture that lowers the password hash cost for its lifetime and
 * restores it on destruction, builds files under names the caller picks, and runs one-off queries
 * on a fresh connection each time, so the data read is what another reader of the file would see.
 * The static builders fill a CQuestion with ids, texts, choices, stimuli and fixed statistics, and
 * wrap such a question, or a bare instruction, into a CTestQuestion entry.
 */
#pragma once

#include "database/MidTest.h"
#include "model/PasswordHash.h"
#include "model/Question.h"
#include "model/TestQuestion.h"
#include "tests/database/DatabaseTestSupport.h"

#include <memory>

namespace test_file_testing {

using database::DatabaseKind;

// Test, online-test and backup-test files built from their schema scripts in a temporary folder,
// with cheap password hashes, and builders of questions and entries.
class TestFileTest : public database_testing::DatabaseTest {
protected:
    // savedCost_ is set before the body lowers the cost, so the destructor restores the value in
    // force before the test.
    TestFileTest() : savedCost_(password::CurrentHashCost()) {
        password::SetHashCost(password::MinimumHashCost());
    }
    ~TestFileTest() override { password::SetHashCost(savedCost_); }

    // The caller names the file, so building one name twice in a test fails the expectation.
    QString Build(DatabaseKind kind, const QString& name, const database::SchemaBuildOptions& options = {}) {
        const QString path = At(name);
        QString error;
        EXPECT_TRUE(database::BuildDatabaseFile(kind, path, options, &error)) << error.toStdString();
        return path;
    }

    // Queries on a connection of their own, as another reader of the file.
    int Count(const QString& path, const QString& sql, const QVariantList& params = {}) {
        AdoConnectionPtr conn = Connect(path);
        int count = -1;
        // A count that fails gives -1 along with the failed expectation.
        EXPECT_EQ(ado.GetRecordCountViaSQL(conn, sql, count, params), 1);
        return count;
    }
    QVariant Value(const QString& path, const QString& sql, const QVariantList& params = {}) {
        AdoConnectionPtr conn = Connect(path);
        return Scalar(conn, sql, params);
    }
    void Execute(const QString& path, const QString& sql, const QVariantList& params = {}) {
        AdoConnectionPtr conn = Connect(path);
        EXPECT_EQ(ado.ExecuteSQL(conn, sql, params), 1);
    }

    // A question of the type with its ids and texts: True-False texts, `choices` choices (or
    // responses), `pairs` stimuli, and a statistics part and letter counts that differ per field.
    static std::unique_ptr<CQuestion> MakeQuestion(int type, int bank, int obj, int ques, int choices = 4,
                                                   int pairs = 3) {
        auto question = std::make_unique<CQuestion>(type);
        question->SetItemBankIndex(bank);
        question->SetObjectiveIndex(obj);
        question->SetQuestionIndex(ques);
        // Name made from the ids, e.g. Q1-2-7 for bank 1, objective 2, question 7.
        question->SetName(QStringLiteral("Q%1-%2-%3").arg(bank).arg(obj).arg(ques));
        question->SetText(QStringLiteral("{\\rtf1 text of %1}").arg(ques));
        question->SetExplanation(QStringLiteral("explained %1").arg(ques));
        question->SetReference(QStringLiteral("page %1").arg(ques));
        // True and False texts are set for every type, not only for True-False questions.
        question->SetTrueText(QStringLiteral("Yes"));
        question->SetFalseText(QStringLiteral("No"));
        // Only multiple-choice and matching questions get choices, labelled from A, so 4 choices
        // run A to D.
        if (type == kMultipleChoiceType || type == kMatchingType) {
            for (int k = 0; k < choices; ++k)
                question->AnswersList() << QStringLiteral("choice %1").arg(QChar(u'A' + k));
            question->SetChoiceCount(choices);
        }
        // Matching questions also get stimuli numbered from 1 and a reference of their own for the
        // matching statistics.
        if (type == kMatchingType) {
            for (int k = 0; k < pairs; ++k)
                question->StimuliList() << QStringLiteral("stimulus %1").arg(k + 1);
            question->SetPairCount(pairs);
            question->MatchingStatistics()->reference = QStringLiteral("matching page %1").arg(ques);
        }
        // Fixed statistics with a different value in each field, so a value stored in the wrong
        // column shows up.
        CQuestionStatistics& statistics = question->Statistics();
        statistics.difficulty = 2;
        statistics.discrimination = 1;
        statistics.lastStudents = 30;
        statistics.allStudents = 120;
        statistics.lastCorrect = 21;
        statistics.allCorrect = 80;
        statistics.lastPbc = 0.25f;
        statistics.allPbc = 0.5f;
        statistics.allSumScoreWrong = 1234.5;
        // Current counts run 1, 2, … and overall counts 100, 101, …, so every letter has distinct
        // values in both.
        for (int k = 0; k < kLetterCount; ++k) {
            question->LetterFrequencies().current[k] = k + 1;
            question->LetterFrequencies().overall[k] = 100 + k;
        }
        return question;
    }

    // The entry of a question, its version-A arrangement reset, and the names a test shows.
    static std::unique_ptr<CTestQuestion> MakeEntry(const CQuestion& question) {
        auto entry = std::make_unique<CTestQuestion>();
        entry->InitFromQuestion(question, true);
        entry->SetObjectiveName(QStringLiteral("Objective %1").arg(question.GetObjectiveIndex()));
        entry->SetImportItemBankName(QStringLiteral("Bank %1").arg(question.GetItemBankIndex()));
        entry->SetVersionPosition(0, 1);
        return entry;
    }

    // Only type, id and name are set; an instruction entry has no question behind it.
    static std::unique_ptr<CTestQuestion> MakeInstructionEntry(int id) {
        auto entry = std::make_unique<CTestQuestion>();
        entry->SetType(kInstructionType);
        entry->SetQuestionIndex(id);
        entry->SetName(QStringLiteral("Instruction %1").arg(id));
        return entry;
    }

private:
    // The hash cost in force before the fixture lowered it.
    password::HashCost savedCost_;
};

} // namespace test_file_testing
