#pragma once

#include "dialogs/SecondaryUserBoxes.h"
#include "dialogs/TestInformationForm.h"

#include <QDialog>

class CFontResources;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// "Test Information" (dlg150): name (edit1719, read-only but for a new test), description
// (edit1721), owner (edit836), path (edit891) and reference number (edit804) read-only, the five
// secondary users (combo844, combo1260-combo1263), "Set Font for Entire Test" (check1074) with the
// font face (combo3622) and size (combo851), and the information statics (static233 created,
// static231 accessed, static230 modified, static234 printed, static238 added/restored, static237
// duplicated, static5251 questions, static5252 versions, static5253 scramble answers, static5254
// scramble questions). The form holds the rules.
class CTestInformationDlg : public QDialog {
    Q_OBJECT

public:
    explicit CTestInformationDlg(QWidget* parent = nullptr);

    // The opener's inputs.
    void SetTest(CTest* test) { form_.SetTest(test); }
    void SetNewTestFlag(int isNew) { form_.SetNewTestFlag(isNew); }
    void SetTestList(const CTestArray* tests) { form_.SetTestList(tests); }
    void SetUserList(const CUserArray* users) { form_.SetUserList(users); }
    void SetDataFolder(const QString& folder) { form_.SetDataFolder(folder); }
    // The installed faces and the sizes of the first of them; without it the font boxes are empty.
    void SetFontResources(CFontResources* fonts);
    CTestInformationForm& Form() { return form_; }

    // Builds the controls from the form's values; exec does it before the loop runs.
    void Build();
    int exec() override;
    int Ok();

private:
    void OnSecondaryUserChosen(int slot);

    CTestInformationForm form_;
    QLineEdit* name_ = nullptr;
    QLineEdit* description_ = nullptr;
    QCheckBox* sameFont_ = nullptr;
    QComboBox* fontFace_ = nullptr;
    QComboBox* fontSize_ = nullptr;
    CSecondaryUserBoxes secondaryUsers_;
};
