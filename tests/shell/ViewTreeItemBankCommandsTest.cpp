// The instruction and item-bank editors of the item-bank tree, New Instruction and New Item Bank,
// the Quick Preview switch, the view commands and the close commands, on a data folder made through
// the data system, with the dialogs driven through their own widgets.
#include "dialogs/DialogWidgets.h"
#include "dialogs/EditInstructionDlg.h"
#include "dialogs/ItemBankInformationDlg.h"
#include "dialogs/KeywordForms.h"
#include "dialogs/LevelsDlg.h"
#include "dialogs/TermListDlgs.h"
#include "dialogs/ViewCriteriaDlg.h"
#include "model/AttributePack.h"
#include "model/Instruction.h"
#include "model/ItemBank.h"
#include "model/KeywordPack.h"
#include "model/QuestionParts.h"
#include "model/RecordLists.h"
#include "model/SelectionCriteria.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "model/UserInfo.h"
#include "richtext/RichTextEx.h"
#include "shell/ManageCommands.h"
#include "shell/TreeRecords.h"
#include "shell/ViewTreeItemBank.h"
#include "shell/WorkbenchFrames.h"
#include "shell/WorkbenchPanes.h"
#include "system/BankSystem.h"
#include "system/UserPreference.h"
#include "tests/shell/WorkbenchFixture.h"
#include "tests/support/datafolder/SystemTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

using platform::IDNO;
using platform::IDYES;
using shell_testing::RecordingFrame;
using shell_testing::TreeTest;
using system_testing::MainFile;
using system_testing::SecondaryUsers;

// Fake preview that records instructions only: composed counts ShowInstruction calls, clears
// counts Clear calls, and instruction holds the id last composed, or -1 after Clear or ForgetKey.
// It never reports a question as shown, so IsShowingQuestion cannot keep a question from being
// composed.
class CountingPreview final : public IQuickPreview {
public:
    bool IsShowingQuestion(const CQuestion&) const override { return false; }
    bool IsShowingInstruction(int id) const override { return instruction == id; }
    int ShowQuestion(const CQuestion&) override { return 1; }
    int ShowInstruction(const CInstruction& i) override {
        ++composed;
        instruction = i.GetId();
        return 1;
    }
    void Clear() override {
        ++clears;
        instruction = -1;
    }
    void ForgetKey() override { instruction = -1; }

    // Id of the instruction shown; -1 for none.
    int instruction = -1;
    int composed = 0;
    int clears = 0;
};

// The view with its dialogs built and handed to the test's scripts (none: Cancel).
class ScriptedTreeView final : public CViewTreeItemBank {
public:
    // Each script drives the widgets of one dialog kind; an empty script leaves the dialog to be
    // cancelled.
    std::function<void(CEditInstructionDlg&)> instructionScript;
    std::function<void(CItemBankInformationDlg&)> itemBankScript;
    std::function<void(CEditKeywordLabelsDlg&)> keywordLabelsScript;
    std::function<void(CEditKeywordListDlg&)> keywordListScript;
    std::function<void(CLevelsDlg&)> levelsScript;
    std::function<void(CViewCriteriaDlg&)> viewCriteriaScript;
    std::function<void(CEditAttributeListDlg&)> attributeListScript;
    std::function<void(CEditAttributeLabelsDlg&)> attributeLabelsScript;
    std::function<void(CItemBankInformationBriefDlg&)> briefScript;
    // Counts of dialogs run: itemBankRuns counts both the full and the brief item bank dialogs,
    // optionDialogRuns every other kind except the instruction dialog.
    int instructionRuns = 0;
    int itemBankRuns = 0;
    int optionDialogRuns = 0;

protected:
    // Every dialog override counts its run and goes through Run, so no dialog is ever shown
    // modally.
    int RunInstructionDialog(CEditInstructionDlg& dialog) override {
        ++instructionRuns;
        return Run(dialog, instructionScript);
    }
    int RunItemBankDialog(CItemBankInformationDlg& dialog) override {
        ++itemBankRuns;
        return Run(dialog, itemBankScript);
    }

    int RunKeywordLabelsDialog(CEditKeywordLabelsDlg& dialog) override {
        ++optionDialogRuns;
        return Run(dialog, keywordLabelsScript);
    }
    int RunLevelsDialog(CLevelsDlg& dialog) override {
        ++optionDialogRuns;
        return Run(dialog, levelsScript);
    }
    int RunKeywordListDialog(CEditKeywordListDlg& dialog) override {
        ++optionDialogRuns;
        return Run(dialog, keywordListScript);
    }
    int RunViewCriteriaDialog(CViewCriteriaDlg& dialog) override {
        ++optionDialogRuns;
        return Run(dialog, viewCriteriaScript);
    }
    int RunAttributeListDialog(CEditAttributeListDlg& dialog) override {
        ++optionDialogRuns;
        return Run(dialog, attributeListScript);
    }
    int RunAttributeLabelsDialog(CEditAttributeLabelsDlg& dialog) override {
        ++optionDialogRuns;
        return Run(dialog, attributeLabelsScript);
    }
    int RunItemBankBriefDialog(CItemBankInformationBriefDlg& dialog) override {
        ++itemBankRuns;
        return Run(dialog, briefScript);
    }

private:
    // Builds and shows the dialog without a modal loop, lets the script drive it, then rejects it
    // unless the script got it accepted. A dialog that refused OK and stayed open is therefore
    // rejected, and the view sees a cancel. The QDialog result is returned as it is.
    template <typename Dialog>
    static int Run(Dialog& dialog, const std::function<void(Dialog&)>& script) {
        dialog.Build();
        dialog.show();
        if (script)
            script(dialog);
        if (dialog.result() != QDialog::Accepted)
            dialog.reject();
        return dialog.result();
    }
};

// Finds a dialog control by object name; a missing name is recorded as a failure that does not
// stop the test, and null is returned.
template <typename T>
T* Control(QWidget& dialog, const char* name) {
    T* control = dialog.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// Selects the old text first so that the typed keys replace it, as a user would.
void Retype(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Types a name and a text and presses OK.
std::function<void(CEditInstructionDlg&)> TypeInstruction(const QString& name, const QString& text) {
    // Types the name, appends the text in the rich editor with key events, then calls the dialog's
    // Ok, which may still refuse.
    return [name, text](CEditInstructionDlg& dialog) {
        Retype(Control<QLineEdit>(dialog, "edit3602"), name);
        auto* editor = Control<CRichTextEx>(dialog, "rich3620");
        editor->setFocus();
        QTest::keyClicks(editor, text);
        dialog.Ok();
    };
}

std::function<void(CItemBankInformationDlg&)> NameItemBank(const QString& name) {
    return [name](CItemBankInformationDlg& dialog) {
        Retype(Control<QLineEdit>(dialog, "edit1709"), name);
        dialog.Ok();
    };
}

// Answers the next modal dialog (a term dialog the list dialog runs): types the text into the edit
// and presses OK.
void AnswerNextDialog(const QString& editName, const QString& text) {
    // The list dialog's button below opens the term dialog modally and blocks until it closes; a
    // zero timer runs this answer from inside that modal loop, finds the modal widget and presses
    // its btn1.
    QTimer::singleShot(0, [editName, text] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        auto* edit = modal->findChild<QLineEdit*>(editName);
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("btn1")), Qt::LeftButton);
    });
}

// Checks the category's box and chooses the entry of its list by its text.
void ChooseCategory(QWidget& dialog, const char* check, const char* list, const QString& entry) {
    // Ticks the category, then picks the list entry by its text.
    Control<QCheckBox>(dialog, check)->setChecked(true);
    auto* box = Control<QComboBox>(dialog, list);
    // findText returns -1 when the entry is missing; the assert then ends this helper before an
    // index is set.
    const int position = box->findText(entry);
    ASSERT_GE(position, 0) << entry.toStdString();
    box->setCurrentIndex(position);
}

// Most dialogs here confirm with btn1; callers pass another name for dialogs that use a different
// button.
void PressOk(QWidget& dialog, const char* okButton = "btn1") {
    QTest::mouseClick(Control<QPushButton>(dialog, okButton), Qt::LeftButton);
}

// A teacher with the item bank "Science" (one objective), another user's "Shared" open to the
// teacher, and the instructions "Read carefully" and "Work alone".
class TreeCommandsTest : public TreeTest {
protected:
    // The frame starts as when the work window opens with the preview on. Science gets two
    // True-False questions under Cells, with its counts stored after adding; "Shared" belongs to
    // another user with the teacher in its first secondary slot and the other slots at -1.
    void SetUp() override {
        TreeTest::SetUp();
        // The pane is shown and its item checked, as the work window starts.
        frame.quickPreviewChecked = true;
        frame.previewShown = true;
        frame.activePane = pane_kind::kTreeView;
        nucleus = AddQuestion(science, cells, kTrueFalseType, QStringLiteral("Nucleus"));
        AddQuestion(science, cells, kTrueFalseType, QStringLiteral("Wall"));
        StoreCounts(science);
        shared = AddItemBank(QStringLiteral("Shared"), other, SecondaryUsers{teacher, -1, -1, -1, -1});
        readCarefully = AddInstruction(QStringLiteral("Read carefully"), teacher);
        AddInstruction(QStringLiteral("Work alone"), teacher);
    }
    // The view is destroyed here, ahead of the fixture's own destruction.
    void TearDown() override { view.reset(); }

    // The preview and the frame are attached before ShowTree, so the first fill already reports to
    // them.
    void Build(int userId) {
        ASSERT_EQ(LogIn(userId), 1);
        view = std::make_unique<ScriptedTreeView>();
        view->SetQuickPreview(&preview);
        view->SetWorkbenchFrame(&frame);
        ShowTree(*view);
    }

    // Reads one value from the main database file.
    QVariant MainValue(const QString& sql, const QVariantList& params = {}) {
        return Scalar(MainFile(data), sql, params);
    }
    // Counts the main database's instruction rows with this exact name.
    int InstructionRows(const QString& name) {
        return MainValue(QStringLiteral("SELECT count(*) FROM INSTRUCTION WHERE instruct_name = ?1"), {name})
            .toInt();
    }
    // Science and its objective expanded: the objective's item.
    QTreeWidgetItem* ExpandCells() {
        return ExpandObjective(Child(view->GetItemBankFolder(), QStringLiteral("Science")),
                               QStringLiteral("Cells"));
    }
    // Counts the MAIN rows with this bank name.
    int ItemBankRows(const QString& name) {
        return MainValue(QStringLiteral("SELECT count(*) FROM MAIN WHERE bank_name = ?1"), {name}).toInt();
    }

    // Record indexes filled in by SetUp.
    int shared = 0;
    int nucleus = 0;
    int readCarefully = 0;
    CountingPreview preview;
    RecordingFrame frame;
    std::unique_ptr<ScriptedTreeView> view;
};

// --- Instructions ------------------------------------------------------------------------------------

TEST_F(TreeCommandsTest, NewInstructionIsStoredListedAndSortedByLabel) {
    // The new instruction gets a main database row owned by the teacher and an item placed by
    // label, so "Bonus" sorts first; no box is shown.
    Build(teacher);
    view->instructionScript = TypeInstruction(QStringLiteral("Bonus"), QStringLiteral("Answer one."));
    EXPECT_EQ(view->OnNewInstruction(), 1);

    EXPECT_EQ(InstructionRows(QStringLiteral("Bonus")), 1);
    EXPECT_EQ(Labels(view->GetInstructionFolder()), (QStringList{"Bonus", "Read carefully", "Work alone"}));
    CInstruction* added = system->GetInstructionList()->FindByName(QStringLiteral("Bonus"));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetPrimaryUserId(), teacher);
    // The list keeps the record without its text; the item shows it.
    EXPECT_TRUE(added->GetContents().isEmpty());
    EXPECT_EQ(view->GetInstructionOfItem(Child(view->GetInstructionFolder(), QStringLiteral("Bonus"))),
              added);
    EXPECT_TRUE(fakes.prompt.Texts().isEmpty());
}

// A cancelled dialog and a refused one both leave the main database, the list and the folder as
// they were and return 2.
TEST_F(TreeCommandsTest, CancelledOrRefusedNewInstructionChangesNothing) {
    struct Case {
        const char* what;
        std::function<void(CEditInstructionDlg&)> script;
        int prompts;
    };
    // "work alone" differs from "Work alone" only in case and is refused with one box; the dialog
    // stays open, Run then rejects it, and the command reports a cancel.
    const Case cases[] = {
        {"cancel", nullptr, 0},
        // The dialog refuses a name in use and stays open; then the user cancels.
        {"duplicate name then cancel", TypeInstruction(QStringLiteral("work alone"), QStringLiteral("x")), 1},
    };
    Build(teacher);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Counts taken before each case so the checks compare against them.
        const int listed = system->GetInstructionList()->GetSize();
        const int rows = MainValue(QStringLiteral("SELECT count(*) FROM INSTRUCTION")).toInt();
        for (int i = 0; i < c.prompts; ++i)
            fakes.prompt.ExpectOk();
        view->instructionScript = c.script;
        EXPECT_EQ(view->OnNewInstruction(), 2);
        EXPECT_EQ(MainValue(QStringLiteral("SELECT count(*) FROM INSTRUCTION")).toInt(), rows);
        EXPECT_EQ(system->GetInstructionList()->GetSize(), listed);
        EXPECT_EQ(Labels(view->GetInstructionFolder()), (QStringList{"Read carefully", "Work alone"}));
    }
}

// The dialog is filled from the row as it is in the main database, not from the list's copy: the
// name changed by another workstation is what it shows.
TEST_F(TreeCommandsTest, EditedInstructionIsWrittenRelabelledAndSortedAgain) {
    Build(teacher);
    QTreeWidgetItem* item = Child(view->GetInstructionFolder(), QStringLiteral("Read carefully"));
    ASSERT_NE(item, nullptr);
    view->setCurrentItem(item);
    // Another workstation renamed it: the dialog shows the row as it is now.
    Execute(MainFile(data),
            QStringLiteral("UPDATE INSTRUCTION SET instruct_name = 'Read twice' WHERE instruct_index = ?1"),
            {readCarefully});
    QString shownName;
    // Records the name the dialog shows, then types the new name and text and presses OK.
    view->instructionScript = [&shownName](CEditInstructionDlg& dialog) {
        shownName = Control<QLineEdit>(dialog, "edit3602")->text();
        TypeInstruction(QStringLiteral("Zero talking"), QStringLiteral("Sit apart."))(dialog);
    };
    view->OnProperties();

    EXPECT_EQ(view->instructionRuns, 1);
    EXPECT_EQ(shownName, QStringLiteral("Read twice"));
    EXPECT_EQ(InstructionRows(QStringLiteral("Zero talking")), 1);
    EXPECT_EQ(InstructionRows(QStringLiteral("Read carefully")), 0);
    // "Read carefully" is gone; the renamed item is sorted again and now comes after "Work alone".
    EXPECT_EQ(Labels(view->GetInstructionFolder()), (QStringList{"Work alone", "Zero talking"}));
    EXPECT_TRUE(fakes.prompt.Texts().isEmpty());
}

// When the edited instruction is in the open test, the user is asked and, after the edit, the open
// test's entry and the test file hold the same name as the instruction row. If the row was deleted
// meanwhile, the write fails, the instruction keeps its name and the entry is put back to it.
TEST_F(TreeCommandsTest, AnInstructionOfTheOpenTestKeepsItsEntryInStepWithItsRow) {
    struct Case {
        const char* what;
        // Another workstation deletes the instruction while it is being edited.
        bool rowDeleted;
        const char* name;
        const char* typed;
        const char* entryAfter;
    };
    const Case cases[] = {
        {"row written", false, "Directions", "Renamed", "Renamed"},
        {"row gone: the entry is put back", true, "Guidance", "Retitled", "Guidance"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QString::fromLatin1(c.name);
        // Each case adds its own instruction and a test holding it, named after the instruction's
        // index so the two tests do not clash.
        const int index = AddInstruction(name, teacher);
        const int quiz =
            AddTest(QStringLiteral("Quiz %1").arg(index), teacher, {InstructionEntry(index, name)});
        Build(teacher);
        ASSERT_EQ(system->LoadTest(Test(quiz)), 1);
        CTest* test = system->GetCurrentTest();
        ASSERT_TRUE(test && test->IsOpen());
        CInstruction* instruction = system->GetInstructionList()->FindByIndex(index);
        ASSERT_NE(instruction, nullptr);
        view->setCurrentItem(tree_records::ItemOf(*instruction));
        // The deletion runs while the dialog is open, after its contents were read and before OK
        // writes them.
        view->instructionScript = [this, &c, index](CEditInstructionDlg& dialog) {
            if (c.rowDeleted)
                DeleteInstructionRow(index);
            TypeInstruction(QString::fromLatin1(c.typed), QStringLiteral(" Slowly."))(dialog);
        };
        // The open test holds the instruction, so a Yes/No question comes first; YES goes on with
        // the edit.
        fakes.prompt.ExpectYesNo(IDYES); // the instruction is in the open test
        // The editor tells of the failed write, Properties that the edit failed.
        fakes.prompt.AllowOkBoxes(c.rowDeleted);
        view->OnProperties();
        if (c.rowDeleted) {
            EXPECT_TRUE(fakes.prompt.Texts().contains(
                QStringLiteral("Error updating instruction information to main database.")));
            EXPECT_EQ(instruction->GetName(), name);
        }
        EXPECT_EQ(
            Scalar(TestFile(quiz),
                   QStringLiteral("SELECT ques_name FROM QUESTIONS WHERE ques_type = 0 AND ques_index = ?1"),
                   {index})
                .toString(),
            QString::fromLatin1(c.entryAfter));
        EXPECT_EQ(test->GetTestQuestion(0)->GetName(), QString::fromLatin1(c.entryAfter));
        // The view is dropped and the test closed so the next case builds and loads afresh.
        view.reset();
        ASSERT_EQ(system->CloseTest(test), 1);
    }
}

// Called with the list's cached instruction after its row is gone: the editor finds no row, shows
// the box and opens no dialog.
TEST_F(TreeCommandsTest, EditingAnInstructionDeletedByAnotherUserTellsSoAndOpensNoDialog) {
    Build(teacher);
    CInstruction* instruction = system->GetInstructionList()->FindByIndex(readCarefully);
    ASSERT_NE(instruction, nullptr);
    DeleteInstructionRow(readCarefully);
    fakes.prompt.ExpectOk();
    EXPECT_NE(view->EditInstruction(*instruction, false), 1);
    EXPECT_EQ(view->instructionRuns, 0);
    EXPECT_EQ(LastBox(), QStringLiteral("Error retrieving instruction from main database.\nIt may have been "
                                        "deleted by another user.\nPlease press F5 to refresh your screen."));
}

// --- Item banks --------------------------------------------------------------------------------------

TEST_F(TreeCommandsTest, NewItemBankGetsItsRowFileAndSelectedItem) {
    // A new item bank gets its MAIN row owned by the teacher, a file made from the template in the
    // teacher's folder, and becomes the open item bank, with its new item as the caret.
    Build(teacher);
    view->itemBankScript = NameItemBank(QStringLiteral("Zoology"));
    EXPECT_EQ(view->OnNewItemBank(), 1);

    EXPECT_EQ(ItemBankRows(QStringLiteral("Zoology")), 1);
    CItemBank* added = system->GetItemBankList()->FindByName(QStringLiteral("Zoology"));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetPrimaryUserId(), teacher);
    // Its file, made from the template, is in the teacher's folder and open.
    EXPECT_TRUE(added->GetPath().startsWith(UserFolderOf(teacher))) << added->GetPath().toStdString();
    EXPECT_TRUE(QFileInfo::exists(data.FilePath(added->GetPath()) + QStringLiteral(".MDB")));
    EXPECT_EQ(system->GetOpenItemBank(), added);
    QTreeWidgetItem* item = Child(view->GetItemBankFolder(), QStringLiteral("Zoology"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(view->currentItem(), item);
    EXPECT_EQ(view->GetItemBankOfItem(item), added);
    // Science, Shared and the new bank.
    EXPECT_EQ(Labels(view->GetItemBankFolder()).size(), 3);
    EXPECT_TRUE(fakes.prompt.Texts().isEmpty());
}

// Neither a cancelled dialog nor a NO to the view question stores anything; both return 2. Under
// the attribute view, NO stops before the dialog is run at all.
TEST_F(TreeCommandsTest, NewItemBankThatIsNotStoredLeavesNoTrace) {
    struct Case {
        const char* what;
        int viewCode;
        int answer; // to the question about the view; 0: none asked
        std::function<void(CItemBankInformationDlg&)> script;
        int dialogRuns;
    };
    const Case cases[] = {
        {"cancelled", CViewTreeItemBank::kCriteriaItemBankName, 0, nullptr, 1},
        {"view kept", CViewTreeItemBank::kCriteriaItemBankAttributes, IDNO,
         NameItemBank(QStringLiteral("Zoology")), 0},
    };
    Build(teacher);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        system->GetItemBankViewCriteria().SetCode(c.viewCode);
        const int rows = MainValue(QStringLiteral("SELECT count(*) FROM MAIN")).toInt();
        const int listed = system->GetItemBankList()->GetSize();
        if (c.answer)
            fakes.prompt.ExpectYesNo(c.answer);
        // Reset each case so dialogRuns counts only this case's dialogs.
        view->itemBankRuns = 0;
        view->itemBankScript = c.script;
        EXPECT_EQ(view->OnNewItemBank(), 2);
        EXPECT_EQ(view->itemBankRuns, c.dialogRuns);
        EXPECT_EQ(MainValue(QStringLiteral("SELECT count(*) FROM MAIN")).toInt(), rows);
        EXPECT_EQ(system->GetItemBankList()->GetSize(), listed);
        EXPECT_EQ(Labels(view->GetItemBankFolder()), (QStringList{"Science", "Shared"}));
    }
}

// When the template is missing, or is copied but is not a database, the command fails with one
// message and leaves no MAIN row, list entry, tree item or file in the teacher's folder.
TEST_F(TreeCommandsTest, NewItemBankWhoseFileCannotBeMadeLeavesNoRowListEntryItemOrFile) {
    struct Case {
        const char* what;
        // Spoils the template the file is copied from.
        std::function<void(const QString& templateFile)> spoil;
    };
    const Case cases[] = {
        {"no template", [](const QString& file) { ASSERT_TRUE(QFile::remove(file)); }},
        // The copy is made but is no database: the copy must go too.
        {"template no database",
         [](const QString& file) {
             QFile out(file);
             ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
             out.write("not a database");
         }},
    };
    Build(teacher);
    // The template is saved aside once and copied back after each case.
    const QString templateFile = data.FilePath(CBankSystem::kTemplateItemBank);
    const QString saved = templateFile + QStringLiteral(".saved");
    ASSERT_TRUE(QFile::copy(templateFile, saved));
    const QDir userFolder(data.FilePath(UserFolderOf(teacher)));
    // Listing taken before the cases; any file left by a failed creation would change it.
    const QStringList filesBefore = userFolder.entryList(QDir::Files);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil(templateFile);
        const int rows = MainValue(QStringLiteral("SELECT count(*) FROM MAIN")).toInt();
        const int listed = system->GetItemBankList()->GetSize();
        fakes.prompt.AllowOkBoxes();
        view->itemBankScript = NameItemBank(QStringLiteral("Zoology"));
        EXPECT_NE(view->OnNewItemBank(), 1);
        EXPECT_EQ(LastBox(), QStringLiteral("Error creating new itembank."));
        EXPECT_EQ(MainValue(QStringLiteral("SELECT count(*) FROM MAIN")).toInt(), rows);
        EXPECT_EQ(ItemBankRows(QStringLiteral("Zoology")), 0);
        EXPECT_EQ(system->GetItemBankList()->GetSize(), listed);
        EXPECT_EQ(Labels(view->GetItemBankFolder()), (QStringList{"Science", "Shared"}));
        EXPECT_EQ(userFolder.entryList(QDir::Files), filesBefore);
        // Putting the template back lets the next case and the final run start from a good
        // template.
        QFile::remove(templateFile);
        ASSERT_TRUE(QFile::copy(saved, templateFile));
    }
    // With the template back the same name is taken.
    fakes.prompt.AllowOkBoxes(false);
    view->itemBankScript = NameItemBank(QStringLiteral("Zoology"));
    EXPECT_EQ(view->OnNewItemBank(), 1);
    EXPECT_EQ(ItemBankRows(QStringLiteral("Zoology")), 1);
}

// Under an attribute view, YES resets the item bank view to the name view before the new bank is
// added, so the new bank shows in the folder.
TEST_F(TreeCommandsTest, NewItemBankUnderAnAttributeViewResetsTheViewFirst) {
    Build(teacher);
    system->GetItemBankViewCriteria().SetCode(CViewTreeItemBank::kCriteriaItemBankAttributes);
    fakes.prompt.ExpectYesNo(IDYES);
    view->itemBankScript = NameItemBank(QStringLiteral("Zoology"));
    EXPECT_EQ(view->OnNewItemBank(), 1);
    EXPECT_EQ(system->GetItemBankViewCriteria().GetCode(), CViewTreeItemBank::kCriteriaItemBankName);
    EXPECT_EQ(view->GetItemBankViewCommand(), tree_command::kViewItemBankName);
    EXPECT_NE(Child(view->GetItemBankFolder(), QStringLiteral("Zoology")), nullptr);
}

// The new name reaches both the MAIN row and the item bank's own IBINFO table, and the folder is
// sorted again.
TEST_F(TreeCommandsTest, ItemBankPropertiesRenameInBothDatabasesAndTheTree) {
    Build(teacher);
    QTreeWidgetItem* item = Child(view->GetItemBankFolder(), QStringLiteral("Science"));
    ASSERT_NE(item, nullptr);
    view->setCurrentItem(item);
    view->itemBankScript = NameItemBank(QStringLiteral("Physics"));
    CItemBank* bank = view->GetItemBankOfItem(item);
    ASSERT_NE(bank, nullptr);
    EXPECT_EQ(view->EditItemBank(*bank, false), 1);

    EXPECT_EQ(ItemBankRows(QStringLiteral("Physics")), 1);
    EXPECT_EQ(ItemBankRows(QStringLiteral("Science")), 0);
    EXPECT_EQ(Scalar(ItemBankFile(science), QStringLiteral("SELECT bank_name FROM IBINFO")).toString(),
              QStringLiteral("Physics"));
    EXPECT_EQ(Labels(view->GetItemBankFolder()), (QStringList{"Physics", "Shared"}));
}

// With the caret on the instruction folder the editor refuses with 2 and runs no dialog. On the
// bank, a script that types without pressing OK is rejected by Run, so the name stays in memory
// and in MAIN.
TEST_F(TreeCommandsTest, ItemBankEditorRunsOnlyOnAnItemBankCaretAndCancelKeepsTheName) {
    Build(teacher);
    CItemBank* bank = system->GetItemBankList()->FindByBankIndex(science);
    ASSERT_NE(bank, nullptr);
    view->setCurrentItem(view->GetInstructionFolder());
    view->itemBankScript = NameItemBank(QStringLiteral("Physics"));
    EXPECT_EQ(view->EditItemBank(*bank, false), 2);
    EXPECT_EQ(view->itemBankRuns, 0);

    view->setCurrentItem(Child(view->GetItemBankFolder(), QStringLiteral("Science")));
    view->itemBankScript = [](CItemBankInformationDlg& dialog) {
        Retype(Control<QLineEdit>(dialog, "edit1709"), QStringLiteral("Physics"));
    };
    EXPECT_EQ(view->EditItemBank(*bank, false), 2);
    EXPECT_EQ(view->itemBankRuns, 1);
    EXPECT_EQ(bank->GetName(), QStringLiteral("Science"));
    EXPECT_EQ(ItemBankRows(QStringLiteral("Science")), 1);
}

// In every case the dialog refuses OK with a box and stays visible; Run then rejects it, so the
// files hold what they held before and the folder is unchanged.
TEST_F(TreeCommandsTest, ARefusedOkThenCancelWritesNothing) {
    struct Case {
        const char* what;
        std::function<void(ScriptedTreeView&)> command;
        // Types into the dialog's edit and presses OK.
        const char* edit;
        QString typed;
        QString message;
        // What the files hold of the command's object.
        std::function<QVariant()> stored;
    };
    // All bank names joined in one value, so any added or renamed row changes it.
    const auto itemBanks = [this] {
        return MainValue(QStringLiteral("SELECT group_concat(bank_name, '|') FROM MAIN"));
    };
    // Builds a reader of one value from Science's item bank file.
    const auto scienceValue = [this](const char* sql) {
        return [this, sql] { return Scalar(ItemBankFile(science), QString::fromLatin1(sql)); };
    };
    const Case cases[] = {
        {"item bank name with a full stop", [](ScriptedTreeView& v) { v.OnNewItemBank(); }, "edit1709",
         QStringLiteral("Unit 1.2"),
         QStringLiteral("The character (.) is not allowed in the item bank name. Please try again."),
         itemBanks},
        {"own item bank name in other letters", [](ScriptedTreeView& v) { v.OnNewItemBank(); }, "edit1709",
         QStringLiteral("SCIENCE"),
         QStringLiteral("Item bank name has already been used. Please try a different name"), itemBanks},
        {"keyword label with a quote", [](ScriptedTreeView& v) { v.OnKeywordLabels(); }, "edit5223",
         QStringLiteral("Unit's"),
         QStringLiteral("Single quote (') is not allowed in the keyword label. Please try again."),
         scienceValue("SELECT group_concat(key_label, '|') FROM KEYWLABEL")},
        {"equal difficulty bounds", [](ScriptedTreeView& v) { v.OnItemBankDifficultyLevels(); }, "edit1719",
         QStringLiteral("80"),
         QStringLiteral("Invalid range entered for True False difficulty setting.\nThe Easy value must be "
                        "greater than the Medium value.\nPlease try again."),
         scienceValue("SELECT group_concat(difficulty_L || '/' || difficulty_H, '|') FROM DIFFDISCRIM")},
    };
    Build(teacher);
    // Captures the case by reference; the cases array outlives the loop, so the reference stays
    // valid while the script runs.
    const auto typeAndPressOk = [](const Case& c) {
        return [&c](QDialog& dialog) {
            Retype(Control<QLineEdit>(dialog, c.edit), c.typed);
            QPushButton* ok = dialog.findChild<QPushButton*>(QStringLiteral("btn1"));
            // Dialogs without btn1 are confirmed with btn1008.
            if (!ok)
                ok = Control<QPushButton>(dialog, "btn1008");
            QTest::mouseClick(ok, Qt::LeftButton);
            EXPECT_TRUE(dialog.isVisible());
        };
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view->setCurrentItem(Child(view->GetItemBankFolder(), QStringLiteral("Science")));
        // Read before the command so the check after compares with the same query.
        const QVariant before = c.stored();
        const auto script = typeAndPressOk(c);
        // Only the dialog the command opens runs its script; the others are never built.
        view->itemBankScript = script;
        view->keywordLabelsScript = script;
        view->levelsScript = script;
        fakes.prompt.ExpectOk();
        c.command(*view);
        EXPECT_EQ(fakes.prompt.Texts().constLast(), c.message);
        EXPECT_EQ(c.stored(), before);
        EXPECT_EQ(Labels(view->GetItemBankFolder()), (QStringList{"Science", "Shared"}));
    }
}

// Slot 3 of Science holds the id kDeletedUser. Opening the editor tells the owner about it; only
// OK writes -1 into MAIN and the list, while cancel keeps the old id in both.
TEST_F(TreeCommandsTest, ASecondaryUserTheAdministratorDeletedIsDroppedOnlyByOk) {
    constexpr int kDeletedUser = 999;
    Execute(MainFile(data), QStringLiteral("UPDATE MAIN SET secondary3_userid = ?1 WHERE bank_index = ?2"),
            {kDeletedUser, science});
    Build(teacher);
    const auto storedSlot = [this] {
        return MainValue(QStringLiteral("SELECT secondary3_userid FROM MAIN WHERE bank_index = ?1"),
                         {science})
            .toInt();
    };
    struct Case {
        const char* what;
        bool ok;
        int stored;
    };
    const Case cases[] = {{"cancelled", false, kDeletedUser}, {"confirmed", true, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTreeWidgetItem* item = Child(view->GetItemBankFolder(), QStringLiteral("Science"));
        ASSERT_NE(item, nullptr);
        view->setCurrentItem(item);
        CItemBank* bank = view->GetItemBankOfItem(item);
        ASSERT_NE(bank, nullptr);
        // Captures the case by reference; the cases array outlives the loop.
        view->itemBankScript = [&c](CItemBankInformationDlg& dialog) {
            if (c.ok)
                dialog.Ok();
        };
        fakes.prompt.ExpectOk(); // the owner is told of the deleted account
        EXPECT_EQ(view->EditItemBank(*bank, false), c.ok ? 1 : 2);
        EXPECT_TRUE(fakes.prompt.Texts().constLast().startsWith(
            QStringLiteral("Secondary user #3 has been deleted by the Administrator")));
        EXPECT_EQ(storedSlot(), c.stored);
        EXPECT_EQ(system->GetItemBankList()->FindByBankIndex(science)->GetSecondaryUserId(3), c.stored);
    }
}

// The brief editor checks the name against the ones in use and against a pipe, sets the name and a
// path inside the teacher's folder with no trailing backslash, and stores no MAIN row.
TEST_F(TreeCommandsTest, TheBriefEditorNamesANewItemBankAndLeavesTheStoringToItsCaller) {
    Build(teacher);
    CItemBank imported;
    imported.SetPrimaryUserId(teacher);
    imported.SetPrimaryLoginName(QStringLiteral("Teacher"));
    for (int slot = 1; slot <= 5; ++slot)
        imported.SetSecondaryUserId(slot, -1);
    imported.SetPath(UserFolderOf(teacher));
    imported.SetName(QStringLiteral("Science"));
    const int rows = MainValue(QStringLiteral("SELECT count(*) FROM MAIN")).toInt();

    // The name in use is refused, a pipe too; then a free name is taken.
    fakes.prompt.ExpectOk();
    fakes.prompt.ExpectOk();
    // Three OK presses: "Science" is refused as in use, then "Imported|1" for its pipe, then
    // "Imported 1" is taken. Two OK answers are queued for the two refusals.
    view->briefScript = [](CItemBankInformationBriefDlg& dialog) {
        EXPECT_EQ(dialog.objectName(), QStringLiteral("dlg421"));
        dialog.Ok();
        Retype(Control<QLineEdit>(dialog, "edit1709"), QStringLiteral("Imported|1"));
        dialog.Ok();
        Retype(Control<QLineEdit>(dialog, "edit1709"), QStringLiteral("Imported 1"));
        dialog.Ok();
    };
    // EditItemBankBrief returns the dialog result rather than the 1/2 codes of the other commands.
    EXPECT_EQ(view->EditItemBankBrief(imported, true), QDialog::Accepted);
    EXPECT_EQ(fakes.prompt.Texts(),
              (QStringList{"Item bank name has already been used. Please try a different name",
                           "Pip (|) is not allowed in the item bank name. Please try again."}));
    EXPECT_EQ(imported.GetName(), QStringLiteral("Imported 1"));
    EXPECT_TRUE(imported.GetPath().startsWith(UserFolderOf(teacher))) << imported.GetPath().toStdString();
    EXPECT_FALSE(imported.GetPath().endsWith(QStringLiteral("\\")));
    EXPECT_EQ(MainValue(QStringLiteral("SELECT count(*) FROM MAIN")).toInt(), rows);
}

// --- Quick Preview -----------------------------------------------------------------------------------

TEST_F(TreeCommandsTest, QuickPreviewOffClearsThePaneFirstAndOnComposesTheCaretAtOnce) {
    // Turning Quick Preview off clears the pane once, drops the frame's shown and checked flags,
    // and later caret moves compose nothing. Turning it on composes the caret's instruction at
    // once.
    Build(teacher);
    QTreeWidgetItem* first = view->GetInstructionFolder()->child(0);
    QTreeWidgetItem* second = view->GetInstructionFolder()->child(1);
    view->setCurrentItem(first);
    const int clears = preview.clears;

    view->OnQuickPreview();
    EXPECT_FALSE(view->IsQuickPreviewOn());
    EXPECT_FALSE(view->IsWindowAlive());
    EXPECT_EQ(preview.clears, clears + 1);
    EXPECT_FALSE(frame.previewShown);
    EXPECT_FALSE(frame.quickPreviewChecked);
    const int composed = preview.composed;
    view->setCurrentItem(second);
    EXPECT_EQ(preview.composed, composed);

    view->OnQuickPreview();
    EXPECT_TRUE(view->IsQuickPreviewOn());
    EXPECT_TRUE(view->IsWindowAlive());
    EXPECT_TRUE(frame.previewShown);
    EXPECT_TRUE(frame.quickPreviewChecked);
    EXPECT_EQ(preview.composed, composed + 1);
    EXPECT_EQ(preview.instruction, view->GetInstructionOfItem(second)->GetId());
}

// --- Views -------------------------------------------------------------------------------------------

TEST_F(TreeCommandsTest, QuestionViewCommandsSetTheirCodes) {
    // Each command number must leave its code in the question view criteria and be kept as the
    // current question view command.
    struct Case {
        int command;
        int code;
    };
    // The question type commands are not numbered in menu order: Essay - Problem is 3314.
    const Case cases[] = {{3310, 4},  {3311, 5},  {3312, 6},  {3313, 7},  {3315, 8},  {3314, 9}, {3316, 10},
                          {3319, 13}, {3320, 14}, {3323, 17}, {3326, 18}, {3327, 19}, {3324, 22}};
    Build(teacher);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        view->OnViewQuestionCode(c.command);
        EXPECT_EQ(system->GetQuestionViewCriteria().GetCode(), c.code);
        EXPECT_EQ(view->GetQuestionViewCommand(), c.command);
    }
    // Not a question view: nothing changes.
    view->OnViewQuestionCode(3325);
    EXPECT_EQ(view->GetQuestionViewCommand(), 3324);
}

// Applying the view already in force reads nothing, so a question deleted by another workstation
// still shows; a different view reads the questions again and drops it.
TEST_F(TreeCommandsTest, AQuestionViewReadsTheQuestionsAgainUnlessItIsInForce) {
    Build(teacher);
    QTreeWidgetItem* objective = ExpandCells();
    ASSERT_NE(objective, nullptr);
    ASSERT_EQ(Labels(objective), (QStringList{"[TF] Nucleus", "[TF] Wall"}));
    view->setCurrentItem(objective->child(1));
    view->OnViewQuestionCode(3310);
    EXPECT_EQ(Labels(objective).size(), 2);

    // Another workstation deletes a question: the view in force is not applied again.
    DeleteQuestionRows(science, cells, nucleus);
    view->OnViewQuestionCode(3310);
    EXPECT_EQ(Labels(objective).size(), 2);

    view->OnViewQuestionCode(3316);
    const QStringList labels = Labels(objective);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_TRUE(labels.first().endsWith(QStringLiteral("Wall")));
    // The caret stays on its question, and the window-alive flag is raised again.
    EXPECT_EQ(view->currentItem(), objective->child(0));
    EXPECT_TRUE(view->IsWindowAlive());
    EXPECT_TRUE(fakes.prompt.Texts().isEmpty());
}

// Without an item bank under the caret, the keyword view falls back to the question name view.
TEST_F(TreeCommandsTest, KeywordViewAppliesToTheCaretsItemBankOnceAndNeedsOne) {
    Build(teacher);
    QTreeWidgetItem* objective = ExpandCells();
    ASSERT_NE(objective, nullptr);
    view->setCurrentItem(view->GetInstructionFolder());
    view->OnViewKeyword(2);
    EXPECT_EQ(system->GetQuestionViewCriteria().GetCode(), CViewTreeItemBank::kCriteriaQuestionName);
    EXPECT_EQ(view->GetQuestionViewCommand(), 3324);

    // With the caret in Science, keyword view 2 filters on bit 1 of the category mask with slot
    // 1's value -1, targets the bank's item, and moves the caret to Cells.
    QTreeWidgetItem* bank = objective->parent();
    view->setCurrentItem(objective);
    view->OnViewKeyword(2);
    const CSelectionCriteria& criteria = system->GetQuestionViewCriteria();
    EXPECT_EQ(criteria.GetCode(), CSelectionCriteria::kCodeViewByKeywords);
    EXPECT_EQ(criteria.GetCategoryMask(), 1u << 1);
    EXPECT_EQ(criteria.GetKeywordValue(1), -1);
    EXPECT_EQ(criteria.GetTargetItem(), ToTreeItemHandle(bank));
    EXPECT_EQ(view->GetQuestionViewCommand(), 3302);
    EXPECT_EQ(view->currentItem(), Child(bank, QStringLiteral("Cells")));
    // Counted before another workstation deletes a question; applying the same view again must
    // leave the count alone.
    const int shown = Child(bank, QStringLiteral("Cells"))->childCount();

    // The same view again reads nothing.
    DeleteQuestionRows(science, cells, nucleus);
    view->OnViewKeyword(2);
    EXPECT_EQ(Child(bank, QStringLiteral("Cells"))->childCount(), shown);
    EXPECT_TRUE(fakes.prompt.Texts().isEmpty());
}

// The name view is read every time, even when it is in force: "Art", added after the first call,
// shows on the second.
TEST_F(TreeCommandsTest, ItemBankNameViewReadsTheListEveryTime) {
    Build(teacher);
    view->ViewItemBanksByAttribute(0, CViewTreeItemBank::kCriteriaItemBankName,
                                   tree_command::kViewItemBankName);
    AddItemBank(QStringLiteral("Art"), teacher);
    view->ViewItemBanksByAttribute(0, CViewTreeItemBank::kCriteriaItemBankName,
                                   tree_command::kViewItemBankName);
    EXPECT_EQ(Labels(view->GetItemBankFolder()), (QStringList{"Art", "Science", "Shared"}));
    EXPECT_EQ(view->GetItemBankViewCommand(), tree_command::kViewItemBankName);
    EXPECT_FALSE(system->GetItemBankViewCriteria().IsFilterActive());
}

// Attribute view 3 filters on bit 2 of the category mask with slot 2's value -1. Applied again
// while in force, it reads nothing, so "Art" does not show.
TEST_F(TreeCommandsTest, AttributeViewFiltersByItsCategoryAndIsNotAppliedTwice) {
    Build(teacher);
    view->OnViewAttribute(3);
    const CSelectionCriteria& criteria = system->GetItemBankViewCriteria();
    EXPECT_EQ(criteria.GetCode(), CViewTreeItemBank::kCriteriaItemBankAttributes);
    EXPECT_EQ(criteria.GetCategoryMask(), 1u << 2);
    EXPECT_EQ(criteria.GetKeywordValue(2), -1);
    EXPECT_TRUE(criteria.IsFilterActive());
    EXPECT_EQ(view->GetItemBankViewCommand(), 2003);
    const QStringList shown = Labels(view->GetItemBankFolder());

    AddItemBank(QStringLiteral("Art"), teacher);
    view->OnViewAttribute(3);
    EXPECT_EQ(Labels(view->GetItemBankFolder()), shown);
}

// --- Close commands ----------------------------------------------------------------------------------

TEST_F(TreeCommandsTest, CloseItemBankIsOfferedOnceExpandedAndDropsItsBranch) {
    Build(teacher);
    QTreeWidgetItem* bank = Child(view->GetItemBankFolder(), QStringLiteral("Science"));
    view->setCurrentItem(bank);
    EXPECT_FALSE(view->CanCloseItemBank());
    QTreeWidgetItem* objective = ExpandCells();
    ASSERT_NE(objective, nullptr);
    view->setCurrentItem(objective->child(0));
    EXPECT_TRUE(view->CanCloseItemBank());
    EXPECT_FALSE(view->CanCloseTest());

    view->OnCloseItemBank();
    EXPECT_EQ(bank->childCount(), 0);
    EXPECT_FALSE(bank->isExpanded());
    EXPECT_EQ(view->currentItem(), bank);
    EXPECT_EQ(system->GetOpenItemBank(), nullptr);
    EXPECT_FALSE(view->CanCloseItemBank());
}

// --- Keywords ----------------------------------------------------------------------------------------

TEST_F(TreeCommandsTest, KeywordCommandsWithoutAnItemBankAskForOne) {
    // Each case holds a pointer to a view command that takes no arguments, called through the view
    // below.
    struct Case {
        void (CViewTreeItemBank::*command)();
        const char* message;
    };
    const Case cases[] = {
        {&CViewTreeItemBank::OnKeywordLabels, "Please open an item bank for editing keyword labels."},
        {&CViewTreeItemBank::OnKeywordList, "Please open an item bank for editing keyword list."},
    };
    // The caret is on the instruction folder, so neither command finds an item bank and no dialog
    // runs.
    Build(teacher);
    view->setCurrentItem(view->GetInstructionFolder());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        fakes.prompt.ExpectOk();
        (view.get()->*c.command)();
        EXPECT_EQ(LastBox(), QString::fromLatin1(c.message));
    }
    EXPECT_EQ(view->optionDialogRuns, 0);
}

// A script that types without OK is rejected by Run and writes nothing. The OK run shows the
// stored label first, then writes the new one to Science's KEYWLABEL.
TEST_F(TreeCommandsTest, KeywordLabelsOkWritesTheItemBankAndCancelWritesNothing) {
    SetKeywordLabel(science, 1, QStringLiteral("Section"));
    Build(teacher);
    view->setCurrentItem(Child(view->GetItemBankFolder(), QStringLiteral("Science")));
    const QString firstLabel = dialog_widgets::ControlName("edit", kKeywordDialogIds.labelEdits[0]);
    const auto stored = [this] {
        return Scalar(ItemBankFile(science),
                      QStringLiteral("SELECT key_label FROM KEYWLABEL WHERE rowid = 1"))
            .toString();
    };
    view->keywordLabelsScript = [&firstLabel](CEditKeywordLabelsDlg& dialog) {
        Retype(dialog.findChild<QLineEdit*>(firstLabel), QStringLiteral("Unit"));
    };
    view->OnKeywordLabels();
    EXPECT_EQ(stored(), QStringLiteral("Section"));

    view->keywordLabelsScript = [&firstLabel](CEditKeywordLabelsDlg& dialog) {
        auto* edit = dialog.findChild<QLineEdit*>(firstLabel);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), QStringLiteral("Section"));
        Retype(edit, QStringLiteral("Unit"));
        dialog.Ok();
    };
    view->OnKeywordLabels();
    EXPECT_EQ(stored(), QStringLiteral("Unit"));
    EXPECT_EQ(view->optionDialogRuns, 2);
    EXPECT_TRUE(fakes.prompt.Texts().isEmpty());
}

// The script changes the keyword pack in memory and marks it changed, then the dialog is
// cancelled; the view reads the pack again, so the stored label comes back.
TEST_F(TreeCommandsTest, KeywordListCancelledAfterChangesReadsTheSetsAgain) {
    SetKeywordLabel(science, 1, QStringLiteral("Section"));
    Build(teacher);
    view->setCurrentItem(Child(view->GetItemBankFolder(), QStringLiteral("Science")));
    view->keywordListScript = [this](CEditKeywordListDlg&) {
        CKeywordPack* keywords = system->GetItemBankKeywords();
        keywords->SetLabel(1, QStringLiteral("Changed"));
        keywords->SetChanged(true);
    };
    view->OnKeywordList();
    EXPECT_EQ(view->optionDialogRuns, 1);
    ASSERT_NE(system->GetItemBankKeywords(), nullptr);
    EXPECT_EQ(system->GetItemBankKeywords()->GetLabel(1), QStringLiteral("Section"));
    EXPECT_TRUE(fakes.prompt.Texts().isEmpty());
}

// --- Levels ------------------------------------------------------------------------------------------

// The first level label as the dialog shows it; with a new text, typed and confirmed.
std::function<void(CLevelsDlg&)> FirstLevelLabel(QString* shown, const QString& typed = {}) {
    return [shown, typed](CLevelsDlg& dialog) {
        const QList<QLineEdit*> edits = dialog.findChildren<QLineEdit*>();
        ASSERT_FALSE(edits.isEmpty());
        *shown = edits.first()->text();
        if (typed.isEmpty())
            return;
        Retype(edits.first(), typed);
        dialog.Ok();
    };
}

// Under the name view the levels are saved with no question. Under view 3310 a Yes/No about the
// new setting comes first: NO keeps the stored label "Simple" and code 4, YES saves "Plain" and
// resets the question view to code 22.
TEST_F(TreeCommandsTest, ItemBankLevelsAreSavedOnlyOnceTheQuestionViewMayBeReset) {
    Build(teacher);
    view->setCurrentItem(Child(view->GetItemBankFolder(), QStringLiteral("Science")));
    QString shown;
    // Opens the dialog with a reading script and returns the first label it shows.
    const auto storedLabel = [&] {
        view->levelsScript = FirstLevelLabel(&shown);
        view->OnItemBankDifficultyLevels();
        return shown;
    };
    const QString original = storedLabel();
    ASSERT_FALSE(original.isEmpty());

    // Under the Question Name view nothing is asked.
    view->levelsScript = FirstLevelLabel(&shown, QStringLiteral("Simple"));
    view->OnItemBankDifficultyLevels();
    EXPECT_TRUE(fakes.prompt.Texts().isEmpty());
    EXPECT_EQ(storedLabel(), QStringLiteral("Simple"));

    struct Case {
        int answer;
        QString stored;
        int codeAfter;
    };
    const Case cases[] = {{IDNO, QStringLiteral("Simple"), 4}, {IDYES, QStringLiteral("Plain"), 22}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        view->OnViewQuestionCode(3310);
        fakes.prompt.ExpectYesNo(c.answer);
        view->levelsScript = FirstLevelLabel(&shown, QStringLiteral("Plain"));
        view->OnItemBankDifficultyLevels();
        EXPECT_TRUE(fakes.prompt.Texts().last().contains(QStringLiteral("new Difficulty setting")));
        EXPECT_EQ(system->GetQuestionViewCriteria().GetCode(), c.codeAfter);
        EXPECT_EQ(storedLabel(), c.stored);
    }
}

// Discrimination levels of a bank need one under the caret; without one, a box shows and no dialog
// runs. The default levels are stored apart from the bank's, so "Narrow" is read back by the next
// default run but not by Science's.
TEST_F(TreeCommandsTest, LevelsOfAnItemBankNeedOneAndTheDefaultsGoToTheMainDatabase) {
    Build(teacher);
    view->setCurrentItem(view->GetInstructionFolder());
    fakes.prompt.ExpectOk();
    view->OnItemBankDiscriminationLevels();
    EXPECT_EQ(LastBox(), QStringLiteral("Please open an item bank for editing keyword labels."));
    EXPECT_EQ(view->optionDialogRuns, 0);

    QString shown;
    view->levelsScript = FirstLevelLabel(&shown, QStringLiteral("Narrow"));
    view->OnDefaultDiscriminationLevels();
    view->levelsScript = FirstLevelLabel(&shown);
    view->OnDefaultDiscriminationLevels();
    EXPECT_EQ(shown, QStringLiteral("Narrow"));
    // The item bank keeps its own settings.
    view->setCurrentItem(Child(view->GetItemBankFolder(), QStringLiteral("Science")));
    view->OnItemBankDiscriminationLevels();
    EXPECT_NE(shown, QStringLiteral("Narrow"));
}

// --- Instruction backup ------------------------------------------------------------------------------

TEST_F(TreeCommandsTest, InstructionsBackedUpComeBackIntoTheTreeAfterBeingDeleted) {
    // The file chooser hook answers with chosen, where empty is a cancel; the restore hook refills
    // the tree's instructions.
    Build(teacher);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString backup = folder.filePath(QStringLiteral("Mine.bki"));
    // The answer of the file dialog (empty: Cancel).
    QString chosen;
    CManageHooks hooks;
    hooks.chooseInstructionBankFile = [&chosen](bool) { return chosen; };
    hooks.instructionsRestored = [this] { view->ShowRestoredInstructions(); };
    CManageCommands commands(*system, hooks);

    // A cancelled choice returns 2 and writes no file.
    EXPECT_EQ(commands.BackupInstructions(), 2);
    EXPECT_FALSE(QFileInfo::exists(backup)) << "cancelled: no file";

    // The template is never copied over the main database.
    const auto instructions = [this] {
        return Scalar(MainFile(data), QStringLiteral("SELECT count(*) FROM INSTRUCTION")).toInt();
    };
    const int before = instructions();
    // Choosing the main database itself is refused with a box, and the instruction count stays.
    chosen = MainFile(data);
    fakes.prompt.ExpectOk();
    commands.BackupInstructions();
    EXPECT_TRUE(LastBox().contains(QStringLiteral("cannot be the main database")));
    EXPECT_EQ(instructions(), before);

    chosen = backup;
    fakes.prompt.ExpectOk();
    EXPECT_EQ(commands.BackupInstructions(), 1);
    EXPECT_EQ(LastBox(), QStringLiteral("Instruction backup is complete.\nTotal instructions backup: 2\n"));
    EXPECT_EQ(Scalar(backup, QStringLiteral("SELECT count(*) FROM INSTRUCTION")).toInt(), 2);

    // All instruction rows are deleted and the folder collapsed, so the restore must bring back
    // both the rows and the expanded, refilled folder.
    Execute(MainFile(data), QStringLiteral("DELETE FROM INSTRUCTION"));
    view->GetInstructionFolder()->setExpanded(false);
    fakes.prompt.AllowOkBoxes();
    EXPECT_EQ(commands.RestoreInstructions(), 1);
    EXPECT_EQ(InstructionRows(QStringLiteral("Read carefully")), 1);
    EXPECT_EQ(Labels(view->GetInstructionFolder()), (QStringList{"Read carefully", "Work alone"}));
    EXPECT_TRUE(view->GetInstructionFolder()->isExpanded());
}

// --- View criteria dialogs ---------------------------------------------------------------------------

TEST_F(TreeCommandsTest, AttributeOptionsListTheChosenItemBanksOrFallBackToTheNameView) {
    // Attribute term 5, "Ohio", is added for the teacher and given to Science as its first
    // attribute, so only Science matches it.
    Execute(MainFile(data),
            QStringLiteral("INSERT INTO ATTRIB1 (\"index\", data1, primary_userid) VALUES (5, 'Ohio', ?1)"),
            {teacher});
    Execute(MainFile(data), QStringLiteral("UPDATE MAIN SET attrib_1 = 5 WHERE bank_index = ?1"), {science});
    Build(teacher);
    struct Case {
        const char* what;
        std::function<void(CViewCriteriaDlg&)> script;
        int command;
        int code;
        QStringList shown;
    };
    // The cases run in order on the same view: choosing Ohio filters to Science; a cancel after
    // unticking keeps that filter; OK with nothing ticked falls back to the name view showing both
    // banks.
    const Case cases[] = {
        {"State is Ohio",
         [](CViewCriteriaDlg& dialog) {
             ChooseCategory(dialog, "check919", "combo309", QStringLiteral("Ohio"));
             PressOk(dialog);
         },
         tree_command::kViewItemBankOptions,
         CViewTreeItemBank::kCriteriaItemBankAttributes,
         {"Science"}},
        // Cancel after changing the choice: the criteria and the tree stay as they were.
        {"cancelled",
         [](CViewCriteriaDlg& dialog) { Control<QCheckBox>(dialog, "check919")->setChecked(false); },
         tree_command::kViewItemBankOptions,
         CViewTreeItemBank::kCriteriaItemBankAttributes,
         {"Science"}},
        {"nothing chosen",
         [](CViewCriteriaDlg& dialog) {
             Control<QCheckBox>(dialog, "check919")->setChecked(false);
             PressOk(dialog);
         },
         tree_command::kViewItemBankName,
         CViewTreeItemBank::kCriteriaItemBankName,
         {"Science", "Shared"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view->viewCriteriaScript = c.script;
        view->OnViewAttributeOptions();
        const CSelectionCriteria& criteria = system->GetItemBankViewCriteria();
        EXPECT_EQ(view->GetItemBankViewCommand(), c.command);
        EXPECT_EQ(criteria.GetCode(), c.code);
        EXPECT_EQ(Labels(view->GetItemBankFolder()), c.shown);
    }
    EXPECT_TRUE(fakes.prompt.Texts().isEmpty());
}

// Keyword 7, "Mitosis", is given to the new question "Division". Unlike OnViewKeyword, each
// confirmed keyword dialog reads the questions again, even when the same view is in force.
TEST_F(TreeCommandsTest, KeywordOptionsFilterTheCaretsItemBankEveryTimeTheyAreConfirmed) {
    AddKeyword(science, 1, 7, QStringLiteral("Mitosis"));
    AddQuestion(science, cells, kTrueFalseType, QStringLiteral("Division"), 7);
    StoreCounts(science);
    Build(teacher);
    QTreeWidgetItem* objective = ExpandCells();
    ASSERT_NE(objective, nullptr);
    ASSERT_EQ(Labels(objective).size(), 3);
    view->setCurrentItem(objective);
    const auto chooseMitosis = [](CViewCriteriaDlg& dialog) {
        ChooseCategory(dialog, "check3610", "combo301", QStringLiteral("Mitosis"));
        PressOk(dialog);
    };

    // The dialog refuses OK with no category; cancelled then, nothing changes.
    fakes.prompt.ExpectOk();
    view->viewCriteriaScript = [](CViewCriteriaDlg& dialog) { PressOk(dialog); };
    view->OnViewByKeywords();
    EXPECT_EQ(LastBox(), CViewCriteriaForm::kNoCriterionMessage);
    EXPECT_EQ(system->GetQuestionViewCriteria().GetCode(), CViewTreeItemBank::kCriteriaQuestionName);
    EXPECT_EQ(Labels(objective).size(), 3);

    view->viewCriteriaScript = chooseMitosis;
    view->OnViewByKeywords();
    EXPECT_EQ(system->GetQuestionViewCriteria().GetCode(), CSelectionCriteria::kCodeViewByKeywords);
    EXPECT_EQ(view->GetQuestionViewCommand(), 3309);
    // The objective's item is looked up again after the view is applied, rather than relying on
    // the earlier pointer.
    objective = Child(Child(view->GetItemBankFolder(), QStringLiteral("Science")), QStringLiteral("Cells"));
    ASSERT_NE(objective, nullptr);
    ASSERT_EQ(Labels(objective).size(), 1);
    EXPECT_TRUE(Labels(objective).first().endsWith(QStringLiteral("Division")));

    // The same view confirmed again reads the questions again.
    AddQuestion(science, cells, kTrueFalseType, QStringLiteral("Spindle"), 7);
    StoreCounts(science);
    // Spindle, added with keyword 7, shows after the same view is confirmed again: two questions.
    view->OnViewByKeywords();
    EXPECT_EQ(Labels(objective).size(), 2);
    EXPECT_EQ(view->optionDialogRuns, 3);
}

// With no item bank expanded, the command shows a box and opens no dialog. Once Science is
// expanded, the dialog names it even with the caret on the instruction folder.
TEST_F(TreeCommandsTest, CompoundCriteriaNeedAnExpandedItemBankAndFilterIt) {
    Build(teacher);
    fakes.prompt.ExpectOk();
    view->OnViewByCompoundCriteria();
    EXPECT_EQ(LastBox(), QStringLiteral("Error getting the expanded item bank information."));
    EXPECT_EQ(view->optionDialogRuns, 0);

    QTreeWidgetItem* objective = ExpandCells();
    ASSERT_NE(objective, nullptr);
    view->setCurrentItem(view->GetInstructionFolder());
    // A date that is no day is refused; the user then cancels: the criteria stay as they were.
    fakes.prompt.ExpectOk();
    QString shownName;
    view->viewCriteriaScript = [&shownName](CViewCriteriaDlg& dialog) {
        shownName = Control<QLabel>(dialog, "static974")->text();
        Control<QComboBox>(dialog, "combo1041")->setCurrentIndex(2);
        QTest::keyClicks(Control<QLineEdit>(dialog, "edit812"), QStringLiteral("2/30/01"));
        PressOk(dialog);
    };
    view->OnViewByCompoundCriteria();
    EXPECT_EQ(shownName, QStringLiteral("Item Bank: Science"));
    EXPECT_EQ(LastBox(), CViewCriteriaForm::kInvalidDateMessage);
    EXPECT_EQ(system->GetQuestionViewCriteria().GetQuestionType(), -1);
    EXPECT_EQ(Labels(objective).size(), 2);

    // Multiple Choice only: the objective's True-False questions go.
    view->viewCriteriaScript = [](CViewCriteriaDlg& dialog) {
        Control<QComboBox>(dialog, "combo1041")->setCurrentIndex(2);
        PressOk(dialog);
    };
    view->OnViewByCompoundCriteria();
    const CSelectionCriteria& criteria = system->GetQuestionViewCriteria();
    EXPECT_EQ(criteria.GetCode(), CSelectionCriteria::kCodeCompound);
    EXPECT_EQ(criteria.GetQuestionType(), 2);
    EXPECT_EQ(view->GetQuestionViewCommand(), 3340);
    QTreeWidgetItem* bank = Child(view->GetItemBankFolder(), QStringLiteral("Science"));
    EXPECT_EQ(criteria.GetTargetItem(), ToTreeItemHandle(bank));
    EXPECT_EQ(Child(bank, QStringLiteral("Cells"))->childCount(), 0);
    EXPECT_EQ(view->currentItem(), bank);
}

// --- Attribute set and default keyword set -----------------------------------------------------------

TEST_F(TreeCommandsTest, AttributeListOkStoresTheTermAndCancelForgetsIt) {
    // Counts the teacher's rows in ATTRIB2 holding the term.
    Build(teacher);
    const auto rows = [this](const QString& term) {
        return MainValue(
                   QStringLiteral("SELECT count(*) FROM ATTRIB2 WHERE data2 = ?1 AND primary_userid = ?2"),
                   {term, teacher})
            .toInt();
    };
    // Picks entry 1 of the category list, queues the answer for the term dialog, then opens it
    // with btn1715; the list dialog is confirmed only when ok is true.
    const auto addTerm = [](const QString& term, bool ok) {
        return [term, ok](CEditAttributeListDlg& dialog) {
            Control<QComboBox>(dialog, "combo896")->setCurrentIndex(1);
            AnswerNextDialog(QStringLiteral("edit903"), term);
            QTest::mouseClick(Control<QPushButton>(dialog, "btn1715"), Qt::LeftButton);
            if (ok)
                PressOk(dialog);
        };
    };
    struct Case {
        const char* term;
        bool ok;
        int stored;
    };
    // A term added and then cancelled is neither stored nor kept in memory; with OK it is stored
    // once and held in memory.
    const Case cases[] = {{"Algebra", false, 0}, {"Geometry", true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term);
        view->attributeListScript = addTerm(QString::fromLatin1(c.term), c.ok);
        view->OnAttributeList();
        EXPECT_EQ(rows(QString::fromLatin1(c.term)), c.stored);
        // The set in memory is what is stored.
        const CAttributeArray* list = system->GetAttributes()->GetCategoryList(2);
        ASSERT_NE(list, nullptr);
        bool held = false;
        for (const CAttributeItem& item : *list)
            held = held || item.text == QString::fromLatin1(c.term);
        EXPECT_EQ(held, c.stored == 1);
        EXPECT_FALSE(system->GetAttributes()->IsChanged());
    }
    EXPECT_TRUE(fakes.prompt.Texts().isEmpty());
}

// A pipe and a blank label are refused with a box and nothing written; " Region " is stored
// trimmed and also names the first attribute item of the frame's view menu.
TEST_F(TreeCommandsTest, AttributeLabelsAreStoredAndNameTheViewMenuOrRefusedWithNothingWritten) {
    Build(teacher);
    const auto storedLabel = [this] {
        return MainValue(QStringLiteral("SELECT attrib_label FROM ATTRLABEL WHERE rowid = 1")).toString();
    };
    const QString firstLabel = dialog_widgets::ControlName("edit", kAttributeDialogIds.labelEdits[0]);
    const QString original = storedLabel();
    struct Case {
        const char* typed;
        const char* message;
        const char* stored;
    };
    const Case cases[] = {
        {"Re|gion", "Pipe (|) is not allowed in the attribute label. Please try again.", nullptr},
        {"  ", "Attribute label cannot be blank. Please try again.", nullptr},
        {" Region ", nullptr, "Region"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        if (c.message)
            fakes.prompt.ExpectOk();
        // Captures the case by reference; the cases array outlives the loop.
        view->attributeLabelsScript = [&firstLabel, &c](CEditAttributeLabelsDlg& dialog) {
            Retype(dialog.findChild<QLineEdit*>(firstLabel), QString::fromLatin1(c.typed));
            PressOk(dialog);
        };
        view->OnDefaultAttributeLabels();
        if (c.message) {
            EXPECT_EQ(LastBox(), QString::fromLatin1(c.message));
        }
        EXPECT_EQ(storedLabel(), c.stored ? QString::fromLatin1(c.stored) : original);
    }
    EXPECT_EQ(frame.commands.value(tree_command::kFirstAttributeItem), QStringLiteral("Region"));
}

// With user 0 the default keyword labels and list are edited in the main database: SYSKEYWLABEL
// and SYSKEYW1.
TEST_F(TreeCommandsTest, TheAdministratorEditsTheDefaultKeywords) {
    // A stored default keyword "Lab" with index 4 and owner 0, for the delete runs below.
    Execute(MainFile(data),
            QStringLiteral("INSERT INTO SYSKEYW1 (\"index\", data1, primary_userid) VALUES (4, 'Lab', 0)"));
    Build(0);
    const auto stored = [this](const QString& sql) { return MainValue(sql); };
    const QString firstLabel = dialog_widgets::ControlName("edit", kKeywordDialogIds.labelEdits[0]);

    // Labels: Cancel writes nothing, OK writes.
    view->keywordLabelsScript = [&firstLabel](CEditKeywordLabelsDlg& dialog) {
        Retype(dialog.findChild<QLineEdit*>(firstLabel), QStringLiteral("Unit"));
    };
    view->OnDefaultKeywordLabels();
    EXPECT_NE(stored(QStringLiteral("SELECT key_label FROM SYSKEYWLABEL WHERE rowid = 1")).toString(),
              QStringLiteral("Unit"));
    view->keywordLabelsScript = [&firstLabel](CEditKeywordLabelsDlg& dialog) {
        Retype(dialog.findChild<QLineEdit*>(firstLabel), QStringLiteral("Unit"));
        // This dialog confirms with btn1008 rather than btn1.
        PressOk(dialog, "btn1008");
    };
    view->OnDefaultKeywordLabels();
    EXPECT_EQ(stored(QStringLiteral("SELECT key_label FROM SYSKEYWLABEL WHERE rowid = 1")).toString(),
              QStringLiteral("Unit"));

    // The list: the stored keyword is deleted without asking about questions; Cancel keeps it.
    const auto deleteLab = [](bool ok) {
        return [ok](CEditKeywordListDlg& dialog) {
            auto* list = Control<QListWidget>(dialog, "list5221");
            const QList<QListWidgetItem*> found = list->findItems(QStringLiteral("Lab"), Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            list->setCurrentItem(found.first());
            QTest::mouseClick(Control<QPushButton>(dialog, "btn1321"), Qt::LeftButton);
            if (ok)
                PressOk(dialog);
        };
    };
    const QString labRows = QStringLiteral("SELECT count(*) FROM SYSKEYW1 WHERE data1 = 'Lab'");
    // Each pass answers YES to the delete question; only the pass that confirms the dialog removes
    // the stored row, and no change is left pending in memory.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        fakes.prompt.ExpectYesNo(IDYES);
        view->keywordListScript = deleteLab(ok);
        view->OnDefaultKeywordList();
        EXPECT_EQ(LastBox(), QStringLiteral("Do you want to delete the selected keyword?"));
        EXPECT_EQ(stored(labRows).toInt(), ok ? 0 : 1);
        EXPECT_FALSE(system->GetSystemKeywords()->IsChanged());
    }
}

} // namespace
