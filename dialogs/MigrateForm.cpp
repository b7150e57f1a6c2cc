#include "dialogs/MigrateForm.h"

#include "platform/Paths.h"
#include "platform/Services.h"

#include <QFileInfo>
#include <QStringList>

namespace {

// The folder's real path, so that two spellings of one folder (a trailing separator, a link, "..")
// compare equal; the path as given when it does not exist.
QString RealFolder(const QString& folder) {
    const QString native = platform::StripSeparator(platform::ToNativePath(folder));
    const QString real = QFileInfo(native).canonicalFilePath();
    return real.isEmpty() ? native : real;
}

} // namespace

const QStringList& CMigrateForm::RequiredFiles() {
    static const QStringList files{QStringLiteral("ExambryWIN.ini"), QStringLiteral("Admin.mdb"),
                                   QStringLiteral("Main.mdb"), QStringLiteral("TList.mdb")};
    return files;
}

void CMigrateForm::SetFolders(const QString& currentFolder) {
    fromFolder_ = currentFolder;
    toFolder_ = currentFolder;
    currentFolder_ = currentFolder;
}

int CMigrateForm::Check() const {
    const QString folder = platform::ToNativePath(fromFolder_);
    for (const QString& name : RequiredFiles()) {
        const auto file = platform::ResolveInFolder(folder, name);
        if (!file || !QFileInfo(*file).isFile()) {
            platform::Prompt().Ok(kNotValidMessage.arg(fromFolder_));
            return kFolderRefused;
        }
    }
    if (RealFolder(fromFolder_) == RealFolder(currentFolder_)) {
        platform::Prompt().Ok(kIdenticalMessage.arg(fromFolder_));
        return kFolderRefused;
    }
    return 1;
}
