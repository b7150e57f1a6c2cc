#pragma once

#include "interchange/TestImporter.h"

#include <QString>
#include <QStringList>
#include <memory>

class CItemBank;
class CObjective;
class CQuestion;

// The import of a Talent Bridge test file (".TB"): two RTF documents one after the other, the
// numbered Multiple-Choice questions with their lettered choices, then the answer key. The
// questions go into a new item bank named after the file, with one objective, and a test of one
// version is made from them. Pictures ("{\pict" groups) inside questions and choices are put back
// into the stored questions in a second pass.
//
// The reader scans the raw RTF text for fixed marker strings, in one of two numbering styles:
// bold ("{\b 1.}\tab", "{\b A.}\tab") or plain ("1.\b0\tab", "A.\b0\tab"). It never parses RTF
// groups as a whole. Segments are copied into strings of their own size; a question, choice or
// picture span above kMaxSpan characters is reported and left without its text.
//
// ImportTest gives true only when the test was made. Any failure is reported where it happens and
// gives false; questions stored before it stay in the new item bank, and no test is made from a
// file whose questions were not all stored.
class CTalentBridgeImport final : public CTestImporter {
public:
    // The largest question, choice or picture span taken.
    static constexpr int kMaxSpan = 524288;
    // The largest file taken.
    static constexpr int kMaxFileSize = 64 * 1024 * 1024;
    static constexpr int kFormatError = -1;

    CTalentBridgeImport(IImportViews* views, CBankSystem* system, IRtfConversion* conversion);
    ~CTalentBridgeImport() override;

    // The whole import of the file's text (each byte one character); the test name is the file
    // title, the path names the file in the pictures notice.
    bool ImportTest(const QString& path, const QString& testName, QString& text);
    // One question as the file gives it.
    struct Read {
        int number = 0;
        QString text;
        QStringList choices;
        int answer = 0;
    };

    // The reading loop: every question read and stored. -1 after a format error or a question that
    // could not be stored, else 0.
    int ReadQuestions(const QString& text, CItemBank& itemBank, CObjective& objective);
    // The two headers found and the numbering style detected: 0, or -1 after a message.
    int BeginReading(const QString& text);
    // The next question read: 1, 0 when there is none, -1 after a format error.
    int ReadNextQuestion(const QString& text, Read& read);
    // The picture pass over the stored questions: 0, or -1 after a message.
    int ProcessImages(const QString& path);

    // The numbering style of the text (bold or plain), checked against the answer key: 0, or -1
    // after a message. Needs the second header found.
    int DetectNumberingStyle(const QString& text);
    QString FormatQuestionMarker(int number) const;
    QString FormatChoiceMarker(QChar letter) const;
    // The answer code of a key letter: one bit per letter from 'A' (1) to 'P' (32768), 0 otherwise.
    static int AnswerCode(QChar letter);
    // The question's name for its number ("Question: 007").
    static QString QuestionName(int number);

    bool IsBoldStyle() const { return bold_; }
    int GetExaminedCount() const { return examined_; }

private:
    // The passage before the question (its RTF body), when there is one: 0, or -1 after a message.
    int ReadPassage(const QString& text, int questionPosition, QString& passage);
    QString BuildQuestionText(const QString& text, int questionPosition, int questionEnd, bool hasPicture,
                              const QString& passage);
    int ReadAnswerLetter(const QString& text, int number, QChar& letter);
    int ReadChoices(const QString& text, Read& read, int nextNumber);
    QString ChoiceText(const QString& text, int marker, int extentEnd, int parEnd, QChar letter, int number);
    std::unique_ptr<CQuestion> MakeQuestion(const Read& read) const;
    bool AddQuestionsToItemBank(CQuestion& question);
    // The segment without its picture groups (each from "{\pict" to its first "}").
    static QString WithoutPictures(const QString& segment);
    // The question or choice paragraph rebuilt with its pictures, as RTF of the user's font.
    QString RebuildWithPictures(const QString& text, int from, int to, const QString& marker) const;
    // Where the key marker of a number lies in the key, or -1.
    int FindKeyEntry(const QString& text, int number) const;
    int FindBefore(const QString& text, const QString& what, int from, int limit) const;

    IImportViews* views_;
    CItemBank* itemBank_ = nullptr;
    CObjective* objective_ = nullptr;
    QString fileText_;
    int firstHeader_ = -1;
    int secondHeader_ = -1;
    int keyPosition_ = -1;
    bool keyBoldForm_ = true;
    bool bold_ = true;
    int examined_ = 0;
    int previousQuestion_ = -1;
    bool firstQuestion_ = true;
    int scan_ = 0;
    int number_ = 1;
};
