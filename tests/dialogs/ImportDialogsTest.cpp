// The Import dialog (new item bank or append) and the Yes-to-All prompt: what each offers, and the
// answers the real widgets give when driven as a user would.
#include "dialogs/ImportDlg.h"
#include "dialogs/ImportForm.h"
#include "model/AccessState.h"
#include "model/ItemBank.h"
#include "tests/support/PrintQString.h"
#include "tests/support/widgets/LayoutChecks.h"
#include "tests/support/widgets/ModalDialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

using testing_support::Control;

// An item bank named "Biology" with the given access of the logged-in user.
std::unique_ptr<CItemBank> ItemBank(int accessState) {
    // Returned as an owning pointer. The forms only get the raw pointer, so the bank is declared
    // before each form and outlives it.
    auto itemBank = std::make_unique<CItemBank>();
    itemBank->SetName(QStringLiteral("Biology"));
    itemBank->SetAccessState(accessState);
    return itemBank;
}

// One table drives both the form test and the real dialog test, so the logic and the widgets are
// checked against the same expectations.
struct OfferCase {
    const char* name;
    std::optional<int> access; // no value: no current item bank
    const char* objective;
    bool append; // append and the item bank's name enabled
    bool objectiveLine;
    const char* shownItemBank;
};

// Append, and the bank's name beside it, are offered only for a current bank with primary access.
// The objective line is enabled only when append is offered and the objective name is not empty.
// Otherwise the shown bank name is empty.
const OfferCase kOfferCases[] = {
    {"no item bank", std::nullopt, "Cells", false, false, ""},
    {"public item bank of another user", kPublicAccess, "Cells", false, false, ""},
    {"secondary user", kSecondaryAccess, "Cells", false, false, ""},
    {"owner without objective", kPrimaryAccess, "", true, false, "Biology"},
    {"owner with objective", kPrimaryAccess, "Cells", true, true, "Biology"},
};

TEST(ImportFormTest, AppendIsOfferedOnlyForAnItemBankTheUserOwns) {
    for (const OfferCase& c : kOfferCases) {
        // With no access value, a bank is still built, but a null pointer is passed, so its access
        // does not matter.
        const auto itemBank = ItemBank(c.access.value_or(kPrimaryAccess));
        CImportForm form;
        form.SetItemBank(c.access ? itemBank.get() : nullptr);
        form.SetObjectiveName(QString::fromLatin1(c.objective));
        // Append is chosen before InitDialog to show that InitDialog falls back to a new item bank
        // when append is not offered.
        form.SetChoice(CImportForm::kAppend);
        form.InitDialog();
        EXPECT_EQ(form.IsAppendEnabled(), c.append) << c.name;
        EXPECT_EQ(form.IsObjectiveEnabled(), c.objectiveLine) << c.name;
        EXPECT_EQ(form.GetItemBankName(), QString::fromLatin1(c.shownItemBank)) << c.name;
        // A choice that is not offered is not kept.
        EXPECT_EQ(form.GetChoice(), c.append ? CImportForm::kAppend : CImportForm::kNewItemBank) << c.name;
    }
}

// Accept stores the choice through the pointer. The starting value -5 is neither choice, so an
// unchanged value would fail the check.
TEST(ImportFormTest, OkStoresTheChoiceThroughTheResultPointer) {
    for (const int choice : {CImportForm::kNewItemBank, CImportForm::kAppend}) {
        int result = -5;
        CImportForm form;
        form.SetResultPointer(&result);
        form.SetChoice(choice);
        form.Accept();
        EXPECT_EQ(result, choice);
    }
    CImportForm withoutPointer;
    withoutPointer.Accept(); // nothing to store into, and no crash
}

// The enabled states of the real dialog's controls, as opened for a case.
TEST(ImportDialogTest, TheControlsFollowWhatTheFormOffers) {
    // The same cases against the real widgets. radio1114, the new-item-bank choice, is enabled and
    // checked in every case. radio1115 and the bank-name label follow `append`, and the two
    // objective labels follow `objectiveLine`.
    for (const OfferCase& c : kOfferCases) {
        const auto itemBank = ItemBank(c.access.value_or(kPrimaryAccess));
        CImportDlg dialog;
        dialog.Form().SetItemBank(c.access ? itemBank.get() : nullptr);
        dialog.Form().SetObjectiveName(QString::fromLatin1(c.objective));
        dialog.Form().SetImportFile(QStringLiteral("/home/teacher/BIOLOGY.BNK"));
        // InitDialog runs before show, so the controls already reflect the form when they are
        // checked.
        dialog.InitDialog();
        dialog.show();
        EXPECT_TRUE(Control<QRadioButton>(&dialog, QStringLiteral("radio1114"))->isEnabled()) << c.name;
        EXPECT_TRUE(Control<QRadioButton>(&dialog, QStringLiteral("radio1114"))->isChecked()) << c.name;
        EXPECT_EQ(Control<QRadioButton>(&dialog, QStringLiteral("radio1115"))->isEnabled(), c.append)
            << c.name;
        EXPECT_EQ(Control<QLabel>(&dialog, QStringLiteral("static1091"))->isEnabled(), c.append) << c.name;
        EXPECT_EQ(Control<QLabel>(&dialog, QStringLiteral("static1091"))->text(),
                  QString::fromLatin1(c.shownItemBank))
            << c.name;
        EXPECT_EQ(Control<QLabel>(&dialog, QStringLiteral("static1216"))->isEnabled(), c.objectiveLine)
            << c.name;
        EXPECT_EQ(Control<QLabel>(&dialog, QStringLiteral("static1092"))->isEnabled(), c.objectiveLine)
            << c.name;
        auto* file = Control<QLineEdit>(&dialog, QStringLiteral("edit1220"));
        // The import file is shown read-only, exactly as given.
        EXPECT_TRUE(file->isReadOnly());
        EXPECT_EQ(file->text(), QStringLiteral("/home/teacher/BIOLOGY.BNK"));
        // CutOffControls lists controls whose contents do not fit. The list is joined into the
        // failure message so the offending names appear.
        EXPECT_TRUE(testing_support::CutOffControls(dialog).isEmpty())
            << testing_support::CutOffControls(dialog).join(u' ').toStdString();
    }
}

// AnswerNextModal runs the clicks once the dialog's exec has shown it. The OK button (btn1) stores
// the clicked choice. Cancel (btn2) returns Rejected and leaves the result at -1, even though
// append was clicked first.
TEST(ImportDialogTest, ChoosingAppendAndOkReturnsOneAndCancelStoresNothing) {
    const auto itemBank = ItemBank(kPrimaryAccess);
    const struct {
        const char* name;
        const char* radio; // clicked before the button
        const char* button;
        int exec;
        int result;
    } cases[] = {
        {"append", "radio1115", "btn1", QDialog::Accepted, CImportForm::kAppend},
        {"new item bank", "radio1114", "btn1", QDialog::Accepted, CImportForm::kNewItemBank},
        {"cancelled", "radio1115", "btn2", QDialog::Rejected, -1},
    };
    for (const auto& c : cases) {
        int result = -1;
        CImportDlg dialog;
        dialog.Form().SetItemBank(itemBank.get());
        dialog.Form().SetObjectiveName(QStringLiteral("Cells"));
        dialog.Form().SetResultPointer(&result);
        const QString radio = QString::fromLatin1(c.radio);
        const QString button = QString::fromLatin1(c.button);
        testing_support::AnswerNextModal(QStringLiteral("dlg1559"), [&](QDialog& shown) {
            QTest::mouseClick(Control<QRadioButton>(&shown, radio), Qt::LeftButton);
            QTest::mouseClick(Control<QPushButton>(&shown, button), Qt::LeftButton);
        });
        EXPECT_EQ(dialog.exec(), c.exec) << c.name;
        EXPECT_EQ(result, c.result) << c.name;
    }
}

// Each button ends exec with the number in its case: Yes 6, Yes to All 4, No 7, Cancel 2. Escape
// and the close box both give the Cancel value 2. Enter gives the Yes value 6, the same as
// PressOk.
TEST(YesToAllDialogTest, EachAnswerEndsTheDialogWithItsIdAndClosingIsCancel) {
    const QString prompt = QStringLiteral(
        "An instruction \"Intro\" already exists in the system database.\nDo you want to replace the "
        "existing instruction?");
    const struct {
        const char* name;
        std::function<void(QDialog&)> answer;
        int result;
    } cases[] = {
        {"Yes", [](QDialog& d) { testing_support::PressOk(&d); }, 6},
        {"Yes to All",
         [](QDialog& d) {
             QTest::mouseClick(Control<QPushButton>(&d, QStringLiteral("btn4")), Qt::LeftButton);
         },
         4},
        {"No",
         [](QDialog& d) {
             QTest::mouseClick(Control<QPushButton>(&d, QStringLiteral("btn7")), Qt::LeftButton);
         },
         7},
        {"Cancel",
         [](QDialog& d) {
             QTest::mouseClick(Control<QPushButton>(&d, QStringLiteral("btn2")), Qt::LeftButton);
         },
         2},
        {"Escape", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, 2},
        {"close box", [](QDialog& d) { d.close(); }, 2},
        {"Enter", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Return); }, 6},
    };
    for (const auto& c : cases) {
        CYesToAllDlg dialog;
        dialog.SetPrompt(prompt);
        // Before answering, each pass checks the title, that the prompt is shown unchanged, and
        // that no control is cut off.
        testing_support::AnswerNextModal(QStringLiteral("dlg178"), [&](QDialog& shown) {
            EXPECT_EQ(shown.windowTitle(), QStringLiteral("Exambry"));
            EXPECT_EQ(Control<QLabel>(&shown, QStringLiteral("static2031"))->text(), prompt);
            EXPECT_TRUE(testing_support::CutOffControls(shown).isEmpty())
                << testing_support::CutOffControls(shown).join(u' ').toStdString();
            c.answer(shown);
        });
        EXPECT_EQ(dialog.exec(), c.result) << c.name;
    }
}

} // namespace
