#pragma once

// The data folder of the benchmarks on a large test drawn from two item-bank files: the teacher's
// two item banks of 100 questions each and his test "Final" of all 200, taken from the two banks in
// turn, logged in with the test loaded. Built with the test fixture's own helpers, which write
// through the database classes as the program does; each benchmark gives its own questions.
#include "database/AdoHelper.h"
#include "database/DatabasePassword.h"
#include "database/QuestionTables.h"
#include "model/Question.h"
#include "model/Test.h"
#include "system/BankSystem.h"
#include "tests/support/datafolder/SystemTestSupport.h"

#include <functional>
#include <memory>

namespace bench {

class TwoBankTest : public system_testing::BankSystemTest {
public:
    static constexpr int kQuestions = 200;
    static constexpr int kBanks = 2;
    // Question n (from 0) of the test; its item bank and objective are set by the fixture.
    using QuestionMaker = std::function<std::unique_ptr<CQuestion>(int n)>;

    void TestBody() override {}

    CBankSystem& System() { return *system; }
    CTest& GetTest() { return *test_; }

protected:
    // Stores question n in bank n % 2, makes the test of questions 0 to questions - 1 in that order,
    // logs the teacher in and loads the test. False when any step fails.
    bool MakeTwoBankTest(const QuestionMaker& makeQuestion, int questions = kQuestions) {
        if (!data.IsValid())
            return false;
        const int teacher = AddUser(QStringLiteral("Teacher"));
        QList<system_testing::EntryPlan> perBank[kBanks];
        for (int b = 0; b < kBanks; ++b) {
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
            for (int n = b; n < questions; n += kBanks) {
                const auto question = makeQuestion(n);
                question->SetItemBankIndex(bank);
                question->SetObjectiveIndex(objective);
                if (store.AddQuestion(*question, false) != 1)
                    return false;
                perBank[b] << QuestionEntry(bank, objective, question->GetQuestionIndex(),
                                            question->GetName(), question->GetType());
            }
            Execute(ItemBankFile(bank), QStringLiteral("UPDATE OBJECTIVE SET num_ques = ?1"),
                    {questions / kBanks});
            Execute(
                system_testing::MainFile(data),
                QStringLiteral("UPDATE MAIN SET bank_num_objs = 1, bank_num_ques = ?1 WHERE bank_index = ?2"),
                {questions / kBanks, bank});
        }
        QList<system_testing::EntryPlan> entries;
        for (int n = 0; n < questions / kBanks; ++n)
            for (int b = 0; b < kBanks; ++b)
                entries << perBank[b][n];
        const int testIndex = AddTest(QStringLiteral("Final"), teacher, entries);
        if (LogIn(teacher) != 1)
            return false;
        test_ = Test(testIndex);
        return test_ && system->LoadTest(test_) == 1;
    }

    CTest* test_ = nullptr;
};

} // namespace bench
