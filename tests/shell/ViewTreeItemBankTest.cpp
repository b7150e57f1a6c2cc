// The item-bank tree on a data folder made through the data system: building for the Administrator
// and a teacher, lazy expansion with its status panes and the edit guard, the sort rule, the double
// click (with a test opened and closed through a test question list), marks under Ctrl and Shift,
// keys and context menus, the quick preview key, and the items kept in step with the lists.
#include "shell/ViewTreeItemBank.h"

#include "model/Instruction.h"
#include "model/ItemBank.h"
#include "model/Question.h"
#include "model/RecordLists.h"
#include "model/SelectionCriteria.h"
#include "model/ShellServices.h"
#include "model/Test.h"
#include "model/UserInfo.h"
#include "model/ui/FontResources.h"
#include "shell/WorkbenchFrames.h"
#include "shell/WorkbenchPanes.h"
#include "system/UserPreference.h"
#include "tests/shell/WorkbenchFixture.h"
#include "tests/support/datafolder/SystemTestSupport.h"

#include <QAction>
#include <QHash>
#include <QMenu>
#include <QTest>
#include <map>
#include <tuple>

namespace {

using platform::IDNO;
using platform::IDYES;
using shell_testing::RecordingFrame;
using shell_testing::TreeTest;
using system_testing::SecondaryUsers;

// The preview pane as far as the tree sees it: a key and the number of compositions (each one a
// read of the item from its database).
class FakeQuickPreview final : public IQuickPreview {
public:
    // Matches a question by the triple of item bank, objective and question index that
    // ShowQuestion stored, so the tree can skip composing a question the pane already shows.
    bool IsShowingQuestion(const CQuestion& q) const override {
        return question == std::make_tuple(q.GetItemBankIndex(), q.GetObjectiveIndex(), q.GetQuestionIndex());
    }
    // An instruction key of -1 stands for no instruction; ShowQuestion and ForgetKey put it back
    // to -1.
    bool IsShowingInstruction(int id) const override { return instruction == id; }
    // Each call counts one composition and makes the question the only key, dropping any
    // instruction key, so a later instruction check fails until it is shown again.
    int ShowQuestion(const CQuestion& q) override {
        ++questionsComposed;
        question = {q.GetItemBankIndex(), q.GetObjectiveIndex(), q.GetQuestionIndex()};
        instruction = -1;
        return 1;
    }
    // The instruction counterpart of ShowQuestion: it counts a composition, keeps the id and
    // resets the question key to kNothing.
    int ShowInstruction(const CInstruction& i) override {
        ++instructionsComposed;
        instruction = i.GetId();
        question = kNothing;
        return 1;
    }
    // Counts the clear as well as dropping the key, which lets tests tell an emptied pane from one
    // whose key was only forgotten.
    void Clear() override {
        ++clears;
        ForgetKey();
    }
    // Drops the key without counting a clear, so the next ShowQuestion for the same question
    // passes the IsShowingQuestion check and composes again.
    void ForgetKey() override {
        question = kNothing;
        instruction = -1;
    }

    // No real question has index -1 in all three places, so this triple marks an empty key, and
    // tests compare against it after the pane is cleared.
    static constexpr std::tuple<int, int, int> kNothing{-1, -1, -1};
    std::tuple<int, int, int> question = kNothing;
    int instruction = -1;
    // The counters only ever go up and are never reset, so tests compare them against values they
    // read earlier or against the totals since Build.
    int questionsComposed = 0;
    int instructionsComposed = 0;
    int clears = 0;
};

// Records what the tree asks of the test question list, while CloseTest really closes the system's
// current test so the test's open state changes as it would in use.
class FakeTestQuestionList final : public ITestQuestionList {
public:
    explicit FakeTestQuestionList(CBankSystem& system) : system_(system) {}
    void ShowTest(CTest& test) override { shown = &test; }
    // Counts the close and forgets the shown test, then passes the system's result back to the
    // caller.
    int CloseTest() override {
        ++closes;
        shown = nullptr;
        return system_.CloseTest(system_.GetCurrentTest());
    }
    void Clear() override { ++clears; }
    // Counts each save without saving anything; opening a test is expected to call it exactly
    // once.
    int SaveChangedOrder(bool) override {
        ++saves;
        return 1;
    }
    int DeleteSelectedRows() override {
        ++deletes;
        return 1;
    }
    // Runs no editor and returns a fixed 2.
    int EditSelectedItemProperties() override { return 2; }
    CTest* shown = nullptr;
    int deletes = 0;
    int closes = 0;
    int clears = 0;
    int saves = 0;

private:
    // Bound to the system in Build, so the system must outlive this fake.
    CBankSystem& system_;
};

// The view with its editors recorded instead of run.
class RecordingTreeView final : public CViewTreeItemBank {
public:
    // Each editor override only records its name through Record and returns editorResult, so tests
    // can check which editor a command reaches without opening any dialog.
    int EditInstruction(CInstruction&, bool) override { return Record(QStringLiteral("instruction")); }
    // Keeps the question text as the editor receives it, because after editing the tree's copy of
    // the question holds only its header and an empty text.
    int EditQuestion(CQuestion& question, bool) override {
        questionTextWhenEdited = question.GetText();
        return Record(QStringLiteral("question"));
    }
    int EditItemBank(CItemBank&, bool) override { return Record(QStringLiteral("item bank")); }
    int EditObjective(CItemBank&, CObjective&, bool) override { return Record(QStringLiteral("objective")); }
    int EditTest(CTest&, bool) override { return Record(QStringLiteral("test")); }

    // Names of the editors in call order; tests clear it before each case so one case's calls do
    // not leak into the next.
    QStringList editors;
    QString questionTextWhenEdited;
    // Returned by every recorded editor; tests in this file keep the default.
    int editorResult = 2;

private:
    // Appends the editor's name and returns editorResult, which is what the overridden editor
    // passes on to the view.
    int Record(const QString& editor) {
        editors << editor;
        return editorResult;
    }
};

// A teacher's data: "Science" with two objectives (five questions of the five types, named out of
// order, and one question), an item bank without objectives, another user's item bank shared with
// the teacher, an instruction, and two tests, one naming a deleted secondary user.
class TreeViewTest : public TreeTest {
protected:
    // Builds on TreeTest's data (science, cells, teacher, other) and adds the records described
    // above; the base SetUp must run first because every call below uses them.
    void SetUp() override {
        TreeTest::SetUp();
        // The frame reports the tree as its active pane.
        frame.activePane = pane_kind::kTreeView;
        plants = AddObjective(science, QStringLiteral("Plants"));
        // Names and types are paired so that name order (Alpha to Echo) differs from both
        // insertion order and type order, which makes the sort by name visible in the labels.
        const std::pair<int, const char*> questions[] = {{kTrueFalseType, "Delta"},
                                                         {kMultipleChoiceType, "Alpha"},
                                                         {kMatchingType, "Echo"},
                                                         {kEssayProblemType, "Bravo"},
                                                         {kFillInType, "Charlie"}};
        // questionIds maps each name to the index the data system gave it; SetLock, QuestionEntry
        // and DeleteQuestionRows later address questions by these indexes.
        for (const auto& [type, name] : questions)
            questionIds[QString::fromLatin1(name)] =
                AddQuestion(science, cells, type, QString::fromLatin1(name));
        AddQuestion(science, plants, kTrueFalseType, QStringLiteral("Roots"));
        AddItemBank(QStringLiteral("Empty"), teacher);
        // Owned by the other user, with the teacher in the first secondary user slot and -1 in the
        // other four, so the teacher sees it as a shared bank.
        shared = AddItemBank(QStringLiteral("Shared"), other, SecondaryUsers{teacher, -1, -1, -1, -1});
        const int sharedObjective = AddObjective(shared, QStringLiteral("Loans"));
        AddQuestion(shared, sharedObjective, kTrueFalseType, QStringLiteral("Borrowed"));
        AddInstruction(QStringLiteral("Read carefully"), teacher);
        // Quiz holds one entry, Alpha from Science's Cells, so opening it reports one test
        // question.
        quiz = AddTest(QStringLiteral("Quiz"), teacher,
                       {QuestionEntry(science, cells, questionIds[QStringLiteral("Alpha")],
                                      QStringLiteral("Alpha"), kMultipleChoiceType)});
        // Final puts the id 999, which matches no user, in the second slot; the expected message
        // later names "#2", the slot's position, not the id.
        AddTest(QStringLiteral("Final"), teacher, {}, SecondaryUsers{-1, 999, -1, -1, -1});
        StoreCounts(science);
        StoreCounts(shared);
    }

    // Destroys the view inside TearDown, so its destructor, which registers out and writes the
    // last loaded test to the preferences, runs while the fixture's system is still there.
    void TearDown() override { view.reset(); }

    // Writes the lock value into the extra_f4 column of the question's QUESTIONLINK row in that
    // item bank's file, which is where the tree reads a question's lock when it lists an
    // objective.
    void SetLock(int bankIndex, int questionIndex, int lock) {
        Execute(ItemBankFile(bankIndex),
                QStringLiteral("UPDATE QUESTIONLINK SET extra_f4 = ?1 WHERE ques_index = ?2"),
                {lock, questionIndex});
    }

    // Logging in must succeed before anything else; the fakes and the frame are wired before
    // ShowTree so that building the tree already reports to them (the frame's quick preview check,
    // the status panes).
    void Build(int userId) {
        ASSERT_EQ(LogIn(userId), 1);
        // A fresh list bound to the logged-in system each time, so its counters start at zero for
        // every test.
        testList = std::make_unique<FakeTestQuestionList>(*system);
        view = std::make_unique<RecordingTreeView>();
        view->SetQuickPreview(&preview);
        view->SetTestQuestionList(testList.get());
        view->SetWorkbenchFrame(&frame);
        ShowTree(*view); // plain names, unless a test asks for the access codes
    }

    // Returns null when no item bank has that label, which tests use to check that a label is
    // absent or has changed.
    QTreeWidgetItem* BankItem(const QString& name) const { return Child(view->GetItemBankFolder(), name); }
    // Science expanded, and its "Cells" objective.
    QTreeWidgetItem* ExpandCells() {
        return ExpandObjective(BankItem(QStringLiteral("Science")), QStringLiteral("Cells"));
    }
    // Scrolls first because visualItemRect gives an empty rectangle for an item outside the
    // viewport, and the click would then miss the item.
    void Click(QTreeWidgetItem* item, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        view->scrollToItem(item);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, keys, view->visualItemRect(item).center());
    }
    // Reads the state image role rather than the selection, and keeps child order, so comparisons
    // are against labels in tree order.
    static QStringList MarkedLabels(const QTreeWidgetItem* parent) {
        QStringList labels;
        for (int i = 0; i < parent->childCount(); ++i)
            if (parent->child(i)->data(0, tree_role::kStateImage).toInt() == tree_state::kMarked)
                labels << parent->child(i)->text(0);
        return labels;
    }

    // Item bank and test indexes as the data system returned them in SetUp.
    int shared = 0;
    int plants = 0;
    int quiz = 0;
    std::map<QString, int> questionIds;
    FakeQuickPreview preview;
    RecordingFrame frame;
    // Owned here and rebuilt by Build, because the fake needs the system that exists only after
    // login.
    std::unique_ptr<FakeTestQuestionList> testList;
    std::unique_ptr<RecordingTreeView> view;
};

// --- Building -----------------------------------------------------------------------------------------

TEST_F(TreeViewTest, AdministratorGetsAnEmptyTreeWhereDoubleClickAndPropertiesFindNothing) {
    // User 0 is the Administrator; the tree gets no folders at all.
    Build(0);
    EXPECT_EQ(view->topLevelItemCount(), 0);
    // With no current item the double click does nothing and returns 0, and Properties opens no
    // editor and shows no prompt.
    EXPECT_EQ(view->OnDoubleClick(), 0);
    view->EditItemProperties();
    EXPECT_TRUE(view->editors.isEmpty());
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST_F(TreeViewTest, TeacherGetsTheThreeFoldersWithTheirRecords) {
    Build(teacher);
    // The three folders come in a fixed order: Instructions, Item Banks, Tests.
    ASSERT_EQ(view->topLevelItemCount(), 3);
    EXPECT_EQ(view->topLevelItem(0)->text(0), QStringLiteral("Instructions"));
    EXPECT_EQ(view->topLevelItem(1)->text(0), QStringLiteral("Item Banks"));
    EXPECT_EQ(view->topLevelItem(2)->text(0), QStringLiteral("Tests"));
    EXPECT_EQ(Labels(view->GetInstructionFolder()), QStringList{QStringLiteral("Read carefully")});
    EXPECT_EQ(Labels(view->GetTestFolder()).size(), 2);

    struct Case {
        QString bank;
        bool expandButton;
    };
    // Empty has no objectives, so only Science and Shared get an expand button before anything is
    // read.
    const Case cases[] = {{QStringLiteral("Science"), true},
                          {QStringLiteral("Empty"), false},
                          {QStringLiteral("Shared"), true}};
    for (const Case& c : cases) {
        QTreeWidgetItem* item = BankItem(c.bank);
        ASSERT_NE(item, nullptr) << c.bank.toStdString();
        EXPECT_EQ(CViewTreeItemBank::KindOf(item), tree_kind::kItemBank);
        EXPECT_EQ(CViewTreeItemBank::ItemHasChildren(item), c.expandButton) << c.bank.toStdString();
        // Objectives are read on the first expansion only.
        EXPECT_EQ(item->childCount(), 0);
        // The record keeps a handle back to its own item, so lookups work in both directions.
        EXPECT_EQ(FromTreeItemHandle(view->GetItemBankOfItem(item)->GetTreeItem()), item);
    }
    // After building, the frame's quick preview command is checked and the question view is by
    // name, with the system's criteria code set to match.
    EXPECT_TRUE(frame.quickPreviewChecked);
    EXPECT_EQ(view->GetQuestionViewCommand(), tree_command::kViewQuestionName);
    EXPECT_EQ(system->GetQuestionViewCriteria().GetCode(), CViewTreeItemBank::kCriteriaQuestionName);
}

TEST_F(TreeViewTest, DestroyingTheViewUnregistersItAndSavesTheLastLoadedTest) {
    // A font registry that the view joins when the tree is built with it set.
    CFontResources registry;
    Build(teacher);
    view->SetFontResources(&registry);
    view->BuildTree();
    EXPECT_EQ(registry.GetTreeView(), view.get());
    // With auto load on, opening Quiz makes it the current test; the last loaded path is then
    // cleared so that only the destructor can write it back.
    system->GetPreferences()->SetAutoLoadTest(true);
    view->setCurrentItem(Child(view->GetTestFolder(), QStringLiteral("Quiz")));
    view->OnDoubleClick();
    ASSERT_NE(system->GetCurrentTest(), nullptr);
    system->GetPreferences()->SetLastLoadedTest(QString());

    // Destroying the view leaves the registry with no tree view and stores Quiz's path as the last
    // loaded test.
    view.reset();
    EXPECT_EQ(registry.GetTreeView(), nullptr);
    EXPECT_EQ(system->GetPreferences()->GetLastLoadedTest(), TestPath(quiz));
}

// --- Expansion --------------------------------------------------------------------------------------

TEST_F(TreeViewTest, ExpansionLoadsObjectivesThenQuestionsSortedByNameAndFillsThePanes) {
    // Expanding Science opens the item bank behind a progress text and lists its two objectives in
    // name order, with the count in the Objectives pane.
    Build(teacher);
    QTreeWidgetItem* bank = BankItem(QStringLiteral("Science"));
    bank->setExpanded(true);
    EXPECT_TRUE(fakes.progress.texts.contains(QStringLiteral("Opening Item Bank Science ...")));
    EXPECT_EQ(frame.panes.value(status_pane::kObjectives), QStringLiteral("Objectives: 2"));
    EXPECT_EQ(Labels(bank), (QStringList{QStringLiteral("Cells"), QStringLiteral("Plants")}));
    EXPECT_TRUE(bank->isExpanded());

    QTreeWidgetItem* objective = Child(bank, QStringLiteral("Cells"));
    // Expanding an objective reads its questions and lists them sorted by name, each label
    // prefixed with its type code, so Alpha [MC] comes before Delta [TF] although Delta was added
    // first.
    objective->setExpanded(true);
    EXPECT_TRUE(
        fakes.progress.texts.contains(QStringLiteral("Retrieving question(s) for objective \"Cells\"...")));
    EXPECT_EQ(frame.panes.value(status_pane::kQuestions), QStringLiteral("Questions: 5"));
    EXPECT_EQ(Labels(objective), (QStringList{QStringLiteral("[MC] Alpha"), QStringLiteral("[EP] Bravo"),
                                              QStringLiteral("[FI] Charlie"), QStringLiteral("[TF] Delta"),
                                              QStringLiteral("[MT-2] Echo")}));
    // Every freshly listed question is a plain question item and starts unmarked.
    for (int i = 0; i < objective->childCount(); ++i) {
        EXPECT_EQ(CViewTreeItemBank::KindOf(objective->child(i)), tree_kind::kQuestion);
        EXPECT_EQ(objective->child(i)->data(0, tree_role::kStateImage).toInt(), tree_state::kUnmarked);
    }
    // On failure the joined prompt texts show which message appeared.
    EXPECT_TRUE(fakes.prompt.Records().empty()) << fakes.prompt.Texts().join(u'|').toStdString();
}

TEST_F(TreeViewTest, CollapsingAnItemBankClosesItAndTheNextExpansionReadsAgain) {
    Build(teacher);
    QTreeWidgetItem* objective = ExpandCells();
    ASSERT_NE(objective, nullptr);
    QTreeWidgetItem* bank = BankItem(QStringLiteral("Science"));
    // Keeps the record pointer to check after the collapse that the same item bank is emptied and
    // closed.
    CItemBank* record = view->GetItemBankOfItem(bank);
    ASSERT_TRUE(record->IsOpen());

    // Collapsing drops the children and objectives and closes the bank, but keeps the expand
    // button and clears the expanded-once flag so that the next expansion reads the database
    // again; the caret moves to the bank.
    bank->setExpanded(false);
    EXPECT_EQ(bank->childCount(), 0);
    EXPECT_TRUE(record->GetObjectives().IsEmpty());
    EXPECT_FALSE(record->IsOpen());
    EXPECT_TRUE(CViewTreeItemBank::ItemHasChildren(bank));
    EXPECT_FALSE(CViewTreeItemBank::IsExpandedOnce(bank));
    EXPECT_EQ(view->currentItem(), bank);

    // Cleared so that only the second opening's progress text is counted.
    fakes.progress.texts.clear();
    bank->setExpanded(true);
    EXPECT_TRUE(fakes.progress.texts.contains(QStringLiteral("Opening Item Bank Science ...")));
    EXPECT_EQ(bank->childCount(), 2);
}

// Listing an objective's questions sets the flag that matches the user's role in that bank: owner
// for Science, secondary user for Shared; opening the bank alone sets neither.
TEST_F(TreeViewTest, EditGuardIsSetWhenAnObjectivesQuestionsAreListedNotWhenItsItemBankOpens) {
    struct Case {
        QString bank;
        QString objective;
        bool owner;
        bool secondary;
    };
    const Case cases[] = {{QStringLiteral("Science"), QStringLiteral("Cells"), true, false},
                          {QStringLiteral("Shared"), QStringLiteral("Loans"), false, true}};
    Build(teacher);
    for (const Case& c : cases) {
        // Both flags are reset before each case so one bank's result cannot carry over into the
        // next.
        ShellFlags().editAsPrimaryOwner = false;
        ShellFlags().editAsSecondaryUser = false;
        QTreeWidgetItem* bank = BankItem(c.bank);
        bank->setExpanded(true);
        EXPECT_FALSE(ShellFlags().editAsPrimaryOwner) << c.bank.toStdString();
        EXPECT_FALSE(ShellFlags().editAsSecondaryUser) << c.bank.toStdString();
        Child(bank, c.objective)->setExpanded(true);
        EXPECT_EQ(ShellFlags().editAsPrimaryOwner, c.owner) << c.bank.toStdString();
        EXPECT_EQ(ShellFlags().editAsSecondaryUser, c.secondary) << c.bank.toStdString();
    }
}

TEST_F(TreeViewTest, QuestionsLockedForTheUserShowTheirOwnPicture) {
    // For the owner only a secondary user's lock (2) counts.
    SetLock(science, questionIds[QStringLiteral("Alpha")], kQuestionInUseBySecondaryUser);
    // An owner lock on Bravo leaves it a plain question for its owner, while Alpha's secondary
    // user lock turns it into a locked question item.
    SetLock(science, questionIds[QStringLiteral("Bravo")], kQuestionInUseByOwner);
    Build(teacher);
    QTreeWidgetItem* objective = ExpandCells();
    EXPECT_EQ(CViewTreeItemBank::KindOf(Child(objective, QStringLiteral("[MC] Alpha"))),
              tree_kind::kLockedQuestion);
    EXPECT_EQ(CViewTreeItemBank::KindOf(Child(objective, QStringLiteral("[EP] Bravo"))),
              tree_kind::kQuestion);

    view->setCurrentItem(Child(objective, QStringLiteral("[MC] Alpha")));
    EXPECT_TRUE(view->IsCaretQuestionLocked());
    // Opening it is refused before the editor runs.
    fakes.prompt.ExpectOk();
    // The refusal still returns 1, but no editor is recorded and the last prompt explains that the
    // question is in use.
    EXPECT_EQ(view->OnDoubleClick(), 1);
    EXPECT_TRUE(view->editors.isEmpty());
    EXPECT_EQ(
        fakes.prompt.Texts().last(),
        QStringLiteral("Another user is currently editing this question.\n\n\nPlease try again later.\n"));
}

// --- Sorting ----------------------------------------------------------------------------------------

TEST_F(TreeViewTest, SortPutsRecordsInNoListAfterTheOthers) {
    // A question whose list number is -1 sorts after one in a list, whatever their names.
    Build(teacher);
    QTreeWidgetItem* objective = ExpandCells();
    CQuestion* alpha = view->GetQuestionOfItem(Child(objective, QStringLiteral("[MC] Alpha")));
    CQuestion* echo = view->GetQuestionOfItem(Child(objective, QStringLiteral("[MT-2] Echo")));
    // Alpha is put in no list (-1) and Echo in list 1, reversing their name order.
    record_list::SetListNumberOf(*alpha, -1);
    record_list::SetListNumberOf(*echo, 1);
    // Comparing them as questions returns 1, Alpha after Echo; compared under the test folder kind
    // the same pair gives 0.
    EXPECT_EQ(CViewTreeItemBank::CompareItems(alpha, echo, tree_kind::kQuestion), 1);
    EXPECT_EQ(CViewTreeItemBank::CompareItems(alpha, echo, tree_kind::kTestFolder), 0);
    // After the sort Echo leads and Alpha is last, the reverse of the order by name.
    ASSERT_EQ(view->SortChildItems(objective, tree_kind::kQuestion), 1);
    const QStringList labels = Labels(objective);
    EXPECT_EQ(labels.first(), QStringLiteral("[MT-2] Echo"));
    EXPECT_EQ(labels.last(), QStringLiteral("[MC] Alpha"));
    // The parent stays expanded and the items keep their records.
    EXPECT_TRUE(objective->isExpanded());
    EXPECT_EQ(view->GetQuestionOfItem(objective->child(objective->childCount() - 1)), alpha);
}

// --- Double click and Properties --------------------------------------------------------------------

TEST_F(TreeViewTest, DoubleClickDispatchesByKind) {
    // Folders, item banks and objectives return 0 and open nothing; an instruction or a question
    // returns 1 and opens its editor.
    Build(teacher);
    QTreeWidgetItem* objective = ExpandCells();
    struct Case {
        QTreeWidgetItem* item;
        int result;
        QStringList editors;
    };
    const Case cases[] = {
        {view->GetItemBankFolder(), 0, {}},
        {BankItem(QStringLiteral("Science")), 0, {}},
        {objective, 0, {}},
        {Child(view->GetInstructionFolder(), QStringLiteral("Read carefully")),
         1,
         {QStringLiteral("instruction")}},
        {Child(objective, QStringLiteral("[TF] Delta")), 1, {QStringLiteral("question")}},
    };
    // Editors are cleared per case so each expectation lists only that item's editor.
    for (const Case& c : cases) {
        ASSERT_NE(c.item, nullptr);
        view->editors.clear();
        view->setCurrentItem(c.item);
        EXPECT_EQ(view->OnDoubleClick(), c.result) << c.item->text(0).toStdString();
        EXPECT_EQ(view->editors, c.editors) << c.item->text(0).toStdString();
    }
    // The editor got the whole question, and the tree keeps only its header afterwards.
    EXPECT_FALSE(view->questionTextWhenEdited.isNull());
    EXPECT_TRUE(view->GetQuestionOfItem(Child(objective, QStringLiteral("[TF] Delta")))->GetText().isEmpty());
}

// Properties opens the editor that fits the caret's kind and then shows the record's plain name,
// without the type prefix, in the highlight pane.
TEST_F(TreeViewTest, PropertiesShowTheEditedNameInTheHighlightPane) {
    Build(teacher);
    QTreeWidgetItem* objective = ExpandCells();
    struct Case {
        QTreeWidgetItem* item;
        QString editor;
        QString pane;
    };
    // For the Tests folder no editor runs, value(0) on the empty list gives a null string, and the
    // highlight pane is left empty.
    const Case cases[] = {
        {BankItem(QStringLiteral("Science")), QStringLiteral("item bank"), QStringLiteral("Science")},
        {objective, QStringLiteral("objective"), QStringLiteral("Cells")},
        {Child(objective, QStringLiteral("[EP] Bravo")), QStringLiteral("question"), QStringLiteral("Bravo")},
        {Child(view->GetInstructionFolder(), QStringLiteral("Read carefully")), QStringLiteral("instruction"),
         QStringLiteral("Read carefully")},
        {view->GetTestFolder(), QString(), QString()},
    };
    for (const Case& c : cases) {
        view->editors.clear();
        view->setCurrentItem(c.item);
        view->RouteCommand(tree_command::kProperties);
        EXPECT_EQ(view->editors.value(0), c.editor) << c.item->text(0).toStdString();
        EXPECT_EQ(frame.panes.value(status_pane::kHighlight), c.pane) << c.item->text(0).toStdString();
    }
}

// The first double click opens the test and hands it to the test question list; a second double
// click on the same test closes it through that list.
TEST_F(TreeViewTest, DoubleClickOpensATestAndDoubleClickingTheOpenTestClosesIt) {
    Build(teacher);
    QTreeWidgetItem* item = Child(view->GetTestFolder(), QStringLiteral("Quiz"));
    ASSERT_NE(item, nullptr);
    CTest* test = view->GetTestOfItem(item);
    view->setCurrentItem(item);

    // Opening Quiz saves the list's changed order once, sets the version combo to 0 and reports
    // its single question in the pane.
    EXPECT_EQ(view->OnDoubleClick(), 1);
    EXPECT_TRUE(test->IsOpen());
    EXPECT_EQ(system->GetCurrentTest(), test);
    EXPECT_EQ(testList->shown, test);
    EXPECT_EQ(testList->saves, 1);
    ASSERT_FALSE(frame.versionCombos.isEmpty());
    EXPECT_EQ(frame.versionCombos.back(), 0);
    EXPECT_EQ(frame.panes.value(status_pane::kTestQuestions), QStringLiteral("Test questions: 1"));
    EXPECT_TRUE(fakes.progress.texts.contains(QStringLiteral("Opening test \"Quiz\"...")));

    // The same item again closes the test, and the test question pane is emptied.
    EXPECT_EQ(view->OnDoubleClick(), 1);
    EXPECT_EQ(testList->closes, 1);
    EXPECT_FALSE(test->IsOpen());
    EXPECT_TRUE(frame.panes.value(status_pane::kTestQuestions).isEmpty());
    EXPECT_TRUE(fakes.prompt.Records().empty()) << fakes.prompt.Texts().join(u'|').toStdString();
}

// The test names a secondary user that no longer exists, so opening it shows exactly one message,
// answered with OK, that starts with the slot number.
TEST_F(TreeViewTest, OpeningATestNamingADeletedSecondaryUserTellsItsNumber) {
    Build(teacher);
    view->setCurrentItem(Child(view->GetTestFolder(), QStringLiteral("Final")));
    fakes.prompt.ExpectOk();
    view->OnDoubleClick();
    ASSERT_EQ(fakes.prompt.Records().size(), 1u);
    EXPECT_TRUE(fakes.prompt.Texts().first().startsWith(
        QStringLiteral("Secondary user #2 has been deleted by the Administrator and no longer\n")));
}

// --- Selection, marks, keys and menus ---------------------------------------------------------------

TEST_F(TreeViewTest, ClickCtrlClickAndShiftClickMarkQuestionsOfOneObjective) {
    // Marks stay within one objective: Click chooses one question, Ctrl toggles, Shift extends.
    Build(teacher);
    QTreeWidgetItem* objective = ExpandCells();
    ASSERT_EQ(objective->childCount(), 5);
    // q(i) is the i-th question under Cells in name order.
    const auto q = [objective](int i) { return objective->child(i); };

    Click(q(0));
    EXPECT_EQ(MarkedLabels(objective), QStringList{q(0)->text(0)});
    Click(q(1), Qt::ControlModifier);
    // After q0 and a Ctrl click on q1, Shift on q3 leaves q0 to q3 marked; the marked item also
    // carries Qt::Checked in its check state role.
    Click(q(3), Qt::ShiftModifier);
    EXPECT_EQ(MarkedLabels(objective),
              (QStringList{q(0)->text(0), q(1)->text(0), q(2)->text(0), q(3)->text(0)}));
    EXPECT_EQ(view->CountMarkedSiblings(q(0)), 4);
    EXPECT_EQ(q(3)->data(0, Qt::CheckStateRole).toInt(), Qt::Checked);

    // Ctrl on a marked question unmarks it.
    Click(q(0), Qt::ControlModifier);
    EXPECT_EQ(MarkedLabels(objective), (QStringList{q(1)->text(0), q(2)->text(0), q(3)->text(0)}));
    // A plain click chooses one question alone.
    Click(q(4));
    EXPECT_EQ(MarkedLabels(objective), QStringList{q(4)->text(0)});

    // A question of another objective starts a new set there.
    QTreeWidgetItem* plants = Child(BankItem(QStringLiteral("Science")), QStringLiteral("Plants"));
    plants->setExpanded(true);
    Click(plants->child(0), Qt::ControlModifier);
    EXPECT_TRUE(MarkedLabels(objective).isEmpty());
    EXPECT_EQ(MarkedLabels(plants), QStringList{plants->child(0)->text(0)});
}

// Delete and Insert run the commands bound here, F8 runs nothing, and Space leaves the marks
// unchanged.
TEST_F(TreeViewTest, KeysRouteToTheirCommandsAndTheSpaceBarNeverMarks) {
    Build(teacher);
    QTreeWidgetItem* objective = ExpandCells();
    Click(objective->child(0));
    QStringList ran;
    // BindCommand replaces the handlers so the test sees which command a key reaches.
    view->BindCommand(tree_command::kDelete, [&ran] { ran << QStringLiteral("delete"); });
    view->BindCommand(tree_command::kAddSelectedQuestionToTest, [&ran] { ran << QStringLiteral("add"); });

    QTest::keyClick(view.get(), Qt::Key_Delete);
    QTest::keyClick(view.get(), Qt::Key_Insert);
    QTest::keyClick(view.get(), Qt::Key_F8); // Quick Pick has no handler yet: nothing
    EXPECT_EQ(ran, (QStringList{QStringLiteral("delete"), QStringLiteral("add")}));

    QTest::keyClick(view.get(), Qt::Key_Space);
    EXPECT_EQ(MarkedLabels(objective), QStringList{objective->child(0)->text(0)});
    // OnKeyDown reports Ctrl+F4 as handled, while plain F4 and the Down arrow go unhandled.
    EXPECT_TRUE(view->OnKeyDown(Qt::Key_F4, Qt::ControlModifier));
    EXPECT_FALSE(view->OnKeyDown(Qt::Key_F4, Qt::NoModifier));
    EXPECT_FALSE(view->OnKeyDown(Qt::Key_Down, Qt::NoModifier));
}

// Only a test item gets the test menu; item banks and folders, the Tests folder included, get the
// item menu.
TEST_F(TreeViewTest, ContextMenuOfATestIs178AndCommandsWithoutHandlerAreDisabled) {
    Build(teacher);
    struct Case {
        QTreeWidgetItem* item;
        int menu;
    };
    const Case cases[] = {
        {Child(view->GetTestFolder(), QStringLiteral("Quiz")), CViewTreeItemBank::kTestContextMenu},
        {BankItem(QStringLiteral("Science")), CViewTreeItemBank::kItemContextMenu},
        {view->GetTestFolder(), CViewTreeItemBank::kItemContextMenu}};
    for (const Case& c : cases) {
        view->setCurrentItem(c.item);
        EXPECT_EQ(view->ContextMenuId(), c.menu) << c.item->text(0).toStdString();
    }
    // With no handler bound for Delete its action is disabled, while Properties stays enabled.
    const std::unique_ptr<QMenu> menu = view->BuildContextMenu(CViewTreeItemBank::kItemContextMenu);
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("&Delete"));
    EXPECT_FALSE(actions[0]->isEnabled());
    EXPECT_EQ(actions[1]->text(), QStringLiteral("Properties"));
    EXPECT_TRUE(actions[1]->isEnabled());
}

// --- Quick preview and status panes -----------------------------------------------------------------

TEST_F(TreeViewTest, ClickingTheSameQuestionTwiceComposesItOnce) {
    // The second click on the same question finds the preview already showing it and composes
    // nothing, so the count stays at 1 until another question is clicked.
    Build(teacher);
    QTreeWidgetItem* objective = ExpandCells();
    Click(objective->child(1));
    Click(objective->child(1));
    EXPECT_EQ(preview.questionsComposed, 1);
    Click(objective->child(2));
    EXPECT_EQ(preview.questionsComposed, 2);
    // Forgetting the key composes the caret again.
    view->RecomposeQuickPreview();
    EXPECT_EQ(preview.questionsComposed, 3);
    // Anything that is neither a question nor an instruction empties the pane.
    const int clears = preview.clears;
    // Clicking the objective clears the preview, while the panes show its item bank, its name and
    // its question count.
    Click(objective);
    EXPECT_GT(preview.clears, clears);
    EXPECT_EQ(preview.question, FakeQuickPreview::kNothing);
    EXPECT_EQ(frame.panes.value(status_pane::kItemBank), QStringLiteral("Science"));
    EXPECT_EQ(frame.panes.value(status_pane::kObjective), QStringLiteral("Cells"));
    EXPECT_EQ(frame.panes.value(status_pane::kQuestions), QStringLiteral("Questions: 5"));
    EXPECT_EQ(frame.panes.value(status_pane::kHighlight), QStringLiteral("Cells"));
}

// With quick preview off the tree neither composes nor clears, though the status panes still
// follow the selection.
TEST_F(TreeViewTest, WithQuickPreviewOffSelectingReadsNothing) {
    Build(teacher);
    QTreeWidgetItem* objective = ExpandCells();
    view->SetQuickPreviewOn(false);
    // Compared with the clears made before the clicks, because Build and ExpandCells can already
    // have cleared the pane.
    const int clears = preview.clears;
    Click(objective->child(0));
    Click(objective->child(1));
    Click(Child(view->GetInstructionFolder(), QStringLiteral("Read carefully")));
    Click(objective);
    EXPECT_EQ(preview.questionsComposed, 0);
    EXPECT_EQ(preview.instructionsComposed, 0);
    EXPECT_EQ(preview.clears, clears);
    // The panes still follow the selection.
    EXPECT_EQ(frame.panes.value(status_pane::kHighlight), QStringLiteral("Cells"));
}

// Selecting the Tests folder empties the four item bank panes and shows the folder's name in the
// highlight pane.
TEST_F(TreeViewTest, SelectionOutsideAnItemBankEmptiesTheItemBankPanes) {
    Build(teacher);
    ExpandCells();
    Click(view->GetTestFolder());
    for (int pane :
         {status_pane::kItemBank, status_pane::kObjectives, status_pane::kObjective, status_pane::kQuestions})
        EXPECT_TRUE(frame.panes.value(pane).isEmpty()) << pane;
    EXPECT_EQ(frame.panes.value(status_pane::kHighlight), QStringLiteral("Tests"));
}

// --- Keeping the items in step ----------------------------------------------------------------------

TEST_F(TreeViewTest, AQuestionDeletedByAnotherUserLeavesTheTreeWhenItsObjectiveIsReadAgain) {
    // Deleting Charlie's rows behind the view and reading the objective again drops its item and
    // its record together, leaving four questions.
    Build(teacher);
    QTreeWidgetItem* objective = ExpandCells();
    CObjective* record = view->GetObjectiveOfItem(objective);
    DeleteQuestionRows(science, cells, questionIds[QStringLiteral("Charlie")]);

    // RefilterObjective returns 1 on success.
    ASSERT_EQ(view->RefilterObjective(BankItem(QStringLiteral("Science")), objective), 1);
    EXPECT_EQ(Labels(objective), (QStringList{QStringLiteral("[MC] Alpha"), QStringLiteral("[EP] Bravo"),
                                              QStringLiteral("[TF] Delta"), QStringLiteral("[MT-2] Echo")}));
    EXPECT_EQ(record->GetQuestions().GetSize(), 4);
    EXPECT_EQ(record->GetQuestions().FindByIndex(questionIds[QStringLiteral("Charlie")]), nullptr);
    // Each remaining item still maps to its question and that question back to the same item, so
    // no link points at a removed item.
    for (int i = 0; i < objective->childCount(); ++i)
        EXPECT_EQ(CViewTreeItemBank::ItemOfQuestion(*view->GetQuestionOfItem(objective->child(i))),
                  objective->child(i));
}

// A refresh relists the objective with the new question in name order while keeping it expanded,
// and relists the item banks by name.
TEST_F(TreeViewTest, QuestionsAddedByAnotherUserArriveInNameOrderOnRefresh) {
    Build(teacher);
    QTreeWidgetItem* objective = ExpandCells();
    // Aardvark sorts before Alpha, so after the refresh it must be the first label.
    AddQuestion(science, cells, kTrueFalseType, QStringLiteral("Aardvark"));
    view->OnRefresh();
    EXPECT_TRUE(objective->isExpanded());
    EXPECT_EQ(Labels(objective).first(), QStringLiteral("[TF] Aardvark"));
    EXPECT_EQ(objective->childCount(), 6);
    // The refresh lists the item banks under the Item Bank Name view.
    EXPECT_EQ(Labels(view->GetItemBankFolder()),
              (QStringList{QStringLiteral("Empty"), QStringLiteral("Science"), QStringLiteral("Shared")}));
    EXPECT_TRUE(fakes.progress.texts.contains(QStringLiteral("Refreshing...")));
    EXPECT_TRUE(fakes.prompt.Records().empty()) << fakes.prompt.Texts().join(u'|').toStdString();
}

// Removing the open test's row from TESTLIST makes the refresh close it through the test question
// list, drop its item and move the caret to the Tests folder.
TEST_F(TreeViewTest, ATestDeletedByAnotherUserWhileOpenIsClosedOnRefresh) {
    Build(teacher);
    QTreeWidgetItem* item = Child(view->GetTestFolder(), QStringLiteral("Quiz"));
    view->setCurrentItem(item);
    view->OnDoubleClick();
    ASSERT_NE(system->GetCurrentTest(), nullptr);
    Execute(system_testing::TestListFile(data), QStringLiteral("DELETE FROM TESTLIST WHERE test_index = ?1"),
            {quiz});

    view->OnRefresh();
    EXPECT_EQ(testList->closes, 1);
    EXPECT_EQ(system->GetCurrentTest(), nullptr);
    EXPECT_EQ(Labels(view->GetTestFolder()), QStringList{QStringLiteral("Final")});
    EXPECT_EQ(view->currentItem(), view->GetTestFolder());
}

TEST_F(TreeViewTest, ATestDeletedByAnotherUserStopsBeingTheLastLoadedTestOnRefresh) {
    // Added before Build so that the tree lists it from the start.
    const int midterm = AddTest(QStringLiteral("MIDTERM"), teacher);
    Build(teacher);
    // The last loaded test is chosen at login without being opened.
    system->GetPreferences()->SetAutoLoadTest(true);
    system->GetPreferences()->SetLastLoadedTest(TestPath(midterm));
    // ReloadLastTest makes MIDTERM the current test without opening it, which is the case the
    // refresh must still clear.
    system->ReloadLastTest();
    ASSERT_NE(system->GetCurrentTest(), nullptr);
    ASSERT_FALSE(system->GetCurrentTest()->IsOpen());
    Execute(system_testing::TestListFile(data), QStringLiteral("DELETE FROM TESTLIST WHERE test_index = ?1"),
            {midterm});

    // The refresh drops the current test even though it was never opened, and removes its item.
    view->OnRefresh();
    EXPECT_EQ(system->GetCurrentTest(), nullptr);
    EXPECT_EQ(Child(view->GetTestFolder(), QStringLiteral("MIDTERM")), nullptr);
}

// Turning on access rights and telling the view about it relabels loaded items: the teacher's
// records take "[PR]" and the shared bank "[SE]".
TEST_F(TreeViewTest, SwitchingTheAccessCodePreferenceRelabelsLoadedItems) {
    Build(teacher);
    system->GetPreferences()->SetShowAccessRights(true);
    view->OnPreferencesChanged();
    EXPECT_EQ(BankItem(QStringLiteral("[PR] Science")) != nullptr, true);
    EXPECT_EQ(BankItem(QStringLiteral("[SE] Shared")) != nullptr, true);
    EXPECT_EQ(Labels(view->GetInstructionFolder()), QStringList{QStringLiteral("[PR] Read carefully")});
}

// --- View checks -----------------------------------------------------------------------------------

TEST_F(TreeViewTest, ExpandingAnotherItemBankUnderAKeywordViewAsksFirst) {
    Build(teacher);
    QTreeWidgetItem* science = BankItem(QStringLiteral("Science"));
    science->setExpanded(true);
    CSelectionCriteria& criteria = system->GetQuestionViewCriteria();
    criteria.SetCode(CSelectionCriteria::kCodeViewByKeywords);
    criteria.SetTargetItem(ToTreeItemHandle(science));

    QTreeWidgetItem* sharedBank = BankItem(QStringLiteral("Shared"));
    // ExpectYesNo queues the answer for the next Yes/No prompt.
    fakes.prompt.ExpectYesNo(IDNO);
    sharedBank->setExpanded(true);
    EXPECT_FALSE(sharedBank->isExpanded());
    EXPECT_EQ(sharedBank->childCount(), 0);
    EXPECT_EQ(criteria.GetCode(), CSelectionCriteria::kCodeViewByKeywords);

    fakes.prompt.ExpectYesNo(IDYES);
    sharedBank->setExpanded(true);
    EXPECT_TRUE(sharedBank->isExpanded());
    EXPECT_EQ(sharedBank->childCount(), 1);
    EXPECT_EQ(criteria.GetCode(), CViewTreeItemBank::kCriteriaQuestionName);
    // With Science and Shared both expanded, the count is 2 and compound criteria are not offered.
    EXPECT_EQ(view->CountExpandedItemBanks(), 2);
    EXPECT_FALSE(view->CanCompoundCriteria());
}

// When either view is not the default, one prompt resets both question and item bank views; once
// both are default a further call asks nothing and still returns 1.
TEST_F(TreeViewTest, ImportAsksOnceToResetBothViews) {
    Build(teacher);
    system->GetQuestionViewCriteria().SetCode(CSelectionCriteria::kCodeCompound);
    system->GetItemBankViewCriteria().SetCode(CViewTreeItemBank::kCriteriaItemBankAttributes);
    fakes.prompt.ExpectYesNo(IDYES);
    EXPECT_EQ(view->SetDefaultViewForImport(), 1);
    ASSERT_EQ(fakes.prompt.Records().size(), 1u);
    EXPECT_TRUE(fakes.prompt.Texts().first().contains(QStringLiteral("(Item Bank Name and Question Name)")));
    EXPECT_EQ(system->GetQuestionViewCriteria().GetCode(), CViewTreeItemBank::kCriteriaQuestionName);
    EXPECT_EQ(system->GetItemBankViewCriteria().GetCode(), CViewTreeItemBank::kCriteriaItemBankName);
    // Both in place: no question.
    EXPECT_EQ(view->SetDefaultViewForImport(), 1);
    EXPECT_EQ(fakes.prompt.Records().size(), 1u);
}

} // namespace
