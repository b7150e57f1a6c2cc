#pragma once

#include "interchange/TestImporter.h"

#include <QString>
#include <QStringList>

// The import of a test written in a word processor and saved as RTF: a numbered list of questions,
// each with a two-letter type marker (" TF", " MC", " MT", " FI", " ES"), lettered choices on lines
// of their own and an asterisk after the letter of each correct choice ("A.*", "A. *", "A.\tab *"
// ...). The document is verified whole first, and nothing is written when it fails; then a new
// item bank named after the file gets one objective with one question per numbered question (one
// Matching question per run of Matching questions), and a test of one version is made from it.
//
// The importer works on the RTF source as it stands: it searches for literal substrings (numbers,
// markers, labels, asterisks, "\par" and "\tab") and cuts the text at them; every piece kept is
// wrapped into a small RTF document of its own.
//
// ImportTest gives 1 when the test was made, and -1 after any failure, which has been reported where
// it happened (so that the command never calls a failed import a success). Questions stored before a
// failure stay in the new item bank.
class CRTFTestImport final : public CTestImporter {
public:
    // Question type codes of the markers.
    static constexpr int kTrueFalse = 1;
    static constexpr int kMultipleChoice = 2;
    static constexpr int kMatching = 3;
    static constexpr int kEssay = 4;
    static constexpr int kFillIn = 5;
    // Verification looks at this many questions; the ones after it are converted unverified.
    static constexpr int kMaxVerifiedQuestions = 2000;
    // The largest document taken: twice what the item bank's question limit needs with pictures.
    static constexpr int kMaxDocumentSize = 64 * 1024 * 1024;

    static constexpr int kFailed = -1;
    static constexpr int kMoreQuestions = 2;
    static constexpr int kLastQuestion = 1;

    // One converted question of the document.
    struct Converted {
        int type = 0;
        QString name;
        QString text;
        int answer = 0;
        QString trueText;
        QString falseText;
        QString explanation;
        int choiceCount = 0;
        int rowCount = 0;
        int matchingChoiceCount = 0;
        QStringList choices;
        QStringList rows;
        QStringList answers;
    };

    CRTFTestImport(IImportViews* views, CBankSystem* system, IRtfConversion* conversion);
    ~CRTFTestImport() override;

    // The whole import of the document (the file's text, each byte one character); the test name is
    // the file title. The document is changed in place (a closing brace appended, font sizes set).
    int ImportTest(const QString& testName, QString& document);

    // 0 when the document is acceptable, -1 after a message.
    int VerifyRTFTestFormat(QString& document);
    // 1 when question n exists (type and extent set), 0 when the document ends before it, -1 after a
    // message.
    int CheckQuestionHeader(int& type, int n, int& start, int& end, const QString& document);
    // 0 ok, 1 when a choice does not end its line, -1 after a message.
    int CheckChoices(int type, int n, int start, int end, const QString& document);
    int CheckTrueFalse(int n, int type, int start, int end, const QString& document);
    int CheckSingleChoice(int n, int type, int start, int end, const QString& document);
    int CheckMatchingSets(int n, int type);
    // The answer bits of the marked letters (True-False: 0 True, 1 False); -1 after a message.
    int FindCorrectAnswer(int n, int type, int letterCount, QStringView text) const;
    // Converts question n (a whole Matching set) and moves n and the document on: 2 when another
    // question follows, 1 when it was the last, -1 when a correct answer is missing.
    int ConvertQuestion(int& n, Converted& out, QStringView& document);

private:
    // Wraps and normalises a piece of the document.
    QString Wrap(const QString& piece) const;
    void ResetCounters();

    IImportViews* views_;
    int scanPosition_ = 0;
    int trueCount_ = 0;
    int falseCount_ = 0;
    int matchingRun_ = 0;
    int matchingChoices_ = 0;
    int fillInChoices_ = 0;
    int essayChoices_ = 0;
    QString choiceText_;
};
