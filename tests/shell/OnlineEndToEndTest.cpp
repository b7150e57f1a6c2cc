// The online service's commands as a teacher runs them: File > Export > Lesson Harbor logs in through
// the login dialog, offers the account's courses in the choice dialog and sends the open test; File >
// Import > Lesson Harbor brings a quiz back as a new item bank in the tree. The service is a stand-in
// on this machine.
#include "model/ItemBank.h"
#include "model/RecordLists.h"
#include "model/Test.h"
#include "online/HttpClient.h"
#include "online/ServiceOperations.h"
#include "online/ServiceSettings.h"
#include "shell/MainFrame.h"
#include "shell/OnlineServices.h"
#include "shell/ViewListTestQuestion.h"
#include "system/BankSystem.h"
#include "system/UserSettings.h"
#include "tests/shell/ScriptedApp.h"
#include "tests/support/online/TlsServerFixture.h"
#include "tests/support/widgets/ModalDialogs.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <optional>

namespace {

using online_testing::SoapReply;
using online_testing::StandInServer;
using online_testing::TestCertificate;
using shell_testing::ScriptedAppTest;

// Command ids that FindAction looks up: the export test triggers the first and the import test
// triggers the second.
constexpr int kExportToService = 12000;
constexpr int kImportFromService = 12001;

// Wraps the given inner XML in a response element whose error_code is 0, then in the envelope
// SoapReply builds. The empty default gives a bare success reply, which is used for the steps
// whose content the tests do not check.
QByteArray Ok(const QByteArray& inside = {}) {
    return SoapReply("<response error_code=\"0\">" + inside + "</response>");
}

// Types the password into the login dialog once it opens and presses Login.
void LogInWith(const QString& password) {
    // Must be called before the command is triggered: trigger() blocks inside the modal dialog, so
    // the answer has to be queued first. The password is captured by value because the lambda runs
    // after this function has returned.
    testing_support::AnswerNextModal(QStringLiteral("dlg12003"), [password](QDialog& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("edit900"))->setText(password);
        dialog.findChild<QPushButton*>(QStringLiteral("btn1"))->click();
    });
}

// Picks the entry of the choice dialog once it opens and presses OK; the entries shown go to `shown`.
void Choose(const QString& entry, QStringList* shown) {
    // `shown` is captured as a pointer, so the list must outlive the dialog. If `entry` is not
    // listed, findText gives -1 and the combo is left with no current item before OK is pressed.
    testing_support::AnswerNextModal(QStringLiteral("dlg12005"), [entry, shown](QDialog& dialog) {
        auto* list = dialog.findChild<QComboBox*>(QStringLiteral("combo12508"));
        // Records the entries in the order the dialog lists them. This lets the export test see
        // that C1 comes before C2, although the server's reply names C2 first.
        for (int i = 0; i < list->count(); ++i)
            *shown << list->itemText(i);
        list->setCurrentIndex(list->findText(entry));
        dialog.findChild<QPushButton*>(QStringLiteral("btn1"))->click();
    });
}

class OnlineEndToEndTest : public ScriptedAppTest {
protected:
    // The certificates are made once for the whole suite. If `certificate` stays empty, SetUp
    // skips every test.
    static void SetUpTestSuite() { online_testing::MakeStandInCertificates(certificate, otherHost); }
    // Clears the static optionals at the end of the suite, so the certificates do not live until
    // the process exits.
    static void TearDownTestSuite() {
        certificate.reset();
        otherHost.reset();
    }

    void SetUp() override {
        ScriptedAppTest::SetUp();
        if (!certificate)
            GTEST_SKIP() << online_testing::kNoOpenssl;
        // The trust anchors from the certificate file stay in force for one test, because they
        // live in a fixture field.
        trust.emplace(certificate->CertificateFile());
        teacher = AddUser(QStringLiteral("Teacher"));
        const int bank = AddItemBank(QStringLiteral("Biology"), teacher);
        const int cells = AddObjective(bank, QStringLiteral("Cells"));
        // A single question in the Cells objective. It becomes the one entry of the test "Unit"
        // that the export test sends.
        const int question = AddQuestion(bank, cells, 5, QStringLiteral("Blank"), [](CQuestion& q) {
            q.SetText(QStringLiteral("Cells divide by ___."));
            q.SetExplanation(QStringLiteral("mitosis"));
        });
        unit = AddTest(QStringLiteral("Unit"), teacher,
                       {QuestionEntry(bank, cells, question, QStringLiteral("Blank"), 5)},
                       system_testing::kNoSecondaryUsers, 1);
    }
    // Waits up to 10 seconds for the service calls still running, so that no transfer outlives the
    // test that started it.
    void TearDown() override { EXPECT_TRUE(InetStuff::WaitForPendingTransfers(std::chrono::seconds(10))); }

    // Writes the server's URL into the folder of the teacher's settings file. Both tests call this
    // before StartAs, so the started program reads that URL.
    void UseServer(const StandInServer& server) {
        WriteSettingInFolder(QFileInfo(UserSettingsFile(teacher)).absolutePath(),
                             LessonHarbor::kServiceSection, LessonHarbor::kServerUrlKey, server.Url());
    }

    // Shared by every test of the suite and set up only once, in SetUpTestSuite.
    static inline std::optional<TestCertificate> certificate;
    static inline std::optional<TestCertificate> otherHost;
    // Built in SetUp only after the certificate check passes, so a skipped test never installs it.
    std::optional<InetStuff::ScopedTrustAnchors> trust;
    int teacher = 0;
    int unit = 0;
};

TEST_F(OnlineEndToEndTest, TheOpenTestIsSentToTheCourseChosenAfterTheLogin) {
    // The replies are served in request order: login, course list, and two more successes. The
    // four requests checked below match these four replies one for one.
    StandInServer server(&*certificate,
                         {{Ok()},
                          {Ok("<course id=\"C2\" name=\"Biology\"/><course id=\"C1\" name=\"Algebra\"/>")},
                          {Ok()},
                          {Ok()}});
    UseServer(server);
    auto app = StartAs(QStringLiteral("Teacher"), QStringLiteral("pw"));
    CBankSystem* system = app->GetBankSystem();
    CTest* test = system->GetTestList()->FindByPath(TestPath(unit));
    ASSERT_NE(test, nullptr);
    // The test has to be loaded and shown in the list so that Export has an open test to send.
    ASSERT_EQ(system->LoadTest(test), 1);
    app->GetTestQuestionList()->ShowTest(*test);
    CMainFrame* frame = app->GetMainFrame();
    // Refreshes the enabled state of the actions after the test is shown, before the export action
    // is triggered.
    frame->UpdateCommandUI();

    QStringList shown;
    // The answers are queued in the order the dialogs open: first the login dialog, then the
    // course choice, then the success box.
    LogInWith(QStringLiteral("service-pw"));
    Choose(QStringLiteral("C1: Algebra"), &shown);
    fakes.prompt.ExpectOk(); // "Test has been successfully exported"
    QAction* action = frame->FindAction(kExportToService);
    ASSERT_NE(action, nullptr);
    action->trigger();

    EXPECT_EQ(shown, QStringList({"C1: Algebra", "C2: Biology"}));
    EXPECT_EQ(fakes.prompt.Texts().back(), QStringLiteral("Test has been successfully exported"));
    const std::vector<QByteArray> requests = server.Requests();
    ASSERT_EQ(requests.size(), 4u);
    // The first request is the login and carries the password typed into the dialog.
    EXPECT_TRUE(requests[0].contains("password=\"service-pw\""));
    // The last request carries the chosen course C1 and the quiz named after the test.
    EXPECT_TRUE(requests[3].contains("<course id=\"C1\"><quiz id=\"Unit\"")) << requests[3].constData();
    EXPECT_EQ(ReadUserSetting(system, LessonHarbor::kServiceSection, LessonHarbor::kServerUrlKey),
              server.Url());
}

TEST_F(OnlineEndToEndTest, AChosenQuizBecomesANewItemBankInTheTree) {
    // Three replies in order: the login, the list of quizzes, and the chosen quiz's content with
    // its two questions.
    StandInServer server(&*certificate,
                         {{Ok()},
                          {Ok("<quiz id=\"Q7\" name=\"Cells review\" course_id=\"C1\"/>")},
                          {Ok("<course id=\"C1\"><quiz id=\"Q7\" name=\"Cells review\">"
                              "<question number=\"1\" type=\"5\" text=\"Explain osmosis.\"/>"
                              "<question number=\"2\" type=\"2\" text=\"Cells have walls.\" answer=\"B\"/>"
                              "</quiz></course>")}});
    UseServer(server);
    auto app = StartAs(QStringLiteral("Teacher"), QStringLiteral("pw"));
    CBankSystem* system = app->GetBankSystem();
    CMainFrame* frame = app->GetMainFrame();
    frame->UpdateCommandUI();

    QStringList shown;
    LogInWith(QStringLiteral("service-pw"));
    // The choice dialog shows each quiz as COURSE, QUIZ and the quoted name, so the text to pick
    // has to match that form exactly.
    Choose(QStringLiteral("COURSE: C1 QUIZ: Q7 \"Cells review\""), &shown);
    frame->FindAction(kImportFromService)->trigger();

    EXPECT_EQ(shown, QStringList({"COURSE: C1 QUIZ: Q7 \"Cells review\""}));
    CItemBank* imported = system->GetItemBankList()->FindByName(QStringLiteral("Cells review"));
    ASSERT_NE(imported, nullptr);
    ASSERT_EQ(system->LoadItemBankObjectives(*imported), 1);
    ASSERT_EQ(imported->GetObjectives().GetSize(), 1);
    // The import puts every question into one objective, named after the quiz with " Obj"
    // appended.
    EXPECT_EQ(imported->GetObjectives().GetAt(0)->GetName(), QStringLiteral("Cells review Obj"));
    EXPECT_EQ(imported->GetObjectives().GetAt(0)->GetQuestionCount(), 2);
}

TEST_F(OnlineEndToEndTest, CancelInTheProgressWindowBreaksOffACallTheServerNeverAnswers) {
    // A single scripted reply that the login call is expected not to receive before Cancel is
    // pressed.
    StandInServer server(&*certificate, {{Ok(), 60000}});
    const LessonHarbor::ServiceCredentials login(QStringLiteral("Teacher"), QStringLiteral("pw"),
                                                 server.Url(), server.Url());
    // Answers the progress window. Its label has to be the title passed to RunServiceCall, and the
    // only button it has is Cancel.
    testing_support::AnswerNextModal(COnlineCommandUi::kProgressName, [](QDialog& dialog) {
        EXPECT_EQ(static_cast<QProgressDialog&>(dialog).labelText(), QStringLiteral("Logging in"));
        dialog.findChild<QPushButton*>()->click(); // Cancel, the window's one button
    });
    COnlineCommandUi ui(nullptr);
    LessonHarbor::SoapResponse result;
    // RunServiceCall returns false when the call is cancelled. The lambda writes into `result` by
    // reference, so `result` holds the cancelled call's response.
    EXPECT_FALSE(
        ui.RunServiceCall(QStringLiteral("Logging in"), [&] { result = LessonHarbor::ValidateUser(login); }));
    EXPECT_EQ(result.code, LessonHarbor::SoapResponse::kTransportFailed);
    EXPECT_EQ(result.text, QStringLiteral("The operation was canceled before it completed."));
}

} // namespace
