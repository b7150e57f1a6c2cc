#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace shell_testing {

// Answers the next file dialog once it runs: opened on the file's folder, the file's name typed
// into its file name field, then its Save or Open button pressed (until the dialog closes).
inline void AnswerNextFileDialog(const QString& path) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    // The dialog once found; it is answered only once, also when it is gone before the next tick.
    struct State {
        bool found = false;
        QPointer<QFileDialog> dialog;
    };
    auto state = std::make_shared<State>();
    const QFileInfo file(path);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, file, state] {
        if (!state->found) {
            auto* shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!shown || !shown->isVisible())
                return;
            state->found = true;
            state->dialog = shown;
            auto* name = shown->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!name) {
                ADD_FAILURE() << "the file dialog has no file name field";
                shown->reject();
                return;
            }
            shown->setDirectory(file.absolutePath());
            name->setFocus();
            name->clear();
            QTest::keyClicks(name, file.fileName());
            return;
        }
        if (!state->dialog || !state->dialog->isVisible()) {
            timer->stop();
            timer->deleteLater();
            return;
        }
        QFileDialog& shown = *state->dialog;
        auto* buttons = shown.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        for (QAbstractButton* button : buttons ? buttons->buttons() : QList<QAbstractButton*>())
            if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole && button->isEnabled())
                button->click();
    });
    timer->start();
}

} // namespace shell_testing
