/*
 * Builds RTF text for test questions and instructions by appending to an output string that is set
 * elsewhere; every piece goes through Append, so nothing is written when there is no output.
 * ComposeQuestion is the main entry: it checks each flags_ bit in a fixed order and calls one
 * section composer per bit. Stored question and choice fragments are prepared the same way each
 * time: normalised (through the fragment cache when one is set), font-merged, stripped of their
 * outer braces, and then given indent controls at their \pard words. Most sections start with
 * kLinePrefix, which declares font 88 again, so each section carries its own font table. The
 * static helpers choose a forced font and collect keyword pairs for the composer's inputs.
 */
#include "richtext/rtf/RtfComposer.h"

#include "model/AnswerLetterSet.h"
#include "model/DifficultyDiscriminationLevels.h"
#include "model/FontSetting.h"
#include "model/Instruction.h"
#include "model/KeywordPack.h"
#include "model/Question.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "platform/Numbers.h"
#include "platform/Services.h"
#include "richtext/rtf/FragmentCache.h"
#include "richtext/rtf/RtfText.h"
#include "richtext/rtf/RtfWriter.h"

#include <algorithm>

// Opens a whole document and has no leading brace of its own: ComposeSingleQuestionDocument writes
// "{" before it and "}" after the question.
const QString CRTFComposer::kDocumentHeader =
    QStringLiteral("\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f88\\froman\\fprq2\\fcharset0 "
                   "Times New Roman;}}\\viewkind4\\uc1\\pard\\f88\\fs20 ");

// Goes in front of nearly every section so that font 88 is declared inside it and the paragraph
// starts from \pard at size 20 half-points; it has no \rtf1 header.
const QString CRTFComposer::kLinePrefix = QStringLiteral(
    "{\\fonttbl{\\f88\\froman\\fprq2\\fcharset0 Times New Roman;}}\\viewkind4\\uc1\\pard\\f88\\fs20 ");

// FontPrefix fills %1 with compositionFontEntry_ and %2 with compositionSize_, so this font is
// declared as number 77 with the size in half-points.
const QString CRTFComposer::kFontPrefixTemplate =
    QStringLiteral("\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f77%1;}}\\viewkind4\\uc1\\pard"
                   "\\f77\\fs%2 \\b0 ");

// A printf format: two %d student counts, then eight %.2f values in last/cumulative pairs for
// total group, upper 27%, lower 27% and point biserial, so callers must pass their arguments in
// exactly that order; %% prints a literal percent sign. The "Lower 27%" line has no \pard of its
// own and keeps the tab stops of the line above.
const char CRTFComposer::kItemAnalysisTemplate[] =
    "\\pard\\li540\\tx5040\\f88\\fs20\\ul Item Analysis: Last\\ul0 \\tab \\ul Item Analysis: "
    "Cumulative\\ul0  \\plain\\f88\\fs20\\par \\pard\\li720\\tx3240\\tx5220\\tx7830\\f88\\fs20 No. of "
    "Students Responded:\\tab %d\\tab No. of Students Responded:\\tab %d\\par "
    "\\pard\\li720\\tx5220\\f88\\fs20 Correct Responses (%%):\\tab Correct Responses (%%):\\par "
    "\\pard\\li900\\tx3240\\tx5400\\tx7830\\f88\\fs20 Total Group:\\tab %.2f\\tab Total Group:\\tab "
    "%.2f\\par \\pard\\li900\\tx3240\\tx5400\\tx7830\\f88\\fs20 Upper 27%% of Group:\\tab %.2f\\tab Upper "
    "27%% of Group:\\tab %.2f\\par Lower 27%% of Group:\\tab %.2f\\tab Lower 27%% of Group:\\tab %.2f\\par "
    "\\pard\\li720\\tx3240\\tx5220\\tx7830\\f88\\fs20 Point Biserial:\\tab %.2f\\tab Point Biserial:\\tab "
    "%.2f\\par";

// Used verbatim rather than as a format, so "(%)" prints as written. It ends inside a paragraph
// with ten tab stops, 2160 to 9450 twips, one for each letter column that AppendFrequencyBlock
// writes.
const QString CRTFComposer::kFrequenciesHeading =
    QStringLiteral("\\pard\\li540\\f88\\fs20\\ul Response Frequencies (%)\\ul0 \\par "
                   "\\pard\\li720\\tx2160\\tx2970\\tx3780\\tx4590\\tx5400\\tx6210\\tx7020\\tx7830\\tx8640\\tx"
                   "9450\\f88\\fs20 ");

// A separator paragraph of 59 underscores, used after each question or instruction in header-line
// mode.
const QString CRTFComposer::kSeparatorLine =
    QStringLiteral(
        "{\\fonttbl{\\f88\\froman\\fprq2\\fcharset0 Times New Roman;}} \\pard\\plain\\f88\\fs20 ") +
    QString(59, u'_') + QStringLiteral(" \\par ");

// Reported by PrepareParagraphs when a prepared fragment contains no \pard to receive indent
// controls.
const QString CRTFComposer::kNoParagraphMessage =
    QStringLiteral("Error retrieving RTF Control Symbol for Paragraph.");

// Reported by ComposeLevels when the level labels cannot be read.
const QString CRTFComposer::kLevelsMessage =
    QStringLiteral("Error retrieving Difficulty and Discrimination information from MainBank database.");

namespace {

// Matches the ten tab stops of kFrequenciesHeading; AppendFrequencyBlock starts a new block after
// every tenth letter.
constexpr int kLettersPerBlock = 10;
// ComposeCorrectAnswer starts a new paragraph after every tenth matching row.
constexpr int kAnswersPerLine = 10;
// These lengths step pos past a control word once it is found, so that the insertion lands right
// after it.
constexpr qsizetype kPardLength = 5; // "\pard"
constexpr qsizetype kParLength = 4;  // "\par"

// Inserts `first` right after the text's first \pard, `afterFirstPar` (when not empty) right after
// the first \par that follows, and `later` right after every \pard after those. Inserted text is
// never searched again. False when the text has no \pard.
bool InsertParagraphControls(QString& text, const QString& first, const QString& afterFirstPar,
                             const QString& later) {
    qsizetype pos = CFontMerge::FindParagraphStart(text, 0);
    if (pos < 0)
        return false;
    // Example: "\pard x\par\pard y" with first "A", afterFirstPar "C" and later "B" becomes
    // "\pardA x\parC\pardB y".
    pos += kPardLength;
    text.insert(pos, first);
    pos += first.size();
    if (!afterFirstPar.isEmpty()) {
        // When no \par follows, afterFirstPar is dropped and the search for later \pard words goes
        // on from just after `first`.
        const qsizetype par = CFontMerge::FindParagraphEnd(text, pos);
        if (par >= 0) {
            pos = par + kParLength;
            text.insert(pos, afterFirstPar);
            pos += afterFirstPar.size();
        }
    }
    // Each search starts past the text inserted so far, so a `later` or `afterFirstPar` that
    // itself contains \pard is never matched again and the loop ends.
    for (qsizetype at = CFontMerge::FindParagraphStart(text, pos); at >= 0;
         at = CFontMerge::FindParagraphStart(text, pos)) {
        pos = at + kPardLength;
        text.insert(pos, later);
        pos += later.size();
    }
    return true;
}

// A zero whole gives 0 instead of dividing by zero; Percent(18, 24) is 75.
double Percent(double part, double whole) {
    return whole != 0.0 ? part / whole * 100.0 : 0.0;
}

QString Fixed2(double value) {
    return QString::asprintf("%.2f", value);
}

// A mode not listed here prints as an empty string.
QString ScoreModeText(int mode) {
    switch (mode) {
    case kScoreModeActive:
        return QStringLiteral("Active");
    case kScoreModeAutoCredit:
        return QStringLiteral("Auto Credit");
    case kScoreModePilot:
        return QStringLiteral("Pilot");
    default:
        return {};
    }
}

// Index 0 gives "A" and 2 gives "C".
QString LetterText(int index) {
    return QString(QChar(u'A' + index));
}

} // namespace

// Every section goes through here, so without an output string all composition is silently
// dropped.
void CRTFComposer::Append(const QString& text) {
    if (output_)
        *output_ += text;
}

// Uses the message sink when one is set; otherwise the platform shows the message in a prompt with
// an OK button.
void CRTFComposer::Report(const QString& message) const {
    if (messageSink_)
        messageSink_(message);
    else
        platform::Prompt().Ok(message);
}

// Must run before composing, because FontPrefix, AppendChoice and NormaliseFragment read these
// fields. Sizes are stored in half-points, so 12 points becomes 24.
void CRTFComposer::SetFont(const QString& face, int points) {
    compositionFace_ = face;
    compositionSize_ = points * 2;
    readOptions_ = ReadOptionsFor(face, points);
    // The declaration the writer gives the face, without its brace, number and ';'.
    compositionFontEntry_ =
        rtf::FontTableEntry(rtf::PlainTextToRtf(QStringLiteral("888"), face, points), face);
}

// A size of zero or less keeps the default size of ReadOptions; 11 points becomes 22.
rtf::ReadOptions CRTFComposer::ReadOptionsFor(const QString& face, int points) {
    rtf::ReadOptions options;
    options.defaultFont = rtf::Font{face, rtf::FontFamily::Nil, 0, 0};
    options.defaultSize = points > 0 ? points * 2 : rtf::ReadOptions().defaultSize;
    return options;
}

// The cast drops any fraction of the stored size before it is doubled.
void CRTFComposer::SetFont(const CFontSetting& font) {
    SetFont(font.GetFaceName(), static_cast<int>(font.GetSize()));
}

QString CRTFComposer::FontPrefix() const {
    return kFontPrefixTemplate.arg(compositionFontEntry_).arg(compositionSize_);
}

void CRTFComposer::AppendDocumentHeader() {
    Append(kDocumentHeader);
}

void CRTFComposer::AppendVersionHeader(int version) {
    Append(kLinePrefix + QStringLiteral("\\pard\\tx1260\\plain\\f88\\fs24 Version: ") + LetterText(version) +
           QStringLiteral(" \\par "));
}

void CRTFComposer::AppendItemBankObjectiveHeader(const QString& itemBankName, const QString& objectiveName) {
    Append(kLinePrefix + QStringLiteral("\\pard\\tx1260\\plain\\f88\\fs24\\b Item Bank:\\b0\\tab ") +
           rtf::EscapeText(itemBankName) + QStringLiteral("\\par\\b Objective:\\b0\\tab ") +
           rtf::EscapeText(objectiveName) + QStringLiteral("\\par "));
}

// A nonzero skip suppresses the line; the result is 1 in either case.
int CRTFComposer::AppendBlankLine(int skip) {
    if (skip == 0)
        Append(kLinePrefix + QStringLiteral("\\par "));
    return 1;
}

void CRTFComposer::AppendSeparatorLine() {
    Append(kSeparatorLine);
}

// Number 7 appends "7. " after the composition font.
void CRTFComposer::AppendNumber(int number) {
    Append(FontPrefix() + QString::number(number) + QStringLiteral(". "));
}

// Empty input clears out without calling the normaliser.
void CRTFComposer::NormaliseFragment(const QString& in, QString& out) const {
    if (in.isEmpty()) {
        out.clear();
        return;
    }
    CFontMerge::NormaliseFragment(in, out, readOptions_);
}

// When a forced font has been chosen, the merge is given that font; otherwise the fragment keeps
// its own fonts.
void CRTFComposer::MergeFonts(QString& fragment) {
    if (forcedFont_)
        fontMerge_.MergeFonts(fragment, *forcedFont_);
    else
        fontMerge_.MergeFonts(fragment);
}

// The cache is used only for non-empty text. After the font merge, only what lies between the
// first '{' and the last '}' is kept: "{\rtf1 x}" becomes "\rtf1 x". Text without braces in that
// order is returned whole.
QString CRTFComposer::PrepareFragment(const QString& stored) {
    QString text;
    if (fragmentCache_ && !stored.isEmpty())
        text = fragmentCache_->Normalised(stored);
    else
        NormaliseFragment(stored, text);
    if (text.isEmpty())
        return text;
    MergeFonts(text);
    const qsizetype open = text.indexOf(u'{');
    const qsizetype close = text.lastIndexOf(u'}');
    if (open < 0 || close <= open)
        return text;
    return text.mid(open + 1, close - open - 1);
}

// An empty prepared fragment fails quietly, while one with no \pard fails with a message; in both
// cases out is left empty.
bool CRTFComposer::PrepareParagraphs(const QString& stored, const QString& first,
                                     const QString& afterFirstPar, const QString& later, QString& out) {
    out = PrepareFragment(stored);
    if (out.isEmpty())
        return false;
    if (!InsertParagraphControls(out, first, afterFirstPar, later)) {
        Report(kNoParagraphMessage);
        out.clear();
        return false;
    }
    return true;
}

bool CRTFComposer::IsMatching() const {
    return question_ && question_->GetType() == kMatchingType;
}

// The pair count is clamped to 0..kLetterCount, so every per-row loop stays within the lettered
// rows.
int CRTFComposer::RowCount() const {
    return std::clamp(question_->GetPairCount(), 0, kLetterCount);
}

// With kTestNumbering, matching rows are numbered on from the question's number; otherwise they
// start at 1.
int CRTFComposer::FirstItemNumber() const {
    return (flags_ & kTestNumbering) != 0 ? number_ : 1;
}

// Requires both a question and an output. The sections always appear in this order, whatever the
// flags.
void CRTFComposer::ComposeQuestion() {
    if (!question_ || !output_)
        return;
    // Runs before any section of a matching question is composed.
    if (IsMatching())
        question_->CreateMatchingTables();
    // A header line takes the place of the number in front, and matching questions never get a
    // number in front.
    if ((flags_ & kHeaderLines) != 0)
        ComposeHeaderLine();
    else if ((flags_ & kNumberInFront) != 0 && !IsMatching())
        AppendNumber(number_);
    if ((flags_ & kQuestionText) != 0)
        ComposeQuestionText();
    if ((flags_ & kChoices) != 0)
        ComposeChoices();
    // This blank line is always written, even when neither the text nor the choices were composed.
    AppendBlankLine(0);
    if ((flags_ & kCorrectAnswer) != 0)
        ComposeCorrectAnswer();
    if ((flags_ & kExplanation) != 0)
        ComposeTextSection(QStringLiteral("Explanation/Rationale"), question_->GetExplanation());
    if ((flags_ & kNotes) != 0) {
        // For matching questions the notes come from the statistics block's reference when that
        // block exists.
        const CMatchingStatistics* block = question_->MatchingStatistics();
        ComposeTextSection(QStringLiteral("Reference/Notes"),
                           IsMatching() && block ? block->reference : question_->GetReference());
    }
    if ((flags_ & kKeywords) != 0)
        ComposeKeywords();
    if ((flags_ & kPoints) != 0)
        ComposePoints();
    if ((flags_ & kDates) != 0)
        ComposeDates();
    // Essay/problem and fill-in questions never get levels, item analysis or frequencies.
    const bool hasAnalysis = question_->GetType() != kEssayProblemType && question_->GetType() != kFillInType;
    if ((flags_ & kLevels) != 0 && hasAnalysis)
        ComposeLevels();
    if ((flags_ & kItemAnalysis) != 0 && hasAnalysis)
        ComposeItemAnalysis();
    if ((flags_ & kFrequencies) != 0 && hasAnalysis)
        ComposeFrequencies();
    if ((flags_ & kHeaderLines) != 0) {
        AppendSeparatorLine();
        AppendBlankLine(0);
    }
}

// A matching question numbered 5 with 3 pairs shows "5 - 7"; with kSingleNumberHeader, or with a
// single pair, it shows "5". Names are escaped, and the type is shown as its code.
void CRTFComposer::ComposeHeaderLine() {
    QString numberText = QString::number(number_);
    if (IsMatching() && question_->GetPairCount() > 1 && (flags_ & kSingleNumberHeader) == 0)
        numberText += QStringLiteral(" - ") + QString::number(number_ + question_->GetPairCount() - 1);
    Append(kLinePrefix + QStringLiteral("\\pard\\plain\\f88\\fs20 ") + numberText +
           QStringLiteral(". Question Name: ") + rtf::EscapeText(question_->GetName()) +
           QStringLiteral("      Type: ") + GetQuestionTypeCode(question_->GetType()) +
           QStringLiteral("      Objective: ") + rtf::EscapeText(objectiveName_) +
           QStringLiteral("      Item Bank: ") + rtf::EscapeText(itemBankName_) + QStringLiteral("\\par "));
}

// Matching text is appended as prepared, with no indent controls added.
void CRTFComposer::ComposeQuestionText() {
    if (IsMatching()) {
        Append(PrepareFragment(question_->GetText()));
        return;
    }
    // The number stands at the margin and the text at the tab 540 twips in; later lines align with
    // the text.
    QString text;
    if (PrepareParagraphs(question_->GetText(), QStringLiteral("\\fi-540\\li540\\tx540\\tab"),
                          QStringLiteral("\\pard\\li540"), QStringLiteral("\\fi-540\\li540\\tx540"), text))
        Append(text);
}

// An empty fragment, or one without a paragraph, drops the whole choice, letter included. A marked
// choice shows '*' before its letter and an unmarked one shows a space.
void CRTFComposer::AppendChoice(const QString& text, int index, bool marked) {
    QString prepared;
    if (!PrepareParagraphs(text, QStringLiteral("\\fi-900\\li900\\tx540 "), QStringLiteral("\\pard\\li900"),
                           QStringLiteral("\\li900"), prepared))
        return;
    Append(FontPrefix() + QStringLiteral("\\fi-900\\li900\\tx540 ") + (marked ? u'*' : u' ') +
           QStringLiteral("\\tab\\fs") + QString::number(compositionSize_) + u' ' + LetterText(index) +
           QStringLiteral(".\\tab") + prepared);
}

// The label sits 360 twips left of the text at 900 twips, for example "B." or "12.".
void CRTFComposer::AppendListEntry(const QString& text, const QString& label) {
    QString prepared;
    if (!PrepareParagraphs(text, QStringLiteral("\\li900\\fi-360\\tx900 "), QStringLiteral("\\pard\\li900"),
                           QStringLiteral("\\li900"), prepared))
        return;
    Append(FontPrefix() + QStringLiteral("\\li900\\fi-360\\tx900 ") + label + QStringLiteral(".\\tab") +
           prepared);
}

// True/false marks A when the answer is 1 and B otherwise. Multiple choice reads the answer as a
// bit set with bit i for letter i, so 5 marks A and C; the i < kLetterCount test keeps the shift
// within range.
void CRTFComposer::ComposeChoices() {
    const bool mark = (flags_ & kMarkCorrect) != 0;
    switch (question_->GetType()) {
    case kTrueFalseType: {
        const bool isTrue = question_->GetAnswer() == 1;
        AppendChoice(question_->GetTrueText(), 0, mark && isTrue);
        AppendChoice(question_->GetFalseText(), 1, mark && !isTrue);
        break;
    }
    case kMultipleChoiceType: {
        const QStringList& choices = question_->AnswersList();
        const auto answer = static_cast<AnswerLetterSet>(question_->GetAnswer());
        for (int i = 0; i < choices.size(); ++i)
            AppendChoice(choices[i], i, mark && i < kLetterCount && (answer & (1u << i)) != 0);
        break;
    }
    case kMatchingType:
        ComposeMatchingChoices();
        break;
    default:
        break;
    }
}

// Responses are lettered, up to kLetterCount of them. Stimuli whose plain text is empty once CR
// and LF are removed are skipped and use no number: with a first number of 4, the stimuli "x", ""
// and "y" are numbered 4 and 5.
void CRTFComposer::ComposeMatchingChoices() {
    Append(kLinePrefix);
    const QStringList& responses = question_->AnswersList();
    for (int i = 0; i < responses.size() && i < kLetterCount; ++i)
        AppendListEntry(responses[i], LetterText(i));
    AppendBlankLine(0);
    int item = FirstItemNumber();
    for (const QString& stimulus : question_->StimuliList()) {
        QString plain = rtf::RtfToPlainText(stimulus, readOptions_);
        plain.remove(u'\r');
        plain.remove(u'\n');
        if (plain.isEmpty())
            continue;
        AppendListEntry(stimulus, QString::number(item++));
    }
}

// Produces entries such as "4:C   5:A   ". Letters come from the test question's row answers only
// when kVersionAnswers is set, a test question is present and version_ is a valid version;
// otherwise they come from the question's mapped response index.
void CRTFComposer::ComposeCorrectAnswer() {
    QString answer;
    switch (question_->GetType()) {
    case kTrueFalseType:
    case kMultipleChoiceType:
        answer = FormatAnswerLetterSet(static_cast<AnswerLetterSet>(question_->GetAnswer()), true);
        break;
    case kMatchingType: {
        const int rows = RowCount();
        const int first = FirstItemNumber();
        const bool fromVersion = (flags_ & kVersionAnswers) != 0 && testQuestion_ && version_ >= 0 &&
                                 version_ < CTestQuestion::kVersionCount;
        for (int i = 0; i < rows; ++i) {
            const QString letters =
                fromVersion
                    ? FormatAnswerLetterSet(
                          static_cast<AnswerLetterSet>(testQuestion_->Rows().rowAnswers[i][version_]), false)
                    : LetterText(question_->MapResponseIndex(i));
            answer += QString::number(first + i) + u':' + letters + QStringLiteral("   ");
            // With 12 rows the line breaks after the tenth row; with exactly 10 rows there is no
            // break, so no empty paragraph is left.
            if ((i + 1) % kAnswersPerLine == 0 && i + 1 < rows)
                answer += QStringLiteral("\\par\\pard\\li1980\\f88\\fs20 ");
        }
        break;
    }
    default:
        // Other question types write no answer line at all.
        return;
    }
    Append(kLinePrefix + QStringLiteral("\\pard\\li1980\\fi-1440\\tx1980\\f88\\fs20 Correct Answer:\\tab ") +
           answer + QStringLiteral("\\par"));
}

// The label is always written. The text goes in at 720 twips, with every \pard it contains
// indented the same way.
void CRTFComposer::ComposeTextSection(const QString& label, const QString& text) {
    Append(kLinePrefix + QStringLiteral("\\pard\\li540\\f88\\fs20 ") + label + u':');
    // A section without text still ends its line, so that the next label starts on its own.
    if (text.trimmed().isEmpty()) {
        Append(QStringLiteral("\\par "));
        return;
    }
    QString prepared;
    if (PrepareParagraphs(text, QStringLiteral("\\pard\\li720"), QString(), QStringLiteral("\\pard\\li720"),
                          prepared))
        Append(prepared);
}

// Keywords equal to kNoneKeywordText, in any case, are left out. The rest go two to a line, the
// second at the 5040 tab, and an odd last entry leaves the right side empty. The heading is
// written even when nothing remains.
void CRTFComposer::ComposeKeywords() {
    QStringList entries;
    for (const CComposerKeyword& keyword : keywords_) {
        if (keyword.keyword.compare(kNoneKeywordText, Qt::CaseInsensitive) == 0)
            continue;
        entries << rtf::EscapeText(keyword.label) + QStringLiteral(": ") + rtf::EscapeText(keyword.keyword);
    }
    QString section = kLinePrefix + QStringLiteral("\\pard\\li540\\f88\\fs20 Keywords:\\par");
    for (qsizetype i = 0; i < entries.size(); i += 2) {
        section += QStringLiteral("\\pard\\li720\\tx5040\\f88\\fs20 ") + entries[i] +
                   QStringLiteral(" \\tab ") + (i + 1 < entries.size() ? entries[i + 1] : QString()) +
                   QStringLiteral(" \\par ");
    }
    Append(section);
}

// Points and penalty are printed with two decimals, and an unknown score mode prints blank.
void CRTFComposer::ComposePoints() {
    Append(kLinePrefix +
           QStringLiteral("\\pard\\li540\\tx1880\\tx3600\\tx5040\\tx6750\\tx7920\\f88\\fs20 Points:\\tab ") +
           Fixed2(question_->GetPoints()) + QStringLiteral("\\tab Penalty:\\tab ") +
           Fixed2(question_->GetPenalty()) + QStringLiteral("\\tab Score Mode:\\tab ") +
           ScoreModeText(question_->GetScoreMode()) + QStringLiteral("\\par"));
}

void CRTFComposer::ComposeDates() {
    Append(kLinePrefix +
           QStringLiteral(
               "\\pard\\li540\\tx1880\\tx3600\\tx5040\\tx6750\\tx7920\\f88\\fs20 Date Created:\\tab ") +
           rtf::EscapeText(question_->GetDateCreated()) + QStringLiteral("\\tab Date Modified:\\tab ") +
           rtf::EscapeText(question_->GetDateModified()) + QStringLiteral("\\tab Date Used:\\tab ") +
           rtf::EscapeText(question_->GetDateLastUsed()) + QStringLiteral("\\par"));
}

// Labels come from the callback; with no callback, or a result other than 1, the message is shown
// and only the line prefix is written. Matching questions get one line per row, with the item
// number padded to width 3, for example "  4".
void CRTFComposer::ComposeLevels() {
    Append(kLinePrefix);
    CDifficultyDiscriminationLevels levels;
    if (!readLevelLabels_ || readLevelLabels_(levels) != 1) {
        Report(kLevelsMessage);
        return;
    }
    if (!IsMatching()) {
        Append(QStringLiteral("\\pard\\li540\\tx1880\\tx5040\\tx6750\\f88\\fs20 Difficulty:\\tab ") +
               rtf::EscapeText(levels.GetDifficultyLabel(question_->GetDifficultyLevel())) +
               QStringLiteral("\\tab Discrimination:\\tab ") +
               rtf::EscapeText(levels.GetDiscriminationLabel(question_->GetDiscriminationLevel())) +
               QStringLiteral("\\par"));
        return;
    }
    const CMatchingStatistics& block = *question_->MatchingStatistics();
    const int first = FirstItemNumber();
    for (int i = 0; i < RowCount(); ++i) {
        Append(QStringLiteral("\\pard\\li540\\tx2160\\tx5040\\tx6750\\plain\\f88\\fs20 Item ") +
               QString::asprintf("%3d", first + i) + QStringLiteral(" - Difficulty:  ") +
               rtf::EscapeText(levels.GetDifficultyLabel(block.difficulty[i])) +
               QStringLiteral("\\tab Discrimination:\\tab ") +
               rtf::EscapeText(levels.GetDiscriminationLabel(block.discrimination[i])) +
               QStringLiteral("\\par"));
    }
}

// Each percentage is correct responses over students; the upper and lower 27% counts are divided
// by the 27% range count. The discrimination indices are widened to double because %.2f reads a
// double.
void CRTFComposer::ComposeItemAnalysis() {
    Append(kLinePrefix);
    if (!IsMatching()) {
        const CQuestionStatistics& s = question_->Statistics();
        Append(QString::asprintf(
            kItemAnalysisTemplate, s.lastStudents, s.allStudents, Percent(s.lastCorrect, s.lastStudents),
            Percent(s.allCorrect, s.allStudents), Percent(s.lastUpper27Correct, s.last27Range),
            Percent(s.allUpper27Correct, s.all27Range), Percent(s.lastLower27Correct, s.last27Range),
            Percent(s.allLower27Correct, s.all27Range),
            static_cast<double>(question_->GetLastDiscriminationIndex()),
            static_cast<double>(question_->GetOverallDiscriminationIndex())));
        return;
    }
    const CMatchingStatistics& m = *question_->MatchingStatistics();
    const int first = FirstItemNumber();
    // Each matching row gets its own underlined "Item n - " heading, followed by the whole
    // template.
    for (int r = 0; r < RowCount(); ++r) {
        Append(QStringLiteral("\\pard\\li540\\plain\\f88\\fs20\\ul Item ") + QString::number(first + r) +
               QStringLiteral(" - ") +
               QString::asprintf(kItemAnalysisTemplate, m.lastStudents[r], m.allStudents[r],
                                 Percent(m.lastCorrect[r], m.lastStudents[r]),
                                 Percent(m.allCorrect[r], m.allStudents[r]),
                                 Percent(m.lastUpper27Correct[r], m.last27Range[r]),
                                 Percent(m.allUpper27Correct[r], m.all27Range[r]),
                                 Percent(m.lastLower27Correct[r], m.last27Range[r]),
                                 Percent(m.allLower27Correct[r], m.all27Range[r]),
                                 static_cast<double>(question_->GetRowLastDiscriminationIndex(r)),
                                 static_cast<double>(question_->GetRowOverallDiscriminationIndex(r))));
    }
}

// Three lines over the letters (the letter, its share in the last analysis, its cumulative
// share), ten letters to a block.
void CRTFComposer::AppendFrequencyBlock(int letters,
                                        const std::function<void(int, double&, double&)>& percentages) {
    // With 12 letters, the lines for A–J are flushed at the tenth letter; letterLine then restarts
    // with "\par " so that K and L form a second block, which is written after the loop. With
    // exactly 10 letters, justAppended stays true and no empty block follows. With 0 letters, only
    // the "Last:" and "Cumulative:" lines are written, with no values.
    QString letterLine;
    QString lastLine = QStringLiteral("\\par Last: ");
    QString cumulativeLine = QStringLiteral("\\par Cumulative: ");
    bool justAppended = false;
    for (int i = 0; i < letters; ++i) {
        double last = 0.0;
        double cumulative = 0.0;
        percentages(i, last, cumulative);
        letterLine += QStringLiteral("\\tab \\ul ") + LetterText(i) + QStringLiteral("\\ul0 ");
        lastLine += QStringLiteral("\\tab ") + Fixed2(last);
        cumulativeLine += QStringLiteral("\\tab ") + Fixed2(cumulative);
        justAppended = (i + 1) % kLettersPerBlock == 0;
        if (justAppended) {
            Append(letterLine + lastLine + cumulativeLine);
            letterLine = QStringLiteral("\\par ");
            lastLine = QStringLiteral("\\par Last: ");
            cumulativeLine = QStringLiteral("\\par Cumulative: ");
        }
    }
    if (!justAppended)
        Append(letterLine + lastLine + cumulativeLine);
    // Closes the last line of the block.
    Append(QStringLiteral("\\par "));
}

// True/false always shows two letters; other types show their choice count, clamped to
// kLetterCount. Shares are this letter's current and overall counts over the last and all student
// totals.
void CRTFComposer::ComposeFrequencies() {
    Append(kLinePrefix);
    if (!IsMatching()) {
        const CLetterFrequencies& f = question_->LetterFrequencies();
        const int lastStudents = question_->GetLastStudents();
        const int allStudents = question_->GetAllStudents();
        const int letters = question_->GetType() == kTrueFalseType
                                ? 2
                                : std::clamp(question_->GetChoiceCount(), 0, kLetterCount);
        Append(kFrequenciesHeading);
        AppendFrequencyBlock(letters, [&](int i, double& last, double& cumulative) {
            last = Percent(f.current[i], lastStudents);
            cumulative = Percent(f.overall[i], allStudents);
        });
        return;
    }
    const int first = FirstItemNumber();
    const int choices = std::clamp(question_->GetChoiceCount(), 0, kLetterCount);
    for (int r = 0; r < RowCount(); ++r) {
        Append(QStringLiteral("\\pard\\li540\\plain\\f88\\fs20\\ul Item ") + QString::number(first + r) +
               QStringLiteral(" - ") + kFrequenciesHeading);
        // The row is passed one-based and must be computed before GetResponsePercentages reads the
        // letters; the float results are widened for Fixed2.
        question_->ComputeRowResponsePercentages(r + 1);
        AppendFrequencyBlock(choices, [&](int i, double& last, double& cumulative) {
            float l = 0.0f;
            float c = 0.0f;
            question_->GetResponsePercentages(i, l, c);
            last = l;
            cumulative = c;
        });
    }
}

// Requires an output. In header-line mode the name line leaves an open paragraph indented 540
// twips, which the instruction text then joins.
void CRTFComposer::ComposeInstruction(const CInstruction& instruction) {
    if (!output_)
        return;
    if ((flags_ & kHeaderLines) != 0) {
        Append(kLinePrefix + QStringLiteral("\\pard\\plain\\f88\\fs20 Instruction Name: ") +
               rtf::EscapeText(instruction.GetName()) + QStringLiteral(" \\par\\pard\\li540 "));
    }
    // A text whose first size names no font before it gets font 0 there.
    QString text = instruction.GetContents();
    // Looks at up to five characters before the first \fs: "\pard\fs24" becomes "\pard\f0\fs24",
    // while "\f1\fs24" stays as it is.
    if (rtf::IsRtf(text)) {
        const qsizetype size = text.indexOf(QLatin1String("\\fs"));
        if (size >= 0) {
            const qsizetype from = std::max<qsizetype>(0, size - 5);
            if (!QStringView(text).mid(from, size - from).contains(u"\\f"))
                text.insert(size, QLatin1String("\\f0"));
        }
    }
    Append(PrepareFragment(text));
    if ((flags_ & kHeaderLines) != 0) {
        AppendSeparatorLine();
        AppendBlankLine(0);
    }
}

// Replaces whatever the output held. The result is 1 even without an output.
int CRTFComposer::ComposeSingleQuestionDocument() {
    if (output_) {
        *output_ = QStringLiteral("{");
        AppendDocumentHeader();
        ComposeQuestion();
        Append(QStringLiteral("}"));
    }
    return 1;
}

// No font is forced without a current test, when the test does not use one font, or when it names
// no font type. None is forced either when the selection is in the item bank or a test is selected
// while the test list is not active. An empty charset becomes "0", and the size is the integer
// LeadingInteger reads from the test's font size, doubled into half-points.
std::optional<CFontMerge::ForcedFont> CRTFComposer::ChooseForcedFont(const CTest* currentTest,
                                                                     bool selectionInItemBank,
                                                                     bool testSelected, bool testListActive,
                                                                     const QString& charsetText) {
    if (!currentTest || !currentTest->IsSameFont() || currentTest->GetFontType().isEmpty())
        return std::nullopt;
    if ((selectionInItemBank || testSelected) && !testListActive)
        return std::nullopt;
    CFontMerge::ForcedFont font;
    font.face = currentTest->GetFontType();
    font.charsetText = charsetText.isEmpty() ? QStringLiteral("0") : charsetText;
    font.halfPoints = static_cast<int>(platform::LeadingInteger(currentTest->GetFontSize())) * 2;
    return font;
}

// Covers categories 1 to kKeywordCategoryCount. An empty keyword becomes kNoneKeywordText, which
// ComposeKeywords then leaves out.
QList<CComposerKeyword> CRTFComposer::KeywordsOf(const CTest& test, const CTestQuestion& entry) {
    QList<CComposerKeyword> keywords;
    for (int category = 1; category <= kKeywordCategoryCount; ++category) {
        const QString text = entry.GetKeywordText(category);
        keywords.append({test.GetKeywordLabel(category), text.isEmpty() ? kNoneKeywordText : text});
    }
    return keywords;
}

// Each category's name is looked up in the pack by the question's keyword index for that category,
// and an empty name becomes kNoneKeywordText.
QList<CComposerKeyword> CRTFComposer::KeywordsOf(const CKeywordPack& pack, const CQuestion& question) {
    QList<CComposerKeyword> keywords;
    for (int category = 1; category <= kKeywordCategoryCount; ++category) {
        const QString text = pack.GetKeywordName(category, question.GetKeywordIndex(category));
        keywords.append({pack.GetLabel(category), text.isEmpty() ? kNoneKeywordText : text});
    }
    return keywords;
}
