#pragma once

#include "dialogs/PreferenceForms.h"

#include <QDialog>
#include <array>

class CFontList;
class CUserPreference;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabWidget;

// "Preferences" of a user other than the Administrator: four pages in tabs, General (page1553),
// Quick Preview (page1552), Test Window (page1551) and Font Options (page1545), with OK (btn1) and
// Cancel (btn2). Every page is made with the sheet, but a page is filled only when it is first
// shown and OK applies only the pages that were shown, so a page the user never opened leaves its
// settings as they were. A refusal brings its page to the front and keeps the sheet open.
class CPropertySheetPreferenceEdit : public QDialog {
    Q_OBJECT

public:
    // pageStore: where the page shown last is kept between runs (null: the sheet's own).
    CPropertySheetPreferenceEdit(QWidget* parent, CUserPreference& preferences, CFontList* fonts,
                                 const QStringList& keywordLabels, int* pageStore = nullptr);

    CPreferenceSheetForm& Form() { return form_; }
    QTabWidget* Tabs() const { return tabs_; }
    // OK: the shown pages' controls into their forms, then the forms applied.
    void Ok();
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* MakeGeneralPage();
    QWidget* MakeQuickPreviewPage();
    QWidget* MakeTestWindowPage();
    QWidget* MakeFontPage();
    // Fills a page's controls from its form, the first time it is shown.
    void ShowPage(int page);
    void TakeShownPages();
    void EnableKeywordColumns();

    CPreferenceSheetForm form_;
    QTabWidget* tabs_ = nullptr;
    // General.
    QCheckBox* autoPrompt_ = nullptr;
    QCheckBox* autoLoad_ = nullptr;
    QCheckBox* showAccess_ = nullptr;
    QLineEdit* multimedia_ = nullptr;
    // Quick Preview.
    std::array<QCheckBox*, CPreferenceQuickPreviewForm::kParts> parts_{};
    // Test Window.
    QCheckBox* showKeywords_ = nullptr;
    QCheckBox* itemBankName_ = nullptr;
    QCheckBox* objectiveName_ = nullptr;
    QCheckBox* questionType_ = nullptr;
    QComboBox* column1_ = nullptr;
    QComboBox* column2_ = nullptr;
    // Font Options.
    QComboBox* defaultFace_ = nullptr;
    QComboBox* defaultSize_ = nullptr;
    QComboBox* headerFace_ = nullptr;
    QComboBox* headerSize_ = nullptr;
    QComboBox* labelFace_ = nullptr;
    QComboBox* labelSize_ = nullptr;
};

// The Administrator's "Preferences" (dlg1539): the default font of new questions and DOS imports
// (combo3622, combo851) and the multimedia folder (edit803 with Browse..., btn1045), editable for
// the Administrator only; OK (btn1) and Cancel (btn2).
class CAdministratorPreferencesDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int kDialogId = 1539;

    explicit CAdministratorPreferencesDlg(int dialogId = kDialogId, QWidget* parent = nullptr);
    void SetPreferences(CUserPreference* preferences) { preferences_ = preferences; }
    void SetFontList(CFontList* fonts) { fonts_ = fonts; }
    void SetAdministrator(bool administrator) { administrator_ = administrator; }

    int exec() override;
    void Build();
    void Ok();
    CAdministratorPreferencesForm& Form() { return form_; }

protected:
    // The folder the user picks; empty when cancelled.
    virtual QString ChooseFolder(const QString& current);

private:
    int dialogId_ = kDialogId;
    CUserPreference* preferences_ = nullptr;
    CFontList* fonts_ = nullptr;
    bool administrator_ = false;
    CAdministratorPreferencesForm form_;
    QComboBox* face_ = nullptr;
    QComboBox* size_ = nullptr;
    QLineEdit* folder_ = nullptr;
    bool built_ = false;
};
