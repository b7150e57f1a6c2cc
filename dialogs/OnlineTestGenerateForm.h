#pragma once

#include <QString>
#include <QStringList>

// The rules of "Generate Exambry Online Test" (dialog 1540): where an online-test file goes. The
// online test program keeps one folder per user under the "Users" folder of its installation
// folder, which its settings file "dravenhol.ini" in the workstation folder names (section
// "Dravenhol", key "KVOLAppPath"). The user chooses one of those user folders (radio1255, list1257)
// or any directory (radio1254 with Browse, btn1045); edit1046 shows the chosen directory and
// edit807 the file name. The dialog only chooses; the opener writes the file.
//
// Folders are in the stored form ("\" separators); the user folders end in "\".
class COnlineTestGenerateForm {
public:
    inline static const QString kCaption = QStringLiteral("Generate Exambry Online Test");
    inline static const QString kSettingsFile = QStringLiteral("dravenhol.ini");
    inline static const QString kBrowseTitle = QStringLiteral("Directory for Online Test:");
    inline static const QString kNoUserFolders = QStringLiteral(
        "Error getting list of users from Exambry Online user directory.\nVerify users were set "
        "up for Exambry Online.");

    // The online test program's installation folder from its settings file in the folder (the
    // workstation folder); empty when there is none.
    static QString ReadProgramFolder(const QString& workstationFolder);

    void SetTestFileName(const QString& name) { fileName_ = name; }
    const QString& GetTestFileName() const { return fileName_; }
    void SetDirectory(const QString& directory) { directory_ = directory; }
    const QString& GetDirectory() const { return directory_; }

    // The opening state for the program folder: the user-folder choice, the sub-folders of its
    // "Users" folder (files lying there are not listed). 1, or 0 after the
    // message when there is no "Users" folder to list (the list stays empty). By name.
    int Initialize(const QString& programFolder);
    const QStringList& UserFolders() const { return userFolders_; }
    // Selecting a user folder makes it the directory.
    void SelectUserFolder(int index);
    void ChooseUserFolders() { specificDirectory_ = false; }
    void ChooseSpecificDirectory() { specificDirectory_ = true; }
    bool BrowseEnabled() const { return specificDirectory_; }
    bool ListEnabled() const { return !specificDirectory_; }

private:
    QString fileName_;
    QString directory_;
    QString programFolder_;
    QStringList userFolders_;
    bool specificDirectory_ = false;
};
