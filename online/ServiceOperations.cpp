/*
 * Builds the SOAP request body of each service operation, posts it through CallServiceWithTimeout
 * and reads the reply only when the call succeeded. Every body comes from BuildBody: a fresh
 * document whose root element is named after the operation under the ns1 prefix, which is bound to
 * the action. That element holds the login's request element, and a callback adds the operation's
 * own elements to it. Replies are read from their first response element. List operations empty
 * the list first and quiz fetching removes the quiz's questions first, so a failed call leaves
 * them empty.
 */
#include "online/ServiceOperations.h"

#include "online/SerializerLists.h"
#include "online/SoapCall.h"

#include <functional>

namespace LessonHarbor {

using XmlStuff::XmlDocument;
using XmlStuff::XmlNode;

namespace {

// The body element (ns1:<operation> declaring ns1 as the action) holding the request element;
// `fill` adds what goes inside the request.
QString BuildBody(const ServiceCredentials& credentials, const char* operation, const char* action,
                  const std::function<void(const XmlDocument&, const XmlNode&)>& fill = {}) {
    // A new document for each body, so nothing from an earlier call carries over; only the body
    // element's XML is returned.
    const XmlDocument document = XmlStuff::CreateXmlDocument();
    const XmlNode body =
        document.AppendChild(document.CreateElement(QStringLiteral("ns1:") + QLatin1String(operation)));
    body.SetAttribute(QStringLiteral("xmlns:ns1"), QLatin1String(action));
    // The request element is added before fill runs, so the operation's own elements always land
    // inside it.
    const XmlNode request = body.AppendChild(Request(credentials).ToXmlNode(document));
    if (fill)
        fill(document, request);
    return body.Xml();
}

// request > course(id), the course element returned.
XmlNode AppendCourse(const XmlDocument& document, const XmlNode& request, const QString& courseId) {
    const XmlNode course = request.AppendChild(document.CreateElement(QStringLiteral("course")));
    course.SetAttribute(QStringLiteral("id"), courseId);
    return course;
}

// The reply's response element when the call succeeded; null otherwise.
XmlNode SucceededResponse(const SoapResponse& result) {
    // A failed call gives a null node, which the callers' if tests as false, so nothing is parsed.
    if (!result.Succeeded())
        return {};
    // //response finds the first response element at any depth of the reply document, whatever
    // envelope surrounds it.
    return result.GetDocument().SelectSingleNode(QStringLiteral("//response"));
}

// Empties the list, calls, and reads the list from the reply when the call succeeded.
template <typename List>
SoapResponse CallForList(const ServiceCredentials& credentials, const char* action, const QString& body,
                         List& list, void (*parse)(const XmlNode&, List&)) {
    // The list is emptied before the call, so a failed call, or a reply without a response
    // element, leaves it empty rather than holding stale entries.
    list.clear();
    SoapResponse result = CallServiceWithTimeout(credentials, QLatin1String(action), body);
    if (const XmlNode response = SucceededResponse(result))
        parse(response, list);
    return result;
}

} // namespace

QString BuildValidateUserBody(const ServiceCredentials& credentials) {
    return BuildBody(credentials, "validateUser", kValidateUserAction);
}

QString BuildGetCourseListBody(const ServiceCredentials& credentials) {
    return BuildBody(credentials, "getCourseList", kCourseListAction);
}

QString BuildGetQuizListBody(const ServiceCredentials& credentials) {
    return BuildBody(credentials, "getQuizList", kQuizListAction);
}

QString BuildGetQuizBody(const ServiceCredentials& credentials, const QString& courseId,
                         const QString& quizId) {
    // Gives ns1:getQuiz > request(user_name, password) > course(id = courseId) > quiz(id =
    // quizId).
    return BuildBody(
        credentials, "getQuiz", kQuizAction, [&](const XmlDocument& document, const XmlNode& request) {
            const XmlNode quiz = AppendCourse(document, request, courseId)
                                     .AppendChild(document.CreateElement(QStringLiteral("quiz")));
            quiz.SetAttribute(QStringLiteral("id"), quizId);
        });
}

QString BuildPutQuizBody(const ServiceCredentials& credentials, const QString& courseId, const Quiz& quiz) {
    return BuildBody(credentials, "putQuiz", kQuizAction,
                     [&](const XmlDocument& document, const XmlNode& request) {
                         // The element Quiz::ToXmlNode builds goes inside course(id = courseId).
                         AppendCourse(document, request, courseId).AppendChild(quiz.ToXmlNode(document));
                     });
}

void ParseCourseList(const XmlNode& responseElement, CourseList& courses) {
    AppendReadObjects<Course>(responseElement.ChildElements(QStringLiteral("course")), courses);
}

void ParseQuizList(const XmlNode& responseElement, QuizList& quizzes) {
    AppendReadObjects<Quiz>(responseElement.ChildElements(QStringLiteral("quiz")), quizzes);
}

SoapResponse ValidateUser(const ServiceCredentials& credentials) {
    return CallServiceWithTimeout(credentials, QLatin1String(kValidateUserAction),
                                  BuildValidateUserBody(credentials));
}

SoapResponse GetCourseList(const ServiceCredentials& credentials, CourseList& courses) {
    return CallForList(credentials, kCourseListAction, BuildGetCourseListBody(credentials), courses,
                       &ParseCourseList);
}

SoapResponse GetQuizList(const ServiceCredentials& credentials, QuizList& quizzes) {
    return CallForList(credentials, kQuizListAction, BuildGetQuizListBody(credentials), quizzes,
                       &ParseQuizList);
}

SoapResponse GetQuiz(const ServiceCredentials& credentials, const QString& courseId, const QString& quizId,
                     Quiz& quiz) {
    // Questions are removed first, so a failed call leaves the quiz without them; on success the
    // quiz reads from the response element itself.
    quiz.ClearQuestions();
    SoapResponse result = CallServiceWithTimeout(credentials, QLatin1String(kQuizAction),
                                                 BuildGetQuizBody(credentials, courseId, quizId));
    if (const XmlNode response = SucceededResponse(result))
        quiz.FromXmlNode(response);
    return result;
}

SoapResponse PutQuiz(const ServiceCredentials& credentials, const QString& courseId, const Quiz& quiz) {
    return CallServiceWithTimeout(credentials, QLatin1String(kQuizAction),
                                  BuildPutQuizBody(credentials, courseId, quiz));
}

SoapResponse Quiz::Fetch(const ServiceCredentials& credentials, const QString& courseId,
                         const QString& quizId) {
    return GetQuiz(credentials, courseId, quizId, *this);
}

} // namespace LessonHarbor
