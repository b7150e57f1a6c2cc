#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <utility>

// The eight category lists of a keyword or attribute set: category n (1..8) is list n - 1. A
// category outside 1..8 has no list, and every operation on it gives its empty result (null, -1,
// 0, false).
template <typename List>
class CCategorySet {
public:
    using Element = typename List::Element;
    static constexpr int kCategoryCount = 8;

    static bool IsCategory(int category) { return category >= 1 && category <= kCategoryCount; }

    int GetCategoryCount() const { return kCategoryCount; }
    List* GetCategoryList(int category) { return IsCategory(category) ? &lists_[category - 1] : nullptr; }
    const List* GetCategoryList(int category) const {
        return IsCategory(category) ? &lists_[category - 1] : nullptr;
    }

    Element* GetItem(int category, int position) const {
        const List* list = GetCategoryList(category);
        return list ? list->GetAt(position) : nullptr;
    }
    int GetCategorySize(int category) const {
        const List* list = GetCategoryList(category);
        return list ? list->GetSize() : 0;
    }
    // Appends the entry and returns its position; 0 (and the entry dropped) outside the set.
    int Add(int category, std::unique_ptr<Element> entry) {
        List* list = GetCategoryList(category);
        return list && entry ? list->Append(std::move(entry)) : 0;
    }
    // 1 when the entry was in the category (it is removed and deleted), else 0.
    int Remove(int category, const Element* entry) {
        List* list = GetCategoryList(category);
        return list ? list->Remove(entry) : 0;
    }
    // The position of the entry with that index; -1 when none.
    int FindPosition(int category, int index) const {
        const List* list = GetCategoryList(category);
        return list ? list->FindPosition(index) : -1;
    }
    bool IsDuplicateName(int category, const Element& entry) const {
        const List* list = GetCategoryList(category);
        return list && list->IsDuplicateName(entry);
    }

private:
    std::array<List, kCategoryCount> lists_;
};

// A set of eight category lists with its category labels, and the state the list dialogs keep with
// it. Label n - 1 belongs to category n; a label beyond those held reads as the empty text and is
// not written.
template <typename Set>
class CCategoryPack {
public:
    using Element = typename Set::Element;

    explicit CCategoryPack(int labelCount) {
        for (int i = 0; i < labelCount; ++i)
            labels_.append(QString());
    }

    Set& GetSet() { return set_; }
    const Set& GetSet() const { return set_; }
    QStringList& GetLabels() { return labels_; }
    const QStringList& GetLabels() const { return labels_; }

    QString GetLabel(int category) const { return HasLabel(category) ? labels_[category - 1] : QString(); }
    void SetLabel(int category, const QString& label) {
        if (HasLabel(category))
            labels_[category - 1] = label;
    }

    int GetCategoryCount() const { return set_.GetCategoryCount(); }
    auto* GetCategoryList(int category) { return set_.GetCategoryList(category); }
    const auto* GetCategoryList(int category) const { return set_.GetCategoryList(category); }
    Element* GetItem(int category, int position) const { return set_.GetItem(category, position); }
    int GetCategorySize(int category) const { return set_.GetCategorySize(category); }
    int Add(int category, std::unique_ptr<Element> entry) { return set_.Add(category, std::move(entry)); }
    int Remove(int category, const Element* entry) { return set_.Remove(category, entry); }
    int FindPosition(int category, int index) const { return set_.FindPosition(category, index); }
    bool IsDuplicateName(int category, const Element& entry) const {
        return set_.IsDuplicateName(category, entry);
    }

    // Set by the list dialogs when anything changed; cleared by whoever writes the pack.
    bool IsChanged() const { return changed_; }
    void SetChanged(bool changed) { changed_ = changed; }
    // The category (1..8) the term dialog works on.
    int GetCurrentCategory() const { return currentCategory_; }
    void SetCurrentCategory(int category) { currentCategory_ = category; }

protected:
    Set set_;

private:
    bool HasLabel(int category) const { return category >= 1 && category <= labels_.size(); }

    QStringList labels_;
    bool changed_ = false;
    int currentCategory_ = 1;
};
