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

// Each kind of box, shown through the interface as the program calls it: with the program's caption
// and with a caption of the message's own.
TEST(MessageBoxPrompt, ReturnsTheWin32IdOfThePressedButtonUnderItsCaption) {
    CMessageBoxPrompt box;
    IPrompt& prompt = box;
    const QString own = QStringLiteral("XML Import");
    struct Case {
        QString button;
        int expected;
        int (*byDefault)(IPrompt&);
        int (*withCaption)(IPrompt&, const QString&);
    } cases[] = {
        {"&No", IDNO, [](IPrompt& p) { return p.YesNo("Delete?", IDYES, PromptIcon::Question); },
         [](IPrompt& p, const QString& c) { return p.YesNo("Delete?", IDYES, PromptIcon::Question, c); }},
        {"Cancel", IDCANCEL, [](IPrompt& p) { return p.YesNoCancel("Save?", IDYES, PromptIcon::Question); },
         [](IPrompt& p, const QString& c) { return p.YesNoCancel("Save?", IDYES, PromptIcon::Question, c); }},
        {"Yes to &All", IDYESTOALL, [](IPrompt& p) { return p.YesYesToAllNoCancel("Replace?"); },
         [](IPrompt& p, const QString& c) { return p.YesYesToAllNoCancel("Replace?", c); }},
        {"&Retry", IDRETRY, [](IPrompt& p) { return p.RetryCancel("Locked", PromptIcon::Warning); },
         [](IPrompt& p, const QString& c) { return p.RetryCancel("Locked", PromptIcon::Warning, c); }},
        {"OK", IDOK, [](IPrompt& p) { return p.Ok("Done", PromptIcon::Information); },
         [](IPrompt& p, const QString& c) { return p.Ok("Done", PromptIcon::Information, c); }},
    };
    for (const Case& c : cases) {
        QString caption;
        PressWhenShown(c.button, &caption);
        EXPECT_EQ(c.byDefault(prompt), c.expected) << c.button.toStdString();
        EXPECT_EQ(caption, "ExambryWIN") << c.button.toStdString();

        caption.clear();
        PressWhenShown(c.button, &caption);
        EXPECT_EQ(c.withCaption(prompt, own), c.expected) << c.button.toStdString();
        EXPECT_EQ(caption, own) << c.button.toStdString();
    }
}

} // namespace
