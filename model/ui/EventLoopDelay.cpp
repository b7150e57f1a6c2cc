/*
 * Waits by running a local event loop that a one-shot timer quits; zero or negative times return
 * at once.
 */
#include "model/ui/EventLoopDelay.h"

#include <QEventLoop>
#include <QTimer>

void CEventLoopDelay::Sleep(int milliseconds) {
    if (milliseconds <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}
