// The application's user-account commands and the work its login and logout do for the users: the
// postback of scored results, the upgrade of older databases, Tools > Administration and
// Tools > Password.
#include "database/SchemaBuilder.h"
#include "dialogs/LoginForm.h"
#include "model/RecordLists.h"
#include "model/UserInfo.h"
#include "shell/CommandTable.h"
#include "shell/MainFrame.h"
#include "system/BankSystem.h"
#include "system/TestPostback.h"
#include "tests/shell/ScriptedApp.h"
#include "tests/support/PrintQString.h"
#include "tests/support/datafolder/SystemTestSupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTreeWidget>

namespace system_testing {
namespace {

using platform::IDYES;
using shell_testing::AddAccountThenClose;
using shell_testing::ChooseLogOut;
using shell_testing::ScriptedApp;
using shell_testing::ScriptedAppTest;

// AddScoredResult sets bank and question, and PostedStudents reads them, so a test must call
// AddScoredResult first.
class UserCommandsTest : public ScriptedAppTest {
protected:
    QString CurrentUserName(const ScriptedApp& app) const {
        const CUserInfo* user = app.GetBankSystem()->GetCurrentUser();
        // An empty name is returned when nobody is logged in, so a name check then fails instead
        // of dereferencing null.
        return user ? user->GetName() : QString();
    }

    // A teacher's test of one True-False question, and a scored-result file of it in the deposit
    // folder: ten students, six of them right.
    QString AddScoredResult(int owner) {
        bank = AddItemBank(QStringLiteral("Bank"), owner);
        const int objective = AddObjective(bank, QStringLiteral("Chapter"));
        question = AddQuestion(bank, objective, 1, QStringLiteral("TF"));
        const int test = AddTest(QStringLiteral("Quiz"), owner,
                                 {QuestionEntry(bank, objective, question, QStringLiteral("TF"), 1)},
                                 kNoSecondaryUsers, 1);
        // mkdir fails if the deposit folder already exists, so only one scored result per test can
        // be set up this way.
        EXPECT_TRUE(QDir(data.Folder()).mkdir(CTestPostback::kDepositoryFolder));
        // The scored file starts as a copy of the test's own file. The UPDATE then records ten
        // students and six correct, with six choosing A and four choosing B.
        const QString file = data.Folder() + CTestPostback::kDepositoryFolder + QStringLiteral("/pbQuiz.mdb");
        EXPECT_TRUE(QFile::copy(TestFile(test), file));
        Execute(file,
                QStringLiteral("UPDATE POSTBACK SET num_stds = 10, stdcorrect = 6, freqA = 6, freqB = 4"));
        return file;
    }
    // Posting shows up as all_numStudent on the question's COMMON row in the bank file. A value of
    // 10 means the scored file's num_stds was carried over.
    int PostedStudents() {
        return Scalar(ItemBankFile(bank),
                      QStringLiteral("select all_numStudent from COMMON where ques_index = ?1"), {question})
            .toInt();
    }

    int bank = 0;
    int question = 0;
};

// Ann owns the test, so her own login posts the result: the deposit file is consumed and no
// message box is shown.
TEST_F(UserCommandsTest, ScoredResultsArePostedWhenATeacherLogsIn) {
    const int ann = AddUser(QStringLiteral("Ann"), QStringLiteral("pw-ann"));
    const QString scored = AddScoredResult(ann);

    auto app = StartAs(QStringLiteral("Ann"), QStringLiteral("pw-ann"));

    EXPECT_FALSE(QFileInfo::exists(scored));
    EXPECT_EQ(PostedStudents(), 10);
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

// The Administrator's login leaves the file in place, and the logout to Ann then posts it. Logging
// in as "ann" with "PW-ANN" still makes "Ann" the current user, so both name and password are
// matched without regard to case.
TEST_F(UserCommandsTest, TheAdministratorPostsNothingAndTheTeacherAfterHimPostsAtLogout) {
    const int ann = AddUser(QStringLiteral("Ann"), QStringLiteral("pw-ann"));
    const QString scored = AddScoredResult(ann);

    auto app = StartAs(QStringLiteral("Administrator"), data.AdministratorPassword());
    EXPECT_TRUE(QFileInfo::exists(scored));

    LogOutTo(*app, QStringLiteral("ann"), QStringLiteral("PW-ANN"));
    EXPECT_EQ(CurrentUserName(*app), QStringLiteral("Ann"));
    EXPECT_FALSE(QFileInfo::exists(scored));
    EXPECT_EQ(PostedStudents(), 10);
}

// A main database of an older layout: the INSTRUCTION columns left out, the upgrade the login runs,
// and the message it ends with.
struct UpgradeCase {
    // label becomes the name of the instantiated test.
    const char* label;
    QStringList omitted;
    QStringList addedColumns;   // INSTRUCTION has them afterwards
    QStringList missingColumns; // ... and still lacks these (a later start upgrades them)
};

class UpgradeAtLoginTest : public UserCommandsTest, public ::testing::WithParamInterface<UpgradeCase> {
protected:
    bool HasColumn(const QString& column) {
        return Scalar(MainFile(data),
                      QStringLiteral("select count(*) from pragma_table_info('INSTRUCTION') where name = ?1 "
                                     "COLLATE NOCASE"),
                      {column})
                   .toInt() == 1;
    }
};

// The main file is rebuilt in the older layout, so the users and the test written to it before are
// lost. InitInstance returns false because the upgrade ends the program after the Administrator's
// login.
TEST_P(UpgradeAtLoginTest, TheAdministratorsLoginUpgradesAndEndsTheProgram) {
    const UpgradeCase& c = GetParam();
    const int ann = AddUser(QStringLiteral("Ann"), QStringLiteral("pw-ann"));
    AddTest(QStringLiteral("Quiz"), ann);
    const QString main = MainFile(data);
    ASSERT_TRUE(QFile::remove(main));
    database::SchemaBuildOptions older;
    older.omittedColumns = {{QStringLiteral("INSTRUCTION"), c.omitted}};
    QString error;
    ASSERT_TRUE(database::BuildDatabaseFile(database::DatabaseKind::Main, main, older, &error))
        << error.toStdString();

    auto app = MakeApp();
    // A teacher is refused with the upgrade message; the Administrator logs in.
    app->runs.push_back({{QStringLiteral("Ann"), QStringLiteral("pw-ann")},
                         {QStringLiteral("Administrator"), data.AdministratorPassword()}});
    // AllowOkBoxes lets the three OK boxes close without scripting each answer.
    fakes.prompt.AllowOkBoxes();
    EXPECT_FALSE(app->InitInstance(QString()));

    // The upgrade message appears once for each of the two logins, followed by the completion
    // notice.
    EXPECT_EQ(fakes.prompt.Texts(),
              (QStringList{
                  CLoginForm::kUpgradeMessage, CLoginForm::kUpgradeMessage,
                  QStringLiteral("Exambry test database upgrade is complete.\nPlease restart ExambryWIN.")}));
    for (const QString& column : c.addedColumns)
        EXPECT_TRUE(HasColumn(column)) << column.toStdString();
    for (const QString& column : c.missingColumns)
        EXPECT_FALSE(HasColumn(column)) << column.toStdString();
    EXPECT_EQ(app->GetFontResources(), nullptr); // the program ends before the user's work begins
}

// Before4X omits both groups and ends with only the 4X group added, while Before65 omits only the
// 65 group and ends with all eight. So one login adds only the older of the two missing groups.
const QStringList k4XColumns{QStringLiteral("uMaskMode"), QStringLiteral("csReserved"),
                             QStringLiteral("uReserved1"), QStringLiteral("uReserved2")};
const QStringList k65Columns{QStringLiteral("secondary2_userid"), QStringLiteral("secondary3_userid"),
                             QStringLiteral("secondary4_userid"), QStringLiteral("secondary5_userid")};

INSTANTIATE_TEST_SUITE_P(
    Layouts, UpgradeAtLoginTest,
    ::testing::Values(UpgradeCase{"Before4X", k4XColumns + k65Columns, k4XColumns, k65Columns},
                      UpgradeCase{"Before65", k65Columns, k4XColumns + k65Columns, {}}),
    [](const ::testing::TestParamInfo<UpgradeCase>& info) { return std::string(info.param.label); });

// AddAccountThenClose fills the administration dialog with one new account and closes it with
// "btn1". Here that keeps the account: the user list finds Teacher, a settings file exists for the
// new id, and the Administrator stays logged in. The only prompt afterwards is the logout
// confirmation.
TEST_F(UserCommandsTest, ATeacherAddedThroughAdministrationCanLogIn) {
    auto app = StartAs(QStringLiteral("Administrator"), data.AdministratorPassword());
    app->userList = AddAccountThenClose(QStringLiteral("Teacher"), QStringLiteral("chalk1"), "btn1");
    app->GetMainFrame()->FindAction(command_id::kAdministration)->trigger();
    const CUserInfo* teacher = app->GetBankSystem()->GetUserList()->FindByName(QStringLiteral("Teacher"));
    ASSERT_NE(teacher, nullptr);
    EXPECT_TRUE(QFileInfo::exists(UserSettingsFile(teacher->GetUserId())));
    EXPECT_EQ(CurrentUserName(*app), QStringLiteral("Administrator"));

    LogOutTo(*app, QStringLiteral("teacher"), QStringLiteral("CHALK1"));
    EXPECT_EQ(app->GetMainFrame()->windowTitle(), QStringLiteral("Exambry - Teacher"));
    EXPECT_EQ(fakes.prompt.Texts(), QStringList{QStringLiteral("Are you sure you want to log out?")});
}

// Closing with "btn2" discards the changes, so the list is reloaded without Teacher and ADMIN
// keeps its single row.
TEST_F(UserCommandsTest, AdministrationCancelledAfterChangesReloadsTheListAndKeepsTheAdministrator) {
    auto app = StartAs(QStringLiteral("Administrator"), data.AdministratorPassword());
    app->userList = AddAccountThenClose(QStringLiteral("Teacher"), QStringLiteral("chalk1"), "btn2");
    app->GetMainFrame()->FindAction(command_id::kAdministration)->trigger();
    EXPECT_EQ(app->GetBankSystem()->GetUserList()->FindByName(QStringLiteral("Teacher")), nullptr);
    EXPECT_EQ(CurrentUserName(*app), QStringLiteral("Administrator"));
    EXPECT_EQ(Scalar(AdminFile(data), QStringLiteral("select count(*) from ADMIN")).toInt(), 1);

    // The logout that follows still finds its user.
    LogOutTo(*app, QStringLiteral("Administrator"), data.AdministratorPassword());
    EXPECT_EQ(fakes.prompt.Texts(), QStringList{QStringLiteral("Are you sure you want to log out?")});
}

TEST_F(UserCommandsTest, ATeachersNewPasswordIsStoredAndAnEmptyOneKeepsTheOld) {
    AddUser(QStringLiteral("Ann"), QStringLiteral("pw-ann"));
    auto app = StartAs(QStringLiteral("Ann"), QStringLiteral("pw-ann"));
    // typePassword returns a dialog script that types the password into edit900 and its upper-case
    // form into edit901, then clicks "btn1". The differing case of the confirmation is still
    // accepted.
    const auto typePassword = [](const QString& password) {
        return [password](CEditUserDlg& dialog) {
            dialog.show();
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Change Password"));
            dialog.findChild<QLineEdit*>(QStringLiteral("edit900"))->setText(password);
            dialog.findChild<QLineEdit*>(QStringLiteral("edit901"))->setText(password.toUpper());
            dialog.findChild<QPushButton*>(QStringLiteral("btn1"))->click();
            return dialog.result();
        };
    };
    // An empty password leaves the stored one in place, so the logout back to Ann with "pw-ann"
    // succeeds.
    app->editUser = typePassword(QString());
    app->GetMainFrame()->FindAction(command_id::kPassword)->trigger();
    LogOutTo(*app, QStringLiteral("Ann"), QStringLiteral("pw-ann"));
    ASSERT_EQ(CurrentUserName(*app), QStringLiteral("Ann"));

    app->editUser = typePassword(QStringLiteral("new-pw"));
    app->GetMainFrame()->FindAction(command_id::kPassword)->trigger();
    // The old password no longer logs in, the new one does.
    app->runs.push_back({{QStringLiteral("Ann"), QStringLiteral("pw-ann")},
                         {QStringLiteral("Ann"), QStringLiteral("NEW-PW")}});
    // The Yes answer confirms the logout, and the OK box is the failure message for the first,
    // old-password attempt.
    fakes.prompt.ExpectYesNo(IDYES);
    fakes.prompt.ExpectOk();
    ChooseLogOut(*app->GetMainFrame());
    EXPECT_EQ(CurrentUserName(*app), QStringLiteral("Ann"));
    EXPECT_EQ(fakes.prompt.Texts().last(), CLoginForm::kLoginFailedMessage);
}

} // namespace
} // namespace system_testing
