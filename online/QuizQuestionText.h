#pragma once

#include <QString>
#include <deque>

// The text of a question from the online service split into its stem and its choices. The choices
// stand on lines of their own, each beginning with its label "A.", "B.", ... in that order (the
// letter in either case); element 0 is the stem, each further element one choice.
class QuizQuestionText {
public:
    explicit QuizQuestionText(const QString& text);

    // The stem; empty when the text was empty.
    QString GetStem() const;
    int GetChoiceCount() const;
    // Choice n (from 0); empty beyond the last.
    QString GetChoice(int n) const;

    const std::deque<QString>& GetElements() const { return elements_; }

private:
    void Split(const QString& text);

    std::deque<QString> elements_;
};
