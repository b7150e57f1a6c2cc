#pragma once

#include "dialogs/PrintOptionsForm.h"

#include <QDialog>
#include <QList>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// The ten section check boxes with "Select All" (btn1083) and "Clear All" (btn1084), shown from
// and written into a form.
class CSectionBoxes : public QObject {
    Q_OBJECT

public:
    CSectionBoxes(QWidget* parent, CPrintOptionsForm& form);
    QGroupBox* Group() const { return group_; }
    void Show();
    void SetEnabled(bool enabled);

private:
    CPrintOptionsForm& form_;
    QGroupBox* group_ = nullptr;
    QList<QCheckBox*> boxes_;
    QPushButton* selectAll_ = nullptr;
    QPushButton* clearAll_ = nullptr;
};

// What the print-options dialogs share: OK (btn1) and Cancel (btn2), and in export mode the file
// step after OK: a save dialog (object name "dlgExportFile") for an RTF or HTML file.
class CPrintOptionsDlg : public QDialog {
    Q_OBJECT

public:
    // Shows the dialog modally: IDOK or IDCANCEL.
    int DoModal();

protected:
    CPrintOptionsDlg(QWidget* parent, CPrintOptionsForm& form);
    // OK's result from the form (kStayOpen, kChooseFile or IDOK).
    virtual int FormOk() = 0;
    virtual void Initialize() = 0;
    virtual void ShowForm() = 0;
    // Lays the dialog's own controls over the section boxes and the buttons.
    void LayOut(QLayout* top);
    CSectionBoxes* Sections() const { return sections_; }

    QLineEdit* nameEdit_ = nullptr; // the test's or item bank's name (edit1089)

private:
    void OnOk();
    // The save dialog: the chosen file, or empty when it was cancelled.
    QString ChooseExportFile();

    CPrintOptionsForm& form_;
    CSectionBoxes* sections_ = nullptr;
};

// "Test Export" (dialog 1554; caption "Print Test", "Preview Test" or "Export Test").
class CTestExportDlg : public CPrintOptionsDlg {
    Q_OBJECT

public:
    CTestExportDlg(CUserPreference& preferences, int mode, QWidget* parent = nullptr);
    const CTestExportForm& Form() const { return form_; }

private:
    int FormOk() override { return form_.Ok(); }
    void Initialize() override { form_.Initialize(); }
    void ShowForm() override;

    CTestExportForm form_;
    QComboBox* versions_ = nullptr;
    QRadioButton* test_ = nullptr;
    QRadioButton* selected_ = nullptr;
    QCheckBox* printVersion_ = nullptr;
    QSpinBox* lineSpacing_ = nullptr;
    QLabel* lineSpacingLabel_ = nullptr;
};

// "Item Bank Export" (dialog 1555; caption "Print Item Bank", "Preview Item Bank" or "Export Item
// Bank").
class CItemBankExportDlg : public CPrintOptionsDlg {
    Q_OBJECT

public:
    CItemBankExportDlg(CUserPreference& preferences, int mode, bool selectionAvailable,
                       QWidget* parent = nullptr);
    const CItemBankExportForm& Form() const { return form_; }

private:
    int FormOk() override { return form_.Ok(); }
    void Initialize() override { form_.Initialize(); }
    void ShowForm() override;

    CItemBankExportForm form_;
    QRadioButton* all_ = nullptr;
    QRadioButton* selected_ = nullptr;
};
