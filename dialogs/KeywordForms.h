#pragma once

#include "dialogs/TermListForms.h"
#include "model/KeywordPack.h"

class CItemBank;

// The keyword list dialog: the keywords of an item bank's eight categories, or of the default set
// (without an item bank). A stored keyword may be deleted only while no question of the item bank
// uses it; the Administrator, editing the default set, deletes any default keyword.
class CEditKeywordListForm : public CTermListForm<CKeywordPack> {
public:
    inline static const QString kNoDatabaseMessage = QStringLiteral(
        "Error obtaining CMidItemBankEx pointer from item bank object for checking keyword being "
        "used. (Internal error)");
    inline static const QString kQueryFailedMessage = QStringLiteral(
        "Error obtaining being-used status of the keyword before deleting. (Internal Login Error)");
    inline static const QString kInUseMessage =
        QStringLiteral("Unable to delete the selected keyword because it has been used in a question.");

    CEditKeywordListForm();

    void SetKeywordPack(CKeywordPack* keywords) { SetPack(keywords); }
    void SetItemBank(CItemBank* itemBank) { itemBank_ = itemBank; }

    // The "Item Bank:" line shows the item bank's name; it is hidden for the default set.
    bool ShowsItemBank() const override { return itemBank_ != nullptr; }
    QString GetItemBankName() const override;
    // A locked item bank's list is shown with OK disabled.
    bool IsOkEnabled() const override;

protected:
    int CheckDeletable(CKeyword& entry) override;

private:
    CItemBank* itemBank_ = nullptr;
};

// The term dialog of a keyword: at most 50 characters, or 30 while the item bank open in the
// workbench is a file of an earlier format (then a notice is shown when the dialog opens).
class CEditKeywordForm : public CTermForm<CKeywordPack> {
public:
    static constexpr int kMaxTermLength = 50;
    static constexpr int kEarlierFormatLength = 30;
    static constexpr int kSingleQuoteRefused = 5204;
    static constexpr int kPipeRefused = 5205;

    inline static const QString kEarlierFormatMessage = QStringLiteral(
        "The file containing this keyword information was created in\nan earlier version of Exambry and can "
        "only accept 30 characters.\n\nIf you would like keywords with up to 50 characters, create\na new "
        "item bank with a new objective in it, and drag (copy) the\nquestions into the new objective.");

    CEditKeywordForm();

    void SetKeyword(CKeyword* entry) { SetEntry(entry); }
    void SetKeywordPack(const CKeywordPack* keywords) { SetPack(keywords); }
    // The system object's current item bank (null when none is open).
    void SetCurrentItemBank(const CItemBank* itemBank) { currentItemBank_ = itemBank; }

    void Init() override;
    int GetEditLimit() const override { return IsEarlierFormat() ? kEarlierFormatLength : kMaxTermLength; }

protected:
    int CheckLength(const QString& term) const override;

private:
    bool IsEarlierFormat() const;

    const CItemBank* currentItemBank_ = nullptr;
};

// The labels of the eight keyword categories of an item bank (or of the default set).
class CEditKeywordLabelsForm : public CLabelsForm<CKeywordPack> {
public:
    static constexpr int kLabelQuoteRefused = 5201;
    static constexpr int kLabelPipeRefused = 5202;
    static constexpr int kLabelBlank = 5203;

    CEditKeywordLabelsForm();

    void SetKeywordPack(CKeywordPack* keywords) { SetPack(keywords); }
    void SetItemBank(const CItemBank* itemBank) { itemBank_ = itemBank; }

    void Init() override;
    QString GetItemBankName() const override { return itemBankName_; }
    // The "Item Bank:" line is hidden when there is no name.
    bool ShowsItemBank() const override { return !itemBankName_.isEmpty(); }
    bool IsOkEnabled() const override { return okEnabled_; }

private:
    const CItemBank* itemBank_ = nullptr;
    QString itemBankName_;
    bool okEnabled_ = true;
};
