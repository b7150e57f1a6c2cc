#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// A settings file with the semantics of the Win32 profile functions: sections and keys compare
// without regard to case, a missing file, section or key gives the caller's default, and a write
// creates the file and the section and leaves every other line as it was. The file is read on every
// call, so other workstations' changes are seen at once.
class IniFile {
public:
    explicit IniFile(QString path);

    const QString& Path() const { return path_; }

    // The value with surrounding blanks removed (and one pair of enclosing double quotes).
    QString GetString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    // The leading whole number of the value (0 when it has none); the default when the key is missing.
    int GetInt(const QString& section, const QString& key, int defaultValue) const;
    // True exactly when the value is "true" in any letter case; the default when the key is missing.
    bool GetBool(const QString& section, const QString& key, bool defaultValue) const;
    bool HasKey(const QString& section, const QString& key) const;
    // The keys of a section in file order.
    QStringList Keys(const QString& section) const;

    bool WriteString(const QString& section, const QString& key, const QString& value) const;
    bool WriteInt(const QString& section, const QString& key, long long value) const;
    bool WriteBool(const QString& section, const QString& key, bool value) const;
    bool DeleteKey(const QString& section, const QString& key) const;
    bool DeleteSection(const QString& section) const;

private:
    QString path_;
};

} // namespace platform
