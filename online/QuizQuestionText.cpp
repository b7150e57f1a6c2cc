/*
 * Splits a question's text into a stem and its choices, held in one deque that the getters index:
 * element 0 is the stem and choice n is element n+1. Split runs once, from the constructor,
 * reading the text line by line and starting a new element at each line that begins with the next
 * expected label.
 */
#include "online/QuizQuestionText.h"

#include "online/Tokenizer.h"

QuizQuestionText::QuizQuestionText(const QString& text) {
    Split(text);
}

QString QuizQuestionText::GetStem() const {
    return elements_.empty() ? QString() : elements_.front();
}

int QuizQuestionText::GetChoiceCount() const {
    return elements_.empty() ? 0 : static_cast<int>(elements_.size()) - 1;
}

// The n+1 bound keeps n among the choices: with elements {stem, "red", "blue"}, GetChoice(1) gives
// "blue" and GetChoice(2) gives an empty string.
QString QuizQuestionText::GetChoice(int n) const {
    if (n < 0 || static_cast<std::size_t>(n) + 1 >= elements_.size())
        return {};
    return elements_[static_cast<std::size_t>(n) + 1];
}

void QuizQuestionText::Split(const QString& text) {
    Tokenizer lines;
    lines.Tokenize(text, QStringLiteral("\n"));
    QString block;
    QChar letter = QLatin1Char('A');
    for (const QString& line : lines.GetTokens()) {
        const QString label = QString(letter) + QLatin1Char('.');
        // A line shorter than the label never matches it.
        if (line.left(2).compare(label, Qt::CaseInsensitive) != 0) {
            block += line;
            continue;
        }
        // The stem is always element 0 once a choice has been seen, even when empty.
        elements_.push_back(block);
        qsizetype start = 2;
        while (start < line.size() && line[start].isSpace())
            ++start;
        block = line.mid(start);
        // Only the next letter in order starts a choice, so a "C." line seen before any "B." line
        // stays in the current block.
        letter = QChar(letter.unicode() + 1);
    }
    if (!block.isEmpty())
        elements_.push_back(block);
}
