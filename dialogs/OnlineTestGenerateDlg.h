#pragma once

#include "dialogs/OnlineTestGenerateForm.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// "Generate Exambry Online Test" (dialog 1540) on its form: edit807 the file name, radio1255 with
// the user folders in list1257, radio1254 with Browse (btn1045), edit1046 the chosen directory, OK
// (btn1) and Cancel (btn2).
class COnlineTestGenerateDlg : public QDialog {
    Q_OBJECT

public:
    // programFolder: the online test program's installation folder (ReadProgramFolder).
    explicit COnlineTestGenerateDlg(QString programFolder, QWidget* parent = nullptr);

    void SetTestFileName(const QString& name) { form_.SetTestFileName(name); }
    void SetDirectory(const QString& directory) { form_.SetDirectory(directory); }
    const QString& GetDirectory() const { return form_.GetDirectory(); }
    // Shows the dialog modally: IDOK or IDCANCEL.
    int DoModal();
    // The folder picker alone, starting at the directory: 1 with the chosen folder stored, or 0.
    int BrowseDirectory();

private:
    void ShowChoice();

    COnlineTestGenerateForm form_;
    QString programFolder_;
    QLineEdit* name_ = nullptr;
    QLineEdit* directory_ = nullptr;
    QListWidget* folders_ = nullptr;
    QRadioButton* userFolders_ = nullptr;
    QRadioButton* specific_ = nullptr;
    QPushButton* browse_ = nullptr;
};
