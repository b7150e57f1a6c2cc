// The enable rules of the main menu and the toolbar: which commands are live for which role,
// caret item, item-bank access, current test and active pane.
#include "model/AccessState.h"
#include "shell/CommandTable.h"
#include "shell/TreeItemKinds.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// One state of the workbench, answered through the conditions' functions.
struct Workbench {
    // Only administrator is copied as a plain value; every other field is answered through a
    // function in Conditions.
    bool administrator = false;
    bool treeKnown = true;
    // The tree_kind of the caret item; kNone stands for nothing selected.
    int kind = tree_kind::kNone;
    // Access level to the item bank of the caret item; testAccess below is the same for a test at
    // the caret.
    int bankAccess = kNoAccess;
    bool bankLocked = false;
    int testAccess = kNoAccess;
    // Active pane: the cases use 0 for no pane, 1 for the tree and 2 for the test list.
    int pane = 0;
    bool testOpen = false;
    int testQuestions = 0;
    // WithTest sets testVersions and testValidVersions alike; they are set apart nowhere here.
    bool testVersions = false;
    bool testValidVersions = false;
    bool testOwned = false;
    // Compound criteria is live for a teacher only when this count is exactly one: 1 gives true, 2
    // gives false.
    int expandedBanks = 0;
    bool canCloseItemBank = false;
    bool canViewByKeyword = false;
    bool canGoToQuestion = false;
    // Marks the caret question as locked, as when it is being edited; delete in the tree then
    // stays off.
    bool questionLocked = false;

    // The functions capture this and read the fields when they are called, so the Workbench has to
    // outlive the returned conditions. In the loop each state lives in the cases array for the
    // whole call.
    CCommandConditions Conditions() const {
        CCommandConditions c;
        c.administrator = administrator;
        c.treeKnown = [this] { return treeKnown; };
        c.caretKind = [this] { return kind; };
        c.caretBankAccess = [this] { return bankAccess; };
        c.caretBankLocked = [this] { return bankLocked; };
        c.caretTestAccess = [this] { return testAccess; };
        c.activePaneKind = [this] { return pane; };
        c.currentTestOpen = [this] { return testOpen; };
        c.currentTestQuestionCount = [this] { return testQuestions; };
        c.currentTestHasVersions = [this] { return testVersions; };
        c.currentTestHasValidVersions = [this] { return testValidVersions; };
        c.currentTestOwned = [this] { return testOwned; };
        c.expandedItemBankCount = [this] { return expandedBanks; };
        c.canCloseItemBank = [this] { return canCloseItemBank; };
        c.canViewByKeyword = [this] { return canViewByKeyword; };
        c.canGoToQuestion = [this] { return canGoToQuestion; };
        c.caretQuestionLocked = [this] { return questionLocked; };
        return c;
    }
};

// All defaults: not the Administrator, the tree known, nothing at the caret, no access and no open
// test.
Workbench Teacher() {
    return {};
}
Workbench Admin() {
    Workbench w;
    w.administrator = true;
    return w;
}
// Caret on a question in an item bank with the given access; locked marks that bank as locked, not
// the question.
Workbench OnQuestion(int access, bool locked = false) {
    Workbench w;
    w.kind = tree_kind::kQuestion;
    w.bankAccess = access;
    w.bankLocked = locked;
    return w;
}
// Caret on a test with the given access. No current test is open, so commands that need one stay
// off, as with print and export.
Workbench OnTest(int access) {
    Workbench w;
    w.kind = tree_kind::kTest;
    w.testAccess = access;
    return w;
}
// An open current test; versions sets both version flags. The caret stays at kNone, and the pane
// defaults to none.
Workbench WithTest(int questions, bool versions, bool owned, int pane = 0) {
    Workbench w;
    w.testOpen = true;
    w.testQuestions = questions;
    w.testVersions = versions;
    w.testValidVersions = versions;
    w.testOwned = owned;
    w.pane = pane;
    return w;
}

// Each case names a command by its id and the live state IsCommandLive must give for one workbench
// state. Raw ids are named by the case text, and the cases are grouped by menu.
TEST(CommandRulesTest, EachRuleAsksWhatItsCommandNeeds) {
    struct Case {
        const char* name;
        int id;
        Workbench state;
        bool live;
    } cases[] = {
        // New item bank, test and instruction: a known tree and a user other than the Administrator.
        {"new item bank, teacher", 32611, Teacher(), true},
        {"new item bank, admin", 32611, Admin(), false},
        {"new test before the tree is known", 32619,
         [] {
             // Immediately invoked lambdas change one field of a helper's state inside the array
             // initializer.
             auto w = Teacher();
             w.treeKnown = false;
             return w;
         }(),
         false},
        // New objective: the owner of an unlocked item bank.
        {"new objective, owner", 32612, OnQuestion(kPrimaryAccess), true},
        {"new objective, locked bank", 32612, OnQuestion(kPrimaryAccess, true), false},
        {"new objective, secondary user", 32612, OnQuestion(kSecondaryAccess), false},
        // New question: owner or secondary user, on an objective or a question.
        {"new question, secondary user", command_id::kNewQuestion, OnQuestion(kSecondaryAccess), true},
        {"new question, public bank", command_id::kNewQuestion, OnQuestion(kPublicAccess), false},
        {"new question, locked bank", 32615, OnQuestion(kSecondaryAccess, true), false},
        {"new question on a test", 32614, OnTest(kPrimaryAccess), false},
        {"new question, locked question kind", 32616,
         [] {
             // A locked question kind at the caret still lets a new question be made, because the
             // rule accepts it as a question.
             auto w = OnQuestion(kPrimaryAccess);
             w.kind = tree_kind::kLockedQuestion;
             return w;
         }(),
         true},
        // Print: valid versions of the current test, or something of an item bank selected.
        {"print, nothing", command_id::kPrint, Teacher(), false},
        {"print, question", command_id::kPrint, OnQuestion(kPublicAccess), true},
        {"print, test with versions", command_id::kPrintPreview, WithTest(3, true, false), true},
        {"print, test selected without versions", command_id::kPrint, OnTest(kPrimaryAccess), false},
        {"print setup, admin", 57606, Admin(), false},
        // Export.
        {"export item bank, secondary user of a locked bank", 32605, OnQuestion(kSecondaryAccess, true),
         true},
        {"export item bank, owner of a locked bank", 32605, OnQuestion(kPrimaryAccess, true), false},
        {"export test, secondary user's test", 32606, OnTest(kSecondaryAccess), true},
        {"export test, owner's test without versions", 32606, OnTest(kPrimaryAccess), false},
        {"export online, owned test with versions", 12000, WithTest(3, true, true), true},
        {"export online, someone else's test", 12000, WithTest(3, true, false), false},
        // Manage.
        {"delete test, owner", 32918, OnTest(kPrimaryAccess), true},
        {"delete test, secondary", 32918, OnTest(kSecondaryAccess), false},
        {"backup test without the tree", 32891,
         [] {
             auto w = OnTest(kPrimaryAccess);
             w.treeKnown = false;
             return w;
         }(),
         false},
        {"delete item bank, its secondary user logged in", 32602, OnQuestion(kPrimaryAccess), false},
        {"duplicate item bank, owner", 32604, OnQuestion(kPrimaryAccess), true},
        {"add/restore test, admin", 32917, Admin(), false},
        // Edit.
        {"add to test, open owned test", 32600,
         [] {
             // Add to test needs an open, owned test without versions and a fitting caret item: an
             // instruction passes, while versions or an objective at the caret turn it off.
             auto w = WithTest(0, false, true);
             w.kind = tree_kind::kInstruction;
             return w;
         }(),
         true},
        {"add to test, test has versions", 32600,
         [] {
             auto w = WithTest(2, true, true);
             w.kind = tree_kind::kQuestion;
             return w;
         }(),
         false},
        {"add to test, objective selected", 32600,
         [] {
             auto w = WithTest(0, false, true);
             w.kind = tree_kind::kObjective;
             return w;
         }(),
         false},
        {"delete in the tree, question", 32601,
         [] {
             // Delete in the tree pane (1) works on a question but not on one being edited or on
             // an item bank. In the test list (2) it follows whether the test has versions, and
             // with no pane it is off.
             auto w = OnQuestion(kPrimaryAccess);
             w.pane = 1;
             return w;
         }(),
         true},
        {"delete in the tree, question being edited", 32601,
         [] {
             auto w = OnQuestion(kPrimaryAccess);
             w.pane = 1;
             w.questionLocked = true;
             return w;
         }(),
         false},
        {"delete in the tree, item bank", 32601,
         [] {
             auto w = Teacher();
             w.kind = tree_kind::kItemBank;
             w.pane = 1;
             return w;
         }(),
         false},
        {"delete in the test list", 32601, WithTest(1, false, false, 2), true},
        {"delete in the test list, versions", 32601, WithTest(1, true, false, 2), false},
        {"delete, no pane active", 32601, OnQuestion(kPrimaryAccess), false},
        // View.
        {"properties, item bank in the tree", 3338,
         [] {
             // Properties is live for an item bank in the tree; in the test list it needs at least
             // two questions, one giving false and two giving true.
             auto w = Teacher();
             w.kind = tree_kind::kItemBank;
             w.pane = 1;
             return w;
         }(),
         true},
        {"properties, test list with one question", 3338, WithTest(1, false, false, 2), false},
        {"properties, test list with two questions", 3338, WithTest(2, false, false, 2), true},
        {"compound criteria, one bank expanded", 3340,
         [] {
             auto w = Teacher();
             w.expandedBanks = 1;
             return w;
         }(),
         true},
        {"compound criteria, two banks expanded", 3340,
         [] {
             auto w = Teacher();
             w.expandedBanks = 2;
             return w;
         }(),
         false},
        {"compound criteria, admin", 3340,
         [] {
             auto w = Admin();
             w.expandedBanks = 1;
             return w;
         }(),
         false},
        {"keyword view", 3305,
         [] {
             auto w = Teacher();
             w.canViewByKeyword = true;
             return w;
         }(),
         true},
        {"keyword options", 3309, Teacher(), false},
        {"go to question", 32923,
         [] {
             // Go to question needs canGoToQuestion together with a question at the caret; with a
             // test at the caret it stays off.
             auto w = OnQuestion(kPublicAccess);
             w.canGoToQuestion = true;
             return w;
         }(),
         true},
        {"go to question from a test", 32923,
         [] {
             auto w = OnTest(kPrimaryAccess);
             w.canGoToQuestion = true;
             return w;
         }(),
         false},
        {"view by attribute, admin", 2003, Admin(), false},
        {"quick preview, teacher", command_id::kQuickPreview, Teacher(), true},
        {"refresh, admin", command_id::kRefresh, Admin(), false},
        {"close item bank", 32846,
         [] {
             auto w = Teacher();
             w.canCloseItemBank = true;
             return w;
         }(),
         true},
        // Tools and options.
        {"generate versions, owner of a two-question test", 32791, WithTest(2, false, true), true},
        {"generate versions, one question", 32791, WithTest(1, false, true), false},
        {"spell check, public bank", 32882, OnQuestion(kPublicAccess), false},
        {"keyword list, owner", 32870, OnQuestion(kPrimaryAccess), true},
        {"keyword list, admin", 32870,
         [] {
             // The Administrator flag on a state the owner would pass shows that the rule checks
             // the role as well as access.
             auto w = OnQuestion(kPrimaryAccess);
             w.administrator = true;
             return w;
         }(),
         false},
        {"default keyword list, teacher", 32875, Teacher(), false},
        {"default keyword list, admin", 32875, Admin(), true},
        // Commands without a rule are live once bound.
        {"log out", command_id::kLogOut, Admin(), true},
        {"preferences", command_id::kPreferences, Teacher(), true},
        {"lesson harbor import", 12001, Admin(), true},
    };
    // SCOPED_TRACE adds the case name to any failing expectation.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsCommandLive(c.id, c.state.Conditions()), c.live);
    }
}

// Before the panes answer anything, only the commands that depend on no pane are live.
TEST(CommandRulesTest, UnansweredConditionsCountAsNo) {
    // A default CCommandConditions has none of its functions set; the test expects such conditions
    // to count as no.
    CCommandConditions nothing;
    std::set<int> live;
    // Entries with id 0 are skipped, and every other menu id live under the empty conditions is
    // collected.
    for (const CCommandEntry& entry : MainMenuCommands())
        if (entry.id != 0 && IsCommandLive(entry.id, nothing))
            live.insert(entry.id);
    // The comparison below is on the whole set, so a menu command without a rule has to be listed
    // here, and any missing or extra id fails it.
    const std::set<int> expected{57606,
                                 32607,
                                 32608,
                                 12001,
                                 32603,
                                 32917,
                                 32916,
                                 32915,
                                 command_id::kLogOut,
                                 command_id::kExit,
                                 2010,
                                 2001,
                                 2002,
                                 2003,
                                 2004,
                                 2005,
                                 2006,
                                 2007,
                                 2008,
                                 2009,
                                 3324,
                                 3310,
                                 3311,
                                 3312,
                                 3313,
                                 3314,
                                 3315,
                                 3316,
                                 3317,
                                 3318,
                                 3319,
                                 3320,
                                 3321,
                                 3322,
                                 3323,
                                 3326,
                                 3327,
                                 3325,
                                 command_id::kRefresh,
                                 command_id::kQuickPreview,
                                 command_id::kStatusBar,
                                 command_id::kToolBar,
                                 32881,
                                 command_id::kPassword,
                                 32866,
                                 32905,
                                 command_id::kPreferences,
                                 32888,
                                 32887,
                                 command_id::kHelpContents,
                                 command_id::kAbout};
    EXPECT_EQ(live, expected);
    // New question needs bank access at the caret, so it has to stay off when no condition is
    // answered.
    EXPECT_FALSE(IsCommandLive(command_id::kNewQuestion, nothing));
}

} // namespace
