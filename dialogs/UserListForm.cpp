/*
 * Runs the User List commands on the user list in memory. It keeps rows_, pointers to the
 * non-deleted accounts in case-insensitive name order, and selected_, an index into rows_ or -1.
 * Add, Edit, Delete and ResetLogin set the account's marks and call MarkChanged. Delete first
 * checks, through CheckOwnsNothing and CheckFolder, that a stored account keeps no files, linked
 * folder or instructions. Refresh is the only method that writes to the administration database,
 * after which it reloads the list and rebuilds rows_. Each refusal shows its message through
 * Refuse and returns a status constant.
 */
#include "dialogs/UserListForm.h"

#include "database/MidAdminEx.h"
#include "database/MidMainBankEx.h"
#include "model/RecordLists.h"
#include "model/UserInfo.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "system/BankSystem.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <memory>

namespace {

// Shows the text in an OK box and passes the status back, so a refusal is a single return.
int Refuse(const QString& text, int result) {
    platform::Prompt().Ok(text);
    return result;
}

// Compares the name itself, ignoring case, so "administrator" is refused by Delete even without
// the administrator flag.
bool IsAdministratorName(const QString& name) {
    return name.compare(QStringLiteral("Administrator"), Qt::CaseInsensitive) == 0;
}

} // namespace

void CUserListForm::FillRows() {
    rows_.clear();
    selected_ = -1;
    if (!users_)
        return;
    // Each account is inserted at its sorted position, so the rows stay ascending. Equal names
    // keep the list's order because SortedPosition passes over equal names.
    for (CUserInfo& user : *users_) {
        if (!user.GetDeleted())
            rows_.insert(rows_.begin() + SortedPosition(user.GetName()), &user);
    }
}

int CUserListForm::SortedPosition(const QString& name) const {
    int position = 0;
    // Using <= 0 places a name after all equal ones. For example, with rows "ann" and "Bob", the
    // name "bob" goes to position 2.
    while (position < GetRowCount() && rows_[position]->GetName().compare(name, Qt::CaseInsensitive) <= 0)
        ++position;
    return position;
}

CUserInfo* CUserListForm::GetRowUser(int row) const {
    // Any row out of range, -1 included, gives null, which every caller takes as no selection.
    return row >= 0 && row < GetRowCount() ? rows_[row] : nullptr;
}

QStringList CUserListForm::GetRowTexts(int row) const {
    const CUserInfo* user = GetRowUser(row);
    if (!user)
        return {};
    return {user->GetName(), user->GetLastLoginDate(), user->GetLogoutTime(),
            user->HasSignatureLogin() ? kLoggedInStatus : QString()};
}

void CUserListForm::Select(int row) {
    selected_ = GetRowUser(row) ? row : -1;
}

CUserInfo* CUserListForm::SelectedUser() const {
    return GetRowUser(selected_);
}

bool CUserListForm::CanEdit() const {
    const CUserInfo* user = SelectedUser();
    // The Administrator can be edited even while logged in; other accounts only while not logged
    // in.
    return user && (user->IsAdministrator() || !user->HasSignatureLogin());
}

bool CUserListForm::CanDelete() const {
    const CUserInfo* user = SelectedUser();
    return user && !user->IsAdministrator() && !user->HasSignatureLogin();
}

bool CUserListForm::CanResetLogin() const {
    const CUserInfo* user = SelectedUser();
    return user && !user->IsAdministrator() && user->HasSignatureLogin();
}

void CUserListForm::MarkChanged() {
    unsavedChanges_ = true;
    changedSinceOpening_ = true;
}

int CUserListForm::Add() {
    if (!users_ || !runEditUser_)
        return kNotAllowed;
    auto user = std::make_unique<CUserInfo>();
    // The added mark makes a later Delete take the account out of the list instead of marking it
    // deleted.
    user->SetAdded(1);
    // If the user declines, the unique_ptr frees the account, which never reaches the list.
    if (runEditUser_(*user, users_, true) != platform::IDOK)
        return kDeclined;
    // The selected account is taken before the insertion, because inserting ahead of it shifts its
    // index.
    CUserInfo* selected = SelectedUser();
    CUserInfo* added = user.get();
    users_->Add(std::move(user));
    rows_.insert(rows_.begin() + SortedPosition(added->GetName()), added);
    // The selection stays on its account, which may have moved down by one row.
    if (selected)
        selected_ = static_cast<int>(std::find(rows_.begin(), rows_.end(), selected) - rows_.begin());
    MarkChanged();
    return 1;
}

int CUserListForm::Edit() {
    CUserInfo* user = SelectedUser();
    if (!user)
        return kNothingSelected;
    if (!user->IsAdministrator() && user->HasSignatureLogin())
        return kNotAllowed;
    if (!runEditUser_)
        return kNotAllowed;
    // The name and the modified mark are saved so that a cancelled Edit User can restore them.
    const QString oldName = user->GetName();
    const int oldModified = user->GetModified();
    user->SetModified(1);
    if (runEditUser_(*user, users_, false) != platform::IDOK) {
        user->SetModified(oldModified);
        user->SetName(oldName);
        return kDeclined;
    }
    user->SetModified(1);
    MarkChanged();
    return 1;
}

int CUserListForm::Delete() {
    CUserInfo* user = SelectedUser();
    if (!user)
        return kNothingSelected;
    // The Administrator is refused by its name or by its flag.
    if (IsAdministratorName(user->GetName()) || user->IsAdministrator())
        return kNotAllowed;
    // An account added in this session skips the ownership and login checks.
    if (!user->GetAdded()) {
        const int owned = CheckOwnsNothing(*user);
        if (owned != 1)
            return owned;
        if (user->HasSignatureLogin())
            return kNotAllowed;
    }
    if (platform::Prompt().YesNo(kDeleteQuestion) != platform::IDYES)
        return kDeclined;
    // An added account is taken out of the list; a stored one is only marked deleted, so the saved
    // record can be dropped later.
    if (user->GetAdded()) {
        if (!users_ || users_->Remove(user) != 1)
            return Refuse(kNotInListMessage, kNotInList);
    } else {
        user->SetDeleted(1);
    }
    const int row = selected_;
    rows_.erase(rows_.begin() + row);
    MarkChanged();
    // The selection moves to the row that took the deleted one's place, or to the last row. For
    // example, with 5 rows, deleting row 4 selects row 3, and deleting row 1 selects the new row
    // 1.
    selected_ = rows_.empty() ? -1 : std::min(row, GetRowCount() - 1);
    return 1;
}

int CUserListForm::CheckOwnsNothing(const CUserInfo& user) const {
    const int folderStatus = CheckFolder(user);
    if (folderStatus != 1)
        return folderStatus;
    // With no main database the count is -1, which is refused as unreadable.
    const int instructions = mainDatabase_ ? mainDatabase_->CountUserInstructions(user.GetUserId()) : -1;
    if (instructions < 0)
        return Refuse(kInstructionCountMessage, kInstructionCountUnreadable);
    if (instructions > 0)
        return Refuse(
            QStringLiteral("The selected user \"%1\" still owns %2 instruction(s).\nUnable to delete "
                           "the selected user.")
                .arg(user.GetName())
                .arg(instructions),
            kOwnsInstructions);
    return 1;
}

// Only a folder directly inside the data folder is looked into, never through a link, and never
// below its own entries. A stored folder of another shape is not the data folder's to judge: the
// save leaves such a folder alone.
int CUserListForm::CheckFolder(const CUserInfo& user) const {
    const QString name = platform::StripSeparator(user.GetUserPath());
    if (!platform::IsPlainFileName(name))
        return 1;
    const QString dataFolder = platform::ToNativePath(dataFolder_);
    const std::optional<QString> folder = platform::ResolveInFolder(dataFolder, name);
    // A missing path or one that is not a folder gives 1, so no folder check refuses the account.
    if (!folder || !QFileInfo(*folder).isDir())
        return 1;
    if (QFileInfo(*folder).isSymLink() || !platform::IsInsideFolderWithoutLinks(dataFolder, *folder))
        return Refuse(platform::LinkedFolderMessage(dataFolder_ + user.GetUserPath()), kLinkedFolder);

    // Hidden and system entries are listed too, so no entry escapes the checks below.
    const QStringList entries = QDir(*folder).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    const auto anyMatches = [&entries](const QString& pattern) {
        return std::any_of(entries.begin(), entries.end(),
                           [&pattern](const QString& entry) { return QDir::match(pattern, entry); });
    };
    const bool itemBanks = anyMatches(QStringLiteral("I*.MDB"));
    const bool tests = anyMatches(QStringLiteral("T*.MDB"));
    if (itemBanks || tests) {
        // For example, a folder holding both I*.MDB and T*.MDB files is named as "Item Bank and
        // Test".
        const QString kinds = itemBanks && tests ? QStringLiteral("Item Bank and Test")
                              : itemBanks        ? QStringLiteral("Item Bank")
                                                 : QStringLiteral("Test");
        return Refuse(QStringLiteral("The selected user \"%1\" still owns %2 file(s).\nUnable to delete the "
                                     "selected user.")
                          .arg(user.GetName(), kinds),
                      kOwnsFiles);
    }
    for (const QString& entry : entries) {
        // Any entry other than the settings file, compared ignoring case, keeps the account.
        if (entry.compare(kUserSettingsFile, Qt::CaseInsensitive) != 0)
            return Refuse(QStringLiteral("The selected user \"%1\" still owns misc. files or directories.\n"
                                         "Unable to delete the selected user.")
                              .arg(user.GetName()),
                          kOwnsMiscFiles);
    }
    return 1;
}

int CUserListForm::ResetLogin() {
    CUserInfo* user = SelectedUser();
    if (!user)
        return kNothingSelected;
    if (user->IsAdministrator())
        return kNotAllowed;
    if (platform::Prompt().YesNo(kResetQuestion) != platform::IDYES)
        return kDeclined;
    user->SetModified(1);
    user->SetResetLogin(1);
    // Clearing the signature ends the logged-in state, so CanEdit and CanDelete allow the account
    // again.
    user->SetSignatureLogin(QString());
    MarkChanged();
    return 1;
}

int CUserListForm::Refresh() {
    if (!users_ || !system_ || !system_->GetAdminDatabase())
        return kNotAllowed;
    if (unsavedChanges_) {
        // The flag is cleared before the question, so answering No drops the edits: the reload
        // below replaces them.
        unsavedChanges_ = false;
        if (platform::Prompt().YesNo(kSaveQuestion) == platform::IDYES &&
            system_->GetAdminDatabase()->ApplyUserListChanges(*users_, dataFolder_) != 1) {
            unsavedChanges_ = true; // the edits stay in memory, unsaved
            return Refuse(kSaveFailedMessage, kSaveFailed);
        }
    }
    // The reload runs even after No or when there was nothing to save. A failed reload shows no
    // message and is reported only by kReloadFailed.
    const int loaded = system_->LoadUserList(true);
    FillRows();
    return loaded == 1 ? 1 : kReloadFailed;
}
