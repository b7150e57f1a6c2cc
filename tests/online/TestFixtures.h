#pragma once

#include "model/BankSystemServices.h"
#include "model/Question.h"
#include "model/Status.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "model/TestQuestionList.h"

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>

namespace online_testing {

// A data system whose item banks hold the questions it is given, found by question index.
class FakeItemBanks final : public IBankSystem {
public:
    using Filler = std::function<void(CQuestion&)>;

    void Put(int questionIndex, Filler fill) { questions_[questionIndex] = std::move(fill); }

    int FetchItemBankQuestion(CTestQuestion*, CQuestion& question, int readFlag, int openFlag) override {
        ++fetches;
        lastReadFlag = readFlag;
        lastOpenFlag = openFlag;
        const auto found = questions_.find(question.GetQuestionIndex());
        if (found == questions_.end())
            return status::kNotFound;
        found->second(question);
        return 1;
    }
    CTest* GetCurrentTest() override { return nullptr; }
    CSelectionCriteria& GetItemBankViewCriteria() override { std::abort(); }
    CSelectionCriteria& GetQuestionViewCriteria() override { std::abort(); }

    int fetches = 0;
    int lastReadFlag = -1;
    int lastOpenFlag = -1;

private:
    std::map<int, Filler> questions_;
};

// Appends an entry of the type, named and numbered by its question index, at position `position`
// of version A.
inline CTestQuestion& AddEntry(CTest& test, int type, int questionIndex, int position) {
    auto entry = std::make_unique<CTestQuestion>();
    entry->SetType(type);
    entry->SetItemBankId(1);
    entry->SetObjectiveId(1);
    entry->SetQuestionIndex(questionIndex);
    entry->SetName(QStringLiteral("Q%1").arg(questionIndex));
    entry->SetItemBankName(QStringLiteral("Science"));
    entry->SetObjectiveName(QStringLiteral("Chapter 1"));
    entry->SetPoints(1.0f);
    entry->SetVersionPosition(0, position);
    CTestQuestion& added = *entry;
    test.AddTestQuestion(std::move(entry), -1);
    return added;
}

} // namespace online_testing
