#include "model/ui/MessageBoxPrompt.h"
#include "platform/Services.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ExambryWin"));
    QApplication::setOrganizationName(QStringLiteral("Exambry"));

    CMessageBoxPrompt prompt;
    platform::Services services;
    services.prompt = &prompt;
    platform::InstallServices(services);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Exambry"));
    window.resize(1024, 720);
    prompt.SetParent(&window);
    window.showMaximized();
    return QApplication::exec();
}
