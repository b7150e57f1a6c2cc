/*
 * Shows one self-deleting start-up window at a time, tracked by the guarded pointer currentSplash,
 * which becomes null when the widget is destroyed. ShowSplashScreen creates the window only after
 * EnableSplashScreen(true). The window paints a pixmap built once in its constructor. Its
 * single-shot timer and its application-wide event filter both lead to HideSplashScreen, which
 * clears the pointer before closing, so a second hide does nothing.
 */
#include "dialogs/SplashWnd.h"

#include <QApplication>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

namespace {

// Off until EnableSplashScreen(true); while off, ShowSplashScreen does nothing.
bool splashEnabled = false;
QPointer<CSplashWnd> currentSplash;

} // namespace

void CSplashWnd::EnableSplashScreen(bool enable) {
    splashEnabled = enable;
}

CSplashWnd* CSplashWnd::Current() {
    return currentSplash.data();
}

void CSplashWnd::ShowSplashScreen(QWidget* parent) {
    // A call while a splash is up is ignored, so at most one window exists.
    if (!splashEnabled || currentSplash)
        return;
    // The window deletes itself when it closes.
    auto* splash = new CSplashWnd(parent);
    currentSplash = splash;
    splash->show();
    splash->raise();
    // repaint paints at once, so the picture is drawn even before control returns to the event
    // loop.
    splash->repaint();
}

void CSplashWnd::HideSplashScreen() {
    if (CSplashWnd* splash = currentSplash.data()) {
        // Cleared first, so the event filter and the destructor no longer treat this window as the
        // current one.
        currentSplash.clear();
        splash->close();
        // With WA_DeleteOnClose the widget is deleted later rather than inside close, so its
        // parent can still be read here and repainted where the splash covered it.
        if (QWidget* main = splash->parentWidget())
            main->update();
    }
}

CSplashWnd::CSplashWnd(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), picture_(MakePicture()) {
    setObjectName(QStringLiteral("splash"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(picture_.size());
    // Centred on the parent's screen, or on the primary screen when there is no parent; with no
    // screen at all the window is not moved.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(screen->geometry().center() - rect().center());
    // Runs once: timerEvent stops the timer before hiding.
    timer_.start(kTimerMilliseconds, this);
    // Installed on the whole application so that a press in any window ends the splash; the
    // destructor removes it.
    qApp->installEventFilter(this);
}

CSplashWnd::~CSplashWnd() {
    qApp->removeEventFilter(this);
    // Clears the pointer when the window is destroyed some way other than through
    // HideSplashScreen.
    if (currentSplash == this)
        currentSplash.clear();
}

QPixmap CSplashWnd::MakePicture() {
    QPixmap picture(kWidth, kHeight);
    QPainter painter(&picture);
    QLinearGradient background(0, 0, 0, kHeight);
    background.setColorAt(0, QColor(24, 62, 120));
    background.setColorAt(1, QColor(10, 26, 56));
    painter.fillRect(picture.rect(), background);
    painter.setPen(QColor(240, 200, 80));
    painter.drawRect(picture.rect().adjusted(6, 6, -7, -7));
    painter.setPen(Qt::white);
    QFont title(QStringLiteral("Liberation Serif"), 40, QFont::Bold);
    painter.setFont(title);
    painter.drawText(QRect(0, 80, kWidth, 90), Qt::AlignCenter, QStringLiteral("Exambry"));
    QFont subtitle(QStringLiteral("Liberation Sans"), 13);
    painter.setFont(subtitle);
    painter.drawText(QRect(0, 170, kWidth, 40), Qt::AlignCenter,
                     QStringLiteral("Item banks, tests and scrambled versions"));
    painter.setPen(QColor(200, 210, 230));
    painter.drawText(QRect(0, 270, kWidth, 30), Qt::AlignCenter, QStringLiteral("Version 6.5.1.1"));
    return picture;
}

void CSplashWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
}

void CSplashWnd::timerEvent(QTimerEvent* event) {
    // Timers other than the splash timer go to the base class.
    if (event->timerId() != timer_.timerId())
        return QWidget::timerEvent(event);
    timer_.stop();
    HideSplashScreen();
}

bool CSplashWnd::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
        // Only the current splash reacts; returning true swallows the press, so it does not reach
        // the window underneath.
        if (currentSplash == this) {
            HideSplashScreen();
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
