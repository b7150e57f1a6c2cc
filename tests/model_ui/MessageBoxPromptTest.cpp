#include "model/ui/MessageBoxPrompt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Presses the button with the given text on the message box that opens next, and notes its caption.
void PressWhenShown(const QString& buttonText, QString* caption) {
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        *caption = box->windowTitle();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == buttonText)
                b->click();
    });
}

TEST(MessageBoxPrompt, ReturnsTheWin32IdOfThePressedButton) {
    CMessageBoxPrompt prompt;
    struct Case {
        QString button;
        int expected;
        int (*show)(CMessageBoxPrompt&);
    } cases[] = {
        {"&No", IDNO, [](CMessageBoxPrompt& p) { return p.YesNo("Delete?", IDYES, PromptIcon::Question); }},
        {"Cancel", IDCANCEL,
         [](CMessageBoxPrompt& p) { return p.YesNoCancel("Save?", IDYES, PromptIcon::Question); }},
        {"Yes to &All", IDYESTOALL, [](CMessageBoxPrompt& p) { return p.YesYesToAllNoCancel("Replace?"); }},
        {"&Retry", IDRETRY,
         [](CMessageBoxPrompt& p) { return p.RetryCancel("Locked", PromptIcon::Warning); }},
        {"OK", IDOK, [](CMessageBoxPrompt& p) { return p.Ok("Done", PromptIcon::Information); }},
    };
    for (const Case& c : cases) {
        QString caption;
        PressWhenShown(c.button, &caption);
        EXPECT_EQ(c.show(prompt), c.expected) << c.button.toStdString();
        EXPECT_EQ(caption, "ExambryWIN");
    }
}

} // namespace
