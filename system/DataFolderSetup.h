#pragma once

#include "platform/Files.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The installer step: a new data folder holding the three system databases ("ADMIN.mdb",
// "MAIN.mdb", "TLIST.mdb") in the newest layout, the five templates new item banks, tests, online
// tests, backup tests and instruction backups are copied from, the two report databases, the data
// folder's own settings file with the default set, the schema XML test packages are validated
// against ("exambry.xsd"), and the Administrator's account (user id 0) with its password, its
// folder and a settings file holding the defaults.
//
// Folders it makes are shared with their group (read, write and search less the process's
// file-mode mask, and set-group-id), and files are made under that mask: under the program's
// mask (platform::kSharedFileMask) everything is the owner's and the group's alone.
//
// Everything is built in a hidden staging folder inside the data folder and then moved into place,
// "ADMIN.mdb" last, so that a data folder holding the administration database is complete. A
// folder that holds a database of a data folder already is refused, and a failure leaves the
// folder as it was found (one that did not exist is removed again).
class CDataFolderSetup {
public:
    // Results of Create.
    static constexpr int kFailed = 0;
    static constexpr int kCreated = 1;
    static constexpr int kAlreadyInstalled = 2;
    static constexpr int kPasswordRefused = 3;

    // The account password rules of the program's user dialogs; the login takes no longer text.
    static constexpr int kMinimumPasswordLength = 2;
    static constexpr int kMaximumPasswordLength = 20;

    CDataFolderSetup() = default;
    virtual ~CDataFolderSetup() = default;
    CDataFolderSetup(const CDataFolderSetup&) = delete;
    CDataFolderSetup& operator=(const CDataFolderSetup&) = delete;

    // The folder as an absolute native path without a trailing separator ("\" separators are
    // taken too); empty for an empty text.
    static QString NativeFolder(const QString& folder);

    // Why a typed password cannot become the Administrator's; empty when it can.
    static QString CheckAdministratorPassword(const QString& password);

    // Creates the data folder (missing parent folders too) with the Administrator's password, which
    // is stored only as its hash. 1; 2 when the folder holds a data folder's database already; 3
    // when the password breaks the rules; 0 when a step failed. GetErrorText says why.
    int Create(const QString& folder, const QString& administratorPassword);

    // The reason of the last refusal or failure; empty after success.
    const QString& GetErrorText() const { return error_; }
    // After success: the data folder, absolute and native, without a trailing separator.
    const QString& GetDataFolder() const { return dataFolder_; }
    // After success: the Administrator's folder relative to the data folder ("U1234567\").
    const QString& GetAdministratorFolder() const { return administratorFolder_; }

    // Results of AddPackageSchema.
    static constexpr int kSchemaFailed = 0;
    static constexpr int kSchemaAdded = 1;
    static constexpr int kSchemaPresent = 2;

    // The schema file's name in the data folder.
    static QString PackageSchemaFileName();
    // The package schema the program carries, as it is installed.
    static QByteArray PackageSchemaBytes();

    // Adds the package schema to an existing data folder that lacks it (a folder made before the
    // schema was part of it): 1 when it was added, 2 when the folder holds one already (left as it
    // is), 0 when the folder is no data folder or the file cannot be written; GetErrorText says why.
    int AddPackageSchema(const QString& folder);

    // What the data folder lacks of what Create makes, one line each ("ADMIN.mdb", "the
    // Administrator's password", ...); empty when nothing is missing. File names are matched
    // without regard to case.
    static QStringList FindMissingParts(const QString& folder);

protected:
    // Moves one built file or folder from the staging folder into the data folder, or back when a
    // later move fails. Virtual so that a test can make a move fail.
    virtual platform::FileError MoveIntoPlace(const QString& source, const QString& target);

private:
    int Fail(int status, const QString& text);
    bool BuildInto(const QString& staging, const QString& target, const QString& password);
    bool SetUpAdministrator(const QString& staging, const QString& target, const QString& password);
    bool MoveAll(const QString& staging, const QString& target, const QStringList& names);

    QString error_;
    QString dataFolder_;
    QString administratorFolder_;
    bool dataFolderSettings_ = false; // the data folder's own settings file is among the built files
    bool packageSchema_ = false;      // the package schema is among the built files
};
