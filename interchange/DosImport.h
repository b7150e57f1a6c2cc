#pragma once

#include "interchange/DosItemBankReader.h"
#include "interchange/DosRecords.h"

#include <QString>
#include <QStringList>
#include <memory>

// The importer of the DOS version's files: it reads an item bank (the binary files or a text
// file) or a test into records, which the conversion then turns into the program's own objects.
// One importer serves one import.
class CDOSImport {
public:
    CDOSImport();
    ~CDOSImport();
    CDOSImport(const CDOSImport&) = delete;
    CDOSImport& operator=(const CDOSImport&) = delete;

    // Reads a binary item bank chosen by its ".BNK" file: every question (blank slots as blank
    // records), the level bounds, the category labels and the categories. 1000 (no message) for a
    // name without the extension ".BNK"; otherwise 1 or the status of the first failure, after its
    // message.
    int OpenDOSItemBank(const QString& path);

    int GetQuestionCount() const { return questions_.GetSize(); }
    CDOSQuestionArray& GetQuestions() { return questions_; }
    const CDOSQuestionArray& GetQuestions() const { return questions_; }
    const CDOSCategoryArray& GetCategories() const { return categories_; }
    const CDOSLevelBounds& GetLevelBounds() const { return levelBounds_; }
    const QStringList& GetCategoryLabels() const { return categoryLabels_; }
    // The chosen file without its extension.
    const QString& GetBasePath() const { return basePath_; }
    // The folder of the chosen item-bank file, where its figures are.
    const QString& GetFigureFolder() const { return figureFolder_; }

private:
    int ReadBinaryQuestions();
    void ReadCategories();
    void ReportQuestionError(int status, int questionNumber, const CDOSQuestion& record) const;

    CDOSBankFile bankFile_;
    CDOSQuestionArray questions_;
    CDOSCategoryArray categories_;
    CDOSLevelBounds levelBounds_;
    QStringList categoryLabels_;
    QString basePath_;
    QString figureFolder_;
};
