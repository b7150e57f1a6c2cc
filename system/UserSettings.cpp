/*
 * Reads, writes and deletes keys in the settings file of a folder, and builds the user,
 * Administrator and startup-folder accesses on those three. Every access resolves the file again
 * from the folder. With no folder or no resolvable file, reads give an empty string and writes and
 * deletes give false. The startup folder's file also names the data folder, which is returned
 * cleaned and ending in a separator.
 */
#include "system/UserSettings.h"

#include "model/ShellServices.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "system/BankSystem.h"

#include <QDir>

namespace {

const QString kStartupSection = QStringLiteral("Exambry for Windows");

// The settings file of a folder; empty without a folder.
QString SettingsFileIn(const QString& folder) {
    if (folder.isEmpty())
        return {};
    // The folder is made native before the file name is resolved in it; when nothing resolves, the
    // path is empty.
    return platform::ResolveInFolder(platform::ToNativePath(folder), kSettingsFileName).value_or(QString());
}

QString UserFolderOf(const CBankSystem* system, const QString& folder) {
    // An explicit folder wins, then the system's user folder; with neither, the result is empty
    // and every access fails.
    if (!folder.isEmpty())
        return folder;
    return system ? system->GetSettingsFolders().userFolder : QString();
}

} // namespace

QString ReadSettingInFolder(const QString& folder, const QString& section, const QString& key) {
    const QString file = SettingsFileIn(folder);
    if (file.isEmpty())
        return {};
    // Values are cut to kSettingValueLimit characters, so longer stored text is read only in part.
    return platform::IniFile(file).GetString(section, key).left(kSettingValueLimit);
}

bool WriteSettingInFolder(const QString& folder, const QString& section, const QString& key,
                          const QString& value) {
    const QString file = SettingsFileIn(folder);
    return !file.isEmpty() && platform::IniFile(file).WriteString(section, key, value);
}

bool DeleteSettingInFolder(const QString& folder, const QString& section, const QString& key) {
    const QString file = SettingsFileIn(folder);
    return !file.isEmpty() && platform::IniFile(file).DeleteKey(section, key);
}

QString ReadUserSetting(const CBankSystem* system, const QString& section, const QString& key,
                        const QString& folder) {
    return ReadSettingInFolder(UserFolderOf(system, folder), section, key);
}

int WriteUserSetting(const CBankSystem* system, const QString& section, const QString& key,
                     const QString& value, const QString& folder) {
    // The write's success is dropped, so the result is always 1.
    WriteSettingInFolder(UserFolderOf(system, folder), section, key, value);
    return 1;
}

QString ReadAdministratorSetting(const CBankSystem* system, const QString& section, const QString& key) {
    if (!system)
        return {};
    return ReadSettingInFolder(system->GetSettingsFolders().administratorFolder, section, key);
}

QString DataFolderOfStartupFolder(const QString& startFolder) {
    // Example: start folder App with a stored relative Data gives App/Data plus a separator; with
    // no stored value the start folder itself is returned.
    const QString start = platform::AppendSeparator(QDir::cleanPath(startFolder));
    QString value = ReadSettingInFolder(start, kStartupSection, QStringLiteral("DataBasePath")).trimmed();
    if (value.isEmpty()) {
        value = start;
    } else {
        // Stored with "\" separators. The letter case stays: the file system tells names apart by case.
        value = platform::ToNativePath(value);
        // Only a relative path is joined to the start folder; an absolute one is kept as stored.
        if (QDir::isRelativePath(value))
            value = start + value;
    }
    return platform::AppendSeparator(QDir::cleanPath(value));
}

int WriteDataBasePath(const QString& value, const QString& settingsFile) {
    const QString file = platform::ResolveFilePath(platform::ToNativePath(settingsFile));
    // The value is written as given, without the native-path or separator handling applied on
    // reading.
    return platform::IniFile(file).WriteString(kStartupSection, QStringLiteral("DataBasePath"), value) ? 1
                                                                                                       : 0;
}

QString ReadOnlineTestPath(const CBankSystem* system) {
    return ReadUserSetting(system, kStartupSection, QStringLiteral("ExambryOnlineTestPath"));
}

int WriteOnlineTestPath(const CBankSystem* system, const QString& path) {
    return WriteUserSetting(system, kStartupSection, QStringLiteral("ExambryOnlineTestPath"), path);
}
