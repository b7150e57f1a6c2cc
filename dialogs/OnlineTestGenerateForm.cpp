/*
 * Finds where an online test may be saved: the program folder comes from its settings file, and
 * the sub-folders of its Users folder become the choices.
 */
#include "dialogs/OnlineTestGenerateForm.h"

#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/Services.h"

#include <QDir>

QString COnlineTestGenerateForm::ReadProgramFolder(const QString& workstationFolder) {
    const platform::IniFile settings(QDir(workstationFolder).filePath(kSettingsFile));
    return settings.GetString(QStringLiteral("Dravenhol"), QStringLiteral("KVOLAppPath")).left(260);
}

int COnlineTestGenerateForm::Initialize(const QString& programFolder) {
    specificDirectory_ = false;
    userFolders_.clear();
    // With the trailing backslash, folder "C:\Prog" and user "Ann" give the directory
    // "C:\Prog\Users\Ann\".
    programFolder_ = programFolder + u'\\';
    const QDir users(platform::ToNativePath(programFolder_ + QStringLiteral("Users")));
    if (!users.exists()) {
        platform::Prompt().Ok(kNoUserFolders);
        return 0;
    }
    userFolders_ = users.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    return 1;
}

void COnlineTestGenerateForm::SelectUserFolder(int index) {
    // A row of -1, or one past the list, leaves the directory unchanged.
    if (index < 0 || index >= userFolders_.size())
        return;
    directory_ = programFolder_ + QStringLiteral("Users\\") + userFolders_.at(index) + u'\\';
}
