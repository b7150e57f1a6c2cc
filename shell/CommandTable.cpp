/*
 * Builds the main menu as one table of entries, each holding its pop-up path, command id, text,
 * role, enable rule and check state, and answers questions about that table by command id. The
 * enable rules are plain functions over CCommandConditions. They read every question through Ask,
 * so a question whose function is unset counts as false, zero, no kind or no access.
 * MainMenuCommands builds the table on its first call and keeps it for the program's life, and
 * FindCommand, FindCommandRule and IsCommandLive search it. The Administrator's greyed pop-ups and
 * the toolbar buttons are separate static lists kept beside it.
 */
#include "shell/CommandTable.h"

#include "shell/TreeItemKinds.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {

using R = CommandRole;

// A question of the conditions, "no" when nobody answers it.
template <typename T>
T Ask(const std::function<T()>& question, T otherwise = T{}) {
    // Calling an empty std::function throws std::bad_function_call, so the emptiness test must
    // come first. The fallback defaults to a value-initialised T, which is false for bool and 0
    // for int.
    return question ? question() : otherwise;
}

// Kind, BankAccess and TestAccess supply the header's fallbacks for unanswered questions: no kind
// (tree_kind::kNone) and no access (kNoAccess).
int Kind(const CCommandConditions& c) {
    return Ask(c.caretKind, tree_kind::kNone);
}
int BankAccess(const CCommandConditions& c) {
    return Ask(c.caretBankAccess, static_cast<int>(kNoAccess));
}
int TestAccess(const CCommandConditions& c) {
    return Ask(c.caretTestAccess, static_cast<int>(kNoAccess));
}
bool IsObjectiveOrQuestion(int kind) {
    return kind == tree_kind::kObjective || tree_kind::IsQuestion(kind);
}
// Sel is an item bank, an objective or a question.
bool LiesInItemBank(int kind) {
    // True for the bank itself and for anything below it: an objective, or a question whose
    // grandparent is the bank.
    return kind == tree_kind::kItemBank || IsObjectiveOrQuestion(kind);
}

// The rules, named after what they ask.
bool NotAdmin(const CCommandConditions& c) {
    return !c.administrator;
}
bool AdminOnly(const CCommandConditions& c) {
    return c.administrator;
}
// This guards New > Item Bank, Test and Instruction. An unset treeKnown counts as false, so these
// items stay grey until the tree answers.
bool TreeKnownNotAdmin(const CCommandConditions& c) {
    return Ask(c.treeKnown) && !c.administrator;
}
// Used for New > Objective and, through ExportItemBank, for exporting. Only the primary owner of a
// bank that is not locked passes.
bool OwnsUnlockedBank(const CCommandConditions& c) {
    return BankAccess(c) == kPrimaryAccess && !Ask(c.caretBankLocked);
}
bool OwnsBank(const CCommandConditions& c) {
    return BankAccess(c) == kPrimaryAccess;
}
bool NotAdminOwnsBank(const CCommandConditions& c) {
    return !c.administrator && OwnsBank(c);
}
// Primary or secondary access passes; the kNoAccess fallback for an unanswered question does not.
bool UsesBank(const CCommandConditions& c) {
    const int access = BankAccess(c);
    return access == kPrimaryAccess || access == kSecondaryAccess;
}
// Every New > Question type shares this rule, and FindCommandRule also returns it for the
// toolbar's kNewQuestion id, which has no menu entry. The caret must sit on an objective or a
// question, in a bank the user can use that is not locked.
bool NewQuestion(const CCommandConditions& c) {
    return TreeKnownNotAdmin(c) && IsObjectiveOrQuestion(Kind(c)) && !Ask(c.caretBankLocked) && UsesBank(c);
}
bool CloseItemBank(const CCommandConditions& c) {
    return Ask(c.canCloseItemBank);
}
bool CloseTest(const CCommandConditions& c) {
    return Ask(c.canCloseTest);
}
bool ValidVersions(const CCommandConditions& c) {
    return Ask(c.currentTestHasValidVersions);
}
// Covers Print and Print Preview. Either the current test has valid versions, or the caret lies in
// an item bank, so an item bank can be printed with no test open.
bool PrintOrPreview(const CCommandConditions& c) {
    return ValidVersions(c) || LiesInItemBank(Kind(c));
}
// A secondary user may export whatever the lock state. A primary owner may export only while the
// bank is unlocked: for example, kPrimaryAccess with caretBankLocked true gives false.
bool ExportItemBank(const CCommandConditions& c) {
    return BankAccess(c) == kSecondaryAccess || OwnsUnlockedBank(c);
}
// Passes for a test caret held with secondary access, or for any caret while the current test has
// valid versions.
bool ExportTest(const CCommandConditions& c) {
    return (Kind(c) == tree_kind::kTest && TestAccess(c) == kSecondaryAccess) || ValidVersions(c);
}
bool OwnedTestWithValidVersions(const CCommandConditions& c) {
    return ValidVersions(c) && Ask(c.treeKnown) && Ask(c.currentTestOwned);
}
bool DeleteItemBank(const CCommandConditions& c) {
    return NotAdminOwnsBank(c) && Ask(c.canDeleteItemBank);
}
bool OwnedTestSelected(const CCommandConditions& c) {
    return !c.administrator && Kind(c) == tree_kind::kTest && TestAccess(c) == kPrimaryAccess;
}
bool BackupTest(const CCommandConditions& c) {
    return OwnedTestSelected(c) && Ask(c.treeKnown);
}
// Shared by AddToTest and Delete: questions are added to, or removed from, only a test that has no
// versions yet.
bool OpenTestWithoutVersions(const CCommandConditions& c) {
    return Ask(c.currentTestOpen) && !Ask(c.currentTestHasVersions);
}
bool AddToTest(const CCommandConditions& c) {
    const int kind = Kind(c);
    return OpenTestWithoutVersions(c) && Ask(c.currentTestOwned) &&
           (tree_kind::IsQuestion(kind) || kind == tree_kind::kInstruction);
}
bool QuickPick(const CCommandConditions& c) {
    return !c.administrator && Ask(c.canQuickPick);
}
// The Administrator, and any user whose selected question is locked, never delete. In the tree
// (pane 1) the caret must be an objective, a question, a test or an instruction. In the test
// question list (pane 2) the open test must have no versions and at least one question. Any other
// pane, including the unanswered 0, gives false.
bool Delete(const CCommandConditions& c) {
    if (c.administrator || Ask(c.caretQuestionLocked))
        return false;
    const int kind = Kind(c);
    switch (Ask(c.activePaneKind)) {
    case 1:
        return IsObjectiveOrQuestion(kind) || kind == tree_kind::kTest || kind == tree_kind::kInstruction;
    case 2:
        return OpenTestWithoutVersions(c) && Ask(c.currentTestQuestionCount) >= 1;
    default:
        return false;
    }
}
bool GoToQuestion(const CCommandConditions& c) {
    return !c.administrator && IsObjectiveOrQuestion(Kind(c)) && Ask(c.canGoToQuestion);
}
bool ViewByKeyword(const CCommandConditions& c) {
    return Ask(c.canViewByKeyword);
}
// Live only with exactly one expanded item bank; zero banks, two banks or an unanswered count all
// grey the item.
bool CompoundCriteria(const CCommandConditions& c) {
    return !c.administrator && Ask(c.expandedItemBankCount) == 1;
}
// Unlike Delete, this rule has no Administrator or lock guard. In pane 2 it needs more than one
// question. For example, a test of one question greys Properties while Delete can stay live.
bool Properties(const CCommandConditions& c) {
    const int kind = Kind(c);
    switch (Ask(c.activePaneKind)) {
    case 1:
        return LiesInItemBank(kind) || kind == tree_kind::kTest || kind == tree_kind::kInstruction;
    case 2:
        return Ask(c.currentTestOpen) && Ask(c.currentTestQuestionCount) > 1;
    default:
        return false;
    }
}
// Needs the current test to be open, owned and holding at least two questions, and needs a known
// tree. A count of 1, or an unanswered count of 0, fails.
bool GenerateVersions(const CCommandConditions& c) {
    return Ask(c.currentTestOpen) && Ask(c.currentTestQuestionCount) > 1 && Ask(c.treeKnown) &&
           Ask(c.currentTestOwned);
}

// Fills the table in menu order. An entry carries only its pop-up path and no position, so the
// order of the add calls is the order of the items in each pop-up.
std::vector<CCommandEntry> BuildTable() {
    const QString file = QStringLiteral("&File");
    const QString edit = QStringLiteral("&Edit");
    const QString view = QStringLiteral("&View");
    const QString tools = QStringLiteral("&Tools");
    const QString options = QStringLiteral("&Options");
    const QString help = QStringLiteral("&Help");
    // Each list is the chain of texts from the menu bar down to a pop-up.
    // PopupsGreyedForAdministrator spells the File and View paths again with literals, so the two
    // places must keep the same texts.
    const QStringList fileNew{file, QStringLiteral("&New")};
    const QStringList fileQuestion{file, QStringLiteral("&New"), QStringLiteral("Question")};
    const QStringList fileClose{file, QStringLiteral("&Close")};
    const QStringList fileExport{file, QStringLiteral("&Export")};
    const QStringList fileImport{file, QStringLiteral("Imp&ort")};
    const QStringList fileManage{file, QStringLiteral("&Manage...")};
    const QStringList viewAttributes{view, QStringLiteral("Item Bank Attributes...")};
    const QStringList viewType{view, QStringLiteral("Question Type")};
    const QStringList viewDifficulty{view, QStringLiteral("Level of Difficulty")};
    const QStringList viewDiscrimination{view, QStringLiteral("Level of Discrimination")};
    const QStringList viewIndex{view, QStringLiteral("Discrimination Index")};
    const QStringList viewKeyword{view, QStringLiteral("Keyword")};

    std::vector<CCommandEntry> t;
    // Every entry goes through add. Role defaults to Everyone and checkable to false.
    const auto add = [&t](const QStringList& popups, int id, const char* text, CommandRule rule,
                          R role = R::Everyone, bool checkable = false) {
        t.push_back({popups, id, QString::fromUtf8(text), role, rule, checkable});
    };
    // Makes a checkable item that every user sees.
    const auto check = [&add](const QStringList& popups, int id, const char* text, CommandRule rule) {
        add(popups, id, text, rule, R::Everyone, true);
    };
    // A separator is id 0 with empty text and no rule, placed in the given pop-up.
    const auto separator = [&t](const QStringList& popups) { t.push_back({popups, 0, {}}); };
    // A null rule makes IsCommandLive return true for the command under any conditions.
    constexpr CommandRule none = nullptr;

    add(fileNew, 32611, "Item Bank...", TreeKnownNotAdmin);
    add(fileNew, 32619, "Test...", TreeKnownNotAdmin);
    add(fileNew, 32612, "Objective", OwnsUnlockedBank);
    add(fileQuestion, 32615, "True - False", NewQuestion);
    add(fileQuestion, 32616, "Multiple - Choice", NewQuestion);
    add(fileQuestion, 32617, "Matching", NewQuestion);
    add(fileQuestion, 32618, "Fill - In", NewQuestion);
    add(fileQuestion, 32614, "Essay / Problem", NewQuestion);
    add(fileNew, 32610, "Instruction", TreeKnownNotAdmin);
    add(fileClose, 32846, "Item Bank", CloseItemBank);
    add(fileClose, 32862, "Test", CloseTest);
    separator({file});
    add({file}, command_id::kPrint, "&Print...\tCtrl+P", PrintOrPreview);
    add({file}, command_id::kPrintPreview, "Pr&int Preview...", PrintOrPreview);
    add({file}, 57606, "P&rint Setup...", NotAdmin);
    separator({file});
    add(fileExport, 32605, "&Item Bank...", ExportItemBank);
    add(fileExport, 32606, "&Test...", ExportTest);
    add(fileExport, 12000, "&Lesson Harbor...", OwnedTestWithValidVersions);
    add(fileImport, 32607, "&Item Bank...", NotAdmin);
    add(fileImport, 32608, "&Test...", NotAdmin);
    // This entry has no rule, so IsCommandLive reports it live for every user.
    add(fileImport, 12001, "&Lesson Harbor...", none);
    add(fileManage, 32603, "&Add/Restore Item Bank...", NotAdmin);
    add(fileManage, 32604, "&Duplicate/Backup Item Bank...", NotAdminOwnsBank);
    add(fileManage, 32602, "D&elete Item Bank", DeleteItemBank);
    separator(fileManage);
    add(fileManage, 32917, "Add/Restore Test...", NotAdmin);
    add(fileManage, 32891, "Duplicate/Backup Test...", BackupTest);
    add(fileManage, 32918, "Delete Test", OwnedTestSelected);
    separator(fileManage);
    add(fileManage, 32916, "Add/Restore Instructions...", NotAdmin);
    add(fileManage, 32915, "Duplicate/Backup Instructions...", NotAdmin);
    separator({file});
    add({file}, command_id::kLogOut, "&Log Out...", none);
    add({file}, command_id::kExit, "E&xit", none);

    add({edit}, 32600, "Add Selected Question To Test\tInsert", AddToTest);
    add({edit}, 32912, "Quick Pick Question For Test\tF8", QuickPick);
    add({edit}, 32601, "&Delete\tDel", Delete);

    check({view}, 2010, "Item Bank Name", NotAdmin);
    const char* attributes[] = {"State",      "Subject", "District",   "School",
                                "Department", "Grade",   "Book Title", "Author"};
    // The ids run from 2001 to 2008 in the order of the array: i = 0 gives 2001 State, and i = 7
    // gives 2008 Author.
    for (int i = 0; i < 8; ++i)
        check(viewAttributes, 2001 + i, attributes[i], NotAdmin);
    separator(viewAttributes);
    check(viewAttributes, 2009, "Options...", NotAdmin);
    separator({view});
    check({view}, 3324, "Question Name", NotAdmin);
    // Fill - In is 3315 and Essay - Problem 3314, in this menu order.
    const std::pair<int, const char*> types[] = {
        {3310, "All"},      {3311, "True - False"}, {3312, "Multiple - Choice"},
        {3313, "Matching"}, {3315, "Fill - In"},    {3314, "Essay - Problem"}};
    for (const auto& [typeCommand, text] : types)
        check(viewType, typeCommand, text, NotAdmin);
    const char* difficulty[] = {"All", "Easy", "Medium", "Difficult"};
    // The ids run from 3316 to 3319: All is 3316 and Difficult is 3319.
    for (int i = 0; i < 4; ++i)
        check(viewDifficulty, 3316 + i, difficulty[i], NotAdmin);
    const char* discrimination[] = {"All", "Low", "Medium", "High"};
    // The ids run from 3320 to 3323, directly after the difficulty items.
    for (int i = 0; i < 4; ++i)
        check(viewDiscrimination, 3320 + i, discrimination[i], NotAdmin);
    check(viewIndex, 3326, "Last", NotAdmin);
    check(viewIndex, 3327, "Cumulative", NotAdmin);
    add({view}, 3325, "Modified Date", NotAdmin);
    add({view}, 32923, "Go to Question...", GoToQuestion);
    const char* keywords[] = {"Section",   "Source",         "Chapter",  "Topic",
                              "Sub-topic", "Cognitive Type", "Priority", "Classification"};
    // The ids are kViewKeywordFirst plus 0 to 7, which gives 3301 to 3308.
    for (int i = 0; i < 8; ++i)
        check(viewKeyword, command_id::kViewKeywordFirst + i, keywords[i], ViewByKeyword);
    separator(viewKeyword);
    check(viewKeyword, 3309, "Options...", ViewByKeyword);
    check({view}, 3340, "Compound Criteria...", CompoundCriteria);
    separator({view});
    add({view}, 3338, "Properties", Properties);
    // Refresh is greyed for the Administrator when the tree is built, and has no rule of its own.
    add({view}, command_id::kRefresh, "Refresh\tF5", NotAdmin);
    check({view}, command_id::kQuickPreview, "&Quick Preview", NotAdmin);
    separator({view});
    check({view}, command_id::kStatusBar, "&Status Bar", none);
    check({view}, command_id::kToolBar, "&Toolbar", none);

    add({tools}, 32791, "&Generate Test Versions...", GenerateVersions);
    add({tools}, 32899, "Generate &Test for Exambry Online...", OwnedTestWithValidVersions);
    separator({tools});
    add({tools}, 32881, "&Spell Checker Setup...", NotAdmin);
    add({tools}, 32882, "Spell &Check Item Bank...", UsesBank);
    separator({tools});
    // Password is left out of the Administrator's menu, and Administration and Migrate are left
    // out of every other user's menu. With no rule, each of them is live wherever it is present.
    add({tools}, command_id::kPassword, "&Password...", none, R::OthersOnly);
    add({tools}, command_id::kAdministration, "&Administration...", none, R::AdministratorOnly);
    add({tools}, 32905, "&Migrate Previous ExambryWIN Version...", none, R::AdministratorOnly);

    add({options}, 32869, "&Attribute List...", OwnsBank);
    add({options}, 32870, "&Keyword List...", NotAdminOwnsBank);
    add({options}, 32832, "Keyword &Labels...", OwnsBank);
    add({options}, 32879, "Levels of &Difficulty Setting...", OwnsBank);
    add({options}, 32884, "Levels of D&iscrimination Setting...", OwnsBank);
    separator({options});
    add({options}, command_id::kPreferences, "&Preferences...", none);
    // These three carry both the AdministratorOnly role and the AdminOnly rule, so the rule
    // repeats the role's check. The two Default Levels entries after them rely on the role alone.
    add({options}, 32875, "Default &Keyword List...", AdminOnly, R::AdministratorOnly);
    add({options}, 32877, "Default Keyword &Labels...", AdminOnly, R::AdministratorOnly);
    add({options}, 32883, "Default &Attribute Labels...", AdminOnly, R::AdministratorOnly);
    add({options}, 32888, "Default Levels of &Difficulty Setting...", none, R::AdministratorOnly);
    add({options}, 32887, "Default Levels of D&iscrimination Setting...", none, R::AdministratorOnly);

    add({help}, command_id::kHelpContents, "Contents", none);
    add({help}, command_id::kAbout, "&About Exambry...", none);
    return t;
}

} // namespace

// Built on the first call, and C++ makes that initialisation of the function-local static happen
// once. The returned span points into a vector that is never changed afterwards, so callers may
// keep it.
std::span<const CCommandEntry> MainMenuCommands() {
    static const std::vector<CCommandEntry> table = BuildTable();
    return table;
}

// These paths must equal the pop-up paths that BuildTable creates for File and View, or the two
// lists name different pop-ups.
std::span<const CPopupRule> PopupsGreyedForAdministrator() {
    static const std::vector<CPopupRule> rules = [] {
        std::vector<CPopupRule> r;
        for (const char* name : {"&New", "&Close", "&Export", "Imp&ort", "&Manage..."})
            r.push_back({{QStringLiteral("&File"), QString::fromUtf8(name)}});
        for (const char* name : {"Item Bank Attributes...", "Question Type", "Level of Difficulty",
                                 "Level of Discrimination", "Discrimination Index", "Keyword"})
            r.push_back({{QStringLiteral("&View"), QString::fromUtf8(name)}});
        return r;
    }();
    return rules;
}

// The themeIcons spans point into static arrays, so they stay valid after return. Empty braces
// give id 0, a separator. The version combo has no icons and a null resource picture.
std::span<const CToolBarEntry> ToolBarEntries() {
    static constexpr const char* instruction[] = {"text-x-generic", "document-new"};
    static constexpr const char* itemBank[] = {"folder-new"};
    static constexpr const char* objective[] = {"list-add"};
    static constexpr const char* question[] = {"document-new"};
    static constexpr const char* test[] = {"x-office-document", "text-x-generic"};
    static constexpr const char* versions[] = {"media-playlist-shuffle", "view-refresh"};
    static constexpr const char* online[] = {"internet-web-browser", "web-browser", "network-workgroup"};
    static constexpr const char* print[] = {"document-print"};
    static constexpr const char* preview[] = {"document-print-preview"};
    static constexpr const char* quickPreview[] = {"edit-find", "system-search"};
    static constexpr const char* help[] = {"help-browser", "help-contents"};
    static const CToolBarEntry entries[] = {
        {32610, "Create New Instruction", instruction, "new-instruction.svg"},
        {},
        {32611, "Create New Item Bank", itemBank, "new-item-bank.svg"},
        {32612, "Create New Objective", objective, "new-objective.svg"},
        {command_id::kNewQuestion, "Create New Question", question, "new-question.svg"},
        {},
        {32619, "Create New Test", test, "new-test.svg"},
        {},
        {32791, "Generate Test Versions", versions, "generate-versions.svg"},
        {command_id::kVersionCombo, "Test Version", {}, nullptr},
        {32899, "Generate Test for Exambry Online", online, "generate-online.svg"},
        {},
        {command_id::kPrint, "Print", print, "print.svg"},
        {command_id::kPrintPreview, "Print Preview", preview, "print-preview.svg"},
        {},
        {command_id::kQuickPreview, "Quick Preview", quickPreview, "quick-preview.svg"},
        {command_id::kHelpContents, "Exambry Help", help, "help.svg"},
    };
    return entries;
}

// A linear search that returns the first entry with the id. Separators have id 0, so
// FindCommand(0) returns the first separator rather than null.
const CCommandEntry* FindCommand(int id) {
    const auto table = MainMenuCommands();
    const auto it =
        std::find_if(table.begin(), table.end(), [id](const CCommandEntry& e) { return e.id == id; });
    return it == table.end() ? nullptr : &*it;
}

// A role value outside the three enumerators falls out of the switch and counts as present.
bool IsInMenuOf(const CCommandEntry& entry, bool administrator) {
    switch (entry.role) {
    case CommandRole::Everyone:
        return true;
    case CommandRole::AdministratorOnly:
        return administrator;
    case CommandRole::OthersOnly:
        return !administrator;
    }
    return true;
}

// kNewQuestion has no table entry, so its rule is supplied here and matches the New > Question
// items. An unknown id gives null.
CommandRule FindCommandRule(int id) {
    if (id == command_id::kNewQuestion)
        return NewQuestion;
    const CCommandEntry* entry = FindCommand(id);
    return entry ? entry->rule : nullptr;
}

// A missing rule means live: an id absent from the table, a separator and an entry without a rule
// all give true.
bool IsCommandLive(int id, const CCommandConditions& conditions) {
    const CommandRule rule = FindCommandRule(id);
    return !rule || rule(conditions);
}
