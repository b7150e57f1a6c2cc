#pragma once

#include "dialogs/QuickPickForm.h"

#include <QDialog>

class QLabel;
class QLineEdit;

// "Quick Pick Question for Test" (dialog 1565): the item bank, objective and test, the number of
// questions available (static1228) and the number to pick (edit1229) with its arrows (the Up and
// Down keys on the field, and the buttons btn1230up and btn1230down). The rules are the form's.
class CQuickPickDlg : public QDialog {
    Q_OBJECT

public:
    explicit CQuickPickDlg(QWidget* parent = nullptr);

    void SetItemBankName(const QString& name);
    void SetObjectiveName(const QString& name);
    void SetTestName(const QString& name);
    void SetAvailableCount(int count);
    int GetCount() const { return form_.GetCount(); }

    // The arrows and OK, as the buttons run them.
    void StepCount(bool up);
    void Ok();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnCountEdited(const QString& text);

    CQuickPickForm form_;
    QLabel* itemBank_ = nullptr;
    QLabel* objective_ = nullptr;
    QLabel* test_ = nullptr;
    QLabel* available_ = nullptr;
    QLineEdit* count_ = nullptr;
};
