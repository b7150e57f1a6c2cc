#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The rules of the choice dialog of the online service's courses and quizzes: the caller's
// entries shown sorted (letter case ignored), each standing for its position in the caller's
// list.
class CSelectQuizForm {
public:
    inline static const QString kDefaultCaption = QStringLiteral("Select");
    inline static const QString kDefaultLabel = QStringLiteral("Assessment:");

    struct Entry {
        QString text;
        int position = 0; // in the caller's list
    };

    // A starting index at or beyond the number of entries (or below 0) starts at 0.
    CSelectQuizForm(const QStringList& entries, int chosen);

    const std::vector<Entry>& SortedEntries() const { return sorted_; }
    // The row of the sorted list selected when the dialog opens: the starting index taken as a
    // row of the sorted list.
    int InitialRow() const { return initialRow_; }
    // OK on a row: the caller's position of its entry, kept as the chosen index.
    int Choose(int row);
    int GetChosen() const { return chosen_; }

private:
    std::vector<Entry> sorted_;
    int initialRow_ = 0;
    int chosen_ = 0;
};
