#include "online/OnlineCommands.h"

#include "FakeImportView.h"
#include "database/MidTestEx.h"
#include "model/Question.h"
#include "model/QuestionParts.h"
#include "model/Test.h"
#include "online/RtfToTextConverter.h"
#include "online/ServiceCallThread.h"
#include "online/ServiceSettings.h"
#include "online/SoapCall.h"
#include "system/UserSettings.h"
#include "tests/support/PrintQString.h"
#include "tests/support/TestFiles.h"
#include "tests/support/datafolder/SystemTestSupport.h"
#include "tests/support/online/TlsServerFixture.h"

#include <QFile>
#include <deque>
#include <gtest/gtest.h>
#include <optional>

using namespace LessonHarbor;
using online_testing::CannedReply;
using online_testing::PostedBody;
using online_testing::SoapReply;
using online_testing::StandInServer;
using online_testing::TestCertificate;

namespace {

// The user interface of the commands as a script: the passwords typed at each login attempt (none
// left: Cancel), the entry chosen (empty: Cancel); every call runs on a thread of its own.
class ScriptedUi final : public IOnlineCommandUi {
public:
    int RunLoginDialog(ServiceCredentials& login) override {
        shownUserName = login.GetUserName();
        shownAddress = login.GetServiceAddress();
        // Each queued password is one login attempt, used front first; a refused attempt moves on
        // to the next password rather than returning.
        while (!passwords.empty()) {
            login.SetPassword(passwords.front());
            passwords.pop_front();
            // A typed address replaces both the service address and the call address before the
            // check, so the attempt goes to it rather than to the address read from the settings.
            if (!typedAddress.isEmpty()) {
                login.SetServiceAddress(typedAddress);
                login.SetCallAddress(typedAddress);
            }
            QString refusal;
            // The login check goes through RunServiceCall like the commands' own calls, so it is
            // recorded in callTexts and runs on a worker thread.
            RunServiceCall(QStringLiteral("Logging in"), [&] { refusal = CheckServiceLogin(login); });
            // An empty refusal text is the only outcome taken as a successful login.
            if (refusal.isEmpty())
                return platform::IDOK;
            // Each refused attempt leaves one warning box with the login-failed caption; the
            // wrong-password and certificate tests count these boxes.
            platform::Prompt().Ok(refusal, platform::PromptIcon::Warning, kLoginFailedCaption);
        }
        return platform::IDCANCEL;
    }
    int RunChoiceDialog(const QStringList& entries, const QString& title, const QString& label,
                        int& chosen) override {
        shownEntries = entries;
        shownTitle = title;
        shownLabel = label;
        // indexOf gives -1 when the scripted choice matches no entry exactly, and that is reported
        // as Cancel with chosen left at -1.
        chosen = static_cast<int>(entries.indexOf(choice));
        return chosen < 0 ? platform::IDCANCEL : platform::IDOK;
    }
    bool RunServiceCall(const QString& text, const std::function<void()>& call) override {
        callTexts << text;
        ServiceCallThread thread(call);
        thread.Join();
        return true;
    }

    std::deque<QString> passwords;
    QString typedAddress;
    QString choice;
    QString shownUserName;
    QString shownAddress;
    QStringList shownEntries;
    QString shownTitle;
    QString shownLabel;
    QStringList callTexts;
};

// Wraps the given children in a response with error_code 0, which these tests use as the accepted
// reply; with no argument the response is empty.
QByteArray Ok(const QByteArray& inside = {}) {
    return SoapReply("<response error_code=\"0\">" + inside + "</response>");
}

// A refused login; the commands turn its reply into the incorrect user name and password box seen
// in the wrong-password cases.
const QByteArray kInvalidLogin = SoapReply("<response error_code=\"3\" error_text=\"Invalid Login\"/>");
// A course list; the choice dialog shows it as the entries "C1: Algebra" and "C2: Biology", built
// as id, colon, name.
const QByteArray kTwoCourses = Ok("<course id=\"C1\" name=\"Algebra\"/><course id=\"C2\" name=\"Biology\"/>");

// A data folder with Pat's item bank "Biology" and her generated test, and a stand-in service.
class OnlineCommandsTest : public system_testing::BankSystemTest {
protected:
    // Both certificates are made once for the suite: one for the server's own host, and one for
    // another host that only the impostor case uses.
    static void SetUpTestSuite() { online_testing::MakeStandInCertificates(ownHost, otherHost); }
    static void TearDownTestSuite() {
        ownHost.reset();
        otherHost.reset();
    }

    void SetUp() override {
        BankSystemTest::SetUp();
        if (!ownHost || !otherHost)
            GTEST_SKIP() << online_testing::kNoOpenssl;
        // The own host's certificate is trusted for as long as the fixture lives, so handshakes
        // with servers using it succeed while the other host's certificate is refused.
        trust.emplace(ownHost->CertificateFile());
        fakes.prompt.AllowOkBoxes();
        pat = AddUser(QStringLiteral("Pat"));
        biology = AddItemBank(QStringLiteral("Biology"), pat);
        cells = AddObjective(biology, QStringLiteral("Cells"));
        // A true/false question worth 2 points and a fill-in worth 3; together they give the
        // possible_points of 5 that the export test expects.
        nucleus = AddQuestion(biology, cells, kTrueFalseType, QStringLiteral("Nucleus"), [](CQuestion& q) {
            q.SetText(QStringLiteral("The nucleus holds the DNA."));
            q.SetAnswer(0x1);
            q.SetPoints(2.0f);
        });
        blank = AddQuestion(biology, cells, kFillInType, QStringLiteral("Blank"), [](CQuestion& q) {
            q.SetText(QStringLiteral("Cells divide by ___."));
            q.SetExplanation(QStringLiteral("mitosis"));
            q.SetPoints(3.0f);
        });
        // One password with characters that XML must escape, so the posted body can be checked for
        // the escaped form and the settings file for its absence.
        ui.passwords = {QStringLiteral("s3cret&<pw>")};
    }
    void TearDown() override {
        // The timeout goes back to 30000 because the stalled-server test lowers it to 500, and
        // pending transfers are awaited so no call outlives the test's server.
        SetServiceTimeout(30000);
        EXPECT_TRUE(InetStuff::WaitForPendingTransfers(std::chrono::seconds(10)));
    }

    // Pat logged in with her test "Midterm Examination 2026" open.
    CTest& OpenTest(int versions = 1) {
        // A versions value of 0 leaves the test ungenerated, which the export checker refuses
        // before any login.
        const int midterm = AddTest(QStringLiteral("Midterm Examination 2026"), pat,
                                    {QuestionEntry(biology, cells, nucleus, QStringLiteral("Nucleus"), 1),
                                     QuestionEntry(biology, cells, blank, QStringLiteral("Blank"), 5)},
                                    system_testing::kNoSecondaryUsers, versions);
        // Logging in, opening the test and loading it with the count check each have to return 1
        // before the description is set.
        EXPECT_EQ(LogIn(pat), 1);
        CTest& test = *Test(midterm);
        EXPECT_EQ(system->OpenTest(&test), 1);
        EXPECT_EQ(system->GetTestDatabase()->LoadTestWithCountCheck(test), 1);
        // The description becomes the name attribute of the exported quiz.
        test.SetDescription(QStringLiteral("Unit test on cells"));
        return test;
    }

    // Keeps the service address of the stand-in in Pat's settings.
    void UseServer(const StandInServer& server) {
        WriteSettingInFolder(QFileInfo(UserSettingsFile(pat)).absolutePath(), kServiceSection, kServerUrlKey,
                             server.Url());
    }

    // The texts of the boxes shown after the first `from`.
    QStringList BoxesFrom(std::size_t from) const {
        QStringList texts;
        // Only records at or after `from` are collected, so passing the count taken before an
        // action yields just the boxes that action showed.
        for (std::size_t i = from; i < fakes.prompt.Records().size(); ++i)
            texts << fakes.prompt.Records()[i].text;
        return texts;
    }

    // Export and Import share the fixture's credentials, so they carry over between calls within
    // one test; the looping tests reset them for each case.
    int Export(CTest& test) { return ExportTestToLessonHarbor(ui, *system, converter, test, login); }
    int Import(online_testing::FakeImportView& view) {
        return ImportQuizFromLessonHarbor(ui, *system, converter, view, login);
    }

    static inline std::optional<TestCertificate> ownHost;
    static inline std::optional<TestCertificate> otherHost;
    std::optional<InetStuff::ScopedTrustAnchors> trust;
    ScriptedUi ui;
    ServiceCredentials login;
    CRtfToTextConverter converter{QStringLiteral("Arial"), 10};
    int pat = 0;
    int biology = 0;
    int cells = 0;
    int nucleus = 0;
    int blank = 0;
};

TEST_F(OnlineCommandsTest, AGeneratedTestReachesTheChosenCourseAsTheExpectedQuiz) {
    // Four replies in request order: login, course list, quiz list and upload; the fourth request
    // is the putQuiz body checked below.
    StandInServer server(&*ownHost, {{Ok()},
                                     {kTwoCourses},
                                     // The same quiz id in another course is no clash.
                                     {Ok("<quiz id=\"MIDTERM EXAMINA\" name=\"Old\" course_id=\"C1\"/>")},
                                     {Ok()}});
    CTest& test = OpenTest();
    UseServer(server);
    // Matches the second entry built from kTwoCourses, so the quiz goes to course C2.
    ui.choice = QStringLiteral("C2: Biology");

    EXPECT_EQ(Export(test), kCommandDone);
    EXPECT_EQ(ui.shownUserName, QStringLiteral("Pat"));
    EXPECT_EQ(ui.shownEntries, QStringList({"C1: Algebra", "C2: Biology"}));
    EXPECT_EQ(ui.shownTitle, QStringLiteral("Select Lesson Harbor Course"));
    EXPECT_EQ(ui.shownLabel, QStringLiteral("Course:"));
    EXPECT_EQ(ui.callTexts.back(), QStringLiteral("Transferring Quiz"));
    EXPECT_EQ(fakes.prompt.Texts(), QStringList({"Test has been successfully exported"}));

    const std::vector<QByteArray> requests = server.Requests();
    ASSERT_EQ(requests.size(), 4u);
    // The quiz id is the first 15 characters of the test name, the name is the description, and
    // question_count 2 and possible_points 2 + 3 = 5 come from the two questions; the password
    // appears XML-escaped.
    EXPECT_EQ(QString::fromUtf8(PostedBody(requests[3])),
              QStringLiteral(
                  "<ns1:putQuiz xmlns:ns1=\"urn:harborQuiz\"><request user_name=\"Pat\" "
                  "password=\"s3cret&amp;&lt;pw&gt;\"><course id=\"C2\"><quiz id=\"Midterm Examina\" "
                  "name=\"Unit test on cells\" question_count=\"2\" possible_points=\"5\" versions=\"1\">"
                  "<question number=\"1\" text=\"The nucleus holds the DNA.\" type=\"2\" points=\"2\" "
                  "answer=\"A\" automatic_credit=\"false\" and_or=\"and\"><version A=\"1\" B=\"1\" C=\"1\" "
                  "D=\"1\" E=\"1\"/></question>"
                  "<question number=\"2\" text=\"Cells divide by ___.\" type=\"3\" points=\"3\" "
                  "answer=\"mitosis\" automatic_credit=\"false\" and_or=\"and\"><version A=\"2\" B=\"2\" "
                  "C=\"2\" D=\"2\" E=\"2\"/></question></quiz></course></request></ns1:putQuiz>"));

    // The address is kept for the next run; the password never is.
    EXPECT_EQ(ReadUserSetting(system.get(), kServiceSection, kServerUrlKey), server.Url());
    // The raw bytes of the settings file are searched for the start of the password.
    EXPECT_FALSE(testing_support::ReadFileBytes(UserSettingsFile(pat)).contains("s3cret"));
}

TEST_F(OnlineCommandsTest, AQuizOfTheSameNameInTheChosenCourseStopsTheExportBeforeAnyUpload) {
    // The clash reply differs only in case from the test name's id and from the chosen course id
    // C2, so the match ignores case.
    StandInServer server(&*ownHost,
                         {{Ok()}, {kTwoCourses}, {Ok("<quiz id=\"midterm examina\" course_id=\"c2\"/>")}});
    CTest& test = OpenTest();
    UseServer(server);
    ui.choice = QStringLiteral("C2: Biology");

    EXPECT_EQ(Export(test), kCommandFailed);
    ASSERT_EQ(fakes.prompt.Records().size(), 1u);
    EXPECT_EQ(fakes.prompt.Records()[0].text,
              QStringLiteral("A quiz with this name already exists for the selected course."));
    EXPECT_EQ(fakes.prompt.Records()[0].caption, kExportErrorCaption);
    // Login, course list and quiz list only; the export stopped before the upload request.
    EXPECT_EQ(server.Requests().size(), 3u);
}

TEST_F(OnlineCommandsTest, ATestTheCheckerRefusesIsNeitherTranslatedNorSentAnywhere) {
    CTest& test = OpenTest(0); // never generated
    // The checker's refusal comes before login, so this test needs no server.
    EXPECT_EQ(Export(test), kCommandFailed);
    EXPECT_EQ(
        fakes.prompt.Texts(),
        QStringList({"One Test property prevents exporting.\nThe test is not generated. Please generate "
                     "this test first.\n"}));
    EXPECT_EQ(fakes.prompt.Records()[0].caption, kExportErrorCaption);
    EXPECT_TRUE(ui.shownUserName.isEmpty()); // no login was asked for
}

TEST_F(OnlineCommandsTest, AWrongPasswordKeepsTheLoginOpenUntilTheRightOneOrCancel) {
    struct Case {
        std::deque<QString> passwords;
        std::vector<CannedReply> replies;
        int result;
        QStringList boxes;
    };
    const Case cases[] = {
        // Wrong, then right: the account has no quiz.
        {{"wrong", "right"},
         {{kInvalidLogin}, {Ok()}, {Ok()}},
         kNoQuizzes,
         {"The User Name - Password were incorrect.",
          "There are no Lesson Harbor quizzes to import. Create a Lesson Harbor quiz and try again"}},
        // Wrong, then Cancel.
        {{"wrong"}, {{kInvalidLogin}}, kCommandCancelled, {"The User Name - Password were incorrect."}},
        // Another refusal of the service.
        {{"x"},
         {{SoapReply("<response error_code=\"8\" error_text=\"Account suspended\"/>")}},
         kCommandCancelled,
         {"Unable to login.\r\nAccount suspended"}},
    };
    // The user is logged in once; each case then gets its own server, empty credentials and its
    // own password queue.
    LogIn(pat);
    for (const Case& c : cases) {
        StandInServer server(&*ownHost, c.replies);
        // Fresh credentials keep the password accepted in an earlier case from reaching the next
        // one.
        login = ServiceCredentials();
        UseServer(server);
        ui.passwords = c.passwords;
        const std::size_t shown = fakes.prompt.Records().size();
        // No makers are given, so no item bank can be made; the count of banks made is expected to
        // stay at 0.
        online_testing::FakeImportView view(*system, pat, nullptr, nullptr);
        EXPECT_EQ(Import(view), c.result);
        EXPECT_EQ(BoxesFrom(shown), c.boxes);
        EXPECT_EQ(view.itemBanksMade, 0);
        // Every canned reply is used exactly once; for wrong-then-right the count is 3: refused
        // login, accepted login, and an empty quiz list that gives kNoQuizzes.
        EXPECT_EQ(server.Requests().size(), c.replies.size());
    }
}

TEST_F(OnlineCommandsTest, AQuizOfTheAccountBecomesANewItemBankWhoseQuestionsReadBack) {
    // Three replies: login, a quiz list holding id Q1 in two courses (one without a name), and the
    // contents of the quiz fetched from course C2.
    StandInServer server(
        &*ownHost, {{Ok()},
                    {Ok("<quiz id=\"Q1\" name=\"Cells quiz\" course_id=\"C1\"/><quiz id=\"Q1\" name=\"\" "
                        "course_id=\"C2\"/>")},
                    {Ok("<course id=\"C2\"><quiz id=\"Q1\" name=\"\">"
                        "<question number=\"1\" type=\"1\" text=\"Pick&#10;A. one&#10;B. two\" answer=\"B\"/>"
                        "<question number=\"2\" type=\"4\" text=\"Name one organelle.\" "
                        "answer=\"nucleus&#10;ribosome\"/>"
                        "</quiz></course>")}});
    LogIn(pat);
    UseServer(server);
    // The nameless quiz is listed with empty quotes, and choosing it has to fetch from C2 even
    // though C1 holds a quiz with the same id.
    ui.choice = QStringLiteral("COURSE: C2 QUIZ: Q1 \"\"");
    online_testing::FakeImportView view(
        *system, pat, [this](const QString& name, int owner) { return AddItemBank(name, owner); },
        [this](int bank, const QString& name) { return AddObjective(bank, name); });

    EXPECT_EQ(Import(view), kCommandDone);
    EXPECT_EQ(ui.shownEntries,
              QStringList({"COURSE: C1 QUIZ: Q1 \"Cells quiz\"", "COURSE: C2 QUIZ: Q1 \"\""}));
    EXPECT_EQ(ui.shownTitle, QStringLiteral("Select Lesson Harbor Quiz"));
    EXPECT_EQ(fakes.prompt.Texts(), QStringList());
    // The quiz without a name is imported under its id.
    ASSERT_NE(view.bankIndex, 0);
    EXPECT_EQ(Bank(view.bankIndex)->GetName(), QStringLiteral("Q1"));

    const QString file = ItemBankFile(view.bankIndex);
    // Both questions land in the one objective of the new bank, so its num_ques is 2.
    EXPECT_EQ(Scalar(file, QStringLiteral("SELECT num_ques FROM OBJECTIVE")).toInt(), 2);
    // Questions are named "Question: n" in number order; the first, sent as type 1, is stored with
    // ques_type 2, and the second keeps 4.
    EXPECT_EQ(Scalar(file, QStringLiteral("SELECT group_concat(ques_name || ':' || ques_type, '|') FROM "
                                          "(SELECT * FROM QUESTIONLINK ORDER BY ques_index)"))
                  .toString(),
              QStringLiteral("Question: 1:2|Question: 2:4"));
    // The &#10; between the two answers becomes a CRLF break in the stored explanation of the type
    // 4 question.
    EXPECT_EQ(converter.RtfToText(Scalar(file, QStringLiteral("SELECT explain FROM ESSAY")).toString()),
              QStringLiteral("nucleus\r\nribosome"));
    const QByteArray fetch = PostedBody(server.Requests()[2]);
    // The third request asks for the chosen quiz by course and quiz id alone.
    EXPECT_TRUE(fetch.contains("<course id=\"C2\"><quiz id=\"Q1\"/></course>")) << fetch.constData();
}

TEST_F(OnlineCommandsTest, AStalledServerEndsInTheTimeOutReportInsteadOfAHang) {
    // The fourth reply, the upload's, carries 60000 and stalls, far past the 500 timeout set
    // below.
    StandInServer server(&*ownHost, {{Ok()}, {kTwoCourses}, {Ok()}, {Ok(), 60000}});
    CTest& test = OpenTest();
    UseServer(server);
    ui.choice = QStringLiteral("C1: Algebra");
    SetServiceTimeout(500);

    EXPECT_EQ(Export(test), kCommandFailed);
    ASSERT_EQ(fakes.prompt.Records().size(), 1u);
    EXPECT_EQ(fakes.prompt.Records()[0].caption, kExportErrorCaption);
    // The timeout is reported with ErrorCode -1 and the server's own address in the message.
    EXPECT_EQ(
        fakes.prompt.Records()[0].text,
        QStringLiteral("Unable to export test. The following problem was encountered:\r\nErrorCode: -1\r\n"
                       "Message: Connection timeout accessing %1\r\n"
                       "Corrective Action: Make sure the URL is correct and accessible.")
            .arg(server.Url()));
    // The server has to see the client hang up after the timeout rather than keep the connection
    // open.
    EXPECT_TRUE(server.WaitForHangUp());
}

TEST_F(OnlineCommandsTest, AServerCertificateForAnotherHostOrAPlainAddressIsRefusedAtLogin) {
    // The impostor presents the other host's certificate, which is not among the trusted anchors.
    StandInServer impostor(&*otherHost, {{Ok()}});
    LogIn(pat);
    struct Case {
        QString address;
        QString box;
    };
    const Case cases[] = {
        {impostor.Url(), "Unable to login.\r\nInvalid security certificate."},
        {QStringLiteral("http://127.0.0.1:%1/soap").arg(impostor.Port()), "is not an https address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        const std::size_t shown = fakes.prompt.Records().size();
        ui.passwords = {QStringLiteral("pw")};
        ui.typedAddress = c.address;
        online_testing::FakeImportView view(*system, pat, nullptr, nullptr);
        EXPECT_EQ(Import(view), kCommandCancelled);
        ASSERT_EQ(fakes.prompt.Records().size(), shown + 1);
        EXPECT_EQ(fakes.prompt.Records().back().caption, kLoginFailedCaption);
        EXPECT_TRUE(fakes.prompt.Records().back().text.contains(c.box))
            << fakes.prompt.Records().back().text.toStdString();
    }
    // Only the https case reaches a handshake, so the count is one failed handshake, and neither
    // case gets as far as a request.
    EXPECT_EQ(impostor.FailedHandshakes(), 1);
    EXPECT_TRUE(impostor.Requests().empty());
}

} // namespace
