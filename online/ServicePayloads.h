#pragma once

#include "interchange/Ptr.h"
#include "interchange/XmlSerializer.h"
#include "online/Quiz.h"
#include "online/ServiceCredentials.h"
#include "online/SoapResponse.h"

#include <QString>
#include <deque>

namespace LessonHarbor {

// The caller's login as the "request" element of every call: user_name and password.
class Request : public XmlStuff::XmlSerializer {
public:
    explicit Request(const ServiceCredentials& credentials) : credentials_(credentials) {}

    XmlStuff::XmlNode ToXmlElement(const XmlStuff::XmlDocument& document) const override;
    // The same element: a request has no children of its own.
    XmlStuff::XmlNode ToXmlNode(const XmlStuff::XmlDocument& document) const override;
    // Requests are only ever written: raises LhServiceException with code -2.
    void FromXmlNode(const XmlStuff::XmlNode& node) override;

private:
    ServiceCredentials credentials_;
};

// A student of a course.
class Student : public XmlStuff::XmlSerializer {
public:
    // "student" with id, last_name and first_name.
    XmlStuff::XmlNode ToXmlElement(const XmlStuff::XmlDocument& document) const override;
    XmlStuff::XmlNode ToXmlNode(const XmlStuff::XmlDocument& document) const override;
    // id is required; initial, phone1 and comments change only when present.
    void FromXmlNode(const XmlStuff::XmlNode& node) override;

    QString id;
    QString firstName;
    QString lastName;
    QString initial;
    QString telephone;
    QString comments;
};

// A course of the service account, with its students.
class Course : public XmlStuff::XmlSerializer {
public:
    // "course" with id and name; ToXmlNode adds the students.
    XmlStuff::XmlNode ToXmlElement(const XmlStuff::XmlDocument& document) const override;
    XmlStuff::XmlNode ToXmlNode(const XmlStuff::XmlDocument& document) const override;
    // id is required; every "student" child is read, in order.
    void FromXmlNode(const XmlStuff::XmlNode& node) override;

    QString id;
    QString name;
    std::deque<XmlStuff::Ptr<Student>> students;
};

// The courses of the account.
class CourseList : public std::deque<XmlStuff::Ptr<Course>> {
public:
    // Empties the list and fills it from the service (GetCourseList).
    SoapResponse LoadCourseList(const ServiceCredentials& credentials);
};

// The quizzes of the account, of every course; listed quizzes carry no questions.
class QuizList : public std::deque<XmlStuff::Ptr<Quiz>> {
public:
    // Empties the list and fills it from the service (GetQuizList).
    SoapResponse LoadQuizList(const ServiceCredentials& credentials);
};

} // namespace LessonHarbor
