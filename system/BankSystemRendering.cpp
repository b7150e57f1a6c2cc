// The questions of a test as one of its versions shows them: read from their item banks, with the
// version's arrangement of the answers.
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "system/BankSystem.h"

#include <algorithm>

int CBankSystem::PrepareQuestionForVersion(CTestQuestion& entry, const CTest* test, CQuestion& question,
                                           int version) {
    if (!test)
        return 1;
    return entry.PrepareForVersion(*this, *test, question, version, false, true);
}

int CBankSystem::PrepareTestQuestionForDisplay(CTestQuestion& entry, const CTest* test, CQuestion& question,
                                               bool refreshEntry, bool showMessages) {
    if (!test)
        return 1;
    return entry.PrepareForVersion(*this, *test, question, std::max(test->GetCurrentVersion(), 0),
                                   refreshEntry, showMessages);
}
