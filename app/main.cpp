#include "shell/CommandLine.h"
#include "shell/ExambryWinApp.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ExambryWin"));
    QApplication::setOrganizationName(QStringLiteral("Exambry"));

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
