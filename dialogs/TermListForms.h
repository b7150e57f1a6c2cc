#pragma once

#include "dialogs/DataExchange.h"
#include "model/Status.h"
#include "model/TextCompare.h"
#include "platform/Services.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <vector>

// The rules shared by the attribute and keyword dialogs. A pack holds eight category lists and their
// labels; every list starts with the entry "<None>", which is neither edited nor deleted. The
// dialogs change the pack in memory and mark what they touch (added, modified, deleted, used); the
// opener writes the pack by those marks after OK, or reloads it after Cancel when its changed flag
// is set. `Pack` is CAttributePack or CKeywordPack; their entries have the same fields.

inline const QString kNoneEntryText = QStringLiteral("<None>");

// The "<None>" entry of a category list: the list's first entry (the seed row), or any entry of that
// text.
template <typename Pack>
bool IsNoneEntry(const Pack& pack, const typename Pack::Element& entry) {
    return pack.GetItem(entry.category, 0) == &entry || SameTextIgnoringCase(entry.text, kNoneEntryText);
}

// The texts of a term list dialog.
struct TermListTexts {
    QString limitReached;  // the category holds the maximum number of entries
    QString confirmDelete; // Yes/No before an entry is deleted
    QString notInList;     // a new entry could not be taken out of its category
    QString queryFailed;   // the use of a stored entry could not be asked
    QString inUse;         // a stored entry is in use and stays
};

// The list dialog: one category at a time; Edit, Add and Delete run the term dialog through the
// runner the widget (or a test) gives.
template <typename Pack>
class CTermListForm {
public:
    using Entry = typename Pack::Element;
    // Runs the term dialog for the entry (the pack's current category is the entry's); IDOK when the
    // entry's text holds the accepted term, else IDCANCEL.
    using TermRunner = std::function<int(Entry&, Pack&)>;

    // A category holds at most this many entries, "<None>" and entries marked deleted but not yet
    // written counted.
    static constexpr int kMaxEntries = 250;
    // Results of Edit, Add and Delete.
    static constexpr int kDone = 1;
    static constexpr int kNotDone = 2; // nothing (or "<None>") selected, cancelled or declined
    static constexpr int kRefused = 0; // the refusal has been shown

    explicit CTermListForm(TermListTexts texts) : texts_(std::move(texts)) {}
    virtual ~CTermListForm() = default;
    CTermListForm(const CTermListForm&) = delete;
    CTermListForm& operator=(const CTermListForm&) = delete;

    void SetPack(Pack* pack) { pack_ = pack; }
    void SetUserId(int userId) { userId_ = userId; }
    void SetTermRunner(TermRunner runner) { runner_ = std::move(runner); }

    // The category box holds the eight labels; category 1 is shown.
    void Init() {
        if (!pack_)
            return;
        categoryNames_.clear();
        for (int category = 1; category <= pack_->GetCategoryCount(); ++category)
            categoryNames_ << pack_->GetLabel(category);
        SelectCategory(currentCategory_ - 1);
    }

    const QStringList& GetCategoryNames() const { return categoryNames_; }
    int GetCurrentCategory() const { return currentCategory_; }
    const QString& GetCurrentLabel() const { return currentLabel_; }
    // Line `line` (0-based) of the category box becomes the current category.
    void SelectCategory(int line) {
        if (!pack_ || line < 0 || line >= pack_->GetCategoryCount())
            return;
        currentCategory_ = line + 1;
        currentLabel_ = categoryNames_.value(line);
        FillLines();
    }

    // The lines of the list: the category's live entries, "<None>" first, the others sorted
    // without regard to case.
    QStringList GetLines() const {
        QStringList lines;
        for (const Entry* entry : lines_)
            lines << entry->text;
        return lines;
    }
    const Entry* GetLineEntry(int line) const {
        return line >= 0 && line < static_cast<int>(lines_.size()) ? lines_[line] : nullptr;
    }
    int GetSelection() const { return selection_; }
    void SetSelection(int line) { selection_ = GetLineEntry(line) ? line : -1; }

    // The "Item Bank:" line above the list and OK's state: a pack of no item bank shows no line
    // and leaves OK enabled.
    virtual bool ShowsItemBank() const { return false; }
    virtual QString GetItemBankName() const { return {}; }
    virtual bool IsOkEnabled() const { return true; }

    int Edit() {
        Entry* entry = SelectedEntry();
        if (!entry || IsNoneEntry(*pack_, *entry))
            return kNotDone;
        const QString previousText = entry->text;
        const int previousModified = entry->modified;
        entry->modified = 1;
        entry->label = currentLabel_;
        const int answer = RunTermDialog(*entry);
        entry->label.clear();
        if (answer != platform::IDOK) {
            entry->modified = previousModified;
            entry->text = previousText;
            return kNotDone;
        }
        SortLines();
        Select(entry);
        pack_->SetChanged(true);
        return kDone;
    }

    int Add() {
        if (!pack_)
            return kNotDone;
        if (pack_->GetCategorySize(currentCategory_) >= kMaxEntries) {
            platform::Prompt().Ok(texts_.limitReached);
            return kRefused;
        }
        auto entry = std::make_unique<Entry>();
        entry->added = 1;
        entry->label = currentLabel_;
        entry->ownerId = userId_;
        entry->category = currentCategory_;
        if (RunTermDialog(*entry) != platform::IDOK)
            return kNotDone;
        Entry* added = entry.get();
        pack_->Add(currentCategory_, std::move(entry));
        lines_.push_back(added);
        SortLines();
        Select(added);
        pack_->SetChanged(true);
        return kDone;
    }

    int Delete() {
        Entry* entry = SelectedEntry();
        if (!entry || IsNoneEntry(*pack_, *entry))
            return kNotDone;
        const int line = selection_;
        if (entry->added) {
            if (platform::Prompt().YesNo(texts_.confirmDelete) != platform::IDYES)
                return kNotDone;
            lines_.erase(lines_.begin() + line);
            if (pack_->Remove(currentCategory_, entry) != 1) {
                FillLines();
                platform::Prompt().Ok(texts_.notInList);
                return kRefused;
            }
        } else {
            if (CheckDeletable(*entry) != 1)
                return kRefused;
            if (platform::Prompt().YesNo(texts_.confirmDelete) != platform::IDYES)
                return kNotDone;
            entry->deleted = 1;
            lines_.erase(lines_.begin() + line);
        }
        selection_ = std::min(line, static_cast<int>(lines_.size()) - 1);
        pack_->SetChanged(true);
        return kDone;
    }

protected:
    // A stored entry may be deleted: 1, or the refusal (shown) with the used mark set when the
    // entry is in use.
    virtual int CheckDeletable(Entry& entry) = 0;

    // The rest of CheckDeletable once the entry's use count has been asked of its database
    // (`asked` is the query's status): the entry is marked used when the count is above 0. 1 when it
    // is free, else the refusal (shown).
    int TakeUseCount(Entry& entry, int asked, int count) {
        if (asked != 1) {
            platform::Prompt().Ok(texts_.queryFailed);
            return kRefused;
        }
        entry.used = count > 0 ? 1 : 0;
        if (entry.used) {
            platform::Prompt().Ok(texts_.inUse);
            return kRefused;
        }
        return 1;
    }

    Pack* GetPack() const { return pack_; }
    int GetUserId() const { return userId_; }

private:
    Entry* SelectedEntry() const { return pack_ ? const_cast<Entry*>(GetLineEntry(selection_)) : nullptr; }

    int RunTermDialog(Entry& entry) {
        if (!runner_)
            return platform::IDCANCEL;
        pack_->SetCurrentCategory(currentCategory_);
        return runner_(entry, *pack_);
    }

    void FillLines() {
        lines_.clear();
        selection_ = -1;
        if (const auto* list = pack_->GetCategoryList(currentCategory_)) {
            for (Entry& entry : *list) {
                if (!entry.deleted && !entry.text.isEmpty())
                    lines_.push_back(&entry);
            }
        }
        SortLines();
    }

    void SortLines() {
        std::stable_sort(lines_.begin(), lines_.end(), [this](const Entry* a, const Entry* b) {
            const bool noneA = IsNoneEntry(*pack_, *a);
            const bool noneB = IsNoneEntry(*pack_, *b);
            if (noneA != noneB)
                return noneA;
            return a->text.compare(b->text, Qt::CaseInsensitive) < 0;
        });
    }

    void Select(const Entry* entry) {
        const auto it = std::find(lines_.begin(), lines_.end(), entry);
        selection_ = it == lines_.end() ? -1 : static_cast<int>(it - lines_.begin());
    }

    TermListTexts texts_;
    Pack* pack_ = nullptr;
    int userId_ = 0;
    TermRunner runner_;
    QStringList categoryNames_;
    int currentCategory_ = 1;
    QString currentLabel_;
    std::vector<Entry*> lines_;
    int selection_ = -1;
};

// The texts and statuses of a term dialog.
struct TermTexts {
    QString editCaption;
    QString addCaption;
    QString emptyMessage;
    data_exchange::QuoteAndPipeRule quoteAndPipe;
    QString duplicateMessage;
};

// The term dialog: types the text of one entry of the pack's current category.
template <typename Pack>
class CTermForm {
public:
    using Entry = typename Pack::Element;
    static constexpr int kNameAlreadyUsed = 2;

    CTermForm(TermTexts texts, int maxLength) : texts_(std::move(texts)), maxLength_(maxLength) {}
    virtual ~CTermForm() = default;
    CTermForm(const CTermForm&) = delete;
    CTermForm& operator=(const CTermForm&) = delete;

    void SetEntry(Entry* entry) { entry_ = entry; }
    void SetPack(const Pack* pack) { pack_ = pack; }

    virtual void Init() {
        if (!entry_)
            return;
        term_ = entry_->text;
        labelText_ = entry_->label + u':';
        caption_ = entry_->added && !entry_->modified ? texts_.addCaption : texts_.editCaption;
    }

    const QString& GetTerm() const { return term_; }
    void SetTerm(const QString& term) { term_ = term; }
    const QString& GetLabelText() const { return labelText_; }
    const QString& GetCaption() const { return caption_; }
    // The characters the term's edit takes.
    virtual int GetEditLimit() const { return maxLength_; }

    // OK: 1 when the entry's text holds the term, else the refusal's status (shown).
    int Submit() {
        if (!entry_ || !pack_)
            return status::kInternalLogicError;
        term_ = term_.trimmed();
        if (int refused = CheckLength(term_); refused != 1)
            return refused;
        if (int refused = data_exchange::CheckNameText(
                term_, {texts_.emptyMessage, data_exchange::kRefused, texts_.quoteAndPipe});
            refused != 1)
            return refused;
        if (term_ == entry_->text)
            return 1;
        const QString previous = entry_->text;
        entry_->text = term_;
        if (IsDuplicate(*entry_)) {
            platform::Prompt().Ok(texts_.duplicateMessage);
            entry_->text = previous;
            return kNameAlreadyUsed;
        }
        return 1;
    }

protected:
    // The length rules of the term: 1, or the refusal (shown).
    virtual int CheckLength(const QString& term) const {
        return data_exchange::CheckLength(term, maxLength_);
    }
    // Another live entry of the current category has the entry's text, ignoring case: entries
    // marked deleted, the entry itself and an entry sharing its stored index are not compared.
    virtual bool IsDuplicate(const Entry& entry) const {
        const auto* list = pack_->GetCategoryList(pack_->GetCurrentCategory());
        if (!list)
            return false;
        for (const Entry& other : *list) {
            if (other.deleted || &other == &entry || (other.index != 0 && other.index == entry.index))
                continue;
            if (SameTextIgnoringCase(other.text, entry.text))
                return true;
        }
        return false;
    }

    Entry* entry_ = nullptr;
    const Pack* pack_ = nullptr;
    TermTexts texts_;
    int maxLength_;
    QString term_;
    QString labelText_;
    QString caption_;
};

// The texts and statuses of a labels dialog: the rule every label follows.
using LabelTexts = data_exchange::NameRule;

// The labels dialog: renames the eight categories of a pack.
template <typename Pack>
class CLabelsForm {
public:
    static constexpr int kLabelCount = 8;
    static constexpr int kMaxLabelLength = 20;

    explicit CLabelsForm(LabelTexts texts) : texts_(std::move(texts)) {}
    virtual ~CLabelsForm() = default;
    CLabelsForm(const CLabelsForm&) = delete;
    CLabelsForm& operator=(const CLabelsForm&) = delete;

    void SetPack(Pack* pack) { pack_ = pack; }

    virtual void Init() {
        for (int category = 1; category <= kLabelCount; ++category)
            labels_[category - 1] = pack_ ? pack_->GetLabel(category) : QString();
    }

    // Label 1..8 as the edits show it.
    QString GetLabel(int category) const {
        return category >= 1 && category <= kLabelCount ? labels_[category - 1] : QString();
    }
    void SetLabel(int category, const QString& text) {
        if (category >= 1 && category <= kLabelCount)
            labels_[category - 1] = text;
    }

    // The "Item Bank:" line above the labels and OK's state, as in the list dialog.
    virtual bool ShowsItemBank() const { return false; }
    virtual QString GetItemBankName() const { return {}; }
    virtual bool IsOkEnabled() const { return true; }

    // OK: the labels are trimmed and tested in order; the first failure is shown and returned.
    // When all pass they are written into the pack: 1.
    int Submit() {
        if (!pack_)
            return status::kInternalLogicError;
        for (QString& label : labels_)
            label = label.trimmed();
        for (const QString& label : labels_) {
            if (int refused = data_exchange::CheckName(label, kMaxLabelLength, texts_); refused != 1)
                return refused;
        }
        for (int category = 1; category <= kLabelCount; ++category)
            pack_->SetLabel(category, labels_[category - 1]);
        return 1;
    }

protected:
    Pack* pack_ = nullptr;

private:
    LabelTexts texts_;
    std::array<QString, kLabelCount> labels_;
};
