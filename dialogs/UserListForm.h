#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class CBankSystem;
class CMidMainBankEx;
class CUserArray;
class CUserInfo;

// The rules of the Administrator's "User List" dialog. It works on the system object's user list
// in memory: Add, Edit, Delete and Reset Login only mark the accounts (new, modified, deleted, login
// reset); the administration database takes the marks when Refresh saves them or when the opener
// saves after OK. The rows are the accounts in ascending order of name, as the sorted list control
// shows them; one row at most is selected, and every command but Add and Refresh acts on it.
class CUserListForm {
public:
    // Runs the Edit User dialog on the account (new: an account being added) with the list searched
    // for duplicate names: IDOK or IDCANCEL.
    using EditUserRunner = std::function<int(CUserInfo& user, const CUserArray* users, bool newUser)>;

    // Results of the commands besides 1 (done).
    static constexpr int kNothingSelected = 2;
    static constexpr int kDeclined = 3; // the user cancelled or answered No
    static constexpr int kNotAllowed = 4;
    static constexpr int kOwnsFiles = 5;
    static constexpr int kOwnsMiscFiles = 6;
    static constexpr int kInstructionCountUnreadable = 7;
    static constexpr int kOwnsInstructions = 8;
    static constexpr int kLinkedFolder = 9;
    static constexpr int kNotInList = 10;
    static constexpr int kSaveFailed = 11;
    static constexpr int kReloadFailed = 12;

    static constexpr int kColumnCount = 4;
    inline static const QStringList kColumnHeadings{QStringLiteral("User"), QStringLiteral("Date Login"),
                                                    QStringLiteral("Date Logout"), QStringLiteral("Status")};
    static constexpr int kColumnWidths[kColumnCount] = {120, 120, 120, 76};
    inline static const QString kLoggedInStatus = QStringLiteral("Login");

    inline static const QString kDeleteQuestion = QStringLiteral("Do you want to delete the selected user?");
    inline static const QString kResetQuestion =
        QStringLiteral("Do you want to reset the login status for the selected user?");
    inline static const QString kSaveQuestion = QStringLiteral("Do you want to save changes?");
    inline static const QString kSaveFailedMessage =
        QStringLiteral("Error updating user list to administration database.");
    inline static const QString kNotInListMessage =
        QStringLiteral("Error deleting user from user array. (Internal error)");
    inline static const QString kInstructionCountMessage =
        QStringLiteral("Error retrieving instruction record total count.");

    // The settings file that an account's folder may still hold when it is deleted.
    inline static const QString kUserSettingsFile = QStringLiteral("ExambryWIN.ini");

    void SetUserList(CUserArray* users) { users_ = users; }
    // The data folder (native, as the system object has it).
    void SetDataFolder(const QString& folder) { dataFolder_ = folder; }
    void SetMainDatabase(CMidMainBankEx* database) { mainDatabase_ = database; }
    void SetBankSystem(CBankSystem* system) { system_ = system; }
    void SetEditUserRunner(EditUserRunner runner) { runEditUser_ = std::move(runner); }

    // The rows from the user list (accounts marked deleted are left out), nothing selected.
    void FillRows();
    int GetRowCount() const { return static_cast<int>(rows_.size()); }
    CUserInfo* GetRowUser(int row) const;
    // The four texts of a row: name, last login, last logout, "Login" while a signature is held.
    QStringList GetRowTexts(int row) const;

    // Selects a row (-1: none).
    void Select(int row);
    int GetSelectedRow() const { return selected_; }
    // Buttons of the selected row: the Administrator cannot be deleted or reset; a logged-in
    // account can only be reset; any other can be edited and deleted. Nothing selected: none.
    bool CanEdit() const;
    bool CanDelete() const;
    bool CanResetLogin() const;

    int Add();
    int Edit();
    int Delete();
    int ResetLogin();
    // Saves the changes when the user wants, then reloads the list from the administration database
    // (keeping the current user) and fills the rows again; No drops the changes through the reload.
    int Refresh();

    // Some account was changed while the dialog was open (never cleared).
    bool IsChanged() const { return changedSinceOpening_; }
    bool HasUnsavedChanges() const { return unsavedChanges_; }

private:
    CUserInfo* SelectedUser() const;
    void MarkChanged();
    // The ownership checks of an account stored in the database, each refusing with its message: 1
    // when the account owns nothing that keeps it.
    int CheckOwnsNothing(const CUserInfo& user) const;
    int CheckFolder(const CUserInfo& user) const;
    // The position at which the sorted list control puts a row of that name.
    int SortedPosition(const QString& name) const;

    CUserArray* users_ = nullptr;
    QString dataFolder_;
    CMidMainBankEx* mainDatabase_ = nullptr;
    CBankSystem* system_ = nullptr;
    EditUserRunner runEditUser_;
    std::vector<CUserInfo*> rows_;
    int selected_ = -1;
    bool unsavedChanges_ = false;
    bool changedSinceOpening_ = false;
};
