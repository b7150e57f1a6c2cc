// The Add/Restore Test and Duplicate/Backup Test dialogs: restoring is offered only for an existing
// test and asked about; a backup password is checked only when it protects the backup.
#include "dialogs/TestBackupDlgs.h"
#include "tests/support/FakeServices.h"
#include "tests/support/PrintQString.h"
#include "tests/support/widgets/ModalDialogs.h"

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

// Each row builds a fresh dialog, so nothing chosen or answered in one scenario carries into the
// next.
TEST(TestBackupDialogsTest, AddRestoreOffersRestoringOnlyForAnExistingTestAndAsksFirst) {
    struct Case {
        const char* what;
        bool exists;
        bool chooseRestore;
        int answer; // to the question; 0: none asked
        bool accepted;
        // result is the value expected in the int handed to SetResultPointer; it starts at -1, so
        // the declined row expects it to still read -1.
        int result;
    };
    // Without an existing test only adding is possible; with one, adding needs no question, while
    // restoring asks once and is accepted only on IDYES.
    const Case cases[] = {
        {"no such test: add only", false, false, 0, true, 0},
        {"existing test, add", true, false, 0, true, 0},
        {"restore declined", true, true, IDNO, false, -1},
        {"restore confirmed", true, true, IDYES, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Constructed inside the loop so each row starts with its own prompt expectations and
        // records.
        testing_support::FakeServices fakes;
        int result = -1;
        // The setters all run before Build() and show(), which is the order every row uses.
        CAddRestoreTestDlg dialog;
        dialog.SetTestExists(c.exists ? 1 : 0);
        dialog.SetResultPointer(&result);
        dialog.SetFileName(QStringLiteral("/backups/quiz.bkt"));
        dialog.SetTestName(QStringLiteral("Quiz"));
        dialog.SetDateLastDuplicated(QStringLiteral("01/02/26"));
        dialog.Build();
        dialog.show();
        // The restore option is enabled exactly when the test exists, and radio1242 starts checked
        // in every row.
        auto* restore = Control<QRadioButton>(&dialog, "radio1243");
        EXPECT_EQ(restore->isEnabled(), c.exists);
        EXPECT_TRUE(Control<QRadioButton>(&dialog, "radio1242")->isChecked());
        if (c.chooseRestore)
            // On its round button, as the user clicks it (the row is wider than its text).
            QTest::mouseClick(restore, Qt::LeftButton, {}, QPoint(6, restore->height() / 2));
        // The yes/no answer is queued before OK is pressed, because the question is asked while
        // PressOk runs.
        if (c.answer)
            fakes.prompt.ExpectYesNo(c.answer);
        PressOk(&dialog);
        // With an answer queued, one warning naming the test and the backup file is expected;
        // otherwise the prompt must stay silent.
        EXPECT_EQ(fakes.prompt.Texts(),
                  c.answer
                      ? QStringList{"Warning: You are about to replace the test \"Quiz\"\nwith "
                                    "/backups/quiz.bkt.\nThe original contents of the test \"Quiz\" will "
                                    "be lost.\nDo you want to continue?"}
                      : QStringList{});
        // An accepted dialog closes, while a declined restore leaves it open and visible.
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(dialog.isVisible(), !c.accepted);
        EXPECT_EQ(result, c.result);
    }
}

TEST(TestBackupDialogsTest, ABackupPasswordIsCheckedOnlyWhenItProtectsTheBackup) {
    // icon is read only when message is non-empty; the passing rows leave both empty.
    struct Case {
        const char* what;
        bool byPassword;
        QString typed;
        QString message;
        platform::PromptIcon icon;
    };
    // Blanks at either end give warnings, and fewer than two characters gives an error, including
    // the empty password.
    const Case cases[] = {
        {"leading blank", true, " ab", CDuplicateBackupTestForm::kLeadingBlanksMessage,
         platform::PromptIcon::Warning},
        {"trailing blank", true, "ab ", CDuplicateBackupTestForm::kTrailingBlanksMessage,
         platform::PromptIcon::Warning},
        {"one character", true, "a", CDuplicateBackupTestForm::kTooShortMessage, platform::PromptIcon::Error},
        {"empty", true, "", CDuplicateBackupTestForm::kTooShortMessage, platform::PromptIcon::Error},
        {"two characters", true, "ab", {}, {}},
        {"owner name: nothing checked, nothing stored", false, " a", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::FakeServices fakes;
        CDuplicateBackupTestDlg dialog(QStringLiteral("Quiz"));
        dialog.Build();
        dialog.show();
        // The password field starts disabled; choosing radio858 enables it, and radio854 disables
        // it again.
        auto* password = Control<QLineEdit>(&dialog, "edit900");
        EXPECT_FALSE(password->isEnabled());
        QTest::mouseClick(Control<QRadioButton>(&dialog, "radio858"), Qt::LeftButton);
        EXPECT_TRUE(password->isEnabled());
        // Text is typed while the field is enabled, so the owner-name row checks what happens to
        // text left in a field that is disabled afterwards.
        password->setText(c.typed);
        if (!c.byPassword) {
            QTest::mouseClick(Control<QRadioButton>(&dialog, "radio854"), Qt::LeftButton);
            EXPECT_FALSE(password->isEnabled());
        }
        // An OK box is expected only for rows that carry a message.
        if (!c.message.isEmpty())
            fakes.prompt.ExpectOk();
        PressOk(&dialog);
        // On acceptance, GetPassword returns the typed text whichever option was chosen.
        if (c.message.isEmpty()) {
            EXPECT_TRUE(fakes.prompt.Texts().isEmpty());
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(dialog.GetPassword(), c.typed);
            // A password left by choosing the owner's name protects nothing.
            EXPECT_EQ(dialog.GetPasswordToWrite(), c.byPassword ? c.typed : QString());
        } else {
            // ASSERT ends the row before Records()[0] is indexed if no record was made.
            ASSERT_EQ(fakes.prompt.Records().size(), 1u);
            EXPECT_EQ(fakes.prompt.Records()[0].text, c.message);
            EXPECT_EQ(fakes.prompt.Records()[0].icon, c.icon);
            // A refused password keeps the dialog open.
            EXPECT_TRUE(dialog.isVisible());
        }
    }
}

} // namespace
