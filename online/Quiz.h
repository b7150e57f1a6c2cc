#pragma once

#include "interchange/Ptr.h"
#include "interchange/XmlSerializer.h"
#include "online/QuizQuestion.h"
#include "online/ServiceCredentials.h"
#include "online/SoapResponse.h"

#include <QString>
#include <cstdint>
#include <deque>

namespace LessonHarbor {

// A quiz of the online service with its questions.
class Quiz : public XmlStuff::XmlSerializer {
public:
    Quiz() = default;
    Quiz(const QString& id, const QString& name, std::int32_t possiblePoints)
        : id_(id), name_(name), possiblePoints_(possiblePoints) {}

    // "quiz" with id, name, question_count, possible_points and versions; ToXmlNode adds one
    // "question" child per question, in order.
    XmlStuff::XmlNode ToXmlElement(const XmlStuff::XmlDocument& document) const override;
    XmlStuff::XmlNode ToXmlNode(const XmlStuff::XmlDocument& document) const override;
    // Reads a quiz element, or a service "response" holding course and quiz. The questions read
    // are every "question" element of the node's document; they go after those the quiz has.
    // Raises XmlException when the quiz has no id.
    void FromXmlNode(const XmlStuff::XmlNode& node) override;

    // The quiz element with its questions as text, in a document of its own.
    QString ToXmlText() const;

    // Replaces the questions by those of the quiz fetched from the service (see GetQuiz).
    SoapResponse Fetch(const ServiceCredentials& credentials, const QString& courseId, const QString& quizId);

    const QString& GetId() const { return id_; }
    void SetId(const QString& id) { id_ = id; }
    const QString& GetName() const { return name_; }
    void SetName(const QString& name) { name_ = name; }
    std::int32_t GetPossiblePoints() const { return possiblePoints_; }
    void SetPossiblePoints(std::int32_t points) { possiblePoints_ = points; }
    std::int32_t GetVersions() const { return versions_; }
    void SetVersions(std::int32_t versions) { versions_ = versions; }
    // The course the quiz belongs to, as a service reply names it.
    const QString& GetCourseId() const { return courseId_; }
    void SetCourseId(const QString& courseId) { courseId_ = courseId; }

    const std::deque<XmlStuff::Ptr<Question>>& GetQuestions() const { return questions_; }
    int GetQuestionCount() const { return static_cast<int>(questions_.size()); }
    // The question at a 0-based position; empty beyond the list.
    XmlStuff::Ptr<Question> GetQuestion(int index) const;
    void AddQuestion(const XmlStuff::Ptr<Question>& question) { questions_.push_back(question); }
    void ClearQuestions() { questions_.clear(); }

private:
    QString id_;
    QString name_;
    std::int32_t possiblePoints_ = 0;
    std::int32_t versions_ = 1;
    QString courseId_;
    std::deque<XmlStuff::Ptr<Question>> questions_;
};

} // namespace LessonHarbor
