/*
 * Models one service question and its XML form: the answer lives in one of three places by type
 * (correct choices, accepted answers or essay text), and GetAnswerText and SetAnswerText turn it
 * to and from the single "answer" attribute. Version positions A to E start at -1 and are filled
 * by SetNumber, so the number must be set before positions are read or written to XML. FromXmlNode
 * reads the type before the answer and the number before the versions for that reason. The free
 * functions give the letter-set form of an answer that the rest of the program compares.
 */
#include "online/QuizQuestion.h"

#include "interchange/XmlHelpers.h"

#include <QStringList>
#include <stdexcept>

namespace LessonHarbor {

using XmlStuff::XmlDocument;
using XmlStuff::XmlNode;

namespace {

// The "or" mark, kept above the letter bits that A to Z use.
constexpr AnswerLetterSet kOrFlag = 0x08000000;

// The index of a choice or version letter A to E (either case); -1 for any other.
int LetterIndex(QChar letter) {
    // 'c' gives 2 and 'E' gives 4; 'F' or a digit gives -1, which every setter taking this index
    // ignores.
    const char16_t upper = letter.toUpper().unicode();
    return upper >= u'A' && upper <= u'E' ? upper - u'A' : -1;
}

bool IsValidIndex(int index, int count) {
    return index >= 0 && index < count;
}

} // namespace

QString QuestionTypeName(std::int32_t type) {
    switch (type) {
    case kMultipleChoice:
        return QStringLiteral("Multiple Choice");
    case kTrueFalse:
        return QStringLiteral("True/False");
    case kFillInTheBlank:
        return QStringLiteral("Fill in the Blank");
    case kShortAnswer:
        return QStringLiteral("Short Answer");
    case kEssay:
        return QStringLiteral("Essay");
    default:
        return QStringLiteral("Unknown type: %1").arg(type);
    }
}

std::int32_t ParseAndOr(const QString& andOr) {
    // Any text other than "or", empty included, counts as "and".
    return andOr.compare(QLatin1String("or"), Qt::CaseInsensitive) == 0 ? 2 : 1;
}

AnswerLetterSet AnswerLettersToSet(const QString& text, std::int32_t andOr) {
    AnswerLetterSet set = 0;
    for (const QChar c : text) {
        const char16_t upper = c.toUpper().unicode();
        // Unlike LetterIndex, all of A to Z count here; "AC" with "or" gives bits 0 and 2 plus the
        // or flag.
        if (upper >= u'A' && upper <= u'Z')
            set |= AnswerLetterSet{1} << (upper - u'A');
    }
    if (andOr == 2)
        set |= kOrFlag;
    return set;
}

Question::Question() {
    // -1 marks a version with no position, so SetNumber fills it later and ToXmlNode stops at it.
    versionPositions_.fill(-1);
}

void Question::SetAndOr(const QString& andOr) {
    const QString lower = andOr.toLower();
    // The check is made on the lower-case copy, so "OR" is kept as "or".
    if (lower != QLatin1String("and") && lower != QLatin1String("or"))
        throw std::runtime_error(QStringLiteral("Attempt to set AndOr to: %1. Only AND or OR are allowed.")
                                     .arg(andOr)
                                     .toStdString());
    andOr_ = lower;
}

void Question::SetNumber(std::int32_t number) {
    number_ = number;
    for (std::int32_t& position : versionPositions_) {
        // Positions already set to 1 or more keep their value; a number of 0 leaves them all below
        // 1.
        if (position < 1)
            position = number;
    }
}

QString Question::AutomaticCreditText() const {
    return IsAutomaticCredit() ? QStringLiteral("true") : QStringLiteral("false");
}

bool Question::IsCorrectChoice(int index) const {
    return IsValidIndex(index, kChoiceCount) && correctChoices_[static_cast<std::size_t>(index)];
}

void Question::SetCorrectChoice(int index, bool correct) {
    if (IsValidIndex(index, kChoiceCount))
        correctChoices_[static_cast<std::size_t>(index)] = correct;
}

void Question::AddAcceptedAnswer(const QString& text) {
    acceptedAnswers_.push_back(XmlStuff::MakePtr<ShortAnswer>(text));
}

std::int32_t Question::GetVersionPosition(int index) const {
    return IsValidIndex(index, kVersionCount) ? versionPositions_[static_cast<std::size_t>(index)] : -1;
}

void Question::SetVersionPosition(int index, std::int32_t position) {
    if (IsValidIndex(index, kVersionCount))
        versionPositions_[static_cast<std::size_t>(index)] = position;
}

void Question::SetVersionPositionByLetter(QChar letter, std::int32_t position) {
    SetVersionPosition(LetterIndex(letter), position);
}

QString Question::GetAnswerText() const {
    QString answer;
    switch (type_) {
    case kMultipleChoice:
    case kTrueFalse:
        for (int i = 0; i < kChoiceCount; ++i) {
            // True choices at indexes 0 and 2 give "AC".
            if (correctChoices_[static_cast<std::size_t>(i)])
                answer += QChar(u'A' + i);
        }
        break;
    case kFillInTheBlank:
    case kShortAnswer:
        // Two accepted answers "red" and "blue" give "red\nblue".
        for (const XmlStuff::Ptr<ShortAnswer>& accepted : acceptedAnswers_) {
            if (!answer.isEmpty())
                answer += QLatin1Char('\n');
            answer += accepted->GetText();
        }
        break;
    case kEssay:
        answer = essayAnswer_;
        break;
    default:
        break;
    }
    return answer;
}

void Question::SetAnswerText(const QString& answer) {
    switch (type_) {
    case kMultipleChoice:
    case kTrueFalse:
        correctChoices_.fill(false);
        // Any earlier correct choices are cleared first, and letters other than A to E are
        // dropped, so "ACZ" marks only A and C.
        for (const QChar c : answer) {
            if (const int index = LetterIndex(c); index >= 0)
                correctChoices_[static_cast<std::size_t>(index)] = true;
        }
        break;
    case kFillInTheBlank:
    case kShortAnswer:
        acceptedAnswers_.clear();
        // Empty pieces are skipped, so "red\n\nblue" gives two accepted answers.
        for (const QString& piece : answer.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            AddAcceptedAnswer(piece);
        break;
    case kEssay:
        essayAnswer_ = answer;
        break;
    default:
        break;
    }
}

AnswerLetterSet Question::GetAnswerLetterSet() const {
    // The letter set is built from the answer text, so it matches what the "answer" attribute
    // carries.
    if (type_ != kMultipleChoice && type_ != kTrueFalse)
        return 0;
    return AnswerLettersToSet(GetAnswerText(), ParseAndOr(andOr_));
}

XmlNode Question::ToXmlElement(const XmlDocument& document) const {
    const XmlNode element = XmlStuff::DocumentOrNew(document).CreateElement(QStringLiteral("question"));
    element.SetAttribute(QStringLiteral("number"), QString::number(number_));
    element.SetAttribute(QStringLiteral("text"), text_);
    element.SetAttribute(QStringLiteral("type"), QString::number(type_));
    element.SetAttribute(QStringLiteral("points"), QString::number(points_));
    element.SetAttribute(QStringLiteral("answer"), GetAnswerText());
    // A zero penalty leaves the attribute out; FromXmlNode reads it back as 0.
    if (penaltyPoints_ != 0)
        element.SetAttribute(QStringLiteral("penalty_points"), QString::number(penaltyPoints_));
    element.SetAttribute(QStringLiteral("automatic_credit"), AutomaticCreditText());
    element.SetAttribute(QStringLiteral("and_or"), andOr_);
    return element;
}

XmlNode Question::ToXmlNode(const XmlDocument& document) const {
    const XmlDocument owner = XmlStuff::DocumentOrNew(document);
    const XmlNode element = ToXmlElement(owner);
    // Version A's position decides for all: at 0 or below no version element is written.
    if (versionPositions_[0] > 0) {
        const XmlNode version = element.AppendChild(owner.CreateElement(QStringLiteral("version")));
        for (int i = 0; i < kVersionCount; ++i) {
            const std::int32_t position = versionPositions_[static_cast<std::size_t>(i)];
            // The first letter without a position ends the list, so later letters are left out
            // even when set.
            if (position < 0)
                break;
            version.SetAttribute(QString(QChar(u'A' + i)), QString::number(position));
        }
    }
    return element;
}

void Question::FromXmlNode(const XmlNode& node) {
    using namespace XmlStuff;
    // Set first, so the five positions take the number; a "version" child without a letter then
    // also falls back to it.
    SetNumber(GetIntAttribute(node, QStringLiteral("number"), 0));
    text_ = GetStringAttribute(node, QStringLiteral("text"), QString());
    // The type must be known before SetAnswerText, which places the answer by type; with the
    // default -1 the answer would be dropped.
    type_ = GetIntAttribute(node, QStringLiteral("type"), 0);
    SetAnswerText(GetStringAttribute(node, QStringLiteral("answer"), QString()));
    points_ = GetIntAttribute(node, QStringLiteral("points"), 1);
    penaltyPoints_ = GetIntAttribute(node, QStringLiteral("penalty_points"), 0);
    // The same two attributes are read again as numbers with fractions for the real-point fields.
    realPoints_ = GetDoubleAttribute(node, QStringLiteral("points"), 1.0);
    realPenaltyPoints_ = GetDoubleAttribute(node, QStringLiteral("penalty_points"), 0.0);
    const QString credit =
        GetStringAttribute(node, QStringLiteral("automatic_credit"), QStringLiteral("false"));
    SetAutomaticCredit(credit.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
    // An absent "and_or" keeps the current value, "and" for a new question.
    if (const std::optional<QString> andOr = node.GetAttribute(QStringLiteral("and_or")))
        SetAndOr(*andOr);
    if (const XmlNode version = node.FirstChildElement(QStringLiteral("version"))) {
        for (int i = 0; i < kVersionCount; ++i) {
            const QChar letter(u'A' + i);
            // Each letter missing from the element gets the question's number as its position.
            SetVersionPositionByLetter(letter, GetIntAttribute(version, QString(letter), number_));
        }
    }
}

} // namespace LessonHarbor
