/*
 * Builds a data folder in a temporary folder through the installer code, and offers paths into it
 * and a way to add users through the administration database code; a failed build is reported and
 * leaves the fixture invalid.
 */
#include "tests/support/datafolder/DataFolderFixture.h"

#include "database/MidAdminEx.h"
#include "model/PasswordHash.h"
#include "model/RecordLists.h"
#include "model/ShellServices.h"
#include "model/UserInfo.h"
#include "platform/Paths.h"
#include "system/DataFolderSetup.h"
#include "system/DataPaths.h"

#include <gtest/gtest.h>
#include <memory>
#include <utility>

namespace testing_support {

DataFolderFixture::DataFolderFixture(QString administratorPassword)
    : folder_(dir_.filePath(QStringLiteral("data")) + u'/'), password_(std::move(administratorPassword)) {
    // Lowered before the setup so that the Administrator's password, and any later one, is hashed
    // at the least cost.
    password::SetHashCost(password::MinimumHashCost());
    if (!dir_.isValid()) {
        ADD_FAILURE() << "No temporary folder for the data folder.";
        return;
    }
    CDataFolderSetup setup;
    if (setup.Create(folder_, password_) != CDataFolderSetup::kCreated) {
        ADD_FAILURE() << "The data folder was not made: " << setup.GetErrorText().toStdString();
        return;
    }
    administratorFolder_ = setup.GetAdministratorFolder();
    valid_ = true;
}

QString DataFolderFixture::FilePath(const QString& relative) const {
    // A path with no existing match falls back to the plain joined path, so a file not yet made
    // can still be named.
    return data_paths::Resolve(folder_, relative).value_or(platform::ToNativePath(folder_ + relative));
}

QString DataFolderFixture::AdministratorSettingsFile() const {
    return platform::ResolveFilePath(
        platform::ToNativePath(folder_ + administratorFolder_ + kSettingsFileName));
}

int DataFolderFixture::AddUser(const QString& name, const QString& password) const {
    CMidAdminEx admin;
    EXPECT_EQ(admin.Open(FilePath(QStringLiteral("ADMIN.mdb"))), 1);
    CUserArray users;
    auto user = std::make_unique<CUserInfo>();
    user->SetName(name);
    user->SetTypedPassword(password);
    user->SetAdded(1);
    // The list owns the record after the move; this pointer reads the id the record holds once the
    // changes are applied.
    CUserInfo* added = user.get();
    users.Add(std::move(user));
    EXPECT_EQ(admin.ApplyUserListChanges(users, Folder()), 1);
    return added->GetUserId();
}

} // namespace testing_support
