/*
 * Imports a test written as RTF into a new item bank and objective, then builds a test from it.
 * Questions begin with "n. " and hold a type marker (TF, MC, MT, FI, ES) with a blank before it;
 * choices are lettered from "A." one per line, and an asterisk after the letter marks the answer.
 * ImportTest first runs VerifyRTFTestFormat, which walks the document with scanPosition_ and the
 * per-question counters and stops at the first error it shows. ConvertQuestion then consumes a
 * shrinking view of the document, turning each question, or each run of Matching questions, into a
 * Converted record that BuildQuestion makes into a CQuestion.
 */
#include "interchange/RtfTestImport.h"

#include "database/MidItemBankEx.h"
#include "interchange/ImportViews.h"
#include "model/ItemBank.h"
#include "model/Question.h"
#include "model/RecordLists.h"
#include "model/SelectionCriteria.h"
#include "platform/Services.h"
#include "system/BankSystem.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

// Pairs a marker's text with the question type it selects.
struct Marker {
    const char* text;
    int type;
};
// Table order decides the type when a question holds several markers: the first entry found
// anywhere in the question wins, not the one earliest in the text.
constexpr std::array<Marker, 5> kMarkers{{{" TF", CRTFTestImport::kTrueFalse},
                                          {" MC", CRTFTestImport::kMultipleChoice},
                                          {" MT", CRTFTestImport::kMatching},
                                          {" FI", CRTFTestImport::kFillIn},
                                          {" ES", CRTFTestImport::kEssay}}};

const QString kPar = QStringLiteral("\\par");
const QString kTab = QStringLiteral("\\tab");
// The opening of an RTF picture group, which PictureRule looks for.
const QString kPicture = QStringLiteral("{\\pict");

// The header token of question n: 3 gives "3. ", and the trailing blank keeps text such as "3.5"
// from matching.
QString Token(int n) {
    return QStringLiteral("%1. ").arg(n);
}

// The choice label of letter index 0 to 25: 0 gives "A.", 3 gives "D.".
QString Label(int letter) {
    return QStringLiteral("%1.").arg(QChar(u'A' + letter));
}

// Only these three casings are recognised, so a form such as "tRUE" is not.
bool HasTrueWord(QStringView text) {
    return text.contains(QStringLiteral("True")) || text.contains(QStringLiteral("true")) ||
           text.contains(QStringLiteral("TRUE"));
}

bool HasFalseWord(QStringView text) {
    return text.contains(QStringLiteral("False")) || text.contains(QStringLiteral("false")) ||
           text.contains(QStringLiteral("FALSE"));
}

// True when an asterisk follows the letter's label in one of the accepted ways: directly, after
// one to three blanks, or after one or two \tab words and a blank.
bool HasAnswerMark(QStringView text, int letter) {
    // The forms with the asterisk right after the period all begin with "X.*".
    static const std::array<QString, 6> forms{
        QStringLiteral("%1.*"),    QStringLiteral("%1. *"),      QStringLiteral("%1.  *"),
        QStringLiteral("%1.   *"), QStringLiteral("%1.\\tab *"), QStringLiteral("%1.\\tab\\tab *")};
    for (const QString& form : forms)
        if (text.contains(form.arg(QChar(u'A' + letter))))
            return true;
    return false;
}

// The helpers below look at parts of the document through views: a document of thousands of
// questions is never copied once per question.

// The text up to its first "\par".
QStringView FirstLine(QStringView text) {
    const qsizetype par = text.indexOf(kPar);
    return par < 0 ? text : text.first(par);
}

QStringView CutBefore(QStringView text, QStringView token) {
    const qsizetype at = text.indexOf(token);
    return at < 0 ? text : text.first(at);
}

QStringView TrimLeading(QStringView text, QStringView characters) {
    qsizetype i = 0;
    while (i < text.size() && characters.contains(text[i]))
        ++i;
    return text.sliced(i);
}

QStringView TrimLeadingSpace(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    return text.sliced(i);
}

// The first occurrence of `what` that starts at or after `from` and before `before` (anywhere after
// `from` when `before` is negative), or -1.
int FindStartingBefore(QStringView text, QLatin1String what, int from, int before) {
    if (from < 0 || from > text.size())
        return -1;
    // The window ends so that a match starting just before `before` still fits whole: for " TF" (3
    // long) and before 100, the window ends at 102, so a match at 99 is found and one at 100 is
    // not.
    const qsizetype end =
        before < 0 ? text.size() : std::min<qsizetype>(text.size(), before + what.size() - 1);
    if (end <= from)
        return -1;
    // The hit is shifted back by `from` into the positions of the whole text.
    const qsizetype at = text.sliced(from, end - from).indexOf(what);
    return at < 0 ? -1 : static_cast<int>(from + at);
}

// Only a piece holding a picture group loses its CR LF pairs; other pieces keep their line breaks.
QString PictureRule(QString piece) {
    if (piece.contains(kPicture))
        piece.remove(QStringLiteral("\r\n"));
    return piece;
}

// A matching row, an alphabetic answer or a Fill-In line after its label: blanks and asterisks
// dropped in front, tabs removed.
QString CleanPiece(QStringView piece) {
    // Blanks and asterisks go first, then every \tab, then any whitespace that the tabs had left
    // in front.
    QString text = TrimLeading(piece, u" *").toString();
    text.remove(kTab);
    return PictureRule(TrimLeadingSpace(text).toString());
}

// The text after the first occurrence of the label up to the next "\par".
QStringView AfterLabel(QStringView text, QStringView label) {
    const qsizetype at = text.indexOf(label);
    if (at < 0)
        return {};
    return FirstLine(text.sliced(at + label.size()));
}

// Shows the text in an OK prompt and returns the status, so a check can show an error and fail in
// one return statement.
int Message(const QString& text, int status, platform::PromptIcon icon = platform::PromptIcon::None) {
    platform::Prompt().Ok(text, icon);
    return status;
}

int ErrorMessage(const QString& text) {
    return Message(text, CRTFTestImport::kFailed, platform::PromptIcon::Error);
}

} // namespace

CRTFTestImport::CRTFTestImport(IImportViews* views, CBankSystem* system, IRtfConversion* conversion)
    : CTestImporter(system, conversion), views_(views) {}

CRTFTestImport::~CRTFTestImport() = default;

// Wraps a piece in a minimal RTF document of one paragraph and normalizes it through the
// conversion.
QString CRTFTestImport::Wrap(const QString& piece) const {
    return NormalizeRtf(QStringLiteral("{\\rtf1\\ansi ") + piece + QStringLiteral(" \\par ") +
                        QStringLiteral("\\pard }"));
}

// The verification's per-question counters; each question starts from zero.
void CRTFTestImport::ResetCounters() {
    trueCount_ = falseCount_ = 0;
    matchingChoices_ = fillInChoices_ = essayChoices_ = 0;
}

// --- Verification ----------------------------------------------------------------------------------

int CRTFTestImport::VerifyRTFTestFormat(QString& document) {
    const platform::ProgressScope progress(QStringLiteral("Verifying test format..."));
    // With a closing brace present, CheckQuestionHeader's search for '}' after the last question
    // succeeds, so the end of the questions is recognised. The caller's text is changed, and the
    // import goes on with it.
    if (!document.endsWith(u'}'))
        document += u'}';
    // scanPosition_ is where the next header search starts; matchingRun_ is the length of the
    // current run of Matching questions.
    scanPosition_ = 0;
    matchingRun_ = 0;
    // Only the first kMaxVerifiedQuestions questions are checked here.
    for (int n = 1; n <= kMaxVerifiedQuestions; ++n) {
        ResetCounters();
        int type = 0;
        int start = 0;
        int end = 0;
        // 1 means question n was found with a type, 0 means the questions have ended, and kFailed
        // means an error was already shown.
        const int header = CheckQuestionHeader(type, n, start, end, document);
        if (header == kFailed)
            return kFailed;
        // After the last question, a Matching set of one must still be reported; type 0 closes any
        // open run.
        if (header == 0)
            return CheckMatchingSets(n, 0) == 0 ? 0 : kFailed;
        // 1 means two choice labels share one line.
        const int choices = CheckChoices(type, n, start, end, document);
        if (choices == 1)
            return Message(
                QStringLiteral("Invalid format in question %1.\nAnswers should be on separate lines.").arg(n),
                kFailed);
        // The checks run in this order and stop at the first failure, each having shown its own
        // error.
        if (choices != 0 || CheckTrueFalse(n, type, start, end, document) != 0 ||
            CheckSingleChoice(n, type, start, end, document) != 0 || CheckMatchingSets(n, type) != 0)
            return kFailed;
    }
    return 0;
}

int CRTFTestImport::CheckQuestionHeader(int& type, int n, int& start, int& end, const QString& document) {
    // The search starts where the previous question ended, so a number already passed is not found
    // again.
    start = static_cast<int>(document.indexOf(Token(n), scanPosition_));
    // A hit preceded by a digit is the tail of a larger number, as "1. " inside "11. ", and is
    // handled like a missing header.
    if (start >= 0 && !(start > 0 && document[start - 1].isDigit())) {
        // end is -1 when question n is the last one.
        end = static_cast<int>(document.indexOf(Token(n + 1), start));
        for (const Marker& marker : kMarkers) {
            const int m = FindStartingBefore(document, QLatin1String(marker.text), start, end);
            if (end >= 0 && start < m && m < end) {
                type = marker.type;
                scanPosition_ = end;
                return 1;
            }
            // The last question runs to the end of the text; scanPosition_ stays at its start,
            // where the search for the next header then fails.
            if (end < 0 && start < m) {
                type = marker.type;
                end = static_cast<int>(document.size());
                scanPosition_ = start;
                return 1;
            }
        }
        return Message(
            QStringLiteral("Question %1 has an invalid format.\nValid question types are TF, MC, MT, "
                           "FI, or ES and require a space before the two characters.")
                .arg(n),
            kFailed);
    }
    // Question n is absent. That is an error when question n+1 still follows, when not even
    // question 1 exists, or when no closing brace follows; otherwise the questions have simply
    // ended.
    if (document.indexOf(Token(n + 1), scanPosition_) >= 0 || n == 1 ||
        document.indexOf(u'}', scanPosition_) < 0)
        return Message(
            QStringLiteral("The question number is missing from Question %1.  Check for a space after "
                           "the question number and period.")
                .arg(n),
            kFailed);
    return 0;
}

int CRTFTestImport::CheckChoices(int type, int n, int start, int end, const QString& document) {
    // The question's text from its number up to the next question's number.
    const QString body = document.mid(start, end - start);
    for (int letter = 0; letter < 26; ++letter) {
        const int p = static_cast<int>(body.indexOf(Label(letter)));
        if (p < 0) {
            // A missing B or later letter only ends the choices; a missing A is an error except
            // for Fill-In and Essay, which may have no choices.
            if (letter > 0 || type == kFillIn || type == kEssay)
                return 0;
            return Message(QStringLiteral("Invalid format in question %1.  The choices are missing.").arg(n),
                           kFailed);
        }
        // A choice runs from its label to the next letter's label, or to the question's end for Z.
        choiceText_ = body.mid(p);
        if (letter < 25)
            choiceText_ = CutBefore(choiceText_, Label(letter + 1)).toString();
        // No \par in a choice means the next label, or the question's end, is on the same line,
        // which the caller reports.
        if (!choiceText_.contains(kPar))
            return 1;
    }
    return 0;
}

namespace {

// One step of the walk over a question's lines: the line of the first label found (or of the body
// when none is), the body moved past it. True when a label was found.
bool NextLabelledLine(QString& body, QString& line) {
    // Labels are tried in letter order, so the lowest letter present is taken even when a later
    // letter comes first in the text.
    int first = -1;
    for (int letter = 0; letter < 26 && first < 0; ++letter)
        first = static_cast<int>(body.indexOf(Label(letter)));
    const QString text = first >= 0 ? body.mid(first) : body;
    const int par = static_cast<int>(text.indexOf(kPar));
    line = par < 0 ? text : text.left(par);
    // The body resumes after the \par; with no \par left it becomes empty, and later steps yield
    // empty lines.
    body = par < 0 ? QString() : text.mid(par + kPar.size());
    return first >= 0;
}

} // namespace

// Counts the question's labelled lines, its marked lines and its True and False words, then
// reports the first limit broken.
int CRTFTestImport::CheckTrueFalse(int n, int type, int start, int end, const QString& document) {
    if (type != kTrueFalse)
        return 0;
    QString body = document.mid(start, end - start);
    int choices = 0;
    int marked = 0;
    // A line holding neither word ends the walk; one holding both counts as True.
    for (int step = 0; step < 26; ++step) {
        QString line;
        if (NextLabelledLine(body, line))
            ++choices;
        if (line.contains(u'*'))
            ++marked;
        if (HasTrueWord(line))
            ++trueCount_;
        else if (HasFalseWord(line))
            ++falseCount_;
        else
            break;
    }
    // The limits are checked in this order: marks, True words, False words, then labelled lines.
    if (marked > 1)
        return ErrorMessage(QStringLiteral("Error!  Question %1 should have only one answer").arg(n));
    if (trueCount_ > 1)
        return ErrorMessage(QStringLiteral("Error!  Question %1 has too many \"True\" choices").arg(n));
    if (falseCount_ > 1)
        return ErrorMessage(QStringLiteral("Error!  Question %1 has too many \"False\" choices").arg(n));
    if (choices > 2)
        return ErrorMessage(QStringLiteral("Error!  Question %1 has too many choices").arg(n));
    return 0;
}

int CRTFTestImport::CheckSingleChoice(int n, int type, int start, int end, const QString& document) {
    // Matching, Fill-In and Essay questions may have at most one labelled line; other types are
    // not checked here.
    int* counter = type == kMatching ? &matchingChoices_
                   : type == kFillIn ? &fillInChoices_
                   : type == kEssay  ? &essayChoices_
                                     : nullptr;
    if (!counter)
        return 0;
    QString body = document.mid(start, end - start);
    for (int step = 0; step < 26; ++step) {
        QString line;
        if (NextLabelledLine(body, line))
            ++*counter;
    }
    if (*counter > 1)
        return ErrorMessage(QStringLiteral("Error!  Question %1 can have only one choice.").arg(n));
    return 0;
}

// Tracks runs of consecutive Matching questions and fails when a run of exactly one ends.
int CRTFTestImport::CheckMatchingSets(int n, int type) {
    if (type == kMatching) {
        ++matchingRun_;
        return 0;
    }
    // The run ended at the question before n, so that is the one named: after question 4 (MT) and
    // question 5 (TF), question 4 is reported.
    if (matchingRun_ == 1)
        return ErrorMessage(
            QStringLiteral("Error!  Question %1 is the only question in a Matching question "
                           "set.\nThere must be at least two questions in a Matching question set.")
                .arg(n - 1));
    matchingRun_ = 0;
    return 0;
}

// Finds which lettered choices of question n carry an asterisk mark; the search stops at the next
// question's number.
int CRTFTestImport::FindCorrectAnswer(int n, int type, int letterCount, QStringView text) const {
    const QStringView work = CutBefore(text, Token(n + 1));
    int answer = 0;
    bool found = false;
    // Only the first letterCount letters are looked at; for True-False that is A and B.
    for (int letter = 0; letter < letterCount && letter < 26; ++letter) {
        if (!HasAnswerMark(work, letter))
            continue;
        found = true;
        // For True-False only the existence of a mark matters; the answer comes from the marked
        // line below.
        if (type == kTrueFalse)
            break;
        // Each marked letter sets its bit: B and D marked give 2 | 8 = 10.
        answer |= 1 << letter;
    }
    if (!found)
        return ErrorMessage(
            QStringLiteral("Error!  The correct answer for question %1. was not found.  An "
                           "asterisk, indicating the correct answer, must be present right after "
                           "the answer letter.")
                .arg(n));
    if (type != kTrueFalse)
        return answer;
    // The answer is read from the first asterisk to the end of its line: 0 for a True word, 1 for
    // a False word, and 0 when neither is there.
    const QStringView marked = FirstLine(work.sliced(std::max<qsizetype>(0, work.indexOf(u'*'))));
    if (HasTrueWord(marked))
        return 0;
    return HasFalseWord(marked) ? 1 : 0;
}

// --- Conversion ------------------------------------------------------------------------------------

int CRTFTestImport::ConvertQuestion(int& n, Converted& out, QStringView& document) {
    // Converts question n at the front of the remaining document and moves the view to the next
    // question's number. kLastQuestion is returned before any type is set when no number or no
    // marker is found.
    out = Converted();
    const int start = static_cast<int>(document.indexOf(Token(n)));
    if (start < 0)
        return kLastQuestion;
    const int end = static_cast<int>(document.indexOf(Token(n + 1), start));
    int markerAt = -1;
    int markerLength = 0;
    for (const Marker& marker : kMarkers) {
        const int m = FindStartingBefore(document, QLatin1String(marker.text), start, end);
        // As in the verification, the first table marker found in the question's range decides the
        // type.
        if (start < m && (end < 0 || m < end)) {
            out.type = marker.type;
            markerAt = m;
            markerLength = static_cast<int>(qstrlen(marker.text));
            break;
        }
    }
    if (markerAt < 0)
        return kLastQuestion;
    // The length from the question's number through its marker: for "3. MC" at position 0, the
    // marker " MC" at 2 gives 2 + 3 - 0 = 5.
    const int headerLength = markerAt + markerLength - start;
    // The number is padded to four digits: 7 gives "Q0007".
    out.name = QStringLiteral("Q%1").arg(n, 4, 10, QChar(u'0'));
    QStringView rest = document.sliced(start);

    const QStringView header = FirstLine(rest);
    QString line =
        TrimLeadingSpace(header.sliced(std::min<qsizetype>(headerLength, header.size()))).toString();
    // A header with a \tab right after the marker loses every \tab of that line.
    if (line.startsWith(kTab)) {
        line.remove(kTab);
        line = TrimLeadingSpace(line).toString();
    }
    line = PictureRule(line);
    out.text = NormalizeRtf(QStringLiteral("{\\rtf1\\ansi ") + line + QStringLiteral(" \\par\\pard }"));

    switch (out.type) {
    case kTrueFalse: {
        const int r = FindCorrectAnswer(n, kTrueFalse, 2, rest);
        if (r == kFailed)
            return kFailed;
        // FindCorrectAnswer gives 0 for True and 1 for False; the question stores 1 for True and 2
        // for False.
        out.answer = r == 0 ? 1 : 2;
        out.trueText = NormalizeRtf(QStringLiteral("{\\rtf1\\ansi True\\par \\pard }"));
        out.falseText = NormalizeRtf(QStringLiteral("{\\rtf1\\ansi False\\par \\pard }"));
        out.choiceCount = 2;
        break;
    }
    case kMultipleChoice: {
        const QStringView body = CutBefore(rest, Token(n + 1));
        int count = 0;
        // Choices are counted while consecutive labels exist from A; a gap ends the count.
        while (count < 26 && body.contains(Label(count)))
            ++count;
        const int r = FindCorrectAnswer(n, kMultipleChoice, count, rest);
        if (r == kFailed)
            return kFailed;
        for (int letter = 0; letter < count; ++letter) {
            // Each choice is read after the first occurrence of its label in the remaining
            // document, up to that line's \par.
            QString choice = TrimLeadingSpace(AfterLabel(document, Label(letter))).toString();
            choice.remove(kTab);
            // The blank of a "\tab *" mark goes before the asterisk does, so that no form of the
            // mark stays in the choice.
            choice = PictureRule(TrimLeadingSpace(TrimLeading(TrimLeadingSpace(choice), u"*")).toString());
            out.choices.append(Wrap(choice));
        }
        out.answer = r;
        out.choiceCount = count;
        break;
    }
    case kMatching: {
        // A run of Matching questions becomes one record: each question adds a row (its first
        // line) and an answer (its A. line), and n moves past all of them.
        int run = 0;
        for (;;) {
            out.text =
                NormalizeRtf(QStringLiteral("{\\rtf1\\ansi ") +
                             QStringLiteral("Match the items in the alphabetic list to the numbered items.") +
                             QStringLiteral(" \\par ") + QStringLiteral("\\pard }"));
            const QStringView body = CutBefore(rest, Token(n + 1));
            // The row drops the number token and every "MT" in the line.
            QString row = FirstLine(body).toString().mid(Token(n).size());
            row.replace(QStringLiteral("MT"), QStringLiteral(" "));
            out.rows.append(Wrap(CleanPiece(row)));
            out.answers.append(Wrap(CleanPiece(AfterLabel(body, QStringLiteral("A.")))));
            ++run;
            ++n;
            // The next number is searched for from the start of the current question.
            const int next = static_cast<int>(document.indexOf(Token(n)));
            if (next < 0)
                break;
            document = document.sliced(next);
            rest = document;
            // The run continues only when the next question's MT follows its number directly,
            // after one to four blanks or after a \tab and a blank.
            static const std::array<QString, 5> forms{QStringLiteral("%1. MT"), QStringLiteral("%1.  MT"),
                                                      QStringLiteral("%1.   MT"), QStringLiteral("%1.    MT"),
                                                      QStringLiteral("%1.\\tab MT")};
            bool continues = false;
            for (const QString& form : forms)
                continues = continues || document.startsWith(form.arg(n));
            // Here the view already starts at the next question and n names it.
            if (!continues)
                break;
        }
        // Each row is paired with the answer from its own question, so the stored answer is 1 and
        // every count equals the run's length: questions 4 to 6 give 3 rows and leave n at 7.
        out.answer = 1;
        out.choiceCount = out.rowCount = out.matchingChoiceCount = run;
        break;
    }
    default: {
        // Fill-In and Essay keep the first line as the question and the text after the first "A."
        // as the explanation; a question without "A." gets an empty normalized paragraph.
        const QStringView body = CutBefore(rest, Token(n + 1));
        QString text = FirstLine(body).toString().mid(Token(n).size());
        text.replace(out.type == kFillIn ? QStringLiteral("FI") : QStringLiteral("ES"), QStringLiteral(" "));
        out.text = QStringLiteral("{\\rtf1\\ansi ") + CleanPiece(text) + QStringLiteral(" \\par ") +
                   QStringLiteral("\\pard }");
        out.explanation = body.contains(u"A.")
                              ? Wrap(CleanPiece(AfterLabel(body, QStringLiteral("A."))))
                              : NormalizeRtf(QStringLiteral("{\\rtf1\\ansi  \\par \\pard }"));
        break;
    }
    }

    // A Matching set has already moved n past its run.
    if (out.type != kMatching)
        ++n;
    // With no next number this is the last question; its record is still returned to be imported.
    const int next = static_cast<int>(document.indexOf(Token(n)));
    if (next < 0)
        return kLastQuestion;
    document = document.sliced(next);
    return kMoreQuestions;
}

// --- Import ----------------------------------------------------------------------------------------

namespace {

// Copies the converted parts into a new question of the converted type; which fields are set
// depends on the type.
std::unique_ptr<CQuestion> BuildQuestion(const CRTFTestImport::Converted& converted,
                                         const CItemBank& itemBank, const CObjective& objective) {
    auto question = std::make_unique<CQuestion>(converted.type);
    question->SetType(converted.type);
    question->SetItemBankIndex(objective.GetItemBankId());
    question->SetObjectiveIndex(objective.GetObjectiveIndex());
    question->SetAccessState(itemBank.GetAccessState());
    question->SetName(converted.name);
    question->SetText(converted.text);
    switch (converted.type) {
    case CRTFTestImport::kTrueFalse:
        question->SetAnswer(converted.answer);
        question->SetTrueText(converted.trueText);
        question->SetFalseText(converted.falseText);
        question->SetChoiceCount(2);
        break;
    case CRTFTestImport::kMultipleChoice:
        question->SetAnswer(converted.answer);
        question->SetChoiceCount(converted.choiceCount);
        question->AnswersList() = converted.choices;
        break;
    case CRTFTestImport::kMatching:
        question->CreateMatchingTables();
        question->SetAnswer(1);
        question->SetChoiceCount(converted.choiceCount);
        question->SetPairCount(converted.rowCount);
        question->StimuliList() = converted.rows;
        question->AnswersList() = converted.answers;
        break;
    default:
        question->SetExplanation(converted.explanation);
        break;
    }
    question->SetItemBankLocked(itemBank.IsLocked() ? 1 : 0);
    return question;
}

} // namespace

// Checks the size and format, sets up the item bank and objective, then converts and adds the
// questions one by one before creating the test; returns 1 on success and kFailed otherwise.
int CRTFTestImport::ImportTest(const QString& testName, QString& document) {
    if (CheckImportSize(document.size(), kMaxDocumentSize) != 1)
        return kFailed;
    // The format is checked before anything is created, so a document that fails the check adds
    // nothing.
    if (VerifyRTFTestFormat(document) != 0)
        return kFailed;
    NormalizeFontSizes(document);
    IImportViews& views = *views_;
    if (views.SetDefaultViewForImport() == 0)
        return Message(QStringLiteral("Error resetting the default views"), kFailed);

    QString name = testName;
    CItemBank* itemBank = nullptr;
    CObjective* objective = nullptr;
    // name is passed by reference and may be changed; the test's name is later made from it.
    if (views.CreateImportedItemBank(name, name, itemBank) != 1 || !itemBank)
        return kFailed;
    if (views.CreateImportedObjective(name, *itemBank, objective) != 1 || !objective)
        return kFailed;
    if (PrepareImportTarget(views, *itemBank, *objective) != 1)
        return kFailed;
    if (!views.HasObjectiveItem(*objective))
        return Message(QStringLiteral("Unable to get the objective from the tree."), kFailed);

    {
        platform::ProgressScope progress(QStringLiteral("Importing question %1").arg(1));
        int n = 1;
        // item counts records, so a Matching set of several numbers counts once in the progress
        // text.
        int item = 0;
        int converted = kMoreQuestions;
        QStringView rest(document);
        while (converted == kMoreQuestions) {
            progress.SetText(QStringLiteral("Importing question %1").arg(++item));
            Converted parts;
            converted = ConvertQuestion(n, parts, rest);
            // A type of 0 means no question was converted, which ends the loop without failing.
            if (converted == kFailed || parts.type == 0) {
                views.SetRedraw(true);
                if (converted == kFailed)
                    return kFailed;
                break;
            }
            std::unique_ptr<CQuestion> question = BuildQuestion(parts, *itemBank, *objective);
            // Each exit from the loop turns the views' redrawing back on before returning.
            if (AddImportedQuestion(views, *itemBank, *objective, *question) != 1) {
                views.SetRedraw(true);
                return kFailed;
            }
        }
    }
    views.SetRedraw(true);
    // Only a created test gives 1; any other result becomes kFailed.
    return CreateTestFromImport(views, itemBank, nullptr, ImportedTestName(testName, name), 1, false,
                                false) == 1
               ? 1
               : kFailed;
}
