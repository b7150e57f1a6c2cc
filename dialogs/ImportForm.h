#pragma once

#include <QString>

class CItemBank;

// The rules of the "Import" dialog: where a DOS item bank or text item bank file goes, into a new
// item bank (choice 0) or appended to the current item bank and objective (choice 1). Append is
// offered only for an item bank the logged-in user owns; its objective line only when an objective
// is named too. OK stores the choice through the result pointer; nothing is checked.
class CImportForm {
public:
    static constexpr int kNewItemBank = 0;
    static constexpr int kAppend = 1;

    // Inputs of the opener, before the dialog opens. The item bank may be null.
    void SetItemBank(const CItemBank* itemBank) { itemBank_ = itemBank; }
    void SetObjectiveName(const QString& name) { objectiveName_ = name; }
    void SetResultPointer(int* result) { result_ = result; }
    void SetImportFile(const QString& path) { importFile_ = path; }

    // Opening: the owner flag from the item bank, and what the controls then show.
    void InitDialog();
    bool IsOwner() const { return owner_; }
    // "Append to Current Item Bank:" and the item bank's name are enabled.
    bool IsAppendEnabled() const { return owner_; }
    // The objective's label and name are enabled.
    bool IsObjectiveEnabled() const { return owner_ && !objectiveName_.isEmpty(); }
    // The item bank's name, shown only for an item bank the user owns.
    const QString& GetItemBankName() const { return itemBankName_; }
    const QString& GetObjectiveName() const { return objectiveName_; }
    const QString& GetImportFile() const { return importFile_; }

    int GetChoice() const { return choice_; }
    void SetChoice(int choice) { choice_ = choice; }

    // OK: the choice goes through the result pointer (when there is one).
    void Accept() const;

private:
    const CItemBank* itemBank_ = nullptr;
    bool owner_ = false;
    int* result_ = nullptr;
    int choice_ = kNewItemBank;
    QString itemBankName_;
    QString objectiveName_;
    QString importFile_;
};
