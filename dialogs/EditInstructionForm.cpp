/*
 * Holds the rules behind editing one instruction. Init copies the instruction's fields into the
 * form and works out access, ownership and the protection guard. The dialog then changes those
 * copies through the setters. Submit checks them in order and writes them into the instruction
 * only when every check passes. When Public Read Access is off and the open test holds an entry
 * for this instruction, Submit also checks that the test's secondary users keep their access, asks
 * the user, and rewrites that entry in the test's database. The entry's earlier fields are kept in
 * previousEntry_, so UndoTestEntryRewrite can put them back if the caller's own write fails.
 */
#include "dialogs/EditInstructionForm.h"

#include "database/MidTestEx.h"
#include "dialogs/DataExchange.h"
#include "model/Instruction.h"
#include "model/RecordLists.h"
#include "model/Status.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "model/TestQuestionList.h"
#include "platform/Services.h"

#include <memory>

namespace {

// The fields of a test entry that come from its instruction.
void CopyInstructionIdentity(const CTestQuestion& from, CTestQuestion& to) {
    to.SetName(from.GetName());
    to.SetDateModified(from.GetDateModified());
    to.SetQuestionIndex(from.GetQuestionIndex());
    to.SetPrimaryUserId(from.GetPrimaryUserId());
    // Slots run from 1 to kSecondaryUserCount inclusive, the same numbering that ApplyValues and
    // CheckTestUsers use.
    for (int slot = 1; slot <= kSecondaryUserCount; ++slot)
        to.SetSecondaryUserId(slot, from.GetSecondaryUserId(slot));
    to.SetPublic(from.IsPublic() ? 1 : 0);
}

} // namespace

CEditInstructionForm::CEditInstructionForm() = default;
CEditInstructionForm::~CEditInstructionForm() = default;

void CEditInstructionForm::Init() {
    // Without an instruction every value keeps its default, so accessAllowed_ stays false and OK
    // stays disabled.
    if (!instruction_)
        return;
    name_ = instruction_->GetName();
    publicReadAccess_ = instruction_->IsPublicUse();
    dateUsed_ = instruction_->GetDateUsed();
    beginOnNewPage_ = instruction_->IsBeginOnNewPage();
    contents_ = instruction_->GetContents();
    // The emptiness here is judged from the stored RTF string; SetContents later replaces both the
    // text and the flag with what the editor holds.
    contentsEmpty_ = contents_.isEmpty();
    secondaryUsers_.Fill(users_, instruction_->GetPrimaryUserId(), instruction_->GetSecondaryUserIds());

    // With a logged-in user (an id of 0 or more), access is worked out from that user against the
    // instruction's owner and secondary users; with the default -1, the instruction's stored
    // access state is used. Only primary or secondary access enables OK, and only primary access
    // makes the user the owner.
    const int access = currentUserId_ >= 0
                           ? OwnerAccessState(currentUserId_, instruction_->GetPrimaryUserId(),
                                              instruction_->GetSecondaryUserIds(), kPublicAccess)
                           : instruction_->GetAccessState();
    accessAllowed_ = access == kPrimaryAccess || access == kSecondaryAccess;
    isOwner_ = access == kPrimaryAccess;
    // The guard is on whenever the instruction has a date of use, and while it is on OK stays
    // disabled.
    protected_ = instruction_->HasDateUsed();
    // Generated versions of the open test depend on the instruction as it stands: its owner may not
    // lift the guard from the test question list then.
    const bool versionsDependOnIt =
        instruction_->IsOpenedFromTest() && currentTest_ && currentTest_->HasVersions();
    // Example: the owner of a used instruction, opened from a test that has versions, gets no
    // Protected button, so the guard and the disabled OK stay as they are.
    protectButtonVisible_ = isOwner_ && protected_ && !versionsDependOnIt;
}

int CEditInstructionForm::ToggleProtected() {
    // Only turning the guard off asks first, with No as the default answer; turning it on needs no
    // question.
    if (protected_ && platform::Prompt().YesNo(kUnprotectQuestion, platform::IDNO) != platform::IDYES)
        return kDeclined;
    protected_ = !protected_;
    return 1;
}

void CEditInstructionForm::ApplyValues(CInstruction& target) const {
    target.SetName(name_);
    target.SetPublicUse(publicReadAccess_ ? 1 : 0);
    target.SetContents(contents_);
    for (int slot = 1; slot <= kSecondaryUserCount; ++slot)
        target.SetSecondaryUserId(slot, secondaryUsers_.GetChosenUserId(slot));
    target.SetBeginOnNewPage(beginOnNewPage_);
}

int CEditInstructionForm::Submit() {
    if (!instruction_)
        return status::kInternalLogicError;
    // Clears the record of an earlier Submit's rewrite, so UndoTestEntryRewrite only ever undoes
    // the rewrite made by this call.
    rewrittenEntry_ = nullptr;
    previousEntry_.reset();
    // The form keeps the trimmed name even when a later check refuses it.
    name_ = name_.trimmed();
    // CheckName gives 1 when the name passes; any other value is the refusal status and is
    // returned unchanged.
    if (int refused = data_exchange::CheckName(
            name_, kMaxNameLength,
            {kEmptyNameMessage,
             kNameEmpty,
             {kSingleQuoteMessage, kSingleQuoteRefused, kPipeMessage, kPipeRefused}});
        refused != 1)
        return refused;
    // This check comes after the name checks, so an empty name is reported before an empty text.
    if (contentsEmpty_) {
        platform::Prompt().Ok(kEmptyInstructionMessage);
        return kInstructionEmpty;
    }
    // The checks run on a copy that holds the new values, so a refusal leaves the instruction
    // untouched while the duplicate search still sees the edited name.
    CInstruction edited = *instruction_;
    ApplyValues(edited);
    if (instructions_ && instructions_->IsDuplicateName(edited)) {
        platform::Prompt().Ok(kDuplicateNameMessage);
        return kNameAlreadyUsed;
    }
    // Only a non-public instruction is checked against the open test.
    if (!publicReadAccess_ && currentTest_) {
        if (int checked = CheckOpenTest(edited); checked != 1)
            return checked;
    }
    // Reached only when every check has passed. The open test's entry may already have been
    // rewritten at this point; writing the instruction's own row is left to the caller.
    ApplyValues(*instruction_);
    return 1;
}

CTestQuestion* CEditInstructionForm::FindTestEntry(const CInstruction& edited) const {
    // By the instruction's id, not its name: a renamed instruction is still the test's entry, and
    // another owner's instruction of the same name in the test is not this one.
    const CTestQuestionList& entries = currentTest_->GetTestQuestions();
    // Only instruction entries are compared, so a question entry whose index happens to equal the
    // id is skipped. The caller has already made sure currentTest_ is set.
    for (int i = 0; i < entries.GetSize(); ++i) {
        CTestQuestion* entry = entries.GetAt(i);
        if (entry->IsInstruction() && entry->GetQuestionIndex() == edited.GetId())
            return entry;
    }
    return nullptr;
}

int CEditInstructionForm::CheckOpenTest(const CInstruction& edited) {
    CTestQuestion* entry = FindTestEntry(edited);
    // When the open test has no entry for this instruction there is nothing to check or rewrite,
    // and the edit passes.
    if (!entry)
        return 1;
    // probe is a test entry built from the edited instruction. It is used both to test the users'
    // access and as the source of the rewritten fields.
    CTestQuestion probe;
    probe.InitFromInstruction(edited);
    if (int checked = CheckTestUsers(probe); checked != 1)
        return checked;
    const QString question =
        QStringLiteral("Warning: The instruction has been used in the test \"%1\", that is currently open.\n"
                       "Saving changes to the instruction may effect the overall test and will require "
                       "modification.\n\nDo you want to continue?")
            .arg(currentTest_->GetName());
    // No is the default answer; declining changes neither the test nor the instruction.
    if (platform::Prompt().YesNo(question, platform::IDNO) != platform::IDYES)
        return kDeclined;
    return RewriteTestEntry(*entry, probe);
}

int CEditInstructionForm::CheckTestUsers(const CTestQuestion& edited) const {
    for (int slot = 1; slot <= kSecondaryUserCount; ++slot) {
        const int userId = currentTest_->GetSecondaryUserId(slot);
        // A negative id marks an empty slot of the test; a user whom the edited entry still grants
        // access to is fine.
        if (userId < 0 || edited.UserHasAccess(userId))
            continue;
        const CUserInfo* user = users_ ? users_->FindById(userId) : nullptr;
        // A test user who is missing from the list, or found with no list at all, gives a status
        // that depends on the slot: slot 1 gives kTestUser1Missing, and slot n from 2 gives
        // kTestUser2Missing + n - 2, so slot 4 gives 9547.
        if (!user) {
            if (slot == 1) {
                platform::Prompt().Ok(
                    QStringLiteral("Error retrieving secondary user. (Internal Logic error)"));
                return kTestUser1Missing;
            }
            platform::Prompt().Ok(
                QStringLiteral("Error retrieving secondary user #%1. (Internal Logic error)").arg(slot));
            return kTestUser2Missing + slot - 2;
        }
        platform::Prompt().Ok(
            QStringLiteral(
                "Reassigning secondary user #%1 of this instruction will effect\nthe currently opened "
                "test \"%2\",\nbecause the secondary user \"%3\"\nhas access to the test but not to "
                "the instruction.\n\nPlease modify this users test access before changing "
                "their\naccess to the instruction.")
                .arg(slot)
                .arg(currentTest_->GetName(), user->GetName()));
        // Stops at the first user who would lose access; later slots are not examined.
        return kTestUserLosesAccess;
    }
    return 1;
}

int CEditInstructionForm::RewriteTestEntry(CTestQuestion& entry, const CTestQuestion& edited) {
    CMidTestEx* database = currentTest_->GetDatabase();
    // Without the test's database nothing is changed and the entry keeps its fields.
    if (!database) {
        platform::Prompt().Ok(kTestNotOpenedMessage);
        return kTestNotOpened;
    }
    // The entry's old identity fields are saved before they are overwritten and put back if the
    // database write fails, so the in-memory list and the file stay in step.
    auto previous = std::make_unique<CTestQuestion>();
    CopyInstructionIdentity(entry, *previous);
    CopyInstructionIdentity(edited, entry);
    if (database->UpdateTestQuestionRecord(entry) != 1) {
        CopyInstructionIdentity(*previous, entry);
        platform::Prompt().Ok(kTestEntryNotUpdatedMessage);
        return kTestEntryNotUpdated;
    }
    // Recorded only after a successful write; UndoTestEntryRewrite relies on both pointers being
    // set.
    rewrittenEntry_ = &entry;
    previousEntry_ = std::move(previous);
    return 1;
}

int CEditInstructionForm::UndoTestEntryRewrite() {
    // When nothing was rewritten there is nothing to undo, and the result is 1.
    if (!rewrittenEntry_ || !previousEntry_)
        return 1;
    CTestQuestion& entry = *rewrittenEntry_;
    // The record is cleared before the write, so a second call does nothing. The list entry is
    // already restored even when the file write then fails.
    rewrittenEntry_ = nullptr;
    CopyInstructionIdentity(*previousEntry_, entry);
    previousEntry_.reset();
    CMidTestEx* database = currentTest_ ? currentTest_->GetDatabase() : nullptr;
    if (!database || database->UpdateTestQuestionRecord(entry) != 1)
        return kTestEntryNotUpdated;
    return 1;
}
