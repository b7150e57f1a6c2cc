// New Test and the test information editor of the item-bank tree, on a data folder made through
// the data system, with the Test Information dialog driven through its own widgets.
#include "dialogs/TestInformationDlg.h"
#include "model/RecordLists.h"
#include "model/Test.h"
#include "shell/ViewTreeItemBank.h"
#include "shell/WorkbenchPanes.h"
#include "system/BankSystem.h"
#include "system/UserPreference.h"
#include "tests/shell/WorkbenchFixture.h"
#include "tests/support/datafolder/SystemTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace {

using shell_testing::RecordingFrame;
using shell_testing::TreeTest;
using system_testing::TestListFile;

// What the tree asks of the test question list.
class RecordingTestList final : public ITestQuestionList {
public:
    // Writes "show " plus the test name, so a test can check which test the tree showed and in
    // what order.
    void ShowTest(CTest& test) override { calls << QStringLiteral("show ") + test.GetName(); }
    // Records "close" and always reports success (1), so the tree carries on as if the list closed
    // cleanly.
    int CloseTest() override {
        calls << QStringLiteral("close");
        return 1;
    }
    // Records "clear"; a new test leads to "clear" then "show", and a font change leads to "close"
    // then "clear".
    void Clear() override { calls << QStringLiteral("clear"); }
    // These three return fixed statuses and record nothing, so only show, close and clear ever
    // appear in calls.
    int SaveChangedOrder(bool) override { return 1; }
    int DeleteSelectedRows() override { return 2; }
    int EditSelectedItemProperties() override { return 2; }

    // Every call from the tree is appended in order; the cases clear it before each run and
    // compare the whole list exactly.
    QStringList calls;
};

// The view with the Test Information dialog built and handed to the test's script (none: Cancel).
class ScriptedTreeView final : public CViewTreeItemBank {
public:
    // Runs once the dialog is built and shown. A null script, or a script that never presses OK,
    // leaves the dialog unaccepted, so it is rejected as a Cancel.
    std::function<void(CTestInformationDlg&)> testScript;
    // Counts dialog runs, so a test can prove the dialog was never reached or was reached exactly
    // once.
    int testDialogRuns = 0;

protected:
    // Shows the dialog without a modal loop so the script can drive its widgets directly. The Qt
    // result (Accepted is 1, Rejected is 0) goes back to the tree as the dialog's outcome.
    int RunTestInformationDialog(CTestInformationDlg& dialog) override {
        ++testDialogRuns;
        dialog.Build();
        dialog.show();
        if (testScript)
            testScript(dialog);
        // If OK was pressed but the dialog refused the input, result() is still not Accepted, so
        // the dialog is closed as a Cancel and never left open.
        if (dialog.result() != QDialog::Accepted)
            dialog.reject();
        return dialog.result();
    }
};

// Finds a widget by its object name. A missing widget is a non-fatal failure that names the
// widget, and null is still returned to the caller.
template <typename T>
T* Control(QWidget& dialog, const char* name) {
    T* control = dialog.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// Uses a real mouse click on "btn1", so the button's own signal path runs, as a user's OK would.
void PressOk(QWidget& dialog) {
    QTest::mouseClick(Control<QPushButton>(dialog, "btn1"), Qt::LeftButton);
}

// Types the name and presses OK.
std::function<void(CTestInformationDlg&)> NameTest(const QString& name) {
    // The name is captured by value, so the script outlives its argument. selectAll makes the
    // typed text replace whatever the field already holds.
    return [name](CTestInformationDlg& dialog) {
        auto* edit = Control<QLineEdit>(dialog, "edit1719");
        edit->selectAll();
        QTest::keyClicks(edit, name);
        PressOk(dialog);
    };
}

// The teacher has the test "Midterm".
class TestCommandsTest : public TreeTest {
protected:
    // Every test starts with "Midterm" owned by the teacher. midterm holds the index that
    // FindByIndex and TestFile look up.
    void SetUp() override {
        TreeTest::SetUp();
        midterm = AddTest(QStringLiteral("Midterm"), teacher);
    }
    // The view is destroyed here, before the test list and frame it points to are destroyed with
    // the fixture.
    void TearDown() override { view.reset(); }

    // The ASSERT only returns from this helper. The test list and frame are attached before
    // ShowTree, so the calls the tree makes while being shown are recorded.
    void Build(int userId) {
        ASSERT_EQ(LogIn(userId), 1);
        view = std::make_unique<ScriptedTreeView>();
        view->SetTestQuestionList(&testList);
        view->SetWorkbenchFrame(&frame);
        ShowTree(*view);
    }
    // Runs a single-value query on the data folder's test list file, with params bound to ?1 and
    // onward.
    QVariant ListValue(const QString& sql, const QVariantList& params = {}) {
        return Scalar(TestListFile(data), sql, params);
    }
    // The name is compared exactly as stored in TESTLIST; letter case is left as it stands.
    int TestRows(const QString& name) {
        return ListValue(QStringLiteral("SELECT count(*) FROM TESTLIST WHERE test_name = ?1"), {name})
            .toInt();
    }
    int AllTestRows() { return ListValue(QStringLiteral("SELECT count(*) FROM TESTLIST")).toInt(); }
    // A test's file is its stored path resolved in the data folder, plus ".MDB".
    QString FileOf(const CTest& test) { return data.FilePath(test.GetPath()) + QStringLiteral(".MDB"); }
    // Lists the files starting with "T" in the teacher's folder. Comparing this list before and
    // after shows whether a test file was left behind.
    QStringList TestFiles() {
        return QDir(data.FilePath(UserFolderOf(teacher))).entryList({QStringLiteral("T*")}, QDir::Files);
    }

    int midterm = 0;
    RecordingTestList testList;
    RecordingFrame frame;
    std::unique_ptr<ScriptedTreeView> view;
};

TEST_F(TestCommandsTest, NewTestGetsItsFileRowItemAndTheTestList) {
    Build(teacher);
    view->testScript = NameTest(QStringLiteral("Ann's Quiz"));
    // Success is 1. An empty prompt list shows that no message box appeared along the way.
    EXPECT_EQ(view->OnNewTest(), 1);
    EXPECT_TRUE(fakes.prompt.Texts().isEmpty()) << fakes.prompt.Texts().join(u'|').toStdString();

    // The single quote is stored as typed, in the test list and in the test's own file.
    EXPECT_EQ(TestRows(QStringLiteral("Ann's Quiz")), 1);
    CTest* added = system->GetTestList()->FindByName(QStringLiteral("Ann's Quiz"));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetPrimaryUserId(), teacher);
    // Expected path: the user folder, "T", the folder name without its first and last characters,
    // "_" and the name, all upper case. For a folder "/A12/", this gives "/A12/TA12_ANN'S_QUIZ",
    // with the blank made an underscore.
    EXPECT_EQ(added->GetPath(), (UserFolderOf(teacher) + QStringLiteral("T%1_ANN'S_QUIZ"))
                                    .arg(UserFolderOf(teacher).mid(1).chopped(1))
                                    .toUpper());
    ASSERT_TRUE(QFileInfo::exists(FileOf(*added)));
    EXPECT_EQ(Scalar(FileOf(*added), QStringLiteral("SELECT test_name FROM INFO")).toString(),
              QStringLiteral("Ann's Quiz"));
    // The new test becomes the current test.
    EXPECT_EQ(system->GetCurrentTest(), added);
    QTreeWidgetItem* item = Child(view->GetTestFolder(), QStringLiteral("Ann's Quiz"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(view->GetTestOfItem(item), added);
    // The list is cleared first and then shows the new test. A different order or extra calls fail
    // here.
    EXPECT_EQ(testList.calls, (QStringList{"clear", "show Ann's Quiz"}));
}

TEST_F(TestCommandsTest, NamesDifferingOnlyInBlanksAndUnderscoresGetFilesOfTheirOwn) {
    Build(teacher);
    const QStringList names{"Unit Test", "Unit_Test", "unit test"};
    for (const QString& name : names) {
        view->testScript = NameTest(name);
        // Message boxes are allowed, so the refusal box for the repeated name is answered OK
        // rather than failing.
        fakes.prompt.AllowOkBoxes();
        const int status = view->OnNewTest();
        // The last differs from the first only in letter case: the same name for this owner.
        if (name == names.last()) {
            EXPECT_EQ(status, 2);
            EXPECT_EQ(LastBox(),
                      QStringLiteral("Test name has already been used. Please try a different name"));
            continue;
        }
        EXPECT_EQ(status, 1) << name.toStdString();
    }
    const CTest* spaced = system->GetTestList()->FindByName(names[0]);
    const CTest* underscored = system->GetTestList()->FindByName(names[1]);
    ASSERT_NE(spaced, nullptr);
    ASSERT_NE(underscored, nullptr);
    // Paths are compared upper case because they are stored that way. The blank and underscore
    // spellings must still lead to different files.
    EXPECT_NE(spaced->GetPath().toUpper(), underscored->GetPath().toUpper());
    // Each file still holds its own test.
    EXPECT_EQ(Scalar(FileOf(*spaced), QStringLiteral("SELECT test_name FROM INFO")).toString(), names[0]);
    EXPECT_EQ(Scalar(FileOf(*underscored), QStringLiteral("SELECT test_name FROM INFO")).toString(),
              names[1]);
}

TEST_F(TestCommandsTest, ANewTestThatIsNotStoredLeavesNoRowListEntryItemOrFile) {
    // Each way of breaking the storage is set up just before its run of OnNewTest.
    enum class Spoil { kNothing, kNoTemplate, kTemplateNoDatabase, kRowsRefused };
    struct Case {
        const char* what;
        Spoil spoil;
        std::function<void(CTestInformationDlg&)> script;
        int status;
        QString message;
    };
    // A status of -1 means only "anything but 1"; the positive statuses are checked exactly.
    const Case cases[] = {
        {"cancelled", Spoil::kNothing, nullptr, 2, {}},
        {"refused name then cancelled", Spoil::kNothing,
         [](CTestInformationDlg& dialog) {
             QTest::keyClicks(Control<QLineEdit>(dialog, "edit1719"), QStringLiteral("Unit 1.2"));
             PressOk(dialog);
         },
         2, QStringLiteral("The character (.) is not allowed in the test name. Please try again.")},
        {"no template", Spoil::kNoTemplate, NameTest(QStringLiteral("Quiz")), -1,
         QStringLiteral("Error creating new test database.")},
        // The copy is made but is no database: the copy must go too.
        {"template no database", Spoil::kTemplateNoDatabase, NameTest(QStringLiteral("Quiz")), -1,
         QStringLiteral("Error creating new test database.")},
        // The file is made first: it goes again.
        {"the row cannot be written", Spoil::kRowsRefused, NameTest(QStringLiteral("Quiz")), 2,
         QStringLiteral("Error adding new test information to test list.")},
    };
    const QString templateFile = data.FilePath(CBankSystem::kTemplateTest);
    // The ASSERTs inside the lambda only end the lambda, not the test.
    const auto spoil = [&](Spoil how) {
        if (how == Spoil::kNoTemplate) {
            ASSERT_TRUE(QFile::remove(templateFile));
        }
        if (how == Spoil::kTemplateNoDatabase) {
            QFile out(templateFile);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write("not a database");
        }
        // The trigger makes every insert into TESTLIST fail. The test file is then already made,
        // and must be removed again.
        if (how == Spoil::kRowsRefused)
            Execute(TestListFile(data), QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON TESTLIST "
                                                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    };
    Build(teacher);
    // The template is kept aside, so each case can restore it however it was spoiled.
    const QString saved = templateFile + QStringLiteral(".saved");
    ASSERT_TRUE(QFile::copy(templateFile, saved));
    const QStringList filesBefore = TestFiles();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Midterm is the open test: it stays open.
        CTest* open = system->GetTestList()->FindByIndex(midterm);
        ASSERT_NE(open, nullptr);
        ASSERT_EQ(system->OpenTest(open), 1);
        spoil(c.spoil);
        // Rows are counted after spoiling, so adding the trigger plays no part in the
        // before-and-after comparison.
        const int rows = AllTestRows();
        fakes.prompt.AllowOkBoxes();
        view->testScript = c.script;
        view->testDialogRuns = 0;
        const int status = view->OnNewTest();
        if (c.status > 0)
            EXPECT_EQ(status, c.status);
        else
            EXPECT_NE(status, 1);
        // Even with the template gone, the dialog still runs exactly once, so the storage failures
        // happen only after it.
        EXPECT_EQ(view->testDialogRuns, 1);
        EXPECT_EQ(LastBox(), c.message);
        EXPECT_EQ(AllTestRows(), rows);
        // Only Midterm remains in the list, the tree and the folder, and it stays current and
        // open.
        EXPECT_EQ(system->GetTestList()->GetSize(), 1);
        EXPECT_EQ(Labels(view->GetTestFolder()), QStringList{"Midterm"});
        EXPECT_EQ(TestFiles(), filesBefore);
        EXPECT_EQ(system->GetCurrentTest(), open);
        EXPECT_TRUE(open->IsOpen());
        // Nothing reaches the test list: no clear, no show.
        EXPECT_TRUE(testList.calls.isEmpty());
        // Undoes every kind of spoiling. Turning OK boxes back off makes any unexpected box in the
        // next case fail.
        Execute(TestListFile(data), QStringLiteral("DROP TRIGGER IF EXISTS refuse"));
        QFile::remove(templateFile);
        ASSERT_TRUE(QFile::copy(saved, templateFile));
        fakes.prompt.AllowOkBoxes(false);
    }
    // With everything back the same name is taken.
    view->testScript = NameTest(QStringLiteral("Quiz"));
    EXPECT_EQ(view->OnNewTest(), 1);
    EXPECT_EQ(TestRows(QStringLiteral("Quiz")), 1);
}

TEST_F(TestCommandsTest, PropertiesWriteBothRowsAndAFontChangeShowsTheTestAgain) {
    struct Case {
        const char* what;
        bool changeFont;
        QStringList calls;
    };
    // A font change closes and clears the test list. A description-only change leaves it
    // untouched.
    const Case cases[] = {
        {"description only", false, {}},
        {"font for the whole test", true, {"close", "clear"}},
    };
    Build(teacher);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTest* test = system->GetTestList()->FindByIndex(midterm);
        ASSERT_NE(test, nullptr);
        ASSERT_EQ(system->OpenTest(test), 1);
        QTreeWidgetItem* item = Child(view->GetTestFolder(), QStringLiteral("Midterm"));
        ASSERT_NE(item, nullptr);
        // EditTest checks the current tree item, so the caret is put on Midterm's item.
        view->setCurrentItem(item);
        testList.calls.clear();
        // Each case types its own label, so the second case cannot pass on the first case's stored
        // text.
        const QString description = QString::fromLatin1(c.what);
        view->testScript = [&](CTestInformationDlg& dialog) {
            // The name of an existing test cannot be edited here.
            EXPECT_TRUE(Control<QLineEdit>(dialog, "edit1719")->isReadOnly());
            auto* edit = Control<QLineEdit>(dialog, "edit1721");
            edit->selectAll();
            QTest::keyClicks(edit, description);
            if (c.changeFont)
                Control<QCheckBox>(dialog, "check1074")->toggle();
            PressOk(dialog);
        };
        EXPECT_EQ(view->EditTest(*test, false), 1);
        // The description must reach both the TESTLIST row and the test's own INFO table.
        EXPECT_EQ(ListValue(QStringLiteral("SELECT test_desc FROM TESTLIST WHERE test_index = ?1"), {midterm})
                      .toString(),
                  description);
        EXPECT_EQ(Scalar(TestFile(midterm), QStringLiteral("SELECT test_desc FROM INFO")).toString(),
                  description);
        EXPECT_EQ(testList.calls, c.calls);
        // Editing does not add, rename or duplicate the tree item.
        EXPECT_EQ(Labels(view->GetTestFolder()), QStringList{"Midterm"});
    }
}

TEST_F(TestCommandsTest, PropertiesNeedATestCaretAndCancelWritesNothing) {
    Build(teacher);
    CTest* test = system->GetTestList()->FindByIndex(midterm);
    ASSERT_NE(test, nullptr);
    // With the caret on the folder rather than a test item, EditTest returns 2 without opening the
    // dialog.
    view->setCurrentItem(view->GetTestFolder());
    view->testScript = NameTest(QStringLiteral("ignored"));
    EXPECT_EQ(view->EditTest(*test, false), 2);
    EXPECT_EQ(view->testDialogRuns, 0);

    view->setCurrentItem(Child(view->GetTestFolder(), QStringLiteral("Midterm")));
    // Text is typed but OK is never pressed, so the dialog is rejected and neither store may hold
    // the text.
    view->testScript = [](CTestInformationDlg& dialog) {
        QTest::keyClicks(Control<QLineEdit>(dialog, "edit1721"), QStringLiteral("not stored"));
    };
    EXPECT_EQ(view->EditTest(*test, false), 2);
    EXPECT_EQ(view->testDialogRuns, 1);
    EXPECT_TRUE(test->GetDescription().isEmpty());
    EXPECT_EQ(
        ListValue(QStringLiteral("SELECT count(*) FROM TESTLIST WHERE test_desc = 'not stored'")).toInt(), 0);
}

TEST_F(TestCommandsTest, PropertiesOnATestItemPutTheOpenTestBack) {
    struct Case {
        const char* what;
        bool finalOpen; // else no test is open
        bool ok;        // else Cancel
    };
    const Case cases[] = {
        {"no test open, OK", false, true},
        {"no test open, Cancel", false, false},
        {"another test open, OK", true, true},
        {"another test open, Cancel", true, false},
    };
    // Final is added before Build, so the tree shows both tests.
    const int final = AddTest(QStringLiteral("Final"), teacher);
    Build(teacher);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTest* test = system->GetTestList()->FindByIndex(midterm);
        CTest* other = system->GetTestList()->FindByIndex(final);
        ASSERT_NE(test, nullptr);
        ASSERT_NE(other, nullptr);
        // Each case first sets the open test: Final is opened, or the current test is closed.
        if (c.finalOpen)
            ASSERT_EQ(system->OpenTest(other), 1);
        else
            ASSERT_EQ(system->CloseTest(system->GetCurrentTest()), 1);
        testList.calls.clear();
        view->setCurrentItem(Child(view->GetTestFolder(), QStringLiteral("Midterm")));
        const QString description = QString::fromLatin1(c.what);
        view->testScript = [&](CTestInformationDlg& dialog) {
            QTest::keyClicks(Control<QLineEdit>(dialog, "edit1721"), description);
            if (c.ok)
                PressOk(dialog);
        };
        // Midterm must be closed afterwards, and whatever test was open before must be open and
        // current again.
        view->OnProperties();
        EXPECT_TRUE(fakes.prompt.Texts().isEmpty()) << fakes.prompt.Texts().join(u'|').toStdString();
        EXPECT_FALSE(test->IsOpen());
        EXPECT_EQ(other->IsOpen(), c.finalOpen);
        EXPECT_EQ(system->GetCurrentTest() == other, c.finalOpen);
        // The list shows Final again only when Final was open before; otherwise the list is not
        // touched.
        EXPECT_EQ(testList.calls, c.finalOpen ? QStringList{"show Final"} : QStringList{});
        // Midterm's own file holds the typed description only when OK was pressed.
        EXPECT_EQ(Scalar(TestFile(midterm), QStringLiteral("SELECT test_desc FROM INFO")).toString() ==
                      description,
                  c.ok);
    }
}

TEST_F(TestCommandsTest, RefusedNamesShowTheirMessageAndWriteNothing) {
    struct Case {
        const char* what;
        QString typed;
        QString message;
    };
    // Blanks are trimmed, so "   " counts as empty, and " MIDTERM " matches Midterm when letter
    // case is ignored.
    const Case cases[] = {
        {"blanks only", "   ", "Test name is empty. Please enter a test name."},
        {"double quote", "The \"best\"",
         "The character (\") is not allowed in the test name. Please try again."},
        {"full stop", "Unit 1.2", "The character (.) is not allowed in the test name. Please try again."},
        {"own test in other letters", " MIDTERM ",
         "Test name has already been used. Please try a different name"},
    };
    Build(teacher);
    const QStringList filesBefore = TestFiles();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int rows = AllTestRows();
        int okStatus = 0;
        // The script calls Ok directly to capture its status. After a refusal the dialog stays
        // visible and is then rejected, so OnNewTest returns 2.
        view->testScript = [&](CTestInformationDlg& dialog) {
            QTest::keyClicks(Control<QLineEdit>(dialog, "edit1719"), c.typed);
            okStatus = dialog.Ok();
            EXPECT_TRUE(dialog.isVisible());
        };
        fakes.prompt.ExpectOk();
        EXPECT_EQ(view->OnNewTest(), 2);
        // The refused input must not report success.
        EXPECT_NE(okStatus, 1);
        EXPECT_EQ(fakes.prompt.Texts().constLast(), c.message);
        EXPECT_EQ(AllTestRows(), rows);
        EXPECT_EQ(TestFiles(), filesBefore);
        EXPECT_EQ(Labels(view->GetTestFolder()), QStringList{"Midterm"});
    }
}

TEST_F(TestCommandsTest, ASecondaryUserSeesTheTestsPropertiesReadOnly) {
    // The shared test is owned by the teacher and lists "other" among its users; the tree is then
    // built for "other".
    const int shared = AddTest(QStringLiteral("Shared quiz"), teacher, {}, {other, -1, -1, -1, -1});
    Build(other);
    QTreeWidgetItem* item = Child(view->GetTestFolder(), QStringLiteral("Shared quiz"));
    ASSERT_NE(item, nullptr);
    view->setCurrentItem(item);
    bool okEnabled = true;
    QString caption;
    // OK is only read, never pressed, so the dialog is rejected after the script returns.
    view->testScript = [&](CTestInformationDlg& dialog) {
        okEnabled = Control<QPushButton>(dialog, "btn1")->isEnabled();
        caption = dialog.windowTitle();
    };
    view->OnProperties();
    EXPECT_EQ(view->testDialogRuns, 1);
    // A secondary user's dialog has OK disabled and says so in its caption.
    EXPECT_FALSE(okEnabled);
    EXPECT_EQ(caption, QStringLiteral("Test Information (read only for secondary users)"));
    // Viewing the properties does not leave the shared test open.
    EXPECT_FALSE(system->GetTestList()->FindByIndex(shared)->IsOpen());
}

} // namespace
