/*
 * Reads and writes the XML of the service's payloads: the login's request element, students and
 * courses. It also holds the list types' loaders, which hand off to the service operations.
 * Writers create their element in the given document, or in a new one from DocumentOrNew; readers
 * take attributes by name and fail on a missing id.
 */
#include "online/ServicePayloads.h"

#include "interchange/XmlHelpers.h"
#include "online/LhServiceException.h"
#include "online/SerializerLists.h"
#include "online/ServiceOperations.h"

namespace LessonHarbor {

using XmlStuff::XmlDocument;
using XmlStuff::XmlNode;

XmlNode Request::ToXmlElement(const XmlDocument& document) const {
    const XmlNode element = XmlStuff::DocumentOrNew(document).CreateElement(QStringLiteral("request"));
    // The user name and password travel as attributes of every request element.
    element.SetAttribute(QStringLiteral("user_name"), credentials_.GetUserName());
    element.SetAttribute(QStringLiteral("password"), credentials_.GetPassword());
    return element;
}

XmlNode Request::ToXmlNode(const XmlDocument& document) const {
    return ToXmlElement(document);
}

void Request::FromXmlNode(const XmlNode&) {
    throw LhServiceException(SoapResponse(SoapResponse::kNotImplemented,
                                          QStringLiteral("Request::FromXmlNode not implemented"),
                                          QStringLiteral("Contact your vendor.")));
}

XmlNode Student::ToXmlElement(const XmlDocument& document) const {
    const XmlNode element = XmlStuff::DocumentOrNew(document).CreateElement(QStringLiteral("student"));
    // Only id and the two names are written; initial, phone1 and comments are read but never
    // written back.
    element.SetAttribute(QStringLiteral("id"), id);
    element.SetAttribute(QStringLiteral("last_name"), lastName);
    element.SetAttribute(QStringLiteral("first_name"), firstName);
    return element;
}

XmlNode Student::ToXmlNode(const XmlDocument& document) const {
    return ToXmlElement(document);
}

void Student::FromXmlNode(const XmlNode& node) {
    using namespace XmlStuff;
    id = GetRequiredStringAttribute(node, QStringLiteral("id"));
    // A missing name becomes empty, while the next three pass their current value as the default
    // and so keep it when the attribute is absent.
    firstName = GetStringAttribute(node, QStringLiteral("first_name"), QString());
    lastName = GetStringAttribute(node, QStringLiteral("last_name"), QString());
    initial = GetStringAttribute(node, QStringLiteral("initial"), initial);
    telephone = GetStringAttribute(node, QStringLiteral("phone1"), telephone);
    comments = GetStringAttribute(node, QStringLiteral("comments"), comments);
}

XmlNode Course::ToXmlElement(const XmlDocument& document) const {
    const XmlNode element = XmlStuff::DocumentOrNew(document).CreateElement(QStringLiteral("course"));
    element.SetAttribute(QStringLiteral("id"), id);
    element.SetAttribute(QStringLiteral("name"), name);
    return element;
}

XmlNode Course::ToXmlNode(const XmlDocument& document) const {
    // The course element with each student's ToXmlNode appended, in list order.
    return ElementWithChildren(*this, students, document);
}

void Course::FromXmlNode(const XmlNode& node) {
    using namespace XmlStuff;
    id = GetRequiredStringAttribute(node, QStringLiteral("id"));
    name = GetStringAttribute(node, QStringLiteral("name"), QString());
    // Students are appended to the list rather than replacing it, so a fresh Course ends up
    // holding exactly the response's students.
    AppendReadObjects<Student>(node.ChildElements(QStringLiteral("student")), students);
}

SoapResponse CourseList::LoadCourseList(const ServiceCredentials& credentials) {
    clear();
    return GetCourseList(credentials, *this);
}

SoapResponse QuizList::LoadQuizList(const ServiceCredentials& credentials) {
    clear();
    return GetQuizList(credentials, *this);
}

} // namespace LessonHarbor
