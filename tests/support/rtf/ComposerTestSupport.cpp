/*
 * Builds questions of each type with their text stored as RTF, and picks apart composed RTF for
 * assertions. Every question factory goes through Make, which sets the name and the converted
 * text. ReadComposed wraps a composed fragment in an rtf1 group so the reader can parse it. Lines,
 * FindParagraph, FaceOf and CountLines then search the parsed document or its plain text.
 */
#include "tests/support/rtf/ComposerTestSupport.h"

#include "model/QuestionParts.h"
#include "richtext/rtf/RtfReader.h"
#include "richtext/rtf/RtfText.h"

namespace composer_testing {

QString Stored(const QString& text, const QString& face) {
    return rtf::PlainTextToRtf(text, face, 12);
}

namespace {

std::unique_ptr<CQuestion> Make(int type, const QString& name, const QString& text) {
    auto question = std::make_unique<CQuestion>(type);
    question->SetName(name);
    question->SetText(Stored(text));
    return question;
}

} // namespace

// The stored answer is 1 for true and 2 for false.
std::unique_ptr<CQuestion> TrueFalse(const QString& name, const QString& text, bool answerTrue) {
    auto question = Make(kTrueFalseType, name, text);
    question->SetTrueText(Stored(QStringLiteral("True")));
    question->SetFalseText(Stored(QStringLiteral("False")));
    question->SetAnswer(answerTrue ? 1 : 2);
    return question;
}

// Choices are lettered from A, so name "Q" with 3 choices gives "Q choice A" to "Q choice C". The
// unsigned answer is passed on as an int unchanged.
std::unique_ptr<CQuestion> MultipleChoice(const QString& name, const QString& text, int choices,
                                          unsigned answer) {
    auto question = Make(kMultipleChoiceType, name, text);
    for (int i = 0; i < choices; ++i)
        question->AnswersList() << Stored(QStringLiteral("%1 choice %2").arg(name).arg(QChar(u'A' + i)));
    question->SetChoiceCount(choices);
    question->SetAnswer(static_cast<int>(answer));
    return question;
}

// Items are numbered from 1 and responses lettered from A; the pair count and the choice count are
// both set to rows.
std::unique_ptr<CQuestion> Matching(const QString& name, const QString& text, int rows) {
    auto question = Make(kMatchingType, name, text);
    for (int i = 0; i < rows; ++i) {
        question->StimuliList() << Stored(QStringLiteral("%1 item %2").arg(name).arg(i + 1));
        question->AnswersList() << Stored(QStringLiteral("%1 response %2").arg(name).arg(QChar(u'A' + i)));
    }
    question->SetPairCount(rows);
    question->SetChoiceCount(rows);
    return question;
}

std::unique_ptr<CQuestion> Essay(const QString& name, const QString& text) {
    return Make(kEssayProblemType, name, text);
}

std::unique_ptr<CQuestion> FillIn(const QString& name, const QString& text) {
    return Make(kFillInType, name, text);
}

// The composed text is a fragment without a header, so it is wrapped in "{\rtf1 " and "}" before
// it is read.
rtf::Document ReadComposed(const QString& composed) {
    return rtf::ReadRtf(QStringLiteral("{\\rtf1 ") + composed + u'}');
}

QStringList Lines(const rtf::Document& document) {
    return rtf::PlainText(document).split(QStringLiteral("\r\n"));
}

// Joins the text of the paragraph's runs, skipping other inline items, and returns the first
// paragraph that starts with the prefix, or null. The pointer is valid only while the document
// lives.
const rtf::Paragraph* FindParagraph(const rtf::Document& document, const QString& prefix) {
    for (const rtf::Paragraph& paragraph : document.paragraphs) {
        QString text;
        for (const rtf::Inline& item : paragraph.content)
            if (const auto* run = std::get_if<rtf::Run>(&item))
                text += run->text;
        if (text.startsWith(prefix))
            return &paragraph;
    }
    return nullptr;
}

// The font face of the first run containing the text, or an empty string when no run does.
QString FaceOf(const rtf::Paragraph& paragraph, const QString& text) {
    for (const rtf::Inline& item : paragraph.content)
        if (const auto* run = std::get_if<rtf::Run>(&item); run && run->text.contains(text))
            return run->format.font.face;
    return {};
}

int CountLines(const QStringList& lines, const QString& prefix) {
    int count = 0;
    for (const QString& line : lines)
        if (line.startsWith(prefix))
            ++count;
    return count;
}

} // namespace composer_testing
