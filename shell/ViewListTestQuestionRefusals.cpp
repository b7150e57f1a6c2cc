/*
 * Defines the shared gate for insertions; a null test never takes entries.
 */
#include "shell/ViewListTestQuestionRefusals.h"

#include "model/Test.h"

namespace test_edits {

bool TakesNewEntries(const CTest* test) {
    return test && test->IsOpen() && !test->HasVersions() && test->IsPrimaryAccess();
}

} // namespace test_edits
