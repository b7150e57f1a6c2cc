#pragma once

#include <QString>
#include <QTemporaryDir>

namespace testing_support {

// A data folder made in a temporary folder by the installer's own code (CDataFolderSetup): the
// three system databases, the templates, the report databases, the data folder's settings file and
// the Administrator (user id 0) with a password, a folder and a settings file. Password hashes are
// made at the cheapest cost (the setting stays lowered for the rest of the test program).
//
// A failure to build is reported to the running test, and IsValid() is false.
class DataFolderFixture {
public:
    explicit DataFolderFixture(QString administratorPassword = QStringLiteral("Fixture-pw1"));

    bool IsValid() const { return valid_; }
    // The data folder: a native path ending in "/".
    QString Folder() const { return folder_; }
    // The native path of a file or folder of the data folder, given by its path as stored
    // ("U1234567\I0000001.MDB") or by its name; every part is matched without regard to case, as
    // the program does.
    QString FilePath(const QString& relative) const;
    const QString& AdministratorPassword() const { return password_; }
    // The Administrator's folder relative to the data folder, as stored ("U1234567\").
    const QString& AdministratorFolder() const { return administratorFolder_; }
    // The Administrator's settings file (native path).
    QString AdministratorSettingsFile() const;
    // Adds an account through the administration database's own code (a new folder with its
    // settings file and an ADMIN row) and gives its user id; a failure is reported to the test.
    int AddUser(const QString& name, const QString& password) const;

private:
    QTemporaryDir dir_;
    QString folder_;
    QString password_;
    QString administratorFolder_;
    bool valid_ = false;
};

} // namespace testing_support
