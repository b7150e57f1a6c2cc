/*
 * Turns a service quiz to and from XML: writing makes a "quiz" element from the fields and,
 * through ElementWithChildren, one child per question; reading takes either a quiz element or a
 * service response that wraps it in a course. GetQuestion is the bounds-checked way into the
 * question list.
 */
#include "online/Quiz.h"

#include "interchange/XmlHelpers.h"
#include "online/SerializerLists.h"

namespace LessonHarbor {

using XmlStuff::XmlDocument;
using XmlStuff::XmlNode;

XmlNode Quiz::ToXmlElement(const XmlDocument& document) const {
    const XmlNode element = XmlStuff::DocumentOrNew(document).CreateElement(QStringLiteral("quiz"));
    element.SetAttribute(QStringLiteral("id"), id_);
    element.SetAttribute(QStringLiteral("name"), name_);
    // The count is taken from the list at writing time, so it cannot differ from the question
    // children written.
    element.SetAttribute(QStringLiteral("question_count"), QString::number(questions_.size()));
    element.SetAttribute(QStringLiteral("possible_points"), QString::number(possiblePoints_));
    element.SetAttribute(QStringLiteral("versions"), QString::number(versions_));
    return element;
}

XmlNode Quiz::ToXmlNode(const XmlDocument& document) const {
    return ElementWithChildren(*this, questions_, document);
}

void Quiz::FromXmlNode(const XmlNode& node) {
    using namespace XmlStuff;
    XmlNode quiz = node;
    // For a response without a "course" child, `quiz` stays the response node and its own
    // attributes are read.
    if (node.NodeName().compare(QLatin1String("response"), Qt::CaseInsensitive) == 0) {
        if (const XmlNode course = node.FirstChildElement(QStringLiteral("course"))) {
            courseId_ = GetStringAttribute(course, QStringLiteral("id"), QString());
            quiz = course.FirstChildElement(QStringLiteral("quiz"));
            // A course without a quiz keeps the course id just read and leaves every other field
            // unchanged.
            if (!quiz)
                return;
        }
    }
    // Read first, so a quiz without an id raises before any other field changes.
    id_ = GetRequiredStringAttribute(quiz, QStringLiteral("id"));
    name_ = GetStringAttribute(quiz, QStringLiteral("name"), name_);
    possiblePoints_ = GetIntAttribute(quiz, QStringLiteral("possible_points"), possiblePoints_);
    // A "course_id" attribute on the quiz wins over the course element's id; without it the
    // earlier value stays.
    courseId_ = GetStringAttribute(quiz, QStringLiteral("course_id"), courseId_);
    // Unlike the other fields, a missing "versions" resets the value to 1 instead of keeping the
    // current one.
    versions_ = GetIntAttribute(quiz, QStringLiteral("versions"), 1);

    // Every question of the document, not only those inside this quiz element.
    AppendReadObjects<Question>(quiz.OwnerDocument().SelectNodes(QStringLiteral("//question")), questions_);
}

QString Quiz::ToXmlText() const {
    return ToXmlNode(XmlStuff::CreateXmlDocument()).Xml();
}

XmlStuff::Ptr<Question> Quiz::GetQuestion(int index) const {
    // An index outside 0 to count−1 gives an empty pointer, which callers must test before use.
    if (index < 0 || index >= GetQuestionCount())
        return {};
    return questions_[static_cast<std::size_t>(index)];
}

} // namespace LessonHarbor
