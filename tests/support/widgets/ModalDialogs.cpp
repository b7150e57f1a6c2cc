/*
 * Scripts answers to modal dialogs, drives file dialogs, and fails tests on dialogs that never
 * open or never close. AnswerNextModal adds a polling timer to a shared list. Each tick compares
 * the active modal widget's object name, and a match removes the timer and runs the handler. An
 * expired deadline removes the timer with a failure instead. FailUnansweredScripts empties that
 * list at each test's end, reporting what is left. UnexpectedDialogWatch separately polls the
 * active modal widget and rejects or closes one that stays unchanged past the deadline.
 */
#include "tests/support/widgets/ModalDialogs.h"

#include <QLineEdit>
#include <algorithm>
#include <vector>

namespace testing_support {

namespace {

// The timers of the answers still waiting for their dialogs; each carries its dialog's name.
std::vector<QTimer*>& WaitingAnswers() {
    // A function-local static: one list shared by all tests, created on first use.
    static std::vector<QTimer*> timers;
    return timers;
}

// The timer leaves the list before it is deleted, so FailUnansweredScripts no longer reports it.
// deleteLater is used because Drop runs inside that timer's own timeout slot.
void Drop(QTimer* timer) {
    auto& waiting = WaitingAnswers();
    waiting.erase(std::remove(waiting.begin(), waiting.end(), timer), waiting.end());
    timer->stop();
    timer->deleteLater();
}

} // namespace

void AnswerNextModal(const QString& name, std::function<void(QDialog&)> handler) {
    // Parented to qApp so the timer outlives the caller's scope; it polls every 10 ms.
    auto* timer = new QTimer(qApp);
    timer->setObjectName(name);
    timer->setInterval(10);
    WaitingAnswers().push_back(timer);
    // The deadline counts from when the answer is scripted, not from the first tick.
    const QDeadlineTimer deadline(kDialogDeadline);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, name, deadline, handler = std::move(handler)] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || dialog->objectName() != name) {
            if (deadline.hasExpired()) {
                Drop(timer);
                ADD_FAILURE() << "The dialog " << name.toStdString() << " did not open in time";
            }
            return;
        }
        // Dropping before the handler runs means a nested event loop inside the handler cannot
        // fire this timer again for the same dialog.
        Drop(timer);
        handler(*dialog);
    });
    timer->start();
}

void ChooseFile(QFileDialog& dialog, const QString& path) {
    const QDeadlineTimer deadline(kDialogDeadline);
    while (dialog.isVisible() && !deadline.hasExpired()) {
        // selectFile leaves the name box alone while it has the focus: type the name as a user would.
        if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(path);
        else
            dialog.selectFile(path);
        static_cast<QDialog&>(dialog).accept(); // QFileDialog::accept, through the public QDialog one
        // The short wait lets the dialog process the accept before the next attempt.
        if (dialog.isVisible())
            QTest::qWait(20);
    }
    EXPECT_FALSE(dialog.isVisible()) << "The file dialog did not take " << path.toStdString() << "; it holds "
                                     << dialog.selectedFiles().join(u',').toStdString() << " in "
                                     << dialog.directory().path().toStdString();
}

void FailUnansweredScripts() {
    // A copy, because Drop erases from the shared list during the loop.
    const auto waiting = WaitingAnswers();
    for (QTimer* timer : waiting) {
        ADD_FAILURE() << "The dialog " << timer->objectName().toStdString() << " never opened";
        Drop(timer);
    }
}

UnexpectedDialogWatch::UnexpectedDialogWatch() {
    timer_.setInterval(200);
    connect(&timer_, &QTimer::timeout, this, &UnexpectedDialogWatch::Look);
    timer_.start();
}

// The deadline restarts whenever the active modal widget changes, so only a widget that stays
// active across ticks for the whole kDialogDeadline fails the test.
void UnexpectedDialogWatch::Look() {
    QWidget* active = QApplication::activeModalWidget();
    if (active != watched_) {
        watched_ = active;
        deadline_.setRemainingTime(kDialogDeadline);
        return;
    }
    if (!active || !deadline_.hasExpired())
        return;
    ADD_FAILURE() << "An unexpected dialog stayed open: " << active->objectName().toStdString() << " \""
                  << active->windowTitle().toStdString() << "\"";
    // Clearing watched_ makes the next tick restart the deadline for whatever is active after the
    // close, rather than failing again at once.
    watched_ = nullptr;
    if (auto* dialog = qobject_cast<QDialog*>(active))
        dialog->reject();
    else
        active->close();
}

} // namespace testing_support
