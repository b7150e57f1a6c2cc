#include "online/ServiceOperations.h"

#include "interchange/XmlDom.h"
#include "interchange/XmlException.h"
#include "online/LhServiceException.h"
#include "tests/support/online/TlsServerFixture.h"

#include <gtest/gtest.h>

using namespace LessonHarbor;
using online_testing::PostedBody;
using online_testing::SoapReply;
using online_testing::StandInServer;
using XmlStuff::XmlNode;

namespace {

// By default the url points at port 1, and body-only tests use it without any server. The password
// holds &, <, a quote and an apostrophe to test escaping both ways.
ServiceCredentials Login(const QString& url = QStringLiteral("https://127.0.0.1:1/soap")) {
    return ServiceCredentials(QStringLiteral("teacher"), QStringLiteral("p&w<\"d'"), url, url);
}

XmlNode Root(const QString& xml) {
    return XmlStuff::LoadXmlFromString(xml).DocumentElement();
}

// Returns <missing> for an absent attribute, so a failed expectation shows that rather than an
// empty value.
QString Attribute(const XmlNode& element, const char* name) {
    return element.GetAttribute(QLatin1String(name)).value_or(QStringLiteral("<missing>"));
}

TEST(ServiceBodiesTest, EachBodyIsItsOperationElementHoldingTheRequest) {
    struct Case {
        QString body;
        QString element;
        QString action;
    };
    const Case cases[] = {
        {BuildValidateUserBody(Login()), QStringLiteral("ns1:validateUser"),
         QStringLiteral("urn:harborUser")},
        {BuildGetCourseListBody(Login()), QStringLiteral("ns1:getCourseList"),
         QStringLiteral("urn:harborCourseList")},
        {BuildGetQuizListBody(Login()), QStringLiteral("ns1:getQuizList"),
         QStringLiteral("urn:harborQuizList")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element.toStdString());
        // Bodies are bare elements without an XML declaration.
        EXPECT_FALSE(c.body.startsWith(QStringLiteral("<?xml")));
        const XmlNode root = Root(c.body);
        EXPECT_EQ(root.NodeName(), c.element);
        // The operation element's namespace is the same urn that the fixture test below finds in
        // the SOAPAction header.
        EXPECT_EQ(root.NamespaceUri(), c.action);
        const std::vector<XmlNode> requests = root.ChildElements(QStringLiteral("request"));
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(Attribute(requests[0], "user_name"), QStringLiteral("teacher"));
        // The password survives the trip through XML whatever characters it holds.
        EXPECT_EQ(Attribute(requests[0], "password"), QStringLiteral("p&w<\"d'"));
        // The request carries everything in attributes and has no child nodes.
        EXPECT_TRUE(requests[0].ChildNodes().empty());
    }
}

TEST(ServiceBodiesTest, QuizBodiesNestTheCourseAndTheQuizInTheRequest) {
    const XmlNode getQuiz = Root(BuildGetQuizBody(Login(), QStringLiteral("C-7"), QStringLiteral("Quiz 3")));
    EXPECT_EQ(getQuiz.NodeName(), QStringLiteral("ns1:getQuiz"));
    EXPECT_EQ(getQuiz.NamespaceUri(), QStringLiteral("urn:harborQuiz"));
    const XmlNode course =
        getQuiz.FirstChildElement(QStringLiteral("request")).FirstChildElement(QStringLiteral("course"));
    EXPECT_EQ(Attribute(course, "id"), QStringLiteral("C-7"));
    EXPECT_EQ(Attribute(course.FirstChildElement(QStringLiteral("quiz")), "id"), QStringLiteral("Quiz 3"));

    Quiz quiz(QStringLiteral("Unit 1"), QStringLiteral("Unit 1 test"), 4);
    auto question = XmlStuff::MakePtr<Question>();
    question->SetType(kEssay);
    question->SetNumber(1);
    quiz.AddQuestion(question);
    // The quiz is nested as its own serialiser writes it, so question_count and each question
    // element appear inside.
    const XmlNode putQuiz = Root(BuildPutQuizBody(Login(), QStringLiteral("C-7"), quiz));
    EXPECT_EQ(putQuiz.NodeName(), QStringLiteral("ns1:putQuiz"));
    EXPECT_EQ(putQuiz.NamespaceUri(), QStringLiteral("urn:harborQuiz"));
    const XmlNode sent = putQuiz.FirstChildElement(QStringLiteral("request"))
                             .FirstChildElement(QStringLiteral("course"))
                             .FirstChildElement(QStringLiteral("quiz"));
    EXPECT_EQ(Attribute(sent, "id"), QStringLiteral("Unit 1"));
    EXPECT_EQ(Attribute(sent, "question_count"), QStringLiteral("1"));
    EXPECT_EQ(sent.ChildElements(QStringLiteral("question")).size(), 1u);
}

TEST(ServicePayloadsTest, CoursesAndStudentsReadTheirAttributes) {
    // Elements other than course are skipped, and student attributes that are absent read as empty
    // strings.
    const XmlNode response = Root(QStringLiteral("<response error_code=\"0\">"
                                                 "<course id=\"c1\" name=\"Algebra\">"
                                                 "<student id=\"s1\" first_name=\"Ann\" last_name=\"Lee\" "
                                                 "initial=\"K\" phone1=\"555\" comments=\"late\"/>"
                                                 "<student id=\"s2\"/>"
                                                 "</course>"
                                                 "<course id=\"c2\"/>"
                                                 "<other id=\"x\"/>"
                                                 "</response>"));
    CourseList courses;
    ParseCourseList(response, courses);
    ASSERT_EQ(courses.size(), 2u);
    EXPECT_EQ(courses[0]->id, QStringLiteral("c1"));
    EXPECT_EQ(courses[0]->name, QStringLiteral("Algebra"));
    ASSERT_EQ(courses[0]->students.size(), 2u);
    const Student& ann = *courses[0]->students[0];
    // Five fields are joined to compare at once; phone1 is read into telephone.
    EXPECT_EQ(ann.firstName + ann.lastName + ann.initial + ann.telephone + ann.comments,
              QStringLiteral("AnnLeeK555late"));
    const Student& bare = *courses[0]->students[1];
    EXPECT_EQ(bare.id, QStringLiteral("s2"));
    EXPECT_TRUE(bare.firstName.isEmpty() && bare.initial.isEmpty() && bare.comments.isEmpty());
    EXPECT_EQ(courses[1]->name, QString());

    // Written back: a course with its students, a student with id, last_name, first_name only.
    EXPECT_EQ(
        courses[0]->ToXmlNode({}).Xml(),
        QStringLiteral("<course id=\"c1\" name=\"Algebra\"><student id=\"s1\" last_name=\"Lee\" "
                       "first_name=\"Ann\"/><student id=\"s2\" last_name=\"\" first_name=\"\"/></course>"));
}

// Courses are appended one by one, so the exception for the second leaves the first in the list
// and the third unread.
TEST(ServicePayloadsTest, AMissingIdStopsTheListAfterWhatWasRead) {
    const XmlNode response = Root(QStringLiteral(
        "<response><course id=\"c1\"/><course name=\"No id\"/><course id=\"c3\"/></response>"));
    CourseList courses;
    try {
        ParseCourseList(response, courses);
        ADD_FAILURE() << "a course without id was read";
    } catch (const XmlStuff::XmlException& e) {
        EXPECT_STREQ(e.what(), "Attribute id not found in element course");
    }
    ASSERT_EQ(courses.size(), 1u);
    EXPECT_EQ(courses[0]->id, QStringLiteral("c1"));
}

// FromXmlNode on a Request always throws a service exception with code -2, a message and a detail
// text.
TEST(ServicePayloadsTest, ARequestIsNeverRead) {
    Request request(Login());
    try {
        request.FromXmlNode(Root(QStringLiteral("<request/>")));
        ADD_FAILURE() << "a request was read";
    } catch (const LhServiceException& e) {
        EXPECT_EQ(e.GetResponse().code, -2);
        EXPECT_STREQ(e.what(), "Request::FromXmlNode not implemented");
        EXPECT_EQ(e.GetResponse().detail, QStringLiteral("Contact your vendor."));
    }
}

using ServiceOperationsTest = online_testing::TlsServerTest;

// The SOAPAction header of a recorded request.
QByteArray SoapActionOf(const QByteArray& request) {
    // Skips the 12 characters of SOAPAction, colon and space, then takes up to the line's CRLF.
    // The value keeps its quotes.
    const qsizetype start = request.indexOf("SOAPAction: ");
    return request.mid(start + 12, request.indexOf("\r\n", start) - start - 12);
}

TEST_F(ServiceOperationsTest, EachOperationPostsItsActionAndBody) {
    StandInServer server(&*ownHost, {{SoapReply("<response error_code=\"0\"/>")},
                                     {SoapReply("<response error_code=\"0\"/>")},
                                     {SoapReply("<response error_code=\"0\"/>")}});
    const ServiceCredentials login = Login(server.Url());
    EXPECT_TRUE(ValidateUser(login).Succeeded());
    Quiz quiz(QStringLiteral("Q1"), QStringLiteral("First"), 2);
    EXPECT_TRUE(PutQuiz(login, QStringLiteral("C1"), quiz).Succeeded());
    CourseList courses;
    EXPECT_TRUE(courses.LoadCourseList(login).Succeeded());
    // A successful reply without course elements leaves the list empty.
    EXPECT_TRUE(courses.empty());

    const std::vector<QByteArray> requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(SoapActionOf(requests[0]), QByteArray("\"urn:harborUser\""));
    // The posted body equals the builder's output as UTF-8.
    EXPECT_EQ(PostedBody(requests[0]), BuildValidateUserBody(login).toUtf8());
    EXPECT_EQ(SoapActionOf(requests[1]), QByteArray("\"urn:harborQuiz\""));
    EXPECT_EQ(PostedBody(requests[1]), BuildPutQuizBody(login, QStringLiteral("C1"), quiz).toUtf8());
    EXPECT_EQ(SoapActionOf(requests[2]), QByteArray("\"urn:harborCourseList\""));
}

TEST_F(ServiceOperationsTest, ListsAreFilledOnlyWhenTheCallSucceeded) {
    StandInServer server(
        &*ownHost, {{SoapReply("<response error_code=\"0\"><course id=\"c1\" name=\"Algebra\"/></response>")},
                    {SoapReply("<response error_code=\"9\" error_text=\"Session expired\">"
                               "<course id=\"c9\"/></response>")},
                    {SoapReply("<response error_code=\"0\"><quiz id=\"q1\" name=\"One\" course_id=\"c1\"/>"
                               "<quiz id=\"q2\" name=\"Two\" course_id=\"c2\"/></response>")}});
    const ServiceCredentials login = Login(server.Url());

    CourseList courses;
    EXPECT_TRUE(GetCourseList(login, courses).Succeeded());
    ASSERT_EQ(courses.size(), 1u);
    EXPECT_EQ(courses[0]->name, QStringLiteral("Algebra"));

    // A failed reply returns its error code and error_text. It also empties the list, dropping the
    // course of the earlier call and ignoring the c9 in the reply itself.
    const SoapResponse failed = GetCourseList(login, courses);
    EXPECT_EQ(failed.code, 9);
    EXPECT_EQ(failed.text, QStringLiteral("Session expired"));
    EXPECT_TRUE(courses.empty());

    QuizList quizzes;
    // Each quiz of the list carries its own course_id, and no questions come with it.
    EXPECT_TRUE(quizzes.LoadQuizList(login).Succeeded());
    ASSERT_EQ(quizzes.size(), 2u);
    EXPECT_EQ(quizzes[1]->GetId(), QStringLiteral("q2"));
    EXPECT_EQ(quizzes[1]->GetCourseId(), QStringLiteral("c2"));
    EXPECT_EQ(quizzes[1]->GetQuestionCount(), 0);
}

TEST_F(ServiceOperationsTest, GetQuizReadsTheQuizOfTheCourseInTheReply) {
    StandInServer server(
        &*ownHost,
        {{SoapReply("<response error_code=\"0\"><course id=\"C-7\"><quiz id=\"Unit 1\" name=\"Unit one\" "
                    "possible_points=\"3\" versions=\"2\"><question number=\"1\" type=\"2\" answer=\"B\"/>"
                    "<question number=\"2\" type=\"5\" answer=\"Explain.\" points=\"2\"/></quiz></course>"
                    "</response>")},
         {SoapReply("<response error_code=\"0\"><quiz id=\"elsewhere\"/></response>")}});
    const ServiceCredentials login = Login(server.Url());

    Quiz quiz;
    // Fetch ends with only the reply's two questions, so the question added beforehand is not
    // kept, unlike with a plain FromXmlNode.
    quiz.AddQuestion(XmlStuff::MakePtr<Question>());
    EXPECT_TRUE(quiz.Fetch(login, QStringLiteral("C-7"), QStringLiteral("Unit 1")).Succeeded());
    EXPECT_EQ(quiz.GetId(), QStringLiteral("Unit 1"));
    EXPECT_EQ(quiz.GetCourseId(), QStringLiteral("C-7"));
    EXPECT_EQ(quiz.GetPossiblePoints(), 3);
    EXPECT_EQ(quiz.GetVersions(), 2);
    ASSERT_EQ(quiz.GetQuestionCount(), 2);
    // Index 1 is the question numbered 2, the essay with points 2.
    EXPECT_EQ(quiz.GetQuestion(1)->GetAnswerText(), QStringLiteral("Explain."));

    // Without a course the response itself is read as the quiz, and it has no id.
    Quiz other;
    // The exception is not turned into a failed SoapResponse; it leaves GetQuiz itself.
    EXPECT_THROW(GetQuiz(login, QStringLiteral("C-7"), QStringLiteral("x"), other), XmlStuff::XmlException);
}

} // namespace
