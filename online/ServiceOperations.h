#pragma once

#include "online/Quiz.h"
#include "online/ServiceCredentials.h"
#include "online/ServicePayloads.h"
#include "online/SoapResponse.h"

#include <QString>

namespace LessonHarbor {

// The SOAP actions of the service; each is also the namespace of its request's body element.
inline constexpr char kValidateUserAction[] = "urn:harborUser";
inline constexpr char kCourseListAction[] = "urn:harborCourseList";
inline constexpr char kQuizListAction[] = "urn:harborQuizList";
inline constexpr char kQuizAction[] = "urn:harborQuiz";

// The operations of the online service. Each posts one request with the login and returns the
// call's result; the payload of a reply is read only when the call succeeded. A successful reply
// that lacks a required id raises XmlException, leaving what was read before it.

// Checks the login.
SoapResponse ValidateUser(const ServiceCredentials& credentials);
// Empties the list, then fills it with the account's courses.
SoapResponse GetCourseList(const ServiceCredentials& credentials, CourseList& courses);
// Empties the list, then fills it with the account's quizzes.
SoapResponse GetQuizList(const ServiceCredentials& credentials, QuizList& quizzes);
// Removes the quiz's questions, then reads the quiz of the course from the service.
SoapResponse GetQuiz(const ServiceCredentials& credentials, const QString& courseId, const QString& quizId,
                     Quiz& quiz);
// Stores the quiz with its questions in the course.
SoapResponse PutQuiz(const ServiceCredentials& credentials, const QString& courseId, const Quiz& quiz);

// The request bodies: the body element in its action's namespace holding the request element.
QString BuildValidateUserBody(const ServiceCredentials& credentials);
QString BuildGetCourseListBody(const ServiceCredentials& credentials);
QString BuildGetQuizListBody(const ServiceCredentials& credentials);
QString BuildGetQuizBody(const ServiceCredentials& credentials, const QString& courseId,
                         const QString& quizId);
QString BuildPutQuizBody(const ServiceCredentials& credentials, const QString& courseId, const Quiz& quiz);

// Append one object per "course" / "quiz" child of a response element, in document order.
void ParseCourseList(const XmlStuff::XmlNode& responseElement, CourseList& courses);
void ParseQuizList(const XmlStuff::XmlNode& responseElement, QuizList& quizzes);

} // namespace LessonHarbor
