#pragma once

#include <QString>
#include <QStringList>
#include <array>

class CKeywordPack;
class CQuestion;

// The rules of the question editor's "Keyword" page: one keyword of each of the eight categories of
// the item bank's keyword pack, and the Reference/Notes text (kept in the matching statistics block
// for a Matching question, in the statistics part for the others). The page keeps its own keyword
// indexes, which survive a change of the keyword pack; the question is written only by Save.
class CKeywordPageForm {
public:
    static constexpr int kCategoryCount = 8;
    // The width of an opened keyword list: wide unless the box holds exactly one entry.
    static constexpr int kWideDropWidth = 320;
    static constexpr int kNormalDropWidth = 129;

    void SetQuestion(CQuestion* question) { question_ = question; }
    void SetKeywordPack(const CKeywordPack* pack) { pack_ = pack; }

    // The keyword indexes and the reference text from the question; nothing without a question.
    void LoadFromQuestion();
    const QString& GetReference() const { return reference_; }

    // Category n (1..8): its keywords' names in list order, the position to select (that of the
    // page's keyword, else the first entry; -1 for an empty box), and its label with ":".
    QStringList GetEntries(int category) const;
    int GetSelection(int category) const;
    QString GetLabel(int category) const;
    int GetKeywordIndex(int category) const;

    // The boxes' selected positions (-1: none): the page's index of each category with a selection
    // becomes that entry's keyword index; without a selection the index stays.
    void ReadSelections(const std::array<int, kCategoryCount>& positions);

    // OK: the reference text (storable RTF) and the eight keyword indexes into the question; 1.
    int SaveToQuestion(const QString& reference);

    static int DropDownWidth(int entryCount) { return entryCount == 1 ? kNormalDropWidth : kWideDropWidth; }

private:
    CQuestion* question_ = nullptr;
    const CKeywordPack* pack_ = nullptr;
    std::array<int, kCategoryCount> indexes_{};
    QString reference_;
};
