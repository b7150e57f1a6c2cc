#pragma once

#include <QString>
#include <optional>

// The rules of "Quick Pick Question for Test": how many of the objective's questions not yet in
// the test are to be drawn. The count field takes only whole numbers from 1 to the number
// available (anything else puts back the last accepted number, or empties the field when there is
// none); the arrows step through 1 .. available and wrap; OK takes 0 .. available.
class CQuickPickForm {
public:
    void SetItemBankName(const QString& name) { itemBankName_ = name; }
    void SetObjectiveName(const QString& name) { objectiveName_ = name; }
    void SetTestName(const QString& name) { testName_ = name; }
    void SetAvailableCount(int count);

    const QString& GetItemBankName() const { return itemBankName_; }
    const QString& GetObjectiveName() const { return objectiveName_; }
    const QString& GetTestName() const { return testName_; }
    const QString& GetAvailableText() const { return availableText_; }
    int GetAvailableCount() const { return available_; }
    int GetCount() const { return count_; }
    // The field's text as the dialog opens.
    QString CountText() const { return QString::number(count_); }

    // The field's text changed: the text the field must show instead, or nothing when it stays.
    std::optional<QString> OnCountTextChanged(const QString& text);
    // An arrow pressed on the field showing text: up (true) or down. The field's new text.
    QString Step(const QString& text, bool up);
    // OK on the field's text: true when the dialog may close with the count.
    bool Ok(const QString& text);

private:
    // The last accepted number as the field shows it; empty when there is none.
    QString LastValidText() const;

    QString itemBankName_;
    QString objectiveName_;
    QString testName_;
    QString availableText_ = QStringLiteral("0");
    int available_ = 0;
    int count_ = 1;
    // The last accepted number; -1 after the field was emptied.
    int lastValid_ = 1;
};
