#pragma once

#include <QString>

class CItemBank;
class CObjective;
class CObjectiveArray;

// The rules of the "Objective Information" dialog. It shows an objective's name, description, date
// created and question count, and on OK checks the typed name and writes name, description and
// mastery into the objective. The form edits copies of the values: a refused OK, or Cancel, leaves
// the objective as it was.
class CObjectiveInformationForm {
public:
    static constexpr int kMaxNameLength = 50;
    static constexpr int kMaxDescriptionLength = 50;
    // The name limit of an item bank of an earlier format.
    static constexpr int kEarlierFormatNameLength = 20;
    // A refused OK; its message has been shown.
    static constexpr int kRefused = 0;

    inline static const QString kEarlierFormatMessage = QStringLiteral(
        "The file containing this item bank objective information was created with\nan earlier version of "
        "Exambry and can only accept a 20 character name.\n\nIf you would like an objective with up to 50 "
        "characters in the name,\ncreate a new item bank with a new objective in it, and drag (copy)\nthe "
        "questions into the new objective.");
    inline static const QString kEmptyNameMessage =
        QStringLiteral("Objective name is empty. Please enter an objective name.");
    inline static const QString kSingleQuoteMessage =
        QStringLiteral("Single quote (') is not allowed in the objective name. Please try again.");
    inline static const QString kPipeMessage =
        QStringLiteral("Pipe (|) is not allowed in the objective name. Please try again.");
    inline static const QString kDuplicateNameMessage =
        QStringLiteral("Objective name has already been used. Please try a different name");

    // The opener's inputs. Without a list no duplicate is looked for.
    void SetObjective(CObjective* objective) { objective_ = objective; }
    void SetObjectiveList(const CObjectiveArray* list) { list_ = list; }
    void SetItemBank(const CItemBank* itemBank) { itemBank_ = itemBank; }

    // The dialog's start: the values from the objective. The notice of an earlier format's item bank
    // is shown here when the name can be edited.
    void Init();

    // What the dialog shows.
    const QString& GetName() const { return name_; }
    const QString& GetDescription() const { return description_; }
    const QString& GetDateCreated() const { return dateCreated_; }
    const QString& GetTotalQuestions() const { return totalQuestions_; }
    // The characters the name edit takes: 50, or 20 in an item bank of an earlier format.
    int GetNameLimit() const;
    // OK is disabled for an objective that may not be edited and in a locked item bank.
    bool IsOkEnabled() const;
    // The name of an objective whose questions have been used in a test cannot be changed.
    bool IsNameReadOnly() const;

    // The typed values (at most 50 characters are kept of each).
    void SetName(const QString& name) { name_ = name.left(kMaxNameLength); }
    void SetDescription(const QString& text) { description_ = text.left(kMaxDescriptionLength); }

    // OK: 1 with the objective's name (trimmed), description and mastery set; kRefused after the
    // first failing rule's message, the objective unchanged.
    int Accept();

private:
    bool IsEarlierFormat() const;

    CObjective* objective_ = nullptr;
    const CObjectiveArray* list_ = nullptr;
    const CItemBank* itemBank_ = nullptr;
    QString name_;
    QString description_;
    QString dateCreated_;
    QString totalQuestions_;
    int mastery_ = 0;
};
