#pragma once

#include <QString>
#include <QStringList>

// The rules of the "Migrate" box: the folder of the previous installation to merge into the
// current one. A previous installation is recognised by its settings file "ExambryWIN.ini" and its
// three system databases ("Admin.mdb", "Main.mdb", "TList.mdb"), names matched without regard to
// case; it must not be the current installation itself (the same folder, however it is spelled or
// reached).
class CMigrateForm {
public:
    // Result of Check besides 1.
    static constexpr int kFolderRefused = 0;

    inline static const QString kCaption = QStringLiteral("Migrate");
    inline static const QString kBrowseTitle = QStringLiteral("Directory to Migrate From");
    inline static const QString kNotValidMessage = QStringLiteral(
        "The selected directory\n%1\nto migrate from is not a valid ExambryWIN directory.\nPlease "
        "verify and try again.");
    inline static const QString kIdenticalMessage =
        QStringLiteral("The selected directory\n%1\nto migrate from is identical to the current ExambryWIN "
                       "directory.\nPlease verify and try again.");

    // The files a previous installation holds, checked in this order.
    static const QStringList& RequiredFiles();

    // The current data folder: the folder to migrate from starts as it, the "To:" folder is it.
    void SetFolders(const QString& currentFolder);
    const QString& GetFromFolder() const { return fromFolder_; }
    const QString& GetToFolder() const { return toFolder_; }
    // A folder chosen with Browse.
    void SetFromFolder(const QString& folder) { fromFolder_ = folder; }

    // OK: 1 when the folder holds a previous installation that is not the current one; otherwise
    // the refusal has been shown and the box stays.
    int Check() const;

private:
    QString fromFolder_;
    QString toFolder_;
    QString currentFolder_;
};
