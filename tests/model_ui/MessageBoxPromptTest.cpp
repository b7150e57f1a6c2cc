#include "model/ui/MessageBoxPrompt.h"

#include "model/ui/ProcessingDlg.h"
#include "platform/Services.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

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

// A box that opens while a long operation shows its progress window is the window on top and takes
// the click: the progress window steps aside for it and comes back with its text when it closes,
// for each kind of box, for a box opened from within another, and not when the operation ends
// while the box is open.
TEST(MessageBoxPrompt, ABoxShownInsideAProgressScopeIsOnTopAndReachable) {
    CProcessingDlg progressWindow;
    CMessageBoxPrompt boxes;
    platform::Services services;
    services.progress = &progressWindow;
    services.prompt = &boxes;
    const platform::ScopedServices installed(services);

    struct Seen {
        bool progressVisible = true;
        bool boxActive = false;
    };
    // Looks at the screen while the box is up, then presses the button.
    const auto pressWhenShown = [](const QString& buttonText, Seen* seen, CProcessingDlg* window) {
        QTimer::singleShot(0, [=] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seen->progressVisible = window->isVisible();
            seen->boxActive = box->isVisible();
            for (QAbstractButton* b : box->buttons())
                if (b->text() == buttonText)
                    b->click();
        });
    };
    const struct {
        const char* label;
        QString button;
        int expected;
        int (*show)();
    } cases[] = {
        {"ok", "OK", IDOK,
         [] {
             return Prompt().Ok("The test does not contain a question with keywords assigned.",
                                PromptIcon::Information);
         }},
        {"yes/no", "&No", IDNO, [] { return Prompt().YesNo("Continue?"); }},
        {"yes/no/cancel", "Cancel", IDCANCEL, [] { return Prompt().YesNoCancel("Save?"); }},
        {"yes to all", "Yes to &All", IDYESTOALL, [] { return Prompt().YesYesToAllNoCancel("Replace?"); }},
        {"retry", "&Retry", IDRETRY, [] { return Prompt().RetryCancel("Locked"); }},
    };
    for (const auto& c : cases) {
        const ProgressScope progress(QStringLiteral("Processing..."));
        ASSERT_TRUE(progressWindow.isVisible()) << c.label;
        Seen seen;
        pressWhenShown(c.button, &seen, &progressWindow);
        EXPECT_EQ(c.show(), c.expected) << c.label;
        EXPECT_FALSE(seen.progressVisible) << c.label;
        EXPECT_TRUE(seen.boxActive) << c.label;
        // The operation goes on under its window again.
        EXPECT_TRUE(progressWindow.isVisible()) << c.label;
        EXPECT_EQ(progressWindow.findChild<QLabel*>("static2031")->text(), "Processing...") << c.label;
    }

    // A box opened while another is up: the window comes back only when the outer one closes.
    {
        const ProgressScope progress(QStringLiteral("Processing..."));
        Seen outer;
        Seen inner;
        bool visibleBetween = true;
        QTimer::singleShot(0, [&] {
            pressWhenShown("OK", &inner, &progressWindow);
            Prompt().Ok("Inner");
            visibleBetween = progressWindow.isVisible();
            pressWhenShown("OK", &outer, &progressWindow);
        });
        EXPECT_EQ(Prompt().Ok("Outer"), IDOK);
        EXPECT_FALSE(inner.progressVisible);
        EXPECT_FALSE(visibleBetween);
        EXPECT_TRUE(progressWindow.isVisible());
    }

    // The operation ends while its box is open: the window does not come back.
    {
        std::optional<ProgressScope> progress;
        progress.emplace(QStringLiteral("Processing..."));
        QTimer::singleShot(0, [&] {
            progress.reset();
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            box->buttons().front()->click();
        });
        EXPECT_EQ(Prompt().Ok("Closing"), IDOK);
        EXPECT_FALSE(progressWindow.isVisible());
    }
}

} // namespace
