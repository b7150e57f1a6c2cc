#pragma once

#include "dialogs/SecondaryUserChoices.h"

#include <QString>
#include <memory>

class CInstruction;
class CInstructionArray;
class CTest;
class CTestQuestion;
class CUserArray;

// The rules of "Edit Instruction": the name, the rich text, Public Read Access, Begin On New Page
// and the five secondary users of one instruction, with its owner and the date it was last used
// shown for information, and the guard of an instruction that a test has used.
//
// The form keeps the values apart from the instruction: the instruction is written only by a
// Submit that passes every check, so a refused OK or a Cancel leaves it as it was. When the
// instruction is part of the open test, Submit checks that the test's secondary users keep their
// access and, once the user agrees, rewrites the instruction's entry in that test (its list and its
// file); the instruction's own row is the opener's to write afterwards. When that write fails the
// opener undoes the entry's rewrite (UndoTestEntryRewrite), so that the test and the instruction's
// row never disagree.
//
// Use: set the inputs, Init(), let the user change the values through the setters, Submit() on
// OK. A refused Submit has shown its message; the dialog stays open.
class CEditInstructionForm {
public:
    // Data-exchange limit of the name.
    static constexpr int kMaxNameLength = 20;

    // Results of Submit besides 1 (the instruction holds the values).
    static constexpr int kNameEmpty = 5110;
    static constexpr int kInstructionEmpty = 5111;
    static constexpr int kSingleQuoteRefused = 5112;
    static constexpr int kPipeRefused = 5113;
    static constexpr int kNameAlreadyUsed = 2;
    // A secondary user of the open test would lose access to the instruction.
    static constexpr int kTestUserLosesAccess = 2;
    // A secondary user of the open test is not in the user list: slot 1, and slots 2 to 5 from here.
    static constexpr int kTestUser1Missing = 7023;
    static constexpr int kTestUser2Missing = 9545;
    static constexpr int kTestNotOpened = 1000;
    static constexpr int kTestEntryNotUpdated = 7018;
    // The user answered No to a question: nothing changed, the dialog stays open.
    static constexpr int kDeclined = 2;

    inline static const QString kCaption = QStringLiteral("Edit Instruction");
    inline static const QString kEmptyNameMessage =
        QStringLiteral("Instruction name is empty. Please enter an instruction name.");
    inline static const QString kSingleQuoteMessage =
        QStringLiteral("Single quote (') is not allowed in the instruction name. Please try again.");
    inline static const QString kPipeMessage =
        QStringLiteral("Pip (|) is not allowed in the instruction name. Please try again.");
    inline static const QString kEmptyInstructionMessage =
        QStringLiteral("Instruction is empty. Please enter an instruction.");
    inline static const QString kDuplicateNameMessage =
        QStringLiteral("Instruction name has already been used. Please try a different name");
    inline static const QString kUnprotectQuestion = QStringLiteral(
        "Warning: Unprotecting this instruction may cause problem if the instruction has been "
        "used in a test.\nPlease refer to the User's Guide for details.\nDo you want to continue?");
    inline static const QString kTestNotOpenedMessage =
        QStringLiteral("pcMidTestEx is not available. (Test is not opened) (Internal logic error)");
    inline static const QString kTestEntryNotUpdatedMessage =
        QStringLiteral("Error updating instruction to test.");
    inline static const QString kProtectedText = QStringLiteral("Protected");
    inline static const QString kUnprotectedText = QStringLiteral("Unprotected");

    CEditInstructionForm();
    ~CEditInstructionForm();
    CEditInstructionForm(const CEditInstructionForm&) = delete;
    CEditInstructionForm& operator=(const CEditInstructionForm&) = delete;

    // Inputs.
    void SetInstruction(CInstruction* instruction) { instruction_ = instruction; }
    // The list searched for a duplicate name; none: no search.
    void SetInstructionList(const CInstructionArray* list) { instructions_ = list; }
    void SetUserArray(const CUserArray* users) { users_ = users; }
    // The test open in the workbench; none when no test is open.
    void SetCurrentTest(CTest* test) { currentTest_ = test; }
    // The folder Insert Multimedia File and Zoom In offer.
    void SetMultimediaPath(const QString& folder) { multimediaPath_ = folder; }
    const QString& GetMultimediaPath() const { return multimediaPath_; }
    // The logged-in user; without it the instruction's access state tells the user's access.
    void SetCurrentUserId(int userId) { currentUserId_ = userId; }

    // Fills the values from the instruction and decides which controls are offered.
    void Init();
    // OK: 1 when every check passed and the instruction holds the values, else the status of the
    // refusal, which has been shown.
    int Submit();
    // Puts the open test's entry back as it was before the last Submit rewrote it (nothing when it
    // did not): 1, or kTestEntryNotUpdated when the test's file could not be written.
    int UndoTestEntryRewrite();
    // The Protected button: switches the guard; while it is on the user must confirm first.
    // 1 when it switched, kDeclined when the user did not confirm.
    int ToggleProtected();

    // The values as the controls show them.
    const QString& GetName() const { return name_; }
    void SetName(const QString& name) { name_ = name; }
    bool GetPublicReadAccess() const { return publicReadAccess_; }
    void SetPublicReadAccess(bool on) { publicReadAccess_ = on; }
    bool GetBeginOnNewPage() const { return beginOnNewPage_; }
    void SetBeginOnNewPage(bool on) { beginOnNewPage_ = on; }
    // The rich text the editor starts with, and what it holds when OK is pressed (its RTF and
    // whether it has no text at all).
    const QString& GetContents() const { return contents_; }
    void SetContents(const QString& rtf, bool empty) {
        contents_ = rtf;
        contentsEmpty_ = empty;
    }
    CSecondaryUserChoices& SecondaryUsers() { return secondaryUsers_; }
    const CSecondaryUserChoices& SecondaryUsers() const { return secondaryUsers_; }

    // Shown for information.
    const QString& GetOwnerName() const { return secondaryUsers_.GetOwnerName(); }
    const QString& GetDateUsed() const { return dateUsed_; }

    // How the controls are offered.
    bool IsOkEnabled() const { return accessAllowed_ && !protected_; }
    // The secondary-user boxes and Public Read Access: only the owner changes them.
    bool AreOwnerControlsEnabled() const { return isOwner_; }
    bool IsProtected() const { return protected_; }
    bool IsProtectButtonVisible() const { return protectButtonVisible_; }
    const QString& GetProtectButtonText() const { return protected_ ? kProtectedText : kUnprotectedText; }

private:
    // The dialog's values written into an instruction.
    void ApplyValues(CInstruction& target) const;
    // The open-test check and rewrite for the instruction as edited: 1 when it passes.
    int CheckOpenTest(const CInstruction& edited);
    // The first entry of the open test that is this instruction; null when there is none.
    CTestQuestion* FindTestEntry(const CInstruction& edited) const;
    // The first secondary user of the open test who would lose access: 1 when none does.
    int CheckTestUsers(const CTestQuestion& edited) const;
    // Rewrites the entry from the edited one in the test's file and list; unchanged on failure.
    int RewriteTestEntry(CTestQuestion& entry, const CTestQuestion& edited);

    CInstruction* instruction_ = nullptr;
    const CInstructionArray* instructions_ = nullptr;
    const CUserArray* users_ = nullptr;
    CTest* currentTest_ = nullptr;
    QString multimediaPath_;
    int currentUserId_ = -1;

    QString name_;
    bool publicReadAccess_ = false;
    bool beginOnNewPage_ = false;
    QString contents_;
    bool contentsEmpty_ = true;
    QString dateUsed_;
    CSecondaryUserChoices secondaryUsers_;
    bool accessAllowed_ = false;
    bool isOwner_ = false;
    bool protected_ = false;
    bool protectButtonVisible_ = false;
    // The entry the last Submit rewrote, and its fields before.
    CTestQuestion* rewrittenEntry_ = nullptr;
    std::unique_ptr<CTestQuestion> previousEntry_;
};
