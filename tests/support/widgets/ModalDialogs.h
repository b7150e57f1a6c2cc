#pragma once

// Driving dialogs in widget tests: finding controls by their ids, typing into text controls and
// answering the modal dialogs that a click or a command opens.
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFileDialog>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <chrono>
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

// How long a scripted answer waits for its dialog, and how long a dialog may stay open with nobody
// answering it, before the test fails: a test never waits for ever.
inline constexpr std::chrono::seconds kDialogDeadline{60};

// Types a file's path into a shown file dialog's name box and accepts it, as a user's OK would
// (QFileDialog::selectFile does not reach the box while it has the focus); repeated until the dialog
// closes, and the test fails when it is still open after the deadline.
void ChooseFile(QFileDialog& dialog, const QString& path);

// Answers the next modal dialog of that object name once it runs: the handler drives it (and
// closes it). The test fails when the dialog has not opened within the deadline or by the end of
// the test.
void AnswerNextModal(const QString& name, std::function<void(QDialog&)> handler);

// Fails the running test for each answer whose dialog never opened, and drops them: run when
// each test ends.
void FailUnansweredScripts();

// Watches the modal dialogs while the tests run: one that stays open with nobody answering it for
// the deadline fails the running test and is closed, as is anything it opened.
class UnexpectedDialogWatch : public QObject {
public:
    UnexpectedDialogWatch();

private:
    void Look();

    QTimer timer_;
    QPointer<QWidget> watched_;
    QDeadlineTimer deadline_;
};

} // namespace testing_support
