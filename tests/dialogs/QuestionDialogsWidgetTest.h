#pragma once

// Helpers of the question editor's widget tests: finding controls by their ids and answering the
// modal dialogs a click opens.
#include "richtext/RichTextEx.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace question_editor_testing {

template <typename T>
T* Control(QWidget* parent, const QString& name) {
    T* found = parent->findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

// Types plain text into a rich-text control as the user would.
inline void TypeInto(CRichTextEx* editor, const QString& text) {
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

} // namespace question_editor_testing
