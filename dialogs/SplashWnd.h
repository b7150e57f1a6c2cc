#pragma once

#include <QBasicTimer>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

// The start-up picture over the login dialog: a 500 x 325 window without frame, centred, that
// closes after 3500 ms or at the first key or mouse-button press anywhere in the program (that
// press is swallowed). One splash window at most exists; it deletes itself when closed.
class CSplashWnd : public QWidget {
    Q_OBJECT

public:
    static constexpr int kTimerMilliseconds = 3500;
    static constexpr int kWidth = 500;
    static constexpr int kHeight = 325;

    static void EnableSplashScreen(bool enable);
    // Shows the splash window when enabled and none is up.
    static void ShowSplashScreen(QWidget* parent);
    static void HideSplashScreen();
    // The splash window that is up, or null.
    static CSplashWnd* Current();

    ~CSplashWnd() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CSplashWnd(QWidget* parent);
    static QPixmap MakePicture();

    QPixmap picture_;
    QBasicTimer timer_;
};
