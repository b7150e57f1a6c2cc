// The questions of a test as one of its versions shows them: read from their item banks, with the
// version's arrangement of the answers.
#include "model/Question.h"
#include "model/QuestionParts.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "system/BankSystem.h"

#include <algorithm>

namespace {

constexpr int kNoStamp = 0;

// Steps after the fetch: when the test has versions, the entry's stored arrangement must still fit
// the question, and a Multiple-Choice or Matching question takes the version's arrangement. The
// refusal's message only with showMessages; its code either way.
int ArrangeForVersion(CTestQuestion& entry, const CTest& test, CQuestion& question, int version,
                      bool showMessages) {
    if (!test.HasVersions())
        return 1;
    const auto refuse = [showMessages](int code) {
        return showMessages ? CTestQuestion::ShowOrderError(code) : code;
    };
    const int fits = entry.CheckStoredOrder(question);
    if (fits != 1)
        return refuse(fits);
    if (question.GetType() != kMultipleChoiceType && question.GetType() != kMatchingType)
        return 1;
    const int applied = entry.ApplyVersionOrder(version, question);
    return applied == 1 ? 1 : refuse(applied);
}

void TakeIdentity(const CTestQuestion& entry, CQuestion& question) {
    question.SetItemBankIndex(entry.GetItemBankId());
    question.SetObjectiveIndex(entry.GetObjectiveId());
    question.SetQuestionIndex(entry.GetQuestionIndex());
}

} // namespace

int CBankSystem::PrepareQuestionForVersion(CTestQuestion& entry, const CTest* test, CQuestion& question,
                                           int version) {
    if (!test)
        return 1;
    TakeIdentity(entry, question);
    const int fetched = FetchItemBankQuestion(nullptr, question, kReadWhole, kNoStamp);
    if (fetched != 1)
        return fetched;
    return ArrangeForVersion(entry, *test, question, version, true);
}

int CBankSystem::PrepareTestQuestionForDisplay(CTestQuestion& entry, const CTest* test, CQuestion& question,
                                               bool refreshEntry, bool showMessages) {
    if (!test)
        return 1;
    TakeIdentity(entry, question);
    const int fetched =
        FetchItemBankQuestion(refreshEntry ? &entry : nullptr, question, kReadWhole, kNoStamp);
    if (fetched != 1)
        return fetched;
    return ArrangeForVersion(entry, *test, question, std::max(test->GetCurrentVersion(), 0), showMessages);
}
