#pragma once

// Driving dialogs in widget tests: finding controls by their ids, typing into text controls and
// answering the modal dialogs that a click or a command opens.
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace testing_support {

template <typename T>
T* Control(QWidget* parent, const QString& name) {
    T* found = parent->findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

// Clicks OK (btn1) of a shown dialog as the user would.
inline void PressOk(QWidget* dialog) {
    QTest::mouseClick(Control<QPushButton>(dialog, QStringLiteral("btn1")), Qt::LeftButton);
}

// Types plain text at the end of a text control as the user would.
inline void TypeInto(QTextEdit* editor, const QString& text) {
    editor->setFocus();
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, text);
}

// Answers the next modal dialog of that object name once it runs: the handler drives it (and
// closes it).
inline void AnswerNextModal(const QString& name, std::function<void(QDialog&)> handler) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, name, handler = std::move(handler)] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || dialog->objectName() != name)
            return;
        timer->stop();
        timer->deleteLater();
        handler(*dialog);
    });
    timer->start();
}

} // namespace testing_support
