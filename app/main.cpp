#include "platform/Files.h"
#include "shell/CommandLine.h"
#include "shell/ExambryWinApp.h"
#include "shell/MainFrame.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[]) {
    // The data folder is shared by the users of one group: what the program makes there (item
    // banks, tests, copies, journals, user folders) is the owner's and the group's alone.
    platform::UseSharedFileMask();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ExambryWin"));
    QApplication::setOrganizationName(QStringLiteral("Exambry"));
    QApplication::setDesktopFileName(QStringLiteral("exambry"));
    UseDesktopIconTheme();

    CExambryWinApp app(QDir::currentPath());
    app.InstallPlatformServices();
    if (!app.InitInstance(JoinCommandLine(QApplication::arguments().mid(1)))) {
        app.ExitInstance();
        return 0;
    }
    const int result = QApplication::exec();
    app.ExitInstance();
    return result;
}
