/*
 * Creates a data folder and checks existing ones. Create checks the password and the folder, and
 * refuses a folder that already holds a database file. It builds the databases, the
 * Administrator's account, folder and settings, the data folder's settings file and the package
 * schema in a staging folder inside the target, then moves them in with the administration
 * database last. On failure error_ holds the reason, and the staging folder and any emptied
 * folders made for the target are removed. AddPackageSchema adds the schema to a data folder, and
 * FindMissingParts lists what one lacks.
 */
#include "system/DataFolderSetup.h"

#include "database/MidAdminEx.h"
#include "database/SchemaBuilder.h"
#include "model/ShellServices.h"
#include "model/UserIds.h"
#include "model/UserInfo.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <vector>

namespace {

// Draws of the Administrator's folder name before giving up on one that the data folder lacks.
constexpr int kFolderDraws = 16;

// The entry of the folder that matches the name without regard to case, when there is one.
std::optional<QString> ExistingEntry(const QString& folder, const QString& name) {
    // A dangling link also counts, since QFileInfo::exists follows links and is false for a link
    // whose target is gone; the name is taken either way.
    const std::optional<QString> path = platform::ResolveInFolder(folder, name);
    if (path && (QFileInfo::exists(*path) || QFileInfo(*path).isSymLink()))
        return path;
    return std::nullopt;
}

QString AdministratorFileName() {
    return database::DatabaseFileName(database::DatabaseKind::Admin);
}

// Makes the missing folders of a path, shared with their group as the program's folders are, and
// removes them again, deepest first and only while they are empty, unless the work that needed
// them succeeded.
class MadeFolders {
public:
    explicit MadeFolders(const QString& folder) {
        // Walks up from the folder, collecting each path that does not exist yet, deepest first,
        // until it reaches one that exists or the root. For /a/b/c with only /a present, made_
        // holds /a/b/c and then /a/b.
        for (QString path = folder; !QFileInfo::exists(path) && !QFileInfo(path).isSymLink();) {
            made_.push_back(path);
            const QString parent = QFileInfo(path).path();
            if (parent == path)
                break;
            path = parent;
        }
        // Creates the folders shallowest first and stops at the first failure; Ok then reports
        // whether the folder itself ended up a directory.
        for (auto it = made_.crbegin(); it != made_.crend(); ++it)
            if (platform::MakeSharedFolder(*it) != platform::FileError::None)
                break;
        ok_ = QFileInfo(folder).isDir();
    }
    ~MadeFolders() {
        if (kept_)
            return;
        // rmdir removes only empty folders, deepest first, so a folder that gained content stays.
        for (const QString& path : made_)
            QDir().rmdir(path);
    }
    MadeFolders(const MadeFolders&) = delete;
    MadeFolders& operator=(const MadeFolders&) = delete;

    bool Ok() const { return ok_; }
    void Keep() { kept_ = true; }

private:
    std::vector<QString> made_;
    bool ok_ = false;
    bool kept_ = false;
};

// The package schema compiled into the program.
const QString kSchemaResource = QStringLiteral(":/xml/exambry.xsd");

// Writes the program's package schema to the path; false when it cannot be written whole.
bool WritePackageSchema(const QString& path) {
    // An unreadable or empty resource counts as a failure, so no empty schema file is written.
    const QByteArray bytes = CDataFolderSetup::PackageSchemaBytes();
    if (bytes.isEmpty())
        return false;
    QSaveFile file(path);
    return platform::WriteSaveFile(file, bytes);
}

// True when the settings file carries the default set.
bool HoldsDefaultSettings(const QString& path) {
    // WriteDefaultSettings reports nothing, so the presence of this one key of the default set is
    // taken as proof that the file was written.
    return platform::IniFile(path).HasKey(QStringLiteral("Spell Check Options"), QStringLiteral("IgnoreCap"));
}

} // namespace

QString CDataFolderSetup::NativeFolder(const QString& folder) {
    // A blank or whitespace-only name gives an empty string, which callers treat as no folder. Any
    // other name is made absolute against the current folder and cleaned, so "data/../x" becomes
    // the absolute path of x.
    if (folder.trimmed().isEmpty())
        return {};
    return QDir::cleanPath(QDir(platform::ToNativePath(folder)).absolutePath());
}

QString CDataFolderSetup::CheckAdministratorPassword(const QString& password) {
    // Returns the first reason for refusal, checked in this order, or an empty string when the
    // password is acceptable.
    if (password.isEmpty())
        return QStringLiteral("The password is empty.");
    if (password.size() < kMinimumPasswordLength)
        return QStringLiteral("The password must be at least %1 characters.").arg(kMinimumPasswordLength);
    if (password.size() > kMaximumPasswordLength)
        return QStringLiteral("The password must be at most %1 characters.").arg(kMaximumPasswordLength);
    if (password.front().isSpace())
        return QStringLiteral("The password must not begin with a blank.");
    if (password.back().isSpace())
        return QStringLiteral("The password must not end with a blank.");
    for (const QChar c : password)
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("The password must not hold control characters.");
    return {};
}

// Records the text for the caller and passes the status through, so each refusal is one return
// statement.
int CDataFolderSetup::Fail(int status, const QString& text) {
    error_ = text;
    return status;
}

int CDataFolderSetup::Create(const QString& folder, const QString& administratorPassword) {
    // Resets every result first, so a failed call leaves nothing from an earlier call.
    error_.clear();
    dataFolder_.clear();
    administratorFolder_.clear();
    dataFolderSettings_ = false;
    packageSchema_ = false;

    const QString refusal = CheckAdministratorPassword(administratorPassword);
    if (!refusal.isEmpty())
        return Fail(kPasswordRefused, refusal);
    const QString target = NativeFolder(folder);
    if (target.isEmpty())
        return Fail(kFailed, QStringLiteral("No data folder was given."));
    const QFileInfo info(target);
    // A link counts even when it is dangling, and a link to a folder passes as a folder.
    if ((info.exists() || info.isSymLink()) && !info.isDir())
        return Fail(kFailed, QStringLiteral("%1 is not a folder.").arg(target));

    QStringList present;
    // A database file of any kind, in any case of its name, makes the folder count as installed;
    // the message lists the names as they are on disk.
    for (const database::DatabaseKind kind : database::AllDatabaseKinds())
        if (const auto existing = ExistingEntry(target, database::DatabaseFileName(kind)))
            present << QFileInfo(*existing).fileName();
    if (!present.isEmpty())
        return Fail(kAlreadyInstalled,
                    QStringLiteral("The folder %1 holds a data folder already (%2). Nothing was changed.")
                        .arg(target, present.join(QStringLiteral(", "))));

    // Creates the target and its missing parents, which are removed again on any return before
    // Keep, as far as they are empty.
    MadeFolders made(target);
    if (!made.Ok())
        return Fail(kFailed, QStringLiteral("The folder %1 cannot be created.").arg(target));
    // The staging folder lies inside the target, so the final moves stay within one folder.
    // QTemporaryDir deletes it with anything left in it when Create returns, before made is
    // destroyed, so the made folders can be empty by then.
    QTemporaryDir staging(target + QStringLiteral("/.exambry-setup-XXXXXX"));
    if (!staging.isValid())
        return Fail(kFailed, QStringLiteral("Nothing can be written in the folder %1.").arg(target));

    if (!BuildInto(staging.path(), target, administratorPassword)) {
        // BuildInto has set error_; the drawn folder name is cleared because the staging folder
        // holding that folder is about to go.
        administratorFolder_.clear();
        return kFailed;
    }

    // The administration database goes last: its presence marks a complete data folder.
    QStringList names;
    for (const database::DatabaseKind kind : database::AllDatabaseKinds())
        if (kind != database::DatabaseKind::Admin)
            names << database::DatabaseFileName(kind);
    // A settings file or schema that BuildInto found already in the target was not staged, so it
    // is not moved.
    if (dataFolderSettings_)
        names << kSettingsFileName;
    if (packageSchema_)
        names << PackageSchemaFileName();
    names << platform::StripSeparator(administratorFolder_) << AdministratorFileName();
    if (!MoveAll(staging.path(), target, names)) {
        administratorFolder_.clear();
        return kFailed;
    }
    // Only now do the made folders stay; the staging folder still goes when Create returns.
    made.Keep();
    dataFolder_ = target;
    return kCreated;
}

bool CDataFolderSetup::BuildInto(const QString& staging, const QString& target, const QString& password) {
    // The administration database must be built before SetUpAdministrator, which opens it and
    // reads the Administrator's row from it.
    for (const database::DatabaseKind kind : database::AllDatabaseKinds()) {
        const QString name = database::DatabaseFileName(kind);
        QString reason;
        if (!database::BuildDatabaseFile(kind, QDir(staging).filePath(name), {}, &reason)) {
            error_ = QStringLiteral("The database %1 could not be built: %2").arg(name, reason);
            return false;
        }
    }
    if (!SetUpAdministrator(staging, target, password))
        return false;

    // The data folder's own settings file; one that is there already is left as it is.
    if (!ExistingEntry(target, kSettingsFileName)) {
        const QString path = QDir(staging).filePath(kSettingsFileName);
        WriteDefaultSettings(path, staging + u'/', administratorFolder_);
        if (!HoldsDefaultSettings(path)) {
            error_ = QStringLiteral("The settings file %1 could not be written.").arg(kSettingsFileName);
            return false;
        }
        // The flag is set only after the check, so Create moves only a settings file that was
        // really written.
        dataFolderSettings_ = true;
    }

    // The package schema; one that is there already is left as it is.
    if (!ExistingEntry(target, PackageSchemaFileName())) {
        if (!WritePackageSchema(QDir(staging).filePath(PackageSchemaFileName()))) {
            error_ = QStringLiteral("The schema file %1 could not be written.").arg(PackageSchemaFileName());
            return false;
        }
        packageSchema_ = true;
    }
    return true;
}

QString CDataFolderSetup::PackageSchemaFileName() {
    return QStringLiteral("exambry.xsd");
}

QByteArray CDataFolderSetup::PackageSchemaBytes() {
    QFile file(kSchemaResource);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int CDataFolderSetup::AddPackageSchema(const QString& folder) {
    error_.clear();
    const QString target = NativeFolder(folder);
    if (target.isEmpty() || !QFileInfo(target).isDir())
        return Fail(kSchemaFailed,
                    QStringLiteral("The folder %1 does not exist.").arg(target.isEmpty() ? folder : target));
    const auto admin = ExistingEntry(target, AdministratorFileName());
    // The administration database marks a data folder, as Create moves it in last; a folder of
    // that name does not count.
    if (!admin || !QFileInfo(*admin).isFile())
        return Fail(kSchemaFailed, QStringLiteral("The folder %1 holds no data folder (%2 is missing).")
                                       .arg(target, AdministratorFileName()));
    // A schema already there, in any case of its name, is left as it is.
    if (ExistingEntry(target, PackageSchemaFileName()))
        return kSchemaPresent;
    if (!WritePackageSchema(QDir(target).filePath(PackageSchemaFileName())))
        return Fail(kSchemaFailed, QStringLiteral("The schema file %1 could not be written in the folder %2.")
                                       .arg(PackageSchemaFileName(), target));
    return kSchemaAdded;
}

bool CDataFolderSetup::SetUpAdministrator(const QString& staging, const QString& target,
                                          const QString& password) {
    const QString folder = staging + u'/';
    CMidAdminEx admin;
    if (admin.OpenInFolder(folder) != 1) {
        error_ = QStringLiteral("The administration database could not be opened.");
        return false;
    }
    CUserInfo administrator;
    administrator.SetUserId(user_id::kAdministrator);
    // The Administrator's row must already be in the freshly built database; this method only
    // fills in its folder and password.
    if (admin.GetAdminRecordByUserID(administrator) != 1) {
        error_ =
            QStringLiteral("The Administrator's account is missing from %1.").arg(AdministratorFileName());
        return false;
    }

    // A folder name that neither the staging folder nor the data folder holds.
    QString userFolder;
    // Up to kFolderDraws names are drawn. A name is kept only when the data folder has no entry of
    // that name in any case and the folder can be made in staging. An empty draw ends the search
    // at once.
    for (int draw = 0; draw < kFolderDraws && userFolder.isEmpty(); ++draw) {
        const QString path = admin.MakeUserFolderPath(folder);
        if (path.isEmpty())
            break;
        // The part of the drawn path after the staging prefix, which is the form stored in the
        // account.
        const QString relative = path.mid(folder.size());
        if (!ExistingEntry(target, platform::StripSeparator(relative)) &&
            platform::MakeSharedFolder(platform::ToNativePath(path)) == platform::FileError::None)
            userFolder = relative;
    }
    if (userFolder.isEmpty()) {
        error_ = QStringLiteral("The Administrator's folder could not be created.");
        return false;
    }
    administratorFolder_ = userFolder;

    administrator.SetUserPath(userFolder);
    administrator.SetTypedPassword(password); // always hashed on its way into the row
    if (admin.UpdateAdminRecord(administrator, CMidAdmin::kAccountFields) != 1) {
        error_ = QStringLiteral("The Administrator's account could not be written.");
        return false;
    }
    // Closed before the settings are written and before Create moves the database file.
    admin.Close();

    const QString settings = platform::ToNativePath(folder + userFolder + kSettingsFileName);
    WriteDefaultSettings(settings, folder, userFolder);
    if (!HoldsDefaultSettings(settings)) {
        error_ = QStringLiteral("The Administrator's settings file could not be written.");
        return false;
    }
    return true;
}

platform::FileError CDataFolderSetup::MoveIntoPlace(const QString& source, const QString& target) {
    return platform::RenameNoReplace(source, target);
}

bool CDataFolderSetup::MoveAll(const QString& staging, const QString& target, const QStringList& names) {
    const QDir from(staging);
    const QDir to(target);
    QStringList moved;
    // Names are moved in the order given, so the administration database, listed last by Create,
    // arrives only after every other part.
    for (const QString& name : names) {
        // Another name of the same letters counts as taken, as it does for the program.
        platform::FileError result = platform::FileError::TargetExists;
        if (!ExistingEntry(target, name))
            result = MoveIntoPlace(from.filePath(name), to.filePath(name));
        if (result == platform::FileError::None) {
            moved << name;
            continue;
        }
        error_ = result == platform::FileError::TargetExists
                     ? QStringLiteral("%1 appeared in the folder %2 meanwhile.").arg(name, target)
                     : QStringLiteral("%1 could not be moved into the folder %2.").arg(name, target);
        // Back into the staging folder, which is removed with everything in it.
        for (auto it = moved.crbegin(); it != moved.crend(); ++it) {
            if (MoveIntoPlace(to.filePath(*it), from.filePath(*it)) == platform::FileError::None)
                continue;
            const QString path = to.filePath(*it);
            // A link that took the place of a moved folder goes as a link, its target untouched.
            if (platform::IsInsideFolderWithoutLinks(target, path) && QFileInfo(path).isDir())
                QDir(path).removeRecursively();
            else
                QFile::remove(path);
        }
        // error_ names only the first part that failed; the parts after it were never moved.
        return false;
    }
    return true;
}

// Returns a readable name for each missing part, or an empty list for a complete data folder; a
// folder that does not exist yields just that one item.
QStringList CDataFolderSetup::FindMissingParts(const QString& folder) {
    const QString target = NativeFolder(folder);
    if (target.isEmpty() || !QFileInfo(target).isDir())
        return {QStringLiteral("the folder %1").arg(target.isEmpty() ? folder : target)};

    QStringList missing;
    for (const database::DatabaseKind kind : database::AllDatabaseKinds()) {
        const QString name = database::DatabaseFileName(kind);
        const auto path = ExistingEntry(target, name);
        // A database counts only as a regular file or a link to one.
        if (!path || !QFileInfo(*path).isFile())
            missing << name;
    }
    if (!ExistingEntry(target, kSettingsFileName))
        missing << kSettingsFileName;
    if (!ExistingEntry(target, PackageSchemaFileName()))
        missing << PackageSchemaFileName();

    const auto adminFile = ExistingEntry(target, AdministratorFileName());
    // Without the administration database, which is already listed above, the account and folder
    // checks are skipped.
    if (!adminFile)
        return missing;
    CMidAdmin admin;
    CUserInfo administrator;
    administrator.SetUserId(user_id::kAdministrator);
    // An unreadable database and a missing account row give the same single item, and the later
    // checks are skipped.
    if (admin.Open(*adminFile) != 1 || admin.GetAdminRecordByUserID(administrator) != 1) {
        missing << QStringLiteral("the Administrator's account in %1").arg(AdministratorFileName());
        return missing;
    }
    if (administrator.GetStoredPasswordHash().isEmpty())
        missing << QStringLiteral("the Administrator's password");
    const QString name = platform::StripSeparator(administrator.GetUserPath());
    // A stored folder name that is not a plain name is reported missing without a lookup.
    const auto userFolder = platform::IsPlainFileName(name) ? ExistingEntry(target, name) : std::nullopt;
    if (!userFolder || !QFileInfo(*userFolder).isDir()) {
        missing << QStringLiteral("the Administrator's folder \"%1\"")
                       .arg(platform::ToNativePath(administrator.GetUserPath()));
        // The settings file is checked only when the folder itself is there.
        return missing;
    }
    if (!ExistingEntry(*userFolder, kSettingsFileName))
        missing << QStringLiteral("the Administrator's settings file \"%1%2\"")
                       .arg(platform::ToNativePath(administrator.GetUserPath()), kSettingsFileName);
    return missing;
}
