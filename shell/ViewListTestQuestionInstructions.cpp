// Editing the instruction behind a row of the test question list: the instruction is read again
// from the main database (another workstation may have changed or deleted it), edited in the
// instruction editor marked as opened from the test, and the row's entry filled from it again.
#include "database/MidMainBankEx.h"
#include "model/Instruction.h"
#include "model/RecordLists.h"
#include "model/Status.h"
#include "model/TestQuestion.h"
#include "platform/Services.h"
#include "shell/ViewListTestQuestion.h"
#include "system/BankSystem.h"

#include <optional>

namespace {

// Marks an instruction as opened from the test question list for as long as the editor runs.
class OpenedFromTest {
public:
    explicit OpenedFromTest(CInstruction& instruction) : instruction_(instruction) {
        instruction_.SetOpenedFromTest(true);
    }
    ~OpenedFromTest() { instruction_.SetOpenedFromTest(false); }
    OpenedFromTest(const OpenedFromTest&) = delete;
    OpenedFromTest& operator=(const OpenedFromTest&) = delete;

private:
    CInstruction& instruction_;
};

} // namespace

int CViewListTestQuestion::EditTestInstruction(CTestQuestion& entry) {
    CInstructionArray* instructions = system_.GetInstructionList();
    if (!instructions)
        return status::kInternalLogicError;
    if (instructions->GetSize() == 0)
        return kNoInstructions;
    // The list's own record when the user's list holds it, so that the tree's item follows the
    // edit; otherwise a record of its own.
    std::optional<CInstruction> separate;
    CInstruction* instruction = instructions->FindByIndex(entry.GetQuestionIndex());
    if (!instruction)
        instruction = &separate.emplace();
    CMidMainBankEx* mainBank = system_.GetMainDatabase();
    if (!mainBank || mainBank->GetInstructionRecordByIndex(entry.GetQuestionIndex(), *instruction) != 1) {
        platform::Prompt().Ok(
            QStringLiteral("Error retrieving instruction from main database.\nIt may have been deleted by "
                           "another user.\nPlease press F5 to refresh your screen."));
        return kInstructionGone;
    }
    if (instructionEditor_) {
        const OpenedFromTest mark(*instruction);
        instructionEditor_(*instruction);
    }
    entry.InitFromInstruction(*instruction);
    return 1;
}
