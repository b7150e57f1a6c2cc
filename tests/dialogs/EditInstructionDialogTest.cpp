// The Edit Instruction dialog on a data folder, driven as a user drives it: a new instruction is
// typed (Enter breaks the line and does not press OK), refused while incomplete, stored by the
// opener and read back; an instruction of the open test is renamed and its entry in the test file
// follows, and a rewrite the test file refuses leaves instruction and entry as they were. The owner
// of a used instruction lifts the guard to reach OK.
#include "database/MidMainBankEx.h"
#include "dialogs/EditInstructionDlg.h"
#include "model/Instruction.h"
#include "model/RecordLists.h"
#include "model/Test.h"
#include "model/TestQuestionList.h"
#include "model/ui/FontResources.h"
#include "richtext/RichTextEx.h"
#include "tests/support/UserAccounts.h"
#include "tests/support/datafolder/SystemTestSupport.h"
#include "tests/support/widgets/LayoutChecks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using platform::IDYES;

class EditInstructionDialogTest : public system_testing::BankSystemTest {
protected:
    // Every form setter runs before Build and show, so the dialog is built from a fully prepared
    // form. The instruction is handed over by address, so the caller's object is the one the tests
    // read back after OK or Cancel.
    void Open(CEditInstructionDlg& dialog, CInstruction& instruction, int userId) {
        CEditInstructionForm& form = dialog.GetForm();
        form.SetInstruction(&instruction);
        form.SetInstructionList(system->GetInstructionList());
        form.SetUserArray(system->GetUserList());
        form.SetCurrentTest(system->GetCurrentTest());
        form.SetCurrentUserId(userId);
        dialog.Build();
        dialog.show();
    }
    // Looks the control up by object name among all descendants. A missing control records a
    // failure that names it, and the result, possibly null, is still returned.
    template <typename T>
    static T* Control(const QDialog& dialog, const char* name) {
        T* control = dialog.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    // Clears the field with select-all and Delete, as a user would, before typing the new text one
    // key at a time.
    static void Retype(QLineEdit* edit, const QString& text) {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    // The tests treat the button named "btn1" as OK and, further down, "btn2" as Cancel.
    static void PressOk(const QDialog& dialog) {
        QTest::mouseClick(Control<QPushButton>(dialog, "btn1"), Qt::LeftButton);
    }
    // Stored contents are RTF, so assertions go through this conversion and compare words rather
    // than markup.
    static QString PlainText(const QString& rtf) {
        CRichTextEx converter;
        return converter.ConvertToPlainText(rtf);
    }
};

// Covers the path of a new instruction: two refused OKs, a line break typed with Enter, a
// secondary user and an option picked, then the record created by the opener, read back, and
// reopened and cancelled.
TEST_F(EditInstructionDialogTest, ANewInstructionIsTypedStoredAndReadBack) {
    const int ann = AddUser(QStringLiteral("Ann"));
    const int bo = AddUser(QStringLiteral("Bo"));
    // LogIn reports success as 1.
    ASSERT_EQ(LogIn(ann), 1);
    CInstruction fresh;
    fresh.SetPrimaryUserId(ann);
    fresh.UpdateAccessState(ann);
    // Default face and size set here are checked on the editor once the dialog is built.
    CFontList fonts;
    fonts.SetDefaultFontName(QStringLiteral("Arial"));
    fonts.SetDefaultFontSize(14);
    CEditInstructionDlg dialog;
    dialog.SetFontList(&fonts);
    Open(dialog, fresh, ann);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("dlg153"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Edit Instruction"));
    EXPECT_EQ(testing_support::CutOffControls(dialog), QStringList{});
    EXPECT_EQ(Control<QLineEdit>(dialog, "edit836")->text(), QStringLiteral("Ann"));
    // For an instruction that was never used, the guard button stays hidden.
    EXPECT_FALSE(Control<QPushButton>(dialog, "btn1037")->isVisible());
    auto* firstUser = Control<QComboBox>(dialog, "combo844");
    ASSERT_EQ(firstUser->count(), 2); // "<None>" and Bo: neither the owner nor the Administrator
    EXPECT_EQ(firstUser->itemText(1), QStringLiteral("Bo"));

    auto* name = Control<QLineEdit>(dialog, "edit3602");
    auto* editor = Control<CRichTextEx>(dialog, "rich3620");
    EXPECT_EQ(editor->GetDefaultFace(), QStringLiteral("Arial"));
    EXPECT_EQ(editor->GetDefaultSize(), 14);
    // Each ExpectOk queues the answer to one expected message box. The first OK, with no name, is
    // refused for the name; the second, with a name typed between blanks, is refused for the empty
    // text.
    fakes.prompt.ExpectOk();
    PressOk(dialog);
    QTest::keyClicks(name, QStringLiteral("  Homework  "));
    fakes.prompt.ExpectOk();
    PressOk(dialog);
    // Both refusals keep the dialog open and leave the instruction's name untouched.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(fakes.prompt.Texts(),
              (QStringList{"Instruction name is empty. Please enter an instruction name.",
                           "Instruction is empty. Please enter an instruction."}));
    EXPECT_EQ(fresh.GetName(), QString());

    // Return in the editor must insert a line break and must not fire the default button.
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("Answer all questions."));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, QStringLiteral("Show your work."));
    EXPECT_TRUE(dialog.isVisible()) << "Enter in the editor pressed OK";
    firstUser->setCurrentIndex(1);
    // After this click the stored record begins on a new page, as the check on IsBeginOnNewPage
    // below shows.
    QTest::mouseClick(Control<QCheckBox>(dialog, "check802"), Qt::LeftButton);
    PressOk(dialog);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    // The accepted OK adds no message to the two refusals already recorded.
    EXPECT_EQ(fakes.prompt.Texts().size(), 2);

    // What the opener does on OK.
    ASSERT_EQ(system->GetMainDatabase()->CreateInstructionWithRetry(fresh), 1);
    // The record is looked up by the id fresh carries after it is created.
    CInstruction stored;
    ASSERT_EQ(system->GetMainDatabase()->GetInstructionRecordByIndex(fresh.GetId(), stored), 1);
    // The blanks typed around "Homework" are trimmed before storing.
    EXPECT_EQ(stored.GetName(), QStringLiteral("Homework"));
    EXPECT_EQ(stored.GetPrimaryUserId(), ann);
    // Bo fills the first secondary slot; the four unused slots hold -1.
    EXPECT_EQ(stored.GetSecondaryUserIds(), (std::array<int, 5>{bo, -1, -1, -1, -1}));
    EXPECT_TRUE(stored.IsBeginOnNewPage());
    EXPECT_FALSE(stored.IsPublicUse());
    const QString text = PlainText(stored.GetContents());
    EXPECT_TRUE(text.startsWith(QStringLiteral("Answer all questions."))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Show your work."))) << text.toStdString();
    // Text running straight into "questions.Show" would mean Return inserted no break.
    EXPECT_FALSE(text.contains(QStringLiteral("questions.Show"))) << "Enter made no break";

    // Cancel after changes leaves the stored record's copy as it was.
    CEditInstructionDlg again;
    // Reopening the stored copy shows the same text. The rename typed next is then cancelled, so
    // the name must stay "Homework".
    Open(again, stored, ann);
    EXPECT_EQ(Control<CRichTextEx>(again, "rich3620")->GetPlainText(), text);
    Retype(Control<QLineEdit>(again, "edit3602"), QStringLiteral("Classwork"));
    QTest::mouseClick(Control<QPushButton>(again, "btn2"), Qt::LeftButton);
    EXPECT_EQ(again.result(), QDialog::Rejected);
    EXPECT_EQ(stored.GetName(), QStringLiteral("Homework"));
}

// The instruction is part of the open test "Midterm". A confirmed rename must reach the in-memory
// entry and the row in the test file. After the row is deleted behind the program's back, a second
// rename must fail and leave everything as it was.
TEST_F(EditInstructionDialogTest, RenamingAnInstructionOfTheOpenTestRewritesItsEntry) {
    const int ann = AddUser(QStringLiteral("Ann"));
    const int bo = AddUser(QStringLiteral("Bo"));
    const int index = AddInstruction(QStringLiteral("Directions"), ann, {bo, -1, -1, -1, -1});
    const int midterm =
        AddTest(QStringLiteral("Midterm"), ann, {InstructionEntry(index, QStringLiteral("Directions"))},
                {bo, -1, -1, -1, -1});
    ASSERT_EQ(LogIn(ann), 1);
    // Loading makes "Midterm" the current test, which the dialog receives through Open.
    ASSERT_EQ(system->LoadTest(Test(midterm)), 1);
    CTest* test = system->GetCurrentTest();
    ASSERT_TRUE(test);
    ASSERT_EQ(test->GetTestQuestions().GetSize(), 1);
    // The entry pointer is kept so the tests can see whether the rename reached it.
    const CTestQuestion* entry = test->GetTestQuestion(0);
    // Reads the name stored in the test file's row for this instruction's index, independent of
    // the in-memory entry.
    const QString entryName =
        QStringLiteral("select ques_name from QUESTIONS where ques_type = 0 and ques_index = ?1");
    const QString warning =
        "Warning: The instruction has been used in the test \"Midterm\", that is currently "
        "open.\nSaving changes to the instruction may effect the overall test and will "
        "require modification.\n\nDo you want to continue?";

    CInstruction instruction;
    ASSERT_EQ(system->GetMainDatabase()->GetInstructionRecordByIndex(index, instruction), 1);
    instruction.UpdateAccessState(ann);
    {
        // The scoped dialog is destroyed before the assertions, so they see only what OK wrote.
        CEditInstructionDlg dialog;
        Open(dialog, instruction, ann);
        Retype(Control<QLineEdit>(dialog, "edit3602"), QStringLiteral("Directions 2"));
        auto* editor = Control<CRichTextEx>(dialog, "rich3620");
        editor->setFocus();
        QTest::keyClicks(editor, QStringLiteral("Work alone."));
        // Answers Yes to the warning about the open test; it is the only prompt this OK raises.
        fakes.prompt.ExpectYesNo(IDYES);
        PressOk(dialog);
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(fakes.prompt.Texts(), QStringList{warning});
    EXPECT_EQ(instruction.GetName(), QStringLiteral("Directions 2"));
    EXPECT_EQ(entry->GetName(), QStringLiteral("Directions 2"));
    // The new name reaches the test file as well as the in-memory entry.
    EXPECT_EQ(Scalar(TestFile(midterm), entryName, {index}).toString(), QStringLiteral("Directions 2"));

    // Another workstation removes the entry from the test file: the rewrite fails and nothing changes.
    Execute(TestFile(midterm), QStringLiteral("DELETE FROM QUESTIONS WHERE ques_type = 0"));
    // Kept so the failed rewrite can be shown to leave the entry's modification date alone.
    const QString dateBefore = entry->GetDateModified();
    CEditInstructionDlg dialog;
    Open(dialog, instruction, ann);
    Retype(Control<QLineEdit>(dialog, "edit3602"), QStringLiteral("Directions 3"));
    fakes.prompt.ExpectYesNo(IDYES);
    // Lets the error box that follows appear without a queued answer.
    fakes.prompt.AllowOkBoxes();
    PressOk(dialog);
    // After the failed rewrite the dialog stays open, and the instruction, its entry and the
    // entry's date keep their earlier values.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(fakes.prompt.Texts().constLast(), QStringLiteral("Error updating instruction to test."));
    EXPECT_EQ(instruction.GetName(), QStringLiteral("Directions 2"));
    EXPECT_EQ(entry->GetName(), QStringLiteral("Directions 2"));
    EXPECT_EQ(entry->GetDateModified(), dateBefore);
}

// Runs without a data folder: the user list is built by hand and no test is opened. A date-used
// value marks the instruction as used, which shows the guard and disables OK. Only lifting the
// guard asks a question; putting it back asks nothing, so exactly one prompt is recorded.
TEST(EditInstructionProtectionTest, TheOwnerUnprotectsAUsedInstructionToEnableOk) {
    testing_support::FakeServices fakes;
    CUserArray users;
    testing_support::AddAccounts(users, {{0, "Administrator"}, {3, "Ann"}});
    CInstruction used;
    used.SetName(QStringLiteral("Directions"));
    used.SetPrimaryUserId(3);
    used.SetDateUsed(QStringLiteral("02/03/04 05:06:07"));
    used.SetContents(QStringLiteral("{\\rtf1 Read carefully.\\par}"));
    CEditInstructionDlg dialog;
    dialog.GetForm().SetInstruction(&used);
    dialog.GetForm().SetUserArray(&users);
    dialog.GetForm().SetCurrentUserId(3);
    dialog.Build();
    dialog.show();
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("btn1"));
    auto* guard = dialog.findChild<QPushButton*>(QStringLiteral("btn1037"));
    ASSERT_TRUE(ok && guard);
    // The label named "static845" shows the date the instruction was used, exactly as stored.
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("static845"))->text(),
              QStringLiteral("02/03/04 05:06:07"));
    EXPECT_TRUE(guard->isVisible());
    EXPECT_EQ(guard->text(), QStringLiteral("Protected"));
    EXPECT_FALSE(ok->isEnabled());
    fakes.prompt.ExpectYesNo(IDYES);
    QTest::mouseClick(guard, Qt::LeftButton);
    EXPECT_EQ(guard->text(), QStringLiteral("Unprotected"));
    EXPECT_TRUE(ok->isEnabled());
    QTest::mouseClick(guard, Qt::LeftButton);
    EXPECT_EQ(guard->text(), QStringLiteral("Protected"));
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(fakes.prompt.Texts(), QStringList{CEditInstructionForm::kUnprotectQuestion});
}

} // namespace
