#pragma once

#include <QString>

class CBankSystem;

// The settings files of a login: every user has "ExambryWIN.ini" in his folder under the data
// folder; the Administrator's file holds the defaults that other users fall back on. Values are
// text of at most 255 characters; a missing file or key reads as the empty text.

// Where the settings files of a login are (native folders). An empty folder means there is no
// such file (nobody logged in, or a stored folder that does not lie in the data folder): reads give
// the empty text and writes do nothing.
struct CSettingsFolders {
    QString dataFolder;
    QString userFolder;
    QString administratorFolder;
};

// The longest value a read gives.
inline constexpr int kSettingValueLimit = 255;

// Reads a key of "ExambryWIN.ini" in the folder (matched without regard to case): at most 255
// characters, empty when the folder is empty or the key is missing.
QString ReadSettingInFolder(const QString& folder, const QString& section, const QString& key);
// Writes a key of "ExambryWIN.ini" in the folder, creating the file: true when written.
bool WriteSettingInFolder(const QString& folder, const QString& section, const QString& key,
                          const QString& value);
// Takes a key out of "ExambryWIN.ini" in the folder: true when the file no longer holds it.
bool DeleteSettingInFolder(const QString& folder, const QString& section, const QString& key);

// ReadSettingInFolder in the folder when one is given, else in the logged-in user's folder of the
// system object (empty without a system object or a logged-in user).
QString ReadUserSetting(const CBankSystem* system, const QString& section, const QString& key,
                        const QString& folder = {});
// The write to the same file choice; always 1.
int WriteUserSetting(const CBankSystem* system, const QString& section, const QString& key,
                     const QString& value, const QString& folder = {});
// Reads from the Administrator's file; empty without a system object.
QString ReadAdministratorSetting(const CBankSystem* system, const QString& section, const QString& key);

// The data folder of a program started in startFolder (a native folder): "DataBasePath" of section
// "Exambry for Windows" in the start-up folder's "ExambryWIN.ini", with "\" taken as the separator
// and a relative folder taken from the start-up folder; the start-up folder itself when the file or
// the key is missing. A native path ending in "/".
QString DataFolderOfStartupFolder(const QString& startFolder);

// Writes "DataBasePath" of section "Exambry for Windows" into the settings file at path: 1 when
// written, else 0.
int WriteDataBasePath(const QString& value, const QString& settingsFile);

// "ExambryOnlineTestPath" of section "Exambry for Windows" in the logged-in user's file: the folder
// of the last online-test file.
QString ReadOnlineTestPath(const CBankSystem* system);
int WriteOnlineTestPath(const CBankSystem* system, const QString& path);
