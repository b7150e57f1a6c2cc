#pragma once

#include "interchange/DosItemBankReader.h"
#include "interchange/DosRecords.h"
#include "interchange/DosTestReader.h"
#include "interchange/DosTextItemBankReader.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class CDOSConversionControl;
class CDifficultyDiscriminationLevels;
class CKeywordPack;
class CObjective;
class CQuestion;
class CTest;
class CTestQuestion;
namespace rtf {
class CImageConverter;
}

// The importer of the DOS version's files: it reads an item bank (the binary files or a text
// file) or a test into records, which the conversion then turns into the program's own objects.
// One importer serves one import.
//
// The conversion (DosImportConversion.cpp) makes of the records the program's objects in memory:
// questions of an objective, keywords and labels of a keyword pack, level settings, the entries of
// a test. It writes nothing; CDOSItemBankImport and CDOSTestImport (DosItemBankImport.h) store
// what it makes. Statuses are those of model/Status.h and dos_status; every failure but the
// missing category (12018) and the missing test entry (12105) is reported where it happens.
class CDOSImport {
public:
    // Statuses of the conversion besides those of the readers.
    static constexpr int kConversionControlFailed = 12038;
    static constexpr int kRecordMissing = 12016;
    static constexpr int kCategoryMissing = 12018;
    static constexpr int kFigureUnreadable = 12047;
    static constexpr int kFigureTextFailed = 1000;
    static constexpr int kTestEntryMissing = 12105;
    static constexpr int kNoFreeKeywordIndex = 9301;
    // A picture figure met without a picture converter set.
    static constexpr int kNoFigureConverter = 12046;
    // The largest text item bank read: a DOS item bank holds at most 32767 questions of a few
    // kilobytes; a larger file is refused with a message before it is read.
    static constexpr qint64 kMaxTextItemBankBytes = qint64(64) << 20;
    static constexpr int kFileTooLarge = 12060;
    // The largest text figure taken into a question; a larger one is refused with a message.
    static constexpr qint64 kMaxFigureTextBytes = 1 << 20;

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
    // sets the default category labels; 1 or the status of the first failure, after its message
    // (kFileTooLarge for a file above kMaxTextItemBankBytes).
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

    // Sets the no-statistics flag (1 for a text item bank, 0 for a binary one) and reads the file
    // with OpenDOSItemBank or OpenTextItemBank: 1, or the reader's status after its message.
    int OpenItemBankFile(const QString& path);
    // The path ends in ".BNK" (letter case ignored).
    static bool IsBinaryItemBank(const QString& path);

    int GetQuestionCount() const { return questions_.GetSize(); }
    // Keeps the first n records; nothing happens when n is not below their number (or negative).
    void TruncateQuestions(int n);
    void LimitQuestionCount(int n) { TruncateQuestions(n); }

    // ---- conversion ----

    // The font of the plain DOS texts ("Courier New", 10 points at first).
    void SetConversionFontName(const QString& face) { fontFace_ = face; }
    void SetConversionFontSize(int points) { fontSize_ = points; }
    const QString& GetConversionFontName() const { return fontFace_; }
    int GetConversionFontSize() const { return fontSize_; }
    // Figures other than text (".tif", ".pcx", ...) are turned into bitmaps by the converter of the
    // picture tier (rtf::CFigureFile, FigureFile.h), which the caller owns and keeps alive while the
    // importer converts; without one such figures are reported and left out.
    void SetImageConverter(const rtf::CImageConverter* converter) { imageConverter_ = converter; }

    // New item bank: every keyword of the pack but the "<None>" entries is marked used, the labels
    // become "SysKeyLabel n", and each DOS category a keyword (marked added) of its kind with its
    // code as index, its kind's label the DOS label. 1, or 12018 for a missing category.
    int ConvertCategoriesToKeywords(int ownerId, CKeywordPack& pack);
    // Append: each DOS category the pack's category lacks by name (letter case ignored) is added
    // (marked added) with its code, or the smallest free index when the code is taken; 1, 12018,
    // or 9301 after "Run out of index number for keyword.".
    int MergeCategoriesIntoKeywords(int ownerId, CKeywordPack& pack);
    // Every record becomes a question of the objective (whose list is emptied first), named
    // "Question %04d" after its position, and the objective's question count their number. Each
    // record is deleted once converted. 1, 12038 or 12016; the questions made before a failure
    // stay in the list.
    int ConvertAllQuestions(CObjective& objective, const CKeywordPack& pack);
    // Append: as ConvertAllQuestions, but the objective's list is kept and the question at
    // position i is named by the format (one %d conversion, as MakeAppendNameFormat makes) with
    // start + i.
    int ConvertAllQuestionsNamed(CObjective& objective, const CKeywordPack& pack, const QString& format,
                                 int start);
    // The DOS level bounds of types 1..5 and the level names "E", "M", "D", "L", "M", "H". 1.
    int ApplyDOSLevels(CDifficultyDiscriminationLevels& levels) const;
    // The name format and first number of appended questions from the name the user gave: the
    // name without its trailing number (cut to 15 characters) followed by " %04d", and the number
    // after the trailing one. start -1 when no name can be made.
    static void MakeAppendNameFormat(const QString& name, QString& format, int& start);
    static void MakeAppendQuestionNames(const QString& name, QString& format, int& start) {
        MakeAppendNameFormat(name, format, start);
    }
    // The entries of the DOS test read by OpenDOSTest become the test's entries (Matching entries
    // left out, after one notice); the test takes the DOS version count. 1, or 12105.
    int BuildTestQuestions(CTest& test);

    // The parts of the conversion.
    int ConvertDOSQuestion(CQuestion& question, const CDOSQuestion& record, const CKeywordPack& pack,
                           int number);
    int ImportFigure(int figureNumber, CDOSConversionControl& control, int questionNumber);
    int InsertFigureText(const QString& path, CDOSConversionControl& control);
    int CreateConversionControl();
    void ConvertTestQuestion(CTestQuestion& entry, const CDOSTestEntry& dosEntry, int position) const;
    // The DOS category of the kind and code, or null.
    const CDOSCategory* FindCategory(int kind, int code) const;
    // DOS category j counted from 1, or null.
    const CDOSCategory* GetCategoryAt(int j) const;
    // The DOS label of kind 1..6; empty for any other kind.
    QString GetCategoryLabel(int kind) const;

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
    QString fontFace_;
    int fontSize_;
    const rtf::CImageConverter* imageConverter_ = nullptr; // not owned
    std::unique_ptr<CDOSConversionControl> control_;

    int ConvertRecords(CObjective& objective, const CKeywordPack& pack,
                       const std::function<QString(int position)>& nameOf);
};
