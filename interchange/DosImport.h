#pragma once

#include "interchange/DosItemBankReader.h"
#include "interchange/DosRecords.h"
#include "interchange/DosTestReader.h"
#include "interchange/DosTextItemBankReader.h"

#include <QString>
#include <QStringList>
#include <memory>

// The importer of the DOS version's files: it reads an item bank (the binary files or a text
// file) or a test into records, which the conversion then turns into the program's own objects.
// One importer serves one import.
class CDOSImport {
public:
    // Layout kinds of a text item bank.
    static constexpr int kPlainLayout = 1;
    static constexpr int kOptionIILayout = 2;
    // An Option II file holds at most this many questions.
    static constexpr int kMaxOptionIIQuestions = 99;

    CDOSImport();
    ~CDOSImport();
    CDOSImport(const CDOSImport&) = delete;
    CDOSImport& operator=(const CDOSImport&) = delete;

    // Reads a binary item bank chosen by its ".BNK" file: every question (blank slots as blank
    // records), the level bounds, the category labels and the categories. 1000 (no message) for a
    // name without the extension ".BNK"; otherwise 1 or the status of the first failure, after its
    // message.
    int OpenDOSItemBank(const QString& path);

    // Reads a text item bank in the plain or the Option II layout, numbers its category names and
    // sets the default category labels; 1 or the status of the first failure, after its message.
    int OpenTextItemBank(const QString& path);
    // Opens the text file in the plain layout, else in the Option II layout.
    int OpenLayoutReader(const QString& path);
    // Reads every question of the open text file; 12013 without one.
    int ReadTextQuestions();
    // Gives every category name of the text records a code, per kind from 1 in order of first
    // appearance, and adds the categories to the category list.
    void AssignTextCategoryCodes();
    void SetDefaultCategoryLabels();

    // Reads a DOS test (".EXM"); 1 or the status of the failure, after its message.
    int OpenDOSTest(const QString& path);

    int GetQuestionCount() const { return questions_.GetSize(); }
    CDOSQuestionArray& GetQuestions() { return questions_; }
    const CDOSQuestionArray& GetQuestions() const { return questions_; }
    const CDOSCategoryArray& GetCategories() const { return categories_; }
    const CDOSLevelBounds& GetLevelBounds() const { return levelBounds_; }
    const QStringList& GetCategoryLabels() const { return categoryLabels_; }
    int GetLayoutKind() const { return layoutKind_; }
    // The chosen file without its extension (binary), or the text file's path.
    const QString& GetBasePath() const { return basePath_; }
    // The folder of the chosen item-bank file, where its figures are.
    const QString& GetFigureFolder() const { return figureFolder_; }
    const CDOSTestFile& GetTestFile() const { return testFile_; }

private:
    int ReadBinaryQuestions();
    void ReadCategories();
    bool AtEndOfText() const;
    int ReadTextQuestion(CDOSQuestion& record);
    void ReportQuestionError(int status, int questionNumber, const CDOSQuestion& record) const;

    CDOSBankFile bankFile_;
    std::unique_ptr<CDOSLayoutFile> layoutReader_;
    std::unique_ptr<CDOSOptionIIFile> optionIIReader_;
    CDOSQuestionArray questions_;
    CDOSCategoryArray categories_;
    CDOSLevelBounds levelBounds_;
    QStringList categoryLabels_;
    int layoutKind_ = 0;
    QString basePath_;
    CDOSTestFile testFile_;
    QString figureFolder_;
};
