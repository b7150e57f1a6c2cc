// The program's waits keep the user-interface thread serving its windows.
#include "model/ui/EventLoopDelay.h"

#include <QPaintEvent>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Counts paint events, so the test can see whether the window repainted during a wait.
class PaintCounter : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

TEST(EventLoopDelayTest, AWindowRepaintsAndQueuedWorkRunsDuringTheWait) {
    PaintCounter window;
    window.resize(100, 80);
    window.show();
    CEventLoopDelay delay;
    // This first wait lets the newly shown window paint, so `before` already includes that paint.
    delay.Sleep(30); // the first paint
    const int before = window.paints;
    bool ranDuringWait = false;
    window.update();
    // A repaint request and a zero-delay timer are queued, and both take effect only if Sleep
    // keeps handling events.
    QTimer::singleShot(0, [&ranDuringWait] { ranDuringWait = true; });

    delay.Sleep(50);

    EXPECT_TRUE(ranDuringWait);
    EXPECT_GT(window.paints, before);
}

} // namespace
