#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

class CUserPreference;

// The rules of the two option dialogs that printing, the preview and the exports share: "Test
// Export" (dialog 1554) and "Item Bank Export" (dialog 1555). What the user chooses goes into his
// preferences (CUserPreference), where the renderers read it (print_options::CompositionSettings).
//
// Both dialogs carry the ten section check boxes (check1048 .. check1057), "Select All" (btn1083)
// and "Clear All" (btn1084). In export mode OK is followed by the file step: a save dialog for an
// RTF or HTML file, whose answer AcceptExportFile checks without changing the file.

// One section check box: its control id, its text, the section bits it sets, and the bit that
// shows it ticked.
struct CSectionCheck {
    int controlId;
    const char* text;
    std::uint32_t bits;
    std::uint32_t shownBy;
};

inline constexpr std::array<CSectionCheck, 10> kSectionChecks{{
    {1048, "Question", 0x4 | 0x8, 0x4 | 0x8},
    {1049, "Correct Answer(s)", 0x10 | 0x80000, 0x10},
    {1050, "Explanation/Rationale", 0x20, 0x20},
    {1051, "Reference/Notes", 0x40, 0x40},
    {1052, "Keywords", 0x80, 0x80},
    {1053, "Score Details", 0x100, 0x100},
    {1054, "Dates", 0x200, 0x200},
    {1055, "Difficulty and Discrimination", 0x400, 0x400},
    {1056, "Item Analysis", 0x800, 0x800},
    {1057, "Response Frequency", 0x1000, 0x1000},
}};

// What the two forms share: the mode, the section check boxes and the file step.
class CPrintOptionsForm {
public:
    enum Mode { kPrint = 1, kPreview = 2, kExport = 3 };
    // Results of Ok and AcceptExportFile besides IDOK.
    static constexpr int kStayOpen = 0;
    static constexpr int kChooseFile = -1; // export mode: the file step follows

    inline static const QString kSelectOption = QStringLiteral("Please select an option.");
    inline static const QString kDefaultFileName = QStringLiteral("*.rtf");
    inline static const QString kFileFilter =
        QStringLiteral("Rich Text Format (*.rtf);;HTML Document (*.html)");
    inline static const QString kDefaultSuffix = QStringLiteral("rtf");

    CPrintOptionsForm(CUserPreference& preferences, int mode);
    virtual ~CPrintOptionsForm() = default;

    int GetMode() const { return mode_; }
    // "Print", "Preview" or "Export" followed by the dialog's subject.
    QString Caption() const;

    bool IsSectionChecked(int index) const { return checks_.at(static_cast<std::size_t>(index)); }
    void SetSectionChecked(int index, bool on) { checks_.at(static_cast<std::size_t>(index)) = on; }
    void SelectAll() { checks_.fill(true); }
    void ClearAll() { checks_.fill(false); }
    // The section bits of the ticked boxes.
    std::uint32_t CheckedMask() const;

    // The file the save dialog starts with: the stored export path, or "*.rtf".
    QString InitialExportFile() const;
    // The file step's answer: when the file can be written (found without changing it) the path is
    // stored and IDOK returned; otherwise "Unable to access selected file ..." and kStayOpen.
    int AcceptExportFile(const QString& path);

protected:
    void ShowMask(std::uint32_t mask);
    // kChooseFile in export mode, else IDOK.
    int Confirmed() const;
    virtual QString Subject() const = 0;
    virtual QString StoredExportPath() const = 0;
    virtual void StoreExportPath(const QString& path) = 0;

    CUserPreference& preferences_;

private:
    int mode_;
    std::array<bool, kSectionChecks.size()> checks_{};
};

// "Test Export": the version to print (combo1085: "All" and a letter per version), "Test"
// (radio1086) or "Test with Selected Information" (radio1087), "Print Test Version:"
// (check1088) and the blank lines between questions (edit1231 with its spin control, 1 to 4).
class CTestExportForm : public CPrintOptionsForm {
public:
    static constexpr int kLargestLineSpacing = 4;
    inline static const QString kAll = QStringLiteral("All");

    using CPrintOptionsForm::CPrintOptionsForm;

    // The opening state from the preferences; with two or more versions the version letter is
    // printed in the page header from now on.
    void Initialize();

    const QString& GetTestName() const { return testName_; }
    // The combo's entries (empty for a test without versions) and the chosen position.
    const QStringList& VersionEntries() const { return versionEntries_; }
    int GetVersionChoice() const { return versionChoice_; }
    void SetVersionChoice(int position) { versionChoice_ = position; }

    bool IsSelectedInformation() const { return selectedInformation_; }
    void ChooseTest() { selectedInformation_ = false; }
    void ChooseSelectedInformation() { selectedInformation_ = true; }

    bool IsPrintVersion() const { return printVersion_; }
    void SetPrintVersion(bool on) { printVersion_ = on; }
    int GetLineSpacing() const { return lineSpacing_; }
    // Kept within 1 to 4.
    void SetLineSpacing(int lines);

    // Which controls can be used.
    bool SectionsEnabled() const { return selectedInformation_; }
    bool PrintVersionEnabled() const { return !selectedInformation_ && versionCount_ == 1; }
    bool LineSpacingEnabled() const { return !selectedInformation_; }

    // OK: stores the choices; kStayOpen after "Please select an option." (nothing ticked for
    // "Test with Selected Information"), kChooseFile in export mode, else IDOK.
    int Ok();

private:
    QString Subject() const override { return QStringLiteral(" Test"); }
    QString StoredExportPath() const override;
    void StoreExportPath(const QString& path) override;

    QString testName_;
    QStringList versionEntries_;
    int versionChoice_ = 0;
    int versionCount_ = 0;
    bool selectedInformation_ = false;
    bool printVersion_ = false;
    int lineSpacing_ = 1;
};

// "Item Bank Export": "All Questions " (radio1093) or "Selected Questions" (radio1094), which can
// be chosen only when questions are selected in the tree.
class CItemBankExportForm : public CPrintOptionsForm {
public:
    CItemBankExportForm(CUserPreference& preferences, int mode, bool selectionAvailable);

    void Initialize();

    const QString& GetItemBankName() const { return itemBankName_; }
    bool IsSelectedQuestions() const { return selectedQuestions_; }
    void ChooseAllQuestions() { selectedQuestions_ = false; }
    void ChooseSelectedQuestions() { selectedQuestions_ = selectionAvailable_; }
    bool SelectedQuestionsEnabled() const { return selectionAvailable_; }

    // OK: as the test form's, storing the mask with the listing's header bits and the choice.
    int Ok();

private:
    QString Subject() const override { return QStringLiteral(" Item Bank"); }
    QString StoredExportPath() const override;
    void StoreExportPath(const QString& path) override;

    QString itemBankName_;
    bool selectionAvailable_ = false;
    bool selectedQuestions_ = false;
};
