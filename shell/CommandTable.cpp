#include "shell/CommandTable.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

using R = CommandRole;
using E = EnableRule;

std::vector<CCommandEntry> BuildTable() {
    const QString file = QStringLiteral("&File");
    const QString edit = QStringLiteral("&Edit");
    const QString view = QStringLiteral("&View");
    const QString tools = QStringLiteral("&Tools");
    const QString options = QStringLiteral("&Options");
    const QString help = QStringLiteral("&Help");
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
    const auto add = [&t](const QStringList& popups, int id, const char* text, E rule = E::Workbench,
                          R role = R::Everyone, bool checkable = false) {
        t.push_back({popups, id, QString::fromUtf8(text), role, rule, checkable});
    };
    const auto separator = [&t](const QStringList& popups) {
        t.push_back({popups, 0, {}, R::Everyone, E::Always});
    };

    add(fileNew, 32611, "Item Bank...");
    add(fileNew, 32619, "Test...");
    add(fileNew, 32612, "Objective");
    add(fileQuestion, 32615, "True - False");
    add(fileQuestion, 32616, "Multiple - Choice");
    add(fileQuestion, 32617, "Matching");
    add(fileQuestion, 32618, "Fill - In");
    add(fileQuestion, 32614, "Essay / Problem");
    add(fileNew, 32610, "Instruction");
    add(fileClose, 32846, "Item Bank");
    add(fileClose, 32862, "Test");
    separator({file});
    add({file}, 57607, "&Print...\tCtrl+P");
    add({file}, 57609, "Pr&int Preview...");
    add({file}, 57606, "P&rint Setup...", E::NotAdmin);
    separator({file});
    add(fileExport, 32605, "&Item Bank...");
    add(fileExport, 32606, "&Test...");
    add(fileExport, 12000, "&Lesson Harbor...");
    add(fileImport, 32607, "&Item Bank...", E::NotAdmin);
    add(fileImport, 32608, "&Test...", E::NotAdmin);
    add(fileImport, 12001, "&Lesson Harbor...", E::Always);
    add(fileManage, 32603, "&Add/Restore Item Bank...", E::NotAdmin);
    add(fileManage, 32604, "&Duplicate/Backup Item Bank...");
    add(fileManage, 32602, "D&elete Item Bank");
    separator(fileManage);
    add(fileManage, 32917, "Add/Restore Test...", E::NotAdmin);
    add(fileManage, 32891, "Duplicate/Backup Test...");
    add(fileManage, 32918, "Delete Test");
    separator(fileManage);
    add(fileManage, 32916, "Add/Restore Instructions...", E::NotAdmin);
    add(fileManage, 32915, "Duplicate/Backup Instructions...", E::NotAdmin);
    separator({file});
    add({file}, command_id::kLogOut, "&Log Out...", E::Always);
    add({file}, command_id::kExit, "E&xit", E::Always);

    add({edit}, 32600, "Add Selected Question To Test\tInsert");
    add({edit}, 32912, "Quick Pick Question For Test\tF8");
    add({edit}, 32601, "&Delete\tDel");

    add({view}, 2010, "Item Bank Name", E::NotAdmin, R::Everyone, true);
    const char* attributes[] = {"State",      "Subject", "District",   "School",
                                "Department", "Grade",   "Book Title", "Author"};
    for (int i = 0; i < 8; ++i)
        add(viewAttributes, 2001 + i, attributes[i], E::NotAdmin, R::Everyone, true);
    separator(viewAttributes);
    add(viewAttributes, 2009, "Options...", E::NotAdmin);
    separator({view});
    add({view}, 3324, "Question Name", E::NotAdmin, R::Everyone, true);
    const char* types[] = {"All",      "True - False", "Multiple - Choice",
                           "Matching", "Fill - In",    "Essay - Problem"};
    for (int i = 0; i < 6; ++i)
        add(viewType, 3310 + i, types[i], E::NotAdmin, R::Everyone, true);
    const char* difficulty[] = {"All", "Easy", "Medium", "Difficult"};
    for (int i = 0; i < 4; ++i)
        add(viewDifficulty, 3316 + i, difficulty[i], E::NotAdmin, R::Everyone, true);
    const char* discrimination[] = {"All", "Low", "Medium", "High"};
    for (int i = 0; i < 4; ++i)
        add(viewDiscrimination, 3320 + i, discrimination[i], E::NotAdmin, R::Everyone, true);
    add(viewIndex, 3326, "Last", E::NotAdmin, R::Everyone, true);
    add(viewIndex, 3327, "Cumulative", E::NotAdmin, R::Everyone, true);
    add({view}, 3325, "Modified Date", E::NotAdmin);
    add({view}, 32923, "Go to Question...");
    const char* keywords[] = {"Section",   "Source",         "Chapter",  "Topic",
                              "Sub-topic", "Cognitive Type", "Priority", "Classification"};
    for (int i = 0; i < 8; ++i)
        add(viewKeyword, 3301 + i, keywords[i], E::Workbench, R::Everyone, true);
    separator(viewKeyword);
    add(viewKeyword, 3309, "Options...");
    add({view}, 3340, "Compound Criteria...");
    separator({view});
    add({view}, 3338, "Properties");
    add({view}, command_id::kRefresh, "Refresh\tF5", E::NotAdmin);
    add({view}, 3341, "&Quick Preview", E::Workbench, R::Everyone, true);
    separator({view});
    add({view}, command_id::kStatusBar, "&Status Bar", E::Always, R::Everyone, true);
    add({view}, command_id::kToolBar, "&Toolbar", E::Always, R::Everyone, true);

    add({tools}, 32791, "&Generate Test Versions...");
    add({tools}, 32899, "Generate &Test for Exambry Online...");
    separator({tools});
    add({tools}, 32881, "&Spell Checker Setup...", E::NotAdmin);
    add({tools}, 32882, "Spell &Check Item Bank...");
    separator({tools});
    add({tools}, command_id::kPassword, "&Password...", E::Always, R::OthersOnly);
    add({tools}, 32866, "&Administration...", E::Always, R::AdministratorOnly);
    add({tools}, 32905, "&Migrate Previous ExambryWIN Version...", E::Always, R::AdministratorOnly);

    add({options}, 32869, "&Attribute List...");
    add({options}, 32870, "&Keyword List...");
    add({options}, 32832, "Keyword &Labels...");
    add({options}, 32879, "Levels of &Difficulty Setting...");
    add({options}, 32884, "Levels of D&iscrimination Setting...");
    separator({options});
    add({options}, command_id::kPreferences, "&Preferences...", E::Always);
    add({options}, 32875, "Default &Keyword List...", E::AdminOnly, R::AdministratorOnly);
    add({options}, 32877, "Default Keyword &Labels...", E::AdminOnly, R::AdministratorOnly);
    add({options}, 32883, "Default &Attribute Labels...", E::AdminOnly, R::AdministratorOnly);
    add({options}, 32888, "Default Levels of &Difficulty Setting...", E::Always, R::AdministratorOnly);
    add({options}, 32887, "Default Levels of D&iscrimination Setting...", E::Always, R::AdministratorOnly);

    add({help}, command_id::kHelpContents, "Contents", E::Always);
    add({help}, command_id::kAbout, "&About Exambry...", E::Always);
    return t;
}

} // namespace

std::span<const CCommandEntry> MainMenuCommands() {
    static const std::vector<CCommandEntry> table = BuildTable();
    return table;
}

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

std::span<const int> ToolBarCommands() {
    static const std::array<int, 17> ids{32610, 0,     32611, 32612, 32613, 0, 32619, 0,    32791,
                                         32868, 32899, 0,     57607, 57609, 0, 3341,  57667};
    return ids;
}

const CCommandEntry* FindCommand(int id) {
    const auto table = MainMenuCommands();
    const auto it =
        std::find_if(table.begin(), table.end(), [id](const CCommandEntry& e) { return e.id == id; });
    return it == table.end() ? nullptr : &*it;
}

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

bool RuleAllows(const CCommandEntry& entry, bool administrator, bool workbench) {
    switch (entry.rule) {
    case EnableRule::Always:
        return true;
    case EnableRule::NotAdmin:
        return !administrator;
    case EnableRule::AdminOnly:
        return administrator;
    case EnableRule::Workbench:
        return workbench;
    }
    return false;
}
