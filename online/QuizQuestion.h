#pragma once

#include "interchange/Ptr.h"
#include "interchange/XmlSerializer.h"
#include "model/AnswerLetterSet.h"

#include <QString>
#include <array>
#include <cstdint>
#include <deque>

namespace LessonHarbor {

// Question types of the online service.
enum ServiceQuestionType : std::int32_t {
    kMultipleChoice = 1,
    kTrueFalse = 2,
    kFillInTheBlank = 3,
    kShortAnswer = 4,
    kEssay = 5,
};

// "Multiple Choice", "True/False", "Fill in the Blank", "Short Answer", "Essay"; any other value
// "Unknown type: <n>".
QString QuestionTypeName(std::int32_t type);

// 2 for "or" (any letter case), 1 for anything else.
std::int32_t ParseAndOr(const QString& andOr);

// The letters A to Z of the text (either case; other characters ignored) as a letter set, with
// bit 27 when andOr is 2 ("or").
AnswerLetterSet AnswerLettersToSet(const QString& text, std::int32_t andOr);

// One accepted answer of a Fill in the Blank or Short Answer question.
class ShortAnswer {
public:
    explicit ShortAnswer(const QString& text = {}) : text_(text) {}
    const QString& GetText() const { return text_; }
    void SetText(const QString& text) { text_ = text; }

private:
    QString text_;
};

// One question of a quiz as the online service knows it.
class Question : public XmlStuff::XmlSerializer {
public:
    // Versions A to E.
    static constexpr int kVersionCount = 5;
    static constexpr int kChoiceCount = 5;

    Question();

    // "question" with its attributes; ToXmlNode adds the "version" child when version A has a
    // position above 0.
    XmlStuff::XmlNode ToXmlElement(const XmlStuff::XmlDocument& document) const override;
    XmlStuff::XmlNode ToXmlNode(const XmlStuff::XmlDocument& document) const override;
    // Raises XmlDomError for a number that does not convert and std::runtime_error for an and_or
    // other than "and" or "or".
    void FromXmlNode(const XmlStuff::XmlNode& node) override;

    // "and" or "or".
    const QString& GetAndOr() const { return andOr_; }
    // Takes "and" or "or" in any letter case and keeps it in lower case; any other text raises
    // std::runtime_error "Attempt to set AndOr to: <text>. Only AND or OR are allowed.".
    void SetAndOr(const QString& andOr);

    std::int32_t GetNumber() const { return number_; }
    // Also gives every version position below 1 the number.
    void SetNumber(std::int32_t number);

    std::int32_t GetType() const { return type_; }
    void SetType(std::int32_t type) { type_ = type; }
    const QString& GetText() const { return text_; }
    void SetText(const QString& text) { text_ = text; }
    std::int32_t GetPoints() const { return points_; }
    void SetPoints(std::int32_t points) { points_ = points; }
    std::int32_t GetPenaltyPoints() const { return penaltyPoints_; }
    void SetPenaltyPoints(std::int32_t points) { penaltyPoints_ = points; }
    // The points and penalty as read, with their fractions.
    double GetRealPoints() const { return realPoints_; }
    void SetRealPoints(double points) { realPoints_ = points; }
    double GetRealPenaltyPoints() const { return realPenaltyPoints_; }
    void SetRealPenaltyPoints(double points) { realPenaltyPoints_ = points; }
    const QString& GetEssayAnswer() const { return essayAnswer_; }
    void SetEssayAnswer(const QString& answer) { essayAnswer_ = answer; }

    bool IsAutomaticCredit() const { return automaticCredit_ == 2; }
    void SetAutomaticCredit(bool on) { automaticCredit_ = on ? 2 : 1; }
    // "true" or "false".
    QString AutomaticCreditText() const;

    // Choices A to E (index 0 to 4); other indexes are not correct and cannot be set.
    bool IsCorrectChoice(int index) const;
    void SetCorrectChoice(int index, bool correct);

    const std::deque<XmlStuff::Ptr<ShortAnswer>>& GetAcceptedAnswers() const { return acceptedAnswers_; }
    void AddAcceptedAnswer(const QString& text);

    // Positions of versions A to E (index 0 to 4); -1 for any other index, which cannot be set.
    std::int32_t GetVersionPosition(int index) const;
    void SetVersionPosition(int index, std::int32_t position);
    // The letter A to E in either case; other letters are ignored.
    void SetVersionPositionByLetter(QChar letter, std::int32_t position);

    // The answer as one text, by type: the correct letters (1, 2), the accepted answers joined by
    // "\n" (3, 4), the essay answer (5), else "".
    QString GetAnswerText() const;
    void SetAnswerText(const QString& answer);

    // The correct letters of a Multiple Choice or True/False question, with the "or" flag; 0 for
    // other types.
    AnswerLetterSet GetAnswerLetterSet() const;

private:
    QString andOr_ = QStringLiteral("and");
    std::int32_t number_ = 0;
    std::int32_t type_ = -1;
    QString text_;
    std::int32_t points_ = 1;
    std::int32_t penaltyPoints_ = 0;
    QString essayAnswer_;
    std::int32_t automaticCredit_ = 1;
    double realPoints_ = 0.0;
    double realPenaltyPoints_ = 0.0;
    std::array<bool, kChoiceCount> correctChoices_{};
    std::deque<XmlStuff::Ptr<ShortAnswer>> acceptedAnswers_;
    std::array<std::int32_t, kVersionCount> versionPositions_;
};

} // namespace LessonHarbor
