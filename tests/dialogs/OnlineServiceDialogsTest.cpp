// The online service's login and choice dialogs: their rules, then their widgets offscreen.
#include "dialogs/SelectQuizDlg.h"
#include "dialogs/ServiceLoginDlg.h"
#include "tests/support/FakeServices.h"
#include "tests/support/PrintQString.h"
#include "tests/support/widgets/LayoutChecks.h"
#include "tests/support/widgets/ModalDialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The default endpoint the form is built with; a kept address equal to it, in any letter case, is
// offered in the box as kSite instead.
const QString kEndpoint = QStringLiteral("https://lessons.example/admin/servlet/messagerouter");
const QString kSite = QStringLiteral("https://lessons.example");

// A login check that records what it was asked and answers as told.
struct RecordedLogin {
    // Accepted with no message unless a case sets otherwise; every call of the check returns this
    // same outcome.
    CServiceLoginForm::LoginOutcome answer{true, QString()};
    // One entry per call, written as user|password|address, so a test can tell both how often and
    // with what the service was asked.
    QStringList asked;

    // The returned check captures this object by pointer, so the RecordedLogin must outlive every
    // Attempt that uses it.
    CServiceLoginForm::LoginCheck Check() {
        return [this](const QString& user, const QString& password, const QString& address) {
            asked << user + QLatin1Char('|') + password + QLatin1Char('|') + address;
            return answer;
        };
    }
};

QString RefusePlainHttp(const QString& address) {
    return address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)
               ? QString()
               : QStringLiteral("\"%1\" is not an https address.").arg(address);
}

TEST(ServiceLoginFormTest, TheAddressBoxOffersTheKeptAddressAndTheSiteForTheDefaultEndpoint) {
    struct Case {
        QString kept;
        QStringList texts;
        QString initialText;
        int chosen; // the entry chosen at OK, -1 for typing `typed`
        QString typed;
        QString sentTo;
    };
    const QString other = QStringLiteral("https://summit.example/router");
    // Traced: with kept equal to kEndpoint, even uppercased, the box lists only kSite and choosing
    // it sends to kEndpoint. With another kept address the box lists it first and kSite second,
    // and entry 1 maps back to kEndpoint. Entry -1 sends the typed text with its outer spaces
    // trimmed.
    const Case cases[] = {
        {kEndpoint, {kSite}, kSite, 0, kSite, kEndpoint},
        {kEndpoint.toUpper(), {kSite}, kSite, 0, kSite, kEndpoint},
        {other, {other, kSite}, other, 0, other, other},
        {other, {other, kSite}, other, 1, kSite, kEndpoint},
        {other,
         {other, kSite},
         other,
         -1,
         QStringLiteral(" https://typed.example/x "),
         QStringLiteral("https://typed.example/x")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kept.toStdString() + " " + c.typed.toStdString());
        testing_support::FakeServices fakes;
        // Arguments in order: user, password, kept address, default endpoint, site.
        CServiceLoginForm form(QStringLiteral("Pat"), QString(), c.kept, kEndpoint, kSite);
        RecordedLogin login;
        form.SetLoginCheck(login.Check());
        QStringList texts;
        for (const auto& entry : form.Entries())
            texts << entry.text;
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(form.InitialText(), c.initialText);
        // Attempt gets the typed text and the chosen entry together; when the entry is not -1 it
        // decides the address, as the third and fourth cases show.
        EXPECT_EQ(form.Attempt(QStringLiteral("Pat"), QStringLiteral("pw"), c.typed, c.chosen),
                  CServiceLoginForm::kAccepted);
        EXPECT_EQ(login.asked, QStringList{"Pat|pw|" + c.sentTo});
        // GetAddress gives the address actually sent, not the box text, so choosing kSite yields
        // kEndpoint.
        EXPECT_EQ(form.GetAddress(), c.sentTo);
    }
}

TEST(ServiceLoginFormTest, ARefusedAddressOrLoginIsShownAndKeepsTheDialogOpen) {
    struct Case {
        QString address;
        CServiceLoginForm::LoginOutcome answer;
        int result;
        QStringList boxes;
        int checks;
    };
    // The address check runs before the login check. A refused address shows its message and never
    // asks the service (0 checks). A refused login shows the service's message, or no box at all
    // when that message is empty.
    const Case cases[] = {
        {QStringLiteral("http://lessons.example/x"),
         {true, {}},
         CServiceLoginForm::kRefused,
         {"\"http://lessons.example/x\" is not an https address."},
         0},
        {kEndpoint,
         {false, QStringLiteral("The User Name - Password were incorrect.")},
         CServiceLoginForm::kRefused,
         {"The User Name - Password were incorrect."},
         1},
        {kEndpoint, {false, QString()}, CServiceLoginForm::kRefused, {}, 1}, // the user broke it off
        {kEndpoint, {true, QString()}, CServiceLoginForm::kAccepted, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.toStdString() + " " + c.answer.message.toStdString());
        testing_support::FakeServices fakes;
        // Lets message boxes be answered with OK, so refusals are recorded instead of blocking.
        fakes.prompt.AllowOkBoxes();
        CServiceLoginForm form(QStringLiteral("Pat"), QString(), kEndpoint, kEndpoint, kSite);
        form.SetAddressCheck(&RefusePlainHttp);
        RecordedLogin login;
        login.answer = c.answer;
        form.SetLoginCheck(login.Check());
        // Passing -1 makes the typed address the one checked.
        EXPECT_EQ(form.Attempt(QStringLiteral("Pat"), QStringLiteral("pw"), c.address, -1), c.result);
        EXPECT_EQ(fakes.prompt.Texts(), c.boxes);
        for (const auto& record : fakes.prompt.Records())
            EXPECT_EQ(record.caption, CServiceLoginForm::kFailedCaption);
        EXPECT_EQ(login.asked.size(), c.checks);
    }
}

TEST(SelectQuizFormTest, EntriesAreShownSortedAndOkGivesThePositionInTheCallersList) {
    // Caller order differs from sorted order: positions 0, 1 and 2 sort to rows 2, 0 and 1.
    const QStringList entries{"C3: Zoology", "c1: algebra", "C2: Biology"};
    CSelectQuizForm form(entries, 0);
    QStringList shown;
    for (const auto& entry : form.SortedEntries())
        shown << entry.text;
    // Sorting ignores case, so c1 comes before C2 even though lowercase letters follow uppercase
    // ones in code order.
    EXPECT_EQ(shown, QStringList({"c1: algebra", "C2: Biology", "C3: Zoology"}));
    // The start argument is a row of the sorted list, not a caller position: row 0 is c1: algebra,
    // which is caller position 1.
    EXPECT_EQ(form.InitialRow(), 0);
    EXPECT_EQ(form.GetChosen(), 1); // the first row as sorted
    // Choose maps a sorted row back to the caller's position: row 2 is C3: Zoology at position 0,
    // and row 1 is C2: Biology at position 2.
    EXPECT_EQ(form.Choose(2), 0);
    EXPECT_EQ(form.Choose(1), 2);

    struct Case {
        int start;
        int row;
    };
    // Out-of-range starts, past the end or negative, fall back to row 0.
    for (const Case c : {Case{2, 2}, Case{3, 0}, Case{-1, 0}})
        EXPECT_EQ(CSelectQuizForm(entries, c.start).InitialRow(), c.row) << c.start;
    // With no entries nothing can be chosen, and -1 is returned.
    EXPECT_EQ(CSelectQuizForm({}, 0).GetChosen(), -1);
}

TEST(ServiceLoginDialogTest, ThePasswordIsMaskedAndLoginClosesOnlyAfterTheServiceAcceptedIt) {
    testing_support::FakeServices fakes;
    fakes.prompt.AllowOkBoxes();
    // The kept address differs from the endpoint, so the box offers it and kSite.
    CServiceLoginForm form(QStringLiteral("Pat"), QStringLiteral("kept"),
                           QStringLiteral("https://other.example/r"), kEndpoint, kSite);
    form.SetAddressCheck(&RefusePlainHttp);
    RecordedLogin login;
    form.SetLoginCheck(login.Check());
    CServiceLoginDlg dialog(form);
    dialog.show();
    // Waiting for exposure makes sure layout has run before controls are checked for clipping.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Lesson Harbor Login"));
    EXPECT_TRUE(testing_support::CutOffControls(dialog).isEmpty());

    // Controls are found by their object names.
    auto* user = testing_support::Control<QLineEdit>(&dialog, QStringLiteral("edit893"));
    auto* password = testing_support::Control<QLineEdit>(&dialog, QStringLiteral("edit900"));
    auto* address = testing_support::Control<QComboBox>(&dialog, QStringLiteral("combo1258"));
    auto* ok = testing_support::Control<QPushButton>(&dialog, QStringLiteral("btn1"));
    EXPECT_EQ(user->text(), QStringLiteral("Pat"));
    EXPECT_EQ(password->text(), QStringLiteral("kept"));
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(address->count(), 2);
    EXPECT_EQ(address->currentText(), QStringLiteral("https://other.example/r"));
    EXPECT_EQ(ok->text(), QStringLiteral("Login"));
    EXPECT_TRUE(ok->isDefault());

    // A plain address typed into the box is refused before anything is checked with the service.
    address->setEditText(QStringLiteral("http://other.example/r"));
    // The plain-http text fails RefusePlainHttp, so one box appears, the service is not asked and
    // the dialog stays open.
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(login.asked.isEmpty());
    ASSERT_EQ(fakes.prompt.Records().size(), 1u);
    EXPECT_EQ(fakes.prompt.Records()[0].caption, QStringLiteral("Login Failed."));

    // Entry 1 is kSite, which sends to kEndpoint; the changed password is what reaches the check.
    address->setCurrentIndex(1);
    password->setText(QStringLiteral("new"));
    QTest::mouseClick(ok, Qt::LeftButton);
    // The dialog closes only once the check has accepted.
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(login.asked, QStringList{"Pat|new|" + kEndpoint});
}

TEST(SelectQuizDialogTest, TheCaptionAndLabelAreTheCallersAndOkKeepsTheChosenEntry) {
    testing_support::FakeServices fakes;
    // Given in caller order; the list shows C1: Algebra first.
    CSelectQuizForm form({"C2: Biology", "C1: Algebra"}, 0);
    CSelectQuizDlg dialog(form, QStringLiteral("Select Lesson Harbor Course"), QStringLiteral("Course:"));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Lesson Harbor Course"));
    EXPECT_EQ(testing_support::Control<QLabel>(&dialog, QStringLiteral("static12509"))->text(),
              QStringLiteral("Course:"));
    EXPECT_TRUE(testing_support::CutOffControls(dialog).isEmpty());
    auto* list = testing_support::Control<QComboBox>(&dialog, QStringLiteral("combo12508"));
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(0), QStringLiteral("C1: Algebra"));
    EXPECT_EQ(list->currentIndex(), 0);
    // Row 1 of the sorted list is C2: Biology, caller position 0, which OK writes back into the
    // form passed to the dialog.
    list->setCurrentIndex(1);
    testing_support::PressOk(&dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(form.GetChosen(), 0); // "C2: Biology" is the caller's first entry
}

} // namespace
