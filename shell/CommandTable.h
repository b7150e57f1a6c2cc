#pragma once

#include <QString>
#include <QStringList>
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
inline constexpr int kPreferences = 32880;
inline constexpr int kNewQuestion = 32613;
inline constexpr int kVersionCombo = 32868;
} // namespace command_id

// Which users' menu holds an item.
enum class CommandRole {
    Everyone,
    AdministratorOnly, // removed for every other user
    OthersOnly,        // removed for the Administrator
};

// When an item is enabled, given that its handler exists.
enum class EnableRule {
    Always,    // no condition
    NotAdmin,  // disabled for the Administrator
    AdminOnly, // enabled exactly for the Administrator
    Workbench, // depends on the item-bank tree, its selection or the current test
};

// One item of the main menu: where it sits (the pop-up path), its id and text, whose menu holds
// it, and its enable rule. An entry with id 0 is a separator.
struct CCommandEntry {
    QStringList popups;
    int id = 0;
    QString text;
    CommandRole role = CommandRole::Everyone;
    EnableRule rule = EnableRule::Always;
    bool checkable = false;
};

// The pop-ups of the File and View menus that are greyed while the Administrator is logged in.
struct CPopupRule {
    QStringList popups;
};

// The main menu, in menu order: the one table the menu bar and the toolbar are built from.
std::span<const CCommandEntry> MainMenuCommands();
std::span<const CPopupRule> PopupsGreyedForAdministrator();
// The toolbar's command ids in order; 0 is a separator.
std::span<const int> ToolBarCommands();
// The entry of a command id, or null.
const CCommandEntry* FindCommand(int id);

// True when the role's menu holds the entry.
bool IsInMenuOf(const CCommandEntry& entry, bool administrator);
// True when the entry's rule allows it for the role; Workbench rules hold only once a workbench
// is there to decide them.
bool RuleAllows(const CCommandEntry& entry, bool administrator, bool workbench);
