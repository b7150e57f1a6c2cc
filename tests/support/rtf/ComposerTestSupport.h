#pragma once

#include "model/Question.h"
#include "richtext/rtf/RtfDocument.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace composer_testing {

// A stored rich text: one paragraph per line of the text, in the face at 12 points.
QString Stored(const QString& text, const QString& face = QStringLiteral("Arial"));

// Questions of each type with stored texts in Arial, named and identified as given.
std::unique_ptr<CQuestion> TrueFalse(const QString& name, const QString& text, bool answerTrue);
// Choices "<name> choice A", ... ; the answer is a letter set.
std::unique_ptr<CQuestion> MultipleChoice(const QString& name, const QString& text, int choices,
                                          unsigned answer);
// Rows "<name> item 1", ... matched with responses "<name> response A", ... in the same order.
std::unique_ptr<CQuestion> Matching(const QString& name, const QString& text, int rows);
std::unique_ptr<CQuestion> Essay(const QString& name, const QString& text);
std::unique_ptr<CQuestion> FillIn(const QString& name, const QString& text);

// Reads a composed text (a document's inside, without its outer braces, that may begin with a
// section rather than the document header).
rtf::Document ReadComposed(const QString& composed);
// The text of every paragraph of a document, in order.
QStringList Lines(const rtf::Document& document);
// The first paragraph whose text starts with the prefix; null when none.
const rtf::Paragraph* FindParagraph(const rtf::Document& document, const QString& prefix);
// The face of the first run of a paragraph that holds the text.
QString FaceOf(const rtf::Paragraph& paragraph, const QString& text);
// How many lines equal the text or start with it.
int CountLines(const QStringList& lines, const QString& prefix);

} // namespace composer_testing
