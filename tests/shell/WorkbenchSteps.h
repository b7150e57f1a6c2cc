#pragma once

#include "shell/MainFrame.h"
#include "tests/support/widgets/ModalDialogs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

// Steps the end-to-end tests take in the running program's work window.
namespace shell_testing {

// The child of a tree item whose label ends with the text (labels may carry access codes).
inline QTreeWidgetItem* ChildEndingWith(QTreeWidgetItem* parent, const QString& label) {
    for (int i = 0; parent && i < parent->childCount(); ++i)
        if (parent->child(i)->text(0).endsWith(label))
            return parent->child(i);
    return nullptr;
}

// The menu command chosen as the user does: only when its rule enables it. False when disabled.
inline bool Choose(CMainFrame& frame, int command) {
    frame.UpdateCommandUI();
    QAction* action = frame.FindAction(command);
    if (!action || !action->isEnabled())
        return false;
    action->trigger();
    return true;
}

// Answers the next Generate Test Versions dialog: "two or more" versions with the count and the
// two scramble choices, then Generate.
inline void AnswerGenerateDialog(int count, bool scrambleQuestions, bool scrambleAnswers) {
    testing_support::AnswerNextModal(QStringLiteral("dlg112"), [=](QDialog& dialog) {
        dialog.findChild<QRadioButton*>(QStringLiteral("radio859"))->click();
        auto* number = dialog.findChild<QLineEdit*>(QStringLiteral("edit806"));
        number->selectAll();
        QTest::keyClicks(number, QString::number(count));
        dialog.findChild<QCheckBox*>(QStringLiteral("check1704"))->setChecked(scrambleQuestions);
        dialog.findChild<QCheckBox*>(QStringLiteral("check1706"))->setChecked(scrambleAnswers);
        dialog.findChild<QPushButton*>(QStringLiteral("btn1"))->click();
    });
}

// Drops the data on the list at the row's place (below the last row for -1), as the application
// hands a drag to the widget it entered: 1 when the drop was taken.
inline bool DropOnList(QTreeWidget& list, const QMimeData& data, int row) {
    const QPoint at = row >= 0 ? list.visualItemRect(list.topLevelItem(row)).center()
                               : QPoint(5, list.viewport()->height() - 5);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &drop);
    return drop.isAccepted();
}

} // namespace shell_testing
