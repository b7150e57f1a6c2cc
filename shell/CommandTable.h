#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <span>

// Command ids of the main menu.
namespace command_id {
inline constexpr int kLogOut = 32893;
inline constexpr int kExit = 57665;
inline constexpr int kAbout = 57664;
inline constexpr int kHelpContents = 57667;
inline constexpr int kStatusBar = 59393;
inline constexpr int kToolBar = 59392;
inline constexpr int kRefresh = 32906;
inline constexpr int kPassword = 32886;
inline constexpr int kAdministration = 32866;
inline constexpr int kPreferences = 32880;
inline constexpr int kNewQuestion = 32613;
inline constexpr int kVersionCombo = 32868;
inline constexpr int kQuickPreview = 3341;
inline constexpr int kPrintSetup = 57606;
inline constexpr int kPrint = 57607;
inline constexpr int kPrintPreview = 57609;
// View > Keyword: the first of the eight label-driven keyword items (3301 ... 3308).
inline constexpr int kViewKeywordFirst = 3301;
} // namespace command_id

// Which users' menu holds an item.
enum class CommandRole {
    Everyone,
    AdministratorOnly, // removed for every other user
    OthersOnly,        // removed for the Administrator
};

// What the enable rules ask of the workbench when they are evaluated. Each question is answered by
// the part that knows it (the item-bank tree, the test question list, the system object) through
// the function set here; a question nobody answers yet counts as "no" (for a count: 0, for a kind:
// none, for an access state: no access). "Sel" is the tree's caret item, "SelBank" its item bank
// (the item itself, the parent of an objective, the grandparent of a question), "CurTest" the
// system object's current test.
struct CCommandConditions {
    bool administrator = false;
    std::function<bool()> treeKnown;
    std::function<int()> caretKind;        // tree_kind of Sel
    std::function<int()> caretBankAccess;  // AccessState of SelBank
    std::function<bool()> caretBankLocked; // SelBank is locked
    std::function<int()> caretTestAccess;  // AccessState of Sel when it is a test
    std::function<int()> activePaneKind;   // 2 the test question list, 1 the tree, 0 neither
    std::function<bool()> currentTestOpen; // CurTest exists and its file is open
    std::function<int()> currentTestQuestionCount;
    std::function<bool()> currentTestHasVersions;
    std::function<bool()> currentTestHasValidVersions;
    std::function<bool()> currentTestOwned; // the user is CurTest's primary owner
    std::function<int()> expandedItemBankCount;
    // The tree's own predicates.
    std::function<bool()> canCloseItemBank;
    std::function<bool()> canCloseTest;
    std::function<bool()> canDeleteItemBank;
    std::function<bool()> canGoToQuestion; // Sel's item bank opens and its objective holds questions
    std::function<bool()> canViewByKeyword;
    std::function<bool()> canQuickPick;
    std::function<bool()> caretQuestionLocked; // the selected question is being edited by another user
};

// An enable rule: true when the command may run now. The command table's entries without one are
// live whenever a handler is bound.
using CommandRule = bool (*)(const CCommandConditions&);

// One item of the main menu: where it sits (the pop-up path), its id and text, whose menu holds
// it, and its enable rule. An entry with id 0 is a separator.
struct CCommandEntry {
    QStringList popups;
    int id = 0;
    QString text;
    CommandRole role = CommandRole::Everyone;
    CommandRule rule = nullptr;
    bool checkable = false;
};

// The pop-ups of the File and View menus that are greyed while the Administrator is logged in.
struct CPopupRule {
    QStringList popups;
};

// A toolbar button: its command, tool tip, the icon-theme names tried in order, and the picture of
// our own resources used when the theme has none of them. Id 0 is a separator.
struct CToolBarEntry {
    int id = 0;
    const char* toolTip = nullptr;
    std::span<const char* const> themeIcons;
    const char* resourceIcon = nullptr;
};

// The main menu, in menu order: the one table the menu bar and the toolbar are built from.
std::span<const CCommandEntry> MainMenuCommands();
std::span<const CPopupRule> PopupsGreyedForAdministrator();
// The toolbar in order, separators included.
std::span<const CToolBarEntry> ToolBarEntries();
// The entry of a command id, or null.
const CCommandEntry* FindCommand(int id);
// The enable rule of a command id; null when it has none (the main menu's entries and the
// toolbar-only New Question).
CommandRule FindCommandRule(int id);

// True when the role's menu holds the entry.
bool IsInMenuOf(const CCommandEntry& entry, bool administrator);
// True when a command with a handler bound may run under these conditions.
bool IsCommandLive(int id, const CCommandConditions& conditions);
