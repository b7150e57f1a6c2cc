/*
 * Reads the DOS version's text item banks in two layouts, the plain layout with marker lines and
 * the "Option II" layout of labelled blocks, one CDOSQuestion per ReadQuestion call. Both readers
 * are built on CDOSTextLineFile, which returns lines without their ending and lets a reader note a
 * position and seek back to it. They use this to look one line or block ahead and give it back
 * when it belongs to the next part or question. A file must be opened through the reader's Open
 * before reading, and reading ends with the end-of-questions status. The helpers in the unnamed
 * namespace turn field lines into numbers, levels and item-analysis figures with range checks.
 */
#include "interchange/DosTextItemBankReader.h"

#include "model/AnswerLetterSet.h"
#include "model/FieldTokenizer.h"
#include "platform/Cp1252.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/Services.h"

#include <limits>

namespace {

// Lines of a multi-line part or block are joined with CR LF, so the stored text keeps the file's
// own line ends.
const QString kLineBreak = QStringLiteral("\r\n");
const QString kAnswerLabel = QStringLiteral("*)");
constexpr int kItemAnalysisFields = 10;
// Nine digits keep the label number within int: 999999999 is below 2^31.
constexpr int kMaxLabelDigits = 9;

// Opens the file, or shows "Error opening %s." with its path.
bool OpenOrReport(CDOSTextLineFile& file, const QString& path) {
    const platform::ReadOpen opened = file.Open(path);
    if (opened == platform::ReadOpen::Ok)
        return true;
    platform::Prompt().Ok(opened == platform::ReadOpen::NotRegular
                              ? platform::NotRegularFileMessage(path)
                              : QStringLiteral("Error opening %1.").arg(path));
    return false;
}

// The whole number at the start of a line (as atoi reads it) when it fits [low, high].
template <typename T>
bool LeadingNumberIn(const QString& text, long long low, long long high, T& value) {
    // The range is checked before the cast, so a value that does not fit fails instead of
    // wrapping: "300" read into an 8-bit field returns false.
    const long long number = platform::LeadingInteger(text);
    if (number < low || number > high)
        return false;
    value = static_cast<T>(number);
    return true;
}

template <typename T>
bool LeadingNumber(const QString& text, T& value) {
    return LeadingNumberIn(text, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), value);
}

// A 16-bit field written as a signed or an unsigned number.
bool LeadingWord(const QString& text, std::int16_t& value) {
    // Accepts -32768 to 65535, the union of both 16-bit ranges.
    std::int32_t number = 0;
    if (!LeadingNumberIn(text, std::numeric_limits<std::int16_t>::min(),
                         std::numeric_limits<std::uint16_t>::max(), number))
        return false;
    // Unsigned values wrap through the 16-bit cast: "65535" is stored as -1, and "-1" also as -1.
    value = static_cast<std::int16_t>(static_cast<std::uint16_t>(number));
    return true;
}

// Maps the first, second or third letter of letters to 0, 1 or 2, in any case and ignoring blanks:
// with "EMD", " m " gives 1. Any other text gives -1.
int LevelFromLetter(const QString& line, const char* letters) {
    const QString letter = line.trimmed().toUpper();
    for (int level = 0; level < 3; ++level)
        if (letter == QLatin1Char(letters[level]))
            return level;
    return -1;
}

// The field types set the accepted range of each number through LeadingNumber: percents are 0 to
// 255, and the point biserial may be negative.
struct ItemAnalysis {
    std::uint16_t students = 0;
    std::uint8_t correct = 0;
    std::uint8_t upper = 0;
    std::uint8_t lower = 0;
    std::int16_t pointBiserial = 0;
    std::array<std::uint8_t, kDOSChoiceCount> choices{};
};

// Exactly ten numbers separated by blanks: students, percent correct, in the upper and in the
// lower 27 % group, point biserial times 100, and the percent who chose A to E.
bool ParseItemAnalysis(const QString& line, ItemAnalysis& analysis) {
    const CFieldTokenizer fields(u' ');
    QString rest = line.trimmed();
    // The field count is checked first, so a line of nine or eleven numbers fails before any
    // number is read.
    if (fields.CountFields(rest) != kItemAnalysisFields)
        return false;
    bool fits = LeadingNumber(fields.NextField(rest), analysis.students) &&
                LeadingNumber(fields.NextField(rest), analysis.correct) &&
                LeadingNumber(fields.NextField(rest), analysis.upper) &&
                LeadingNumber(fields.NextField(rest), analysis.lower) &&
                LeadingNumber(fields.NextField(rest), analysis.pointBiserial);
    // Once one field fails, fits stays false and the remaining choice fields are not parsed.
    for (std::uint8_t& choice : analysis.choices)
        fits = fits && LeadingNumber(fields.NextField(rest), choice);
    return fits;
}

void StoreLastAnalysis(const ItemAnalysis& a, CDOSQuestion& record) {
    record.lastStudents = a.students;
    record.lastPercentCorrect = a.correct;
    record.lastPercentUpper = a.upper;
    record.lastPercentLower = a.lower;
    record.lastPointBiserial = a.pointBiserial;
    record.lastChoicePercent = a.choices;
}

void StoreOverallAnalysis(const ItemAnalysis& a, CDOSQuestion& record) {
    record.allStudents = a.students;
    record.allPercentCorrect = a.correct;
    record.allPercentUpper = a.upper;
    record.allPercentLower = a.lower;
    record.allPointBiserial = a.pointBiserial;
    record.allChoicePercent = a.choices;
}

bool HasBlankOrTab(const QString& line) {
    return line.contains(u' ') || line.contains(u'\t');
}

// Only the letters of the five choices, in either case, and "+".
bool IsChoiceLetterText(const QString& line) {
    for (const QChar c : line) {
        const char16_t upper = c.toUpper().unicode();
        // An empty line passes here; the caller then finds no letters and reports no correct
        // answer.
        if (upper != u'+' && (upper < u'A' || upper >= u'A' + kDOSChoiceCount))
            return false;
    }
    return true;
}

// The number of a question label "n)"; -1 for any other label.
int QuestionNumberOfLabel(const QString& label) {
    // Example: "12)" gives 12, while "A)", ")" and "1a)" give -1. "0)" gives 0, which the caller's
    // numbering check then rejects.
    if (!label.endsWith(u')'))
        return -1;
    const QString digits = label.chopped(1);
    if (digits.isEmpty() || digits.size() > kMaxLabelDigits)
        return -1;
    for (const QChar c : digits)
        if (c < u'0' || c > u'9')
            return -1;
    return digits.toInt();
}

bool BeginsWithDigit(const QString& label) {
    return !label.isEmpty() && label[0] >= u'0' && label[0] <= u'9';
}

// Fill-in and any other type fall to the last case.
int MissingQuestionStatus(int type) {
    switch (type) {
    case dos_type::kTrueFalse:
        return dos_status::kTrueFalseQuestion;
    case dos_type::kMultipleChoice:
        return dos_status::kMultipleChoiceQuestion;
    case dos_type::kMatching:
        return dos_status::kMatchingStimulus;
    case dos_type::kEssay:
        return dos_status::kEssayQuestion;
    default:
        return dos_status::kFillInQuestion;
    }
}

} // namespace

// The result is the list position plus one, so TF gives 1 and FI gives 5, which keeps 0 free for
// no type.
int DOSQuestionTypeFromText(const QString& text) {
    static const char* const kTypes[] = {"TF", "MC", "MT", "ES", "FI"};
    const QString type = text.trimmed().toUpper();
    for (int k = 0; k < 5; ++k)
        if (type == QLatin1String(kTypes[k]))
            return k + 1;
    return 0;
}

// ---- CDOSTextLineFile ----

platform::ReadOpen CDOSTextLineFile::Open(const QString& path) {
    // The member takes the file only on success; after a failure an earlier open file stays in
    // place.
    auto file = std::make_unique<QFile>(platform::ResolveFilePath(path));
    const platform::ReadOpen opened = platform::OpenForReading(*file);
    if (opened == platform::ReadOpen::Ok)
        file_ = std::move(file);
    return opened;
}

bool CDOSTextLineFile::AtEnd() const {
    // A reader without a file counts as at its end, so ReadLine returns End.
    return !file_ || file_->atEnd();
}

CDOSTextLineFile::Line CDOSTextLineFile::ReadLine(QString& line) {
    line.clear();
    if (AtEnd())
        return Line::End;
    // In pieces, so that a short line costs no more than its length.
    constexpr qint64 kPiece = 4096;
    QByteArray bytes;
    // Pieces are read until one ends in LF; an empty piece means the end of the file or a read
    // error and stops the loop.
    while (!bytes.endsWith('\n')) {
        const QByteArray piece = file_->readLine(kPiece);
        if (piece.isEmpty())
            break;
        bytes += piece;
        // The extra two bytes leave room for the CR LF after a line of the full length.
        if (bytes.size() > kMaxLineBytes + 2)
            return Line::Unreadable; // longer than any line of a text item bank
    }
    // Not at the end, yet nothing read, so this is a read error rather than an empty line.
    if (bytes.isEmpty())
        return Line::Unreadable;
    // LF is removed before CR, so both CR LF and a lone LF end a line.
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    line = platform::DecodeCp1252(bytes);
    return Line::Read;
}

qint64 CDOSTextLineFile::Position() const {
    return file_ ? file_->pos() : 0;
}

// Without a file, Seek does nothing and Position reports 0.
void CDOSTextLineFile::Seek(qint64 position) {
    if (file_)
        file_->seek(position);
}

// ---- CDOSLayoutFile ----

int CDOSLayoutFile::Open(const QString& path) {
    // An open failure returns the same status as a reader that is already open, after the message.
    if (IsOpen())
        return dos_status::kTextAlreadyOpen;
    if (!OpenOrReport(file_, path))
        return dos_status::kTextAlreadyOpen;
    QString first;
    // The first line must be exactly two equal characters: "##" makes "##" the section marker and
    // "#" the part marker.
    if (file_.ReadLine(first) != CDOSTextLineFile::Line::Read || first.size() != 2 || first[0] != first[1]) {
        file_.Close();
        return dos_status::kNotATextItemBank;
    }
    sectionMarker_ = first;
    partMarker_ = first.left(1);
    // The file is rewound so that ReadQuestion reads the first line again as the first question's
    // section marker.
    file_.Seek(0);
    return status::kOk;
}

void CDOSLayoutFile::Close() {
    file_.Close();
}

bool CDOSLayoutFile::IsPartMarker(const QString& line) const {
    // The comparison ignores case, so markers made of letters match in either case.
    return line.compare(partMarker_, Qt::CaseInsensitive) == 0;
}

bool CDOSLayoutFile::IsMarker(const QString& line) const {
    return IsPartMarker(line) || line.compare(sectionMarker_, Qt::CaseInsensitive) == 0;
}

// The noted position is restored for any other line, at the end of the file and for an unreadable
// line, so nothing is consumed unless a part marker was read.
bool CDOSLayoutFile::NextIsPartMarker() {
    const qint64 before = file_.Position();
    QString line;
    if (file_.ReadLine(line) == CDOSTextLineFile::Line::Read && IsPartMarker(line))
        return true;
    file_.Seek(before);
    return false;
}

// Either marker ends a part and is left for the next read. Example: "x", "y" then the part marker
// give "x\r\ny" with lineCount 2. At the end of the file the part ends with success, possibly with
// no lines.
int CDOSLayoutFile::ReadPart(QString& text, int& lineCount) {
    text.clear();
    lineCount = 0;
    for (;;) {
        const qint64 before = file_.Position();
        QString line;
        switch (file_.ReadLine(line)) {
        case CDOSTextLineFile::Line::End:
            return status::kOk;
        case CDOSTextLineFile::Line::Unreadable:
            return dos_status::kUnreadableLine;
        case CDOSTextLineFile::Line::Read:
            break;
        }
        if (IsMarker(line)) {
            file_.Seek(before);
            return status::kOk;
        }
        if (lineCount > 0)
            text += kLineBreak;
        text += line;
        ++lineCount;
    }
}

// Any line other than the section marker where a question should start, a part marker included,
// ends the questions.
int CDOSLayoutFile::ReadQuestion(CDOSQuestion& record) {
    QString line;
    const CDOSTextLineFile::Line marker = file_.ReadLine(line);
    if (marker == CDOSTextLineFile::Line::Unreadable)
        return dos_status::kUnreadableLine;
    if (marker == CDOSTextLineFile::Line::End || line.compare(sectionMarker_, Qt::CaseInsensitive) != 0)
        return dos_status::kEndOfQuestions;
    if (file_.ReadLine(line) != CDOSTextLineFile::Line::Read)
        return dos_status::kQuestionTypeLine;
    const int type = DOSQuestionTypeFromText(line);
    if (type == 0)
        return dos_status::kInvalidQuestionType;
    record.type = static_cast<std::uint8_t>(type);
    if (const int status = ReadAnswerLine(record); status != status::kOk)
        return status;
    return ReadParts(record);
}

// The answer line is read for every type; which line counts as valid depends on the type set by
// the type line.
int CDOSLayoutFile::ReadAnswerLine(CDOSQuestion& record) {
    QString line;
    const bool read = file_.ReadLine(line) == CDOSTextLineFile::Line::Read;
    switch (record.type) {
    case dos_type::kTrueFalse:
        if (!read)
            return dos_status::kTrueFalseAnswer;
        // A true-false answer is at most one character, with no blank or tab.
        if (line.size() >= 2 || HasBlankOrTab(line))
            return dos_status::kInvalidAnswerChoice;
        if (line.isEmpty())
            return dos_status::kNoCorrectAnswer;
        // Only an upper-case "T" gives 1; every other single character, "t" and "F" included,
        // gives 2.
        record.correctAnswer = line == QLatin1String("T") ? 1 : 2;
        return status::kOk;
    case dos_type::kMultipleChoice: {
        if (!read)
            return dos_status::kMultipleChoiceAnswer;
        if (HasBlankOrTab(line) || !IsChoiceLetterText(line))
            return dos_status::kInvalidAnswerChoice;
        const std::uint8_t letters = ParseAnswerLetterSet8(line);
        // The no-separator flag is masked out, so a set holding only that flag counts as having no
        // correct answer.
        if ((letters & ~kNoSeparatorFlag8) == 0)
            return dos_status::kNoCorrectAnswer;
        record.correctAnswer = letters;
        return status::kOk;
    }
    case dos_type::kMatching:
        // Matching, essay and fill-in questions keep their answer elsewhere, so their answer line
        // must be empty.
        return read && line.isEmpty() ? status::kOk : dos_status::kMatchingStimulus;
    case dos_type::kEssay:
        return read && line.isEmpty() ? status::kOk : dos_status::kEssayQuestion;
    default:
        return read && line.isEmpty() ? status::kOk : dos_status::kFillInQuestion;
    }
}

// A part marker must come before the question text, and the text needs at least one line; choices
// may be empty.
int CDOSLayoutFile::ReadParts(CDOSQuestion& record) {
    if (!NextIsPartMarker())
        return dos_status::kNoLineSeparator;
    int lineCount = 0;
    if (ReadPart(record.text, lineCount) != status::kOk || lineCount == 0)
        return dos_status::kNoQuestionContent;

    record.choices.clear();
    // Choices are taken while part markers follow, up to the choice count. With fewer choices the
    // question ends there, with no explanation or field lines.
    while (record.choices.size() < kDOSChoiceCount && NextIsPartMarker()) {
        QString choice;
        if (ReadPart(choice, lineCount) != status::kOk)
            return dos_status::kChoiceSection;
        record.choices << choice;
    }
    // Explanation and field lines are read only after a full set of choices.
    if (record.choices.size() < kDOSChoiceCount || !NextIsPartMarker())
        return status::kOk;
    if (ReadPart(record.explanation, lineCount) != status::kOk)
        return dos_status::kAnswerExplanation;
    if (!NextIsPartMarker())
        return status::kOk;
    return ReadFieldLines(record);
}

// A marker where a field line should be is put back, so the next question's section marker stays
// for the next ReadQuestion.
int CDOSLayoutFile::ReadFieldLine(QString& line, int status) {
    const qint64 before = file_.Position();
    if (file_.ReadLine(line) != CDOSTextLineFile::Line::Read)
        return status;
    if (IsMarker(line)) {
        file_.Seek(before);
        return status;
    }
    return status::kOk;
}

int CDOSLayoutFile::ReadFieldLines(CDOSQuestion& record) {
    using namespace dos_status;
    QString line;
    if (ReadFieldLine(line, kReference) != status::kOk)
        return kReference;
    record.reference = line;
    // The figure number may be written signed or unsigned; see LeadingWord.
    if (ReadFieldLine(line, kFigureNumber) != status::kOk || !LeadingWord(line, record.figureNumber))
        return kFigureNumber;
    if (ReadFieldLine(line, kFigureLineNumber) != status::kOk ||
        !LeadingNumber(line, record.figureLineNumber))
        return kFigureLineNumber;
    if (ReadFieldLine(line, kBlankLinesBefore) != status::kOk ||
        !LeadingNumber(line, record.blankLinesBefore))
        return kBlankLinesBefore;
    if (ReadFieldLine(line, kBlankLinesAfter) != status::kOk || !LeadingNumber(line, record.blankLinesAfter))
        return kBlankLinesAfter;
    if (ReadFieldLine(line, kDifficulty) != status::kOk)
        return kDifficulty;
    // The difficulty letter is not checked: text other than E, M or D stores -1. The
    // discrimination line below works the same way.
    record.difficultyLevel = LevelFromLetter(line, "EMD");
    if (ReadFieldLine(line, kDiscrimination) != status::kOk)
        return kDiscrimination;
    record.discriminationLevel = LevelFromLetter(line, "LMH");
    // One trimmed line is stored for each category kind, and none may be missing or a marker.
    for (int k = 0; k < kDOSCategoryKinds; ++k) {
        if (ReadFieldLine(line, kCategoryList) != status::kOk)
            return kCategoryList;
        record.categoryLines[k] = line.trimmed();
    }
    ItemAnalysis analysis;
    if (ReadFieldLine(line, kLastItemAnalysis) != status::kOk || !ParseItemAnalysis(line, analysis))
        return kLastItemAnalysis;
    StoreLastAnalysis(analysis, record);
    analysis = {};
    if (ReadFieldLine(line, kOverallItemAnalysis) != status::kOk || !ParseItemAnalysis(line, analysis))
        return kOverallItemAnalysis;
    StoreOverallAnalysis(analysis, record);
    if (ReadFieldLine(line, kDateLastUsed) != status::kOk || !LeadingWord(line, record.dateLastUsed))
        return kDateLastUsed;
    return status::kOk;
}

// ---- CDOSOptionIIFile ----

int CDOSOptionIIFile::Open(const QString& path) {
    // A failed open returns the plain layout's already-open status, not this reader's.
    if (IsOpen())
        return dos_status::kOptionIIAlreadyOpen;
    if (!OpenOrReport(file_, path))
        return dos_status::kTextAlreadyOpen;
    QString first;
    type_ = file_.ReadLine(first) == CDOSTextLineFile::Line::Read ? DOSQuestionTypeFromText(first) : 0;
    if (type_ == 0) {
        file_.Close();
        return dos_status::kNotATextItemBank;
    }
    // Numbering restarts with each file, so the first question must be "1)".
    lastNumber_ = 0;
    return status::kOk;
}

void CDOSOptionIIFile::Close() {
    file_.Close();
}

CDOSOptionIIFile::BlockRead CDOSOptionIIFile::ReadBlock(Block& block) {
    using Line = CDOSTextLineFile::Line;
    QString line;
    Line read;
    // blockStart_ is updated for each empty line skipped, so it ends at the block's first line.
    // ReadMultipleChoices seeks back to it to return a block.
    do { // empty lines before a block belong to no block
        blockStart_ = file_.Position();
        read = file_.ReadLine(line);
    } while (read == Line::Read && line.isEmpty());
    if (read == Line::End)
        return BlockRead::End;
    // A single-character first line cannot hold a label and text, so it is taken as damage.
    if (read == Line::Unreadable || line.size() == 1)
        return BlockRead::Bad;

    // The label is the text before the first blank: "12) What is" gives label "12)" and body "
    // What is". The leading blank goes with the trim below.
    block.label = line.section(u' ', 0, 0);
    QString body = line.mid(block.label.size());
    for (;;) {
        const qint64 before = file_.Position();
        read = file_.ReadLine(line);
        if (read == Line::End)
            break;
        if (read == Line::Unreadable)
            return BlockRead::Bad;
        // An empty line adds a line break to the block; a line not starting with two blanks starts
        // the next block.
        if (line.isEmpty()) {
            body += kLineBreak;
        } else if (line.startsWith(QLatin1String("  "))) {
            // Lines longer than four characters drop their first four and begin a new line: "
            // Paris" adds CR LF then "Paris". Shorter indented lines are added as they are, with
            // no break.
            body += line.size() > 4 ? kLineBreak + line.mid(4) : line;
        } else {
            file_.Seek(before); // the next block's first line
            break;
        }
    }
    // Trimming removes the label's blank and the trailing breaks of empty lines at the block's
    // end.
    block.text = body.trimmed();
    return BlockRead::Read;
}

int CDOSOptionIIFile::ReadQuestion(CDOSQuestion& record) {
    // type_ is 0 until Open succeeds, so reading from a reader never opened gives the invalid-type
    // status.
    if (type_ < dos_type::kTrueFalse || type_ > dos_type::kFillIn)
        return dos_status::kInvalidQuestionType;
    Block question;
    switch (ReadBlock(question)) {
    case BlockRead::End:
        return dos_status::kEndOfQuestions;
    case BlockRead::Bad:
        return MissingQuestionStatus(type_);
    case BlockRead::Read:
        break;
    }
    const int number = QuestionNumberOfLabel(question.label);
    // Numbers must run on by one: after "4)" only "5)" is accepted. lastNumber_ moves on only for
    // an accepted number.
    if (number < 0 || number != lastNumber_ + 1)
        return dos_status::kQuestionNumber;
    lastNumber_ = number;
    record.type = static_cast<std::uint8_t>(type_);
    record.text = question.text;
    record.choices.clear();

    if (type_ == dos_type::kMultipleChoice)
        return ReadMultipleChoices(record);

    Block answer;
    const BlockRead read = ReadBlock(answer);
    // The answer block must be labelled "*)", in any case.
    const bool isAnswer = read == BlockRead::Read && answer.label.toUpper() == kAnswerLabel;
    switch (type_) {
    case dos_type::kTrueFalse:
        if (read == BlockRead::End)
            return dos_status::kNoCorrectAnswer;
        if (!isAnswer || answer.text.size() != 1)
            return dos_status::kTrueFalseAnswer;
        // As in the plain layout, only "T" gives 1; any other single character gives 2.
        record.correctAnswer = answer.text == QLatin1String("T") ? 1 : 2;
        return status::kOk;
    case dos_type::kMatching:
        if (!isAnswer)
            return dos_status::kMatchingResponse;
        // A matching question's response is kept as its only choice.
        record.choices << answer.text;
        return status::kOk;
    case dos_type::kEssay:
        if (!isAnswer)
            return dos_status::kEssayAnswer;
        record.explanation = answer.text;
        return status::kOk;
    default:
        if (!isAnswer)
            return dos_status::kFillInAnswer;
        record.explanation = answer.text;
        return status::kOk;
    }
}

// Choices must be labelled "A)", "B)" ... in order, or "*)" for a correct one, which also takes
// its place in the order. Example: "A)", "*)", "C)" give correct = 2, bit 1 for B. Several "*)"
// blocks set several bits.
int CDOSOptionIIFile::ReadMultipleChoices(CDOSQuestion& record) {
    std::uint8_t correct = 0;
    // At most the choice count of blocks are taken; a further block is left for the next question.
    for (int position = 0; position < kDOSChoiceCount; ++position) {
        Block choice;
        const BlockRead read = ReadBlock(choice);
        // The end of the file is accepted after the first choice, but not before any choice.
        if (read == BlockRead::End && position > 0)
            break;
        if (read != BlockRead::Read)
            return dos_status::kChoiceSection;
        // A label starting with a digit belongs to the next question; seeking back to its first
        // line leaves it for the next ReadQuestion.
        if (BeginsWithDigit(choice.label)) { // the next question
            file_.Seek(blockStart_);
            break;
        }
        const QString label = choice.label.toUpper();
        if (label == kAnswerLabel)
            correct |= static_cast<std::uint8_t>(1u << position);
        else if (label != QString(QChar(u'A' + position)) + u')')
            return dos_status::kAnswerChoiceLabel;
        record.choices << choice.text;
    }
    if (correct == 0)
        return dos_status::kNoCorrectAnswer;
    record.correctAnswer = correct;
    return status::kOk;
}
