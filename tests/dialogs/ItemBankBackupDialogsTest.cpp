// The item-bank backup dialogs: how a backup is protected and where it goes, the password of a
// protected backup, and the choice between adding and restoring.
#include "dialogs/ItemBankBackupDlgs.h"
#include "model/PasswordHash.h"
#include "tests/support/FakeServices.h"
#include "tests/support/PrintQString.h"
#include "tests/support/widgets/ModalDialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using platform::IDNO;
using platform::IDYES;
using testing_support::Control;
using testing_support::PressOk;

// Checks run in this order. Under password protection (radio858, which enables edit815), a leading
// blank is refused first, then a trailing blank, then fewer than 2 characters. Only a password
// that passes, or the owner-name choice, opens the Save As box. An empty choice there rejects the
// dialog. The chosen name must end in ".bkp" in any letter case: "bio.bkp.txt" is refused with a
// message and the dialog stays open.
TEST(ItemBankBackupDialogsTest, DuplicateChecksThePasswordThenTakesABkpFile) {
    struct Case {
        const char* what;
        bool byPassword;
        const char* typed;
        const char* chosen; // by the Save As box; null: the box is not shown
        const char* told;   // the message; empty: none
        int result;         // of the dialog; -1: still open
        const char* written;
    };
    const Case cases[] = {
        {"by owner name, the password edit ignored", false, "xyz", "/b/bio.bkp", "", QDialog::Accepted, ""},
        {"two characters are enough", true, "ab", "/b/bio.BKP", "", QDialog::Accepted, "ab"},
        {"leading blank", true, " ab", nullptr,
         "Leading whitespace character(s) is not allowed in the password.\nPlease try again.", -1, ""},
        {"trailing blank", true, "ab ", nullptr,
         "Trailing whitespace character(s) is not allowed in the password.\nPlease try again.", -1, ""},
        {"too short", true, "a", nullptr, "The password must be at least 2 characters. Please try again.", -1,
         ""},
        {"Save As cancelled", false, "", "", "", QDialog::Rejected, ""},
        {"another extension", false, "", "/b/bio.bkp.txt",
         "An invalid file name or path is selected. Please verify.", -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::FakeServices fakes;
        CDuplicateBackupItemBankDlg dialog(QStringLiteral("Biology"));
        bool asked = false;
        // The stub chooser records that it was asked and returns the case's path, or empty text
        // when `chosen` is null.
        dialog.SetFileChooser([&] {
            asked = true;
            return QString::fromUtf8(c.chosen ? c.chosen : "");
        });
        dialog.Build();
        dialog.show();
        EXPECT_EQ(Control<QLabel>(&dialog, "static2032")->text(), QStringLiteral("Biology"));
        auto* password = Control<QLineEdit>(&dialog, "edit815");
        EXPECT_FALSE(password->isEnabled());
        if (c.byPassword) {
            QTest::mouseClick(Control<QRadioButton>(&dialog, "radio858"), Qt::LeftButton);
            EXPECT_TRUE(password->isEnabled());
        }
        password->setText(QString::fromUtf8(c.typed));
        // Queues one OK only when the case expects a message, so an unexpected message shows up in
        // Texts.
        if (*c.told)
            fakes.prompt.ExpectOk();
        PressOk(&dialog);
        EXPECT_EQ(asked, c.chosen != nullptr);
        EXPECT_EQ(fakes.prompt.Texts(), *c.told ? QStringList{QString::fromUtf8(c.told)} : QStringList{});
        // A result of -1 means the dialog must still be visible. Otherwise its result is checked.
        EXPECT_EQ(dialog.isVisible(), c.result == -1);
        if (c.result != -1) {
            EXPECT_EQ(dialog.result(), c.result);
        }
        if (c.result == QDialog::Accepted) {
            EXPECT_EQ(dialog.GetBackupPath(), QString::fromUtf8(c.chosen));
            // The typed password is returned only under password protection. The owner-name case
            // typed "xyz" but writes nothing.
            EXPECT_EQ(dialog.GetPasswordToWrite(), QString::fromUtf8(c.written));
        }
    }
}

TEST(ItemBankBackupDialogsTest, ThePasswordDialogClosesOnlyForTheStoredPasswordInAnyLetterCase) {
    // The minimum hash cost keeps the hashing in these cases fast.
    password::SetHashCost(password::MinimumHashCost());
    const QString stored = password::HashPassword(QStringLiteral("Secret"));
    struct Case {
        const char* typed;
        bool accepted;
    };
    // The comparison ignores letter case, so "SECRET" matches the hash of "Secret". "Secre" and an
    // empty field are refused.
    for (const Case& c :
         {Case{"Secret", true}, Case{"SECRET", true}, Case{"Secre", false}, Case{"", false}}) {
        SCOPED_TRACE(c.typed);
        testing_support::FakeServices fakes;
        CItemBankPasswordDlg dialog;
        dialog.SetStoredPassword(stored);
        dialog.SetFilePath(QStringLiteral("/b/bio.bkp"));
        dialog.SetName(QStringLiteral("Biology"));
        dialog.Build();
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Item Bank Password"));
        EXPECT_EQ(Control<QLabel>(&dialog, "static1246")->text(), QStringLiteral("Item Bank Name:"));
        auto* typed = Control<QLineEdit>(&dialog, "edit813");
        typed->setText(QString::fromUtf8(c.typed));
        if (!c.accepted)
            fakes.prompt.ExpectOk();
        PressOk(&dialog);
        EXPECT_EQ(dialog.isVisible(), !c.accepted);
        // A refused password shows one message, keeps the dialog open, and selects all of the
        // typed text for retyping.
        if (!c.accepted) {
            EXPECT_EQ(fakes.prompt.Texts(), QStringList{"Invalid password. Please verify and try again."});
            EXPECT_EQ(typed->selectedText(), typed->text());
        }
    }
    CItemBankPasswordDlg test;
    // Test mode changes only the title and the name label, as checked below.
    test.SetMode(CItemBankPasswordForm::kTestMode);
    test.Build();
    EXPECT_EQ(test.windowTitle(), QStringLiteral("Test Password"));
    EXPECT_EQ(Control<QLabel>(&test, "static1246")->text(), QStringLiteral("Test Name:"));
}

// Restoring is enabled only when allowed. Adding stores 0 with no question. Restoring asks a
// Yes/No warning naming the bank and the file: No keeps the dialog open and stores nothing, while
// Yes accepts and stores 1.
TEST(ItemBankBackupDialogsTest, AddRestoreOffersRestoringOnlyWhenAllowedAndAsksFirst) {
    struct Case {
        const char* what;
        bool allowed;
        bool chooseRestore;
        int answer; // 0: none asked
        bool accepted;
        int result;
    };
    const Case cases[] = {
        {"not allowed: add only", false, false, 0, true, 0},
        {"allowed, add", true, false, 0, true, 0},
        {"restore declined", true, true, IDNO, false, -1},
        {"restore confirmed", true, true, IDYES, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::FakeServices fakes;
        int result = -1;
        CAddRestoreItemBankDlg dialog;
        // The permission is passed as an int, 1 or 0.
        dialog.SetRestoreAllowed(c.allowed ? 1 : 0);
        dialog.SetResultPointer(&result);
        dialog.SetFileName(QStringLiteral("/b/bio.bkp"));
        dialog.SetItemBankName(QStringLiteral("Biology"));
        dialog.Build();
        dialog.show();
        auto* restore = Control<QRadioButton>(&dialog, "radio1225");
        EXPECT_EQ(restore->isEnabled(), c.allowed);
        if (c.chooseRestore)
            // On its round button, as the user clicks it (the row is wider than its text).
            QTest::mouseClick(restore, Qt::LeftButton, {}, QPoint(6, restore->height() / 2));
        // A Yes/No answer is queued only when restore was chosen, since only that path asks.
        if (c.answer)
            fakes.prompt.ExpectYesNo(c.answer);
        PressOk(&dialog);
        EXPECT_EQ(fakes.prompt.Texts(),
                  c.answer
                      ? QStringList{"Warning: You are about to replace the item bank \"Biology\"\nwith "
                                    "/b/bio.bkp.\nThe original contents of the item bank \"Biology\" will "
                                    "be lost.\nDo you want to continue?"}
                      : QStringList{});
        EXPECT_EQ(dialog.isVisible(), !c.accepted);
        EXPECT_EQ(result, c.result);
    }
}

} // namespace
