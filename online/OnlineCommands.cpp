/*
 * Carries out the export of a test to the online service and the import of one of the account's
 * quizzes as an item bank, talking to the user only through IOnlineCommandUi and to the service
 * through the calls of ServiceOperations and the list and quiz objects. Export runs in a fixed
 * order: the test is checked and translated to a Quiz, the user logs in, a course is fetched and
 * chosen, the course's quizzes are fetched for the duplicate check, then the quiz is put. Import
 * logs in, fetches and chooses a quiz, fetches its questions and passes the quiz as XML text to
 * CXmlItemBankImport. Each service call goes through Call, which runs it via RunServiceCall, and
 * Guarded, which turns an unreadable reply into a failed SoapResponse. Every path ends in one of
 * the result codes of the header, and each failure has been shown to the user before it is
 * returned.
 */
#include "online/OnlineCommands.h"

#include "interchange/XmlException.h"
#include "model/Test.h"
#include "online/LhServiceException.h"
#include "online/Quiz.h"
#include "online/ServiceOperations.h"
#include "online/ServicePayloads.h"
#include "online/ServiceSettings.h"
#include "online/TestExportChecker.h"
#include "online/TestQuizTranslation.h"
#include "online/TranslatorException.h"
#include "online/XmlItemBankImport.h"
#include "platform/Prompt.h"
#include "platform/Services.h"
#include "system/BankSystem.h"

#include <stdexcept>

namespace LessonHarbor {

namespace {

// The most problems the export summary lists.
constexpr int kListedProblems = 10;
// How many characters of the quiz id and the course id the duplicate check compares.
constexpr int kQuizIdLength = 15;

// Texts of the two services: Lesson Harbor and Summit Review.
struct Wording {
    // The brace lists in WordingFor fill these fields by position, so a field added or moved here
    // must be added or moved in both lists.
    QString noCourses;
    QString courseTitle;
    QString courseLabel;
    QString noQuizzes;
    QString courseWord;
    QString quizWord;
    QString quizTitle;
    QString quizLabel;
};

Wording WordingFor(const ServiceCredentials& login) {
    // The choice rests only on the address, so an address holding "summit" in any letter case gets
    // the session and assessment texts.
    if (IsSummitService(login))
        return {QStringLiteral("There are no Summit Review sessions to import the Test into. Create a Summit "
                               "Review session and try again"),
                QStringLiteral("Select Summit Review Session"),
                QStringLiteral("Session:"),
                QStringLiteral("There are no Summit Review assessments to import. Create a Summit Review "
                               "assessment and try again"),
                QStringLiteral("SESSION"),
                QStringLiteral("ASSESSMENT"),
                QStringLiteral("Select Summit Review Assessment"),
                QStringLiteral("Assessment:")};
    return {
        QStringLiteral("There are no Lesson Harbor courses to import the Test into. Create a Lesson Harbor "
                       "course and try again"),
        QStringLiteral("Select Lesson Harbor Course"),
        QStringLiteral("Course:"),
        QStringLiteral("There are no Lesson Harbor quizzes to import. Create a Lesson Harbor quiz and try "
                       "again"),
        QStringLiteral("COURSE"),
        QStringLiteral("QUIZ"),
        QStringLiteral("Select Lesson Harbor Quiz"),
        QStringLiteral("Quiz:")};
}

// A reply whose payload could not be read, as a failed call.
SoapResponse UnreadableReply(const QString& text) {
    // The code is kNoResponse and the detail is empty, so ServiceFailureText prints no "Corrective
    // Action" line for such a reply.
    return SoapResponse(SoapResponse::kNoResponse, text, QString());
}

// The call's result; a reply whose payload cannot be read counts as a failed call.
SoapResponse Guarded(const std::function<SoapResponse()>& call) {
    // Only these three exception kinds become failed replies, each carrying the exception's text;
    // any other exception leaves the call unhandled here.
    try {
        return call();
    } catch (const XmlStuff::XmlException& e) {
        return UnreadableReply(QString::fromStdString(e.what()));
    } catch (const XmlStuff::XmlDomError& e) {
        return UnreadableReply(QString::fromStdString(e.what()));
    } catch (const std::runtime_error& e) {
        return UnreadableReply(QString::fromStdString(e.what()));
    }
}

// Runs one service call off the user-interface thread. False when the user cancelled.
bool Call(IOnlineCommandUi& ui, const QString& text, SoapResponse& result,
          const std::function<SoapResponse()>& call) {
    // The lambda writes into the caller's `result` by reference; callers read `result` only when
    // this returns true.
    return ui.RunServiceCall(text, [&] { result = Guarded(call); });
}

// The login dialog and the keeping of the address; false when the user cancelled.
bool LogIn(IOnlineCommandUi& ui, CBankSystem& system, ServiceCredentials& login) {
    // The stored values fill the record before the dialog opens; the address is written back only
    // after OK, so a cancelled login leaves the stored address as it was.
    GetServiceCredentials(system, login);
    if (ui.RunLoginDialog(login) != platform::IDOK)
        return false;
    WriteServiceUrl(system, login);
    return true;
}

bool SameId(const QString& a, const QString& b) {
    // Only the first 15 characters count, ignoring case: "Chapter Twelve Review" and "chapter
    // twelve rev" both cut to "Chapter Twelve " and so match; shorter texts are compared whole.
    return a.left(kQuizIdLength).compare(b.left(kQuizIdLength), Qt::CaseInsensitive) == 0;
}

int ReportServiceFailure(const SoapResponse& result) {
    // The warning box is shown before kCommandFailed goes back, so callers that return this value
    // need show nothing more.
    ShowExportError(ServiceFailureText(result));
    return kCommandFailed;
}

// Fetches one of the account's lists: kCommandDone when it holds something; otherwise the command
// ends: cancelled, the failed call reported (a failed call is no account without entries), or the
// empty list told with `none`.
int FetchList(IOnlineCommandUi& ui, const QString& text, const std::function<SoapResponse()>& load,
              const std::function<bool()>& isEmpty, const QString& none, int noneResult) {
    SoapResponse result;
    if (!Call(ui, text, result, load))
        return kCommandCancelled;
    if (!result.Succeeded())
        return ReportServiceFailure(result);
    // Checked only after a successful call; `noneResult` is kNoCourses or kNoQuizzes, so the
    // caller can tell an empty account from a failure.
    if (isEmpty()) {
        platform::Prompt().Ok(none, platform::PromptIcon::None);
        return noneResult;
    }
    return kCommandDone;
}

// The choice dialog: the chosen entry's position, or -1 when cancelled.
int ChooseEntry(IOnlineCommandUi& ui, const QStringList& entries, const QString& title,
                const QString& label) {
    // Starting at 0 puts the dialog on the first entry; a position outside `entries` after OK is
    // handled like Cancel, so callers may index their list with any value that is not negative.
    int chosen = 0;
    if (ui.RunChoiceDialog(entries, title, label, chosen) != platform::IDOK || chosen < 0 ||
        chosen >= entries.size())
        return -1;
    return chosen;
}

} // namespace

int ShowExportError(const QString& text) {
    return platform::Prompt().Ok(text, platform::PromptIcon::Warning, kExportErrorCaption);
}

QString ExportProblemSummary(const CTestExportChecker& checker) {
    const int testProblems = checker.GetTestProblemCount();
    const int questionProblems = checker.GetQuestionProblemCount();
    const int count = testProblems + questionProblems;
    QString text;
    // With 4 test and 8 question problems count is 12, above 10, so the head says "12 ... (The
    // first 10 are listed below)"; with 1 test problem and none of questions it says "One Test
    // property"; with 0 and 3 it says "3 Question properties".
    if (count > kListedProblems)
        text = QStringLiteral(
                   "%1 test/question properties prevent exporting.\n(The first %2 are listed below)\n")
                   .arg(count)
                   .arg(kListedProblems);
    else if (count == 1)
        text = QStringLiteral("One %1 property prevents exporting.\n")
                   .arg(testProblems == 1 ? QStringLiteral("Test") : QStringLiteral("Question/Instruction"));
    else
        text = QStringLiteral("%1 %2 properties prevent exporting.\n")
                   .arg(count)
                   .arg(questionProblems == 0 ? QStringLiteral("Test")
                        : testProblems == 0   ? QStringLiteral("Question")
                                              : QStringLiteral("Test/Question"));
    const QStringList texts = checker.ProblemTexts();
    // The texts are cut at 10 to match the head line, whatever ProblemTexts returns.
    for (int i = 0; i < texts.size() && i < kListedProblems; ++i)
        text += texts[i] + QLatin1Char('\n');
    return text;
}

QString ServiceFailureText(const SoapResponse& result) {
    QString text =
        QStringLiteral("Unable to export test. The following problem was encountered:\r\nErrorCode: "
                       "%1\r\nMessage: %2\r\n")
            .arg(result.code)
            .arg(result.text);
    // An empty detail leaves the text ending after the message's "\r\n".
    if (!result.detail.isEmpty())
        text += QStringLiteral("Corrective Action: %1").arg(result.detail);
    return text;
}

QString LoginFailureText(const SoapResponse& result) {
    if (result.Succeeded())
        return {};
    // "invalid login" must be the whole text, while "invalid request" may sit anywhere in it, so
    // "Invalid request: bad token" also gives the user name and password message.
    if (result.text.compare(QLatin1String("invalid login"), Qt::CaseInsensitive) == 0 ||
        result.text.contains(QLatin1String("invalid request"), Qt::CaseInsensitive))
        return QStringLiteral("The User Name - Password were incorrect.");
    return QStringLiteral("Unable to login.\r\n%1").arg(result.text);
}

bool IsSummitService(const ServiceCredentials& login) {
    return login.GetServiceAddress().contains(QLatin1String("summit"), Qt::CaseInsensitive);
}

QString CheckServiceLogin(const ServiceCredentials& login) {
    // A refused address is returned before ValidateUser runs, so nothing is sent to it.
    if (const QString refused = CheckServiceUrl(login.GetCallUrl()); !refused.isEmpty())
        return refused;
    // Guarded turns an unreadable reply into a failed one, which then shows as "Unable to login."
    // followed by the exception's text.
    return LoginFailureText(Guarded([&] { return ValidateUser(login); }));
}

int ExportTestToLessonHarbor(IOnlineCommandUi& ui, CBankSystem& system, const CRtfToTextConverter& converter,
                             CTest& test, ServiceCredentials& login) {
    // The check and the translation come before the login, so a test that cannot be exported fails
    // without asking the user to log in.
    CTestExportChecker checker(system, test);
    if (!checker.Run()) {
        ShowExportError(ExportProblemSummary(checker));
        return kCommandFailed;
    }
    XmlStuff::Ptr<Quiz> quiz;
    try {
        quiz = TranslateTestToQuiz(system, converter, test);
    } catch (const LhTranslatorException& e) {
        ShowExportError(e.Text());
        return kCommandFailed;
    }

    if (!LogIn(ui, system, login))
        return kCommandCancelled;
    // The texts are picked after the login because the dialog may have changed the address.
    const Wording wording = WordingFor(login);

    CourseList courses;
    if (const int fetched = FetchList(
            ui, QStringLiteral("Retrieving Courses"), [&] { return courses.LoadCourseList(login); },
            [&] { return courses.empty(); }, wording.noCourses, kNoCourses);
        fetched != kCommandDone)
        return fetched;
    QStringList entries;
    // Each entry is "id: name"; the dialog reports a position in `entries`, whose order is that of
    // `courses`, so the same index picks the course below.
    for (const auto& course : courses)
        entries << QStringLiteral("%1: %2").arg(course->id, course->name);
    const int chosen = ChooseEntry(ui, entries, wording.courseTitle, wording.courseLabel);
    if (chosen < 0)
        return kCommandCancelled;
    const QString courseId = courses[static_cast<std::size_t>(chosen)]->id;

    // Without the list the check cannot be made, and an existing quiz would be replaced unseen.
    QuizList quizzes;
    // One response object serves the quiz list and the transfer; each Call overwrites it before it
    // is read.
    SoapResponse result;
    if (!Call(ui, QStringLiteral("Retrieving Quizzes"), result, [&] { return quizzes.LoadQuizList(login); }))
        return kCommandCancelled;
    if (!result.Succeeded())
        return ReportServiceFailure(result);
    // A quiz counts as a duplicate when its id matches the test's name and its course id matches
    // the chosen course, each by SameId's 15-character rule.
    for (const auto& existing : quizzes) {
        if (SameId(existing->GetId(), test.GetName()) && SameId(existing->GetCourseId(), courseId)) {
            ShowExportError(QStringLiteral("A quiz with this name already exists for the selected course."));
            return kCommandFailed;
        }
    }

    // PutQuiz gets the quiz translated before the login; the course id is the one chosen above.
    if (!Call(ui, QStringLiteral("Transferring Quiz"), result,
              [&] { return PutQuiz(login, courseId, *quiz); }))
        return kCommandCancelled;
    try {
        if (!result.Succeeded())
            throw LhServiceException(result);
    } catch (const LhServiceException& e) {
        return ReportServiceFailure(e.GetResponse());
    }
    platform::Prompt().Ok(QStringLiteral("Test has been successfully exported"), platform::PromptIcon::None);
    return kCommandDone;
}

int ImportQuizFromLessonHarbor(IOnlineCommandUi& ui, CBankSystem& system,
                               const CRtfToTextConverter& converter, IItemBankImportView& view,
                               ServiceCredentials& login) {
    // Import needs no test check, so the login is the first step.
    if (!LogIn(ui, system, login))
        return kCommandCancelled;
    const Wording wording = WordingFor(login);

    QuizList quizzes;
    if (const int fetched = FetchList(
            ui, QStringLiteral("Retrieving Quizzes"), [&] { return quizzes.LoadQuizList(login); },
            [&] { return quizzes.empty(); }, wording.noQuizzes, kNoQuizzes);
        fetched != kCommandDone)
        return fetched;
    QStringList entries;
    // An entry reads, for instance, `COURSE: 101 QUIZ: 7 "Midterm"`, with the Summit words in
    // their place when that service is used.
    for (const auto& quiz : quizzes)
        entries << QStringLiteral("%1: %2 %3: %4 \"%5\"")
                       .arg(wording.courseWord, quiz->GetCourseId(), wording.quizWord, quiz->GetId(),
                            quiz->GetName());
    const int chosen = ChooseEntry(ui, entries, wording.quizTitle, wording.quizLabel);
    if (chosen < 0)
        return kCommandCancelled;
    // A reference into `quizzes`, so Fetch fills the very object listed, which stays alive until
    // the command ends.
    Quiz& quiz = *quizzes[static_cast<std::size_t>(chosen)];

    // The ids are copies taken before the call, so the values Fetch is given do not change while
    // it fills the quiz.
    const QString courseId = quiz.GetCourseId();
    const QString quizId = quiz.GetId();
    SoapResponse result;
    if (!Call(ui, QStringLiteral("Retrieving Quiz"), result,
              [&] { return quiz.Fetch(login, courseId, quizId); }))
        return kCommandCancelled;
    if (!result.Succeeded())
        return ReportServiceFailure(result);

    const QString xml = QStringLiteral("<?xml version='1.0' encoding='UTF-8'?>") + quiz.ToXmlText();
    // A quiz without a name is imported under its id.
    const QString name = quiz.GetName().isEmpty() ? quiz.GetId() : quiz.GetName();
    CXmlItemBankImport(view).ImportXmlText(system, converter, name, xml);
    return kCommandDone;
}

} // namespace LessonHarbor
