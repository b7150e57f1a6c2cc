#pragma once

#include <QDialog>

class QLineEdit;

// "Default Question Name" (dialog 180): the base name of the questions an import appends to an
// objective, in edit1250; OK (btn1) and Cancel (btn2). The opener sets the name before exec and
// reads it after Accepted; the dialog checks nothing.
class CDefaultQuestionNameDlg : public QDialog {
    Q_OBJECT

public:
    explicit CDefaultQuestionNameDlg(QWidget* parent = nullptr);

    void SetName(const QString& name);
    const QString& GetName() const { return name_; }
    // OK: takes the edit's text.
    void Ok();

private:
    QString name_;
    QLineEdit* edit_ = nullptr;
};
