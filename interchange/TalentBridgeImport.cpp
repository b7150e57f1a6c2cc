/*
 * Imports a .TB file, which holds two RTF documents one after the other: numbered multiple-choice
 * questions with lettered choices, then an answer key numbered the same way. ImportTest checks the
 * size, sets font sizes and runs BeginReading to refuse a bad layout before anything is created.
 * It then makes an item bank and objective, and ReadQuestions walks the questions with
 * ReadNextQuestion (passage, text, key letter, choices), storing each at once. Pictures are cut
 * out in that first pass; when the text has any, ProcessImages finds each stored question again in
 * fileText_ and writes its text and choices back with the pictures. The reading state (scan_,
 * number_, keyPosition_, passages_) is shared by these steps and reset by BeginReading.
 */
#include "interchange/TalentBridgeImport.h"

#include "database/MidItemBankEx.h"
#include "database/QuestionTables.h"
#include "interchange/ImportViews.h"
#include "model/ItemBank.h"
#include "model/Question.h"
#include "model/RecordLists.h"
#include "model/SelectionCriteria.h"
#include "platform/Services.h"
#include "richtext/rtf/RtfText.h"
#include "system/BankSystem.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace {

// "{\rtf1" is 6 characters long, which BeginReading steps past to find the second document's
// header.
const QString kRtfStart = QStringLiteral("{\\rtf1");
const QString kPicture = QStringLiteral("{\\pict");
const QString kPar = QStringLiteral("\\par");
const QString kPard = QStringLiteral("\\pard");
const QString kNoText = QStringLiteral("No text was specified");
// In the question document this picks the bold numbering style; after the second header it picks
// the bold form of the answer key.
const QString kBoldKeyOne = QStringLiteral("{\\b 1.}\\tab");
const QString kPlainKeyOne = QStringLiteral("1.\\b0\\tab\\b ");
// Passage markers looked for before a question, one per numbering style; ReadPassage picks one by
// bold_.
const QString kBoldPassage = QStringLiteral("\\sb");
const QString kPlainPassage = QStringLiteral("\\par\\pard\\s0\\ql\\widctlpar\\f1\\");

// %1 is the count of examined questions. The next two messages get the question number and a code
// (2 to 6) telling which step found the span too long.
const QString kQuestionTooLarge = QStringLiteral(
    "The combined size of the text and image in item #%1\nis too large (greater than 524,288 "
    "characters).\nThe "
    "file size of the graphic may be too large and \ncannot be inserted.  This is due to Web rendering "
    "\nlimitations when used with Exambry Online.\n\nExambry uses BMP (Bitmap) image files which "
    "cannot\nexceed "
    "512KB.  Other supported types (JPG, GIF, and TIF)\nare smaller than BMP but become larger after "
    "conversion.\n\nHint: JPG files with combined height and width demensions\nof less than 850 pixels will "
    "usually result in a BMP file\nof 512KB or less.  For example, a 500x342 JPG image has\ncombined "
    "dememsions "
    "of (500+342 = 842) pixels and will\nusually convert into a BMP near 500KB in size.  Note "
    "that\nallowable "
    "demensions for GIF files might be higher\ndepending on their color depth.");
const QString kSpanTooLarge = QStringLiteral(
    "The combined size of the text and image in item #%1\nis too large (greater than 524,288 "
    "characters).\nPlease try adjusting it in Talent Bridge or\nselect a different question and "
    "re-import.(%2)");
const QString kChoiceTooLarge = QStringLiteral(
    "The combined size of the text and image in an item \nis too large (greater than 524,288 "
    "characters).\nPlease try adjusting it in Talent Bridge or\nselect a different question and "
    "re-import.(6)");

// Shows the text with an OK button and gives back status, so a failure is reported and returned in
// one statement; callers pass 0 for warnings after which the import goes on.
int Message(const QString& text, int status) {
    platform::Prompt().Ok(text, platform::PromptIcon::None);
    return status;
}

// Where the numbered markers stand in the text ("{\b N.}\tab" in the bold style, "N.\b0\tab" in
// the plain one), so that the first marker of a number at or after a position is a look-up rather
// than a search through the text. It finds what a search for the marker's text finds: in the plain
// style the marker of 2 stands inside that of 12 as well.
class NumberMarkers {
public:
    // Every tail is found, and the digits just before it are read backwards. In the bold style
    // only a digit run directly preceded by "{\b " counts, at the brace's position. In the plain
    // style each suffix of the run is a number of its own at its first digit, so "12.\b0\tab"
    // gives 12 at the "1" and 2 at the "2". Tails are met in text order, so each number's
    // positions are pushed in increasing order, which First's binary search needs.
    NumberMarkers(const QString& text, bool bold) {
        const QString tail = bold ? QStringLiteral(".}\\tab") : QStringLiteral(".\\b0\\tab");
        const QString head = QStringLiteral("{\\b ");
        for (qsizetype end = text.indexOf(tail); end >= 0; end = text.indexOf(tail, end + 1)) {
            qsizetype first = end;
            while (first > 0 && IsDigit(text[first - 1]))
                --first;
            if (bold) {
                if (first >= head.size() &&
                    QStringView(text).sliced(first - head.size(), head.size()) == head)
                    Add(text, first, end, first - head.size());
                continue;
            }
            // std::max keeps the suffixes to at most kMaxDigits digits; Add skips those starting
            // with 0.
            for (qsizetype start = std::max(first, end - kMaxDigits); start < end; ++start)
                Add(text, start, end, start);
        }
    }

    // The first marker of the number starting at or after `from` and before `limit`, or -1.
    int First(int number, int from, int limit) const {
        const auto found = positions_.find(number);
        if (found == positions_.end())
            return -1;
        // lower_bound finds the first position at or after from, and one at or past limit gives
        // -1. Example: positions {40, 900} with from 100 give -1 for limit 800 and 900 for limit
        // 1000.
        const auto at = std::lower_bound(found->second.begin(), found->second.end(), from);
        return at != found->second.end() && *at < limit ? *at : -1;
    }

private:
    // Nine digits keep every number below 1,000,000,000, inside int.
    static constexpr qsizetype kMaxDigits = 9;

    static bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

    // The digits [first, end) as a number written without leading zeros, at `position`.
    void Add(const QString& text, qsizetype first, qsizetype end, qsizetype position) {
        // An empty run, a run longer than kMaxDigits or one starting with 0 is no question number,
        // so "07." is not taken as 7.
        if (first == end || end - first > kMaxDigits || text[first] == u'0')
            return;
        int number = 0;
        for (qsizetype i = first; i < end; ++i)
            number = number * 10 + (text[i].unicode() - u'0');
        positions_[number].push_back(static_cast<int>(position));
    }

    std::unordered_map<int, std::vector<int>> positions_;
};

bool HasLetterOrDigit(const QString& text) {
    for (const QChar c : text)
        if (c.isLetterOrNumber())
            return true;
    return false;
}

// Where the picture group that holds the position ends (after its first "}"), or -1 when the
// position lies in none of the segment's groups.
int PictureGroupEnd(const QString& text, int from, int position) {
    // Groups are tried in text order from `from`, each taken to close at the first "}" after its
    // "{\pict". A group still open at the end of the text makes all the rest of the text the
    // group.
    int group = static_cast<int>(text.indexOf(kPicture, from));
    while (group >= 0 && group < position) {
        const int close = static_cast<int>(text.indexOf(u'}', group));
        if (close < 0)
            return static_cast<int>(text.size());
        if (position < close)
            return close + 1;
        group = static_cast<int>(text.indexOf(kPicture, close));
    }
    return -1;
}

bool HasPictureBetween(const QString& text, int from, int to) {
    // Only a "{\pict" that starts inside [from, to) counts; a group starting before from and
    // running into the range does not.
    const int at = static_cast<int>(text.indexOf(kPicture, from));
    return at >= 0 && at < to;
}

// A passage leads its question in the same document, two line breaks before it: two documents one
// after the other would show only the first.
QString LeadWithPassage(const QString& passage, const QString& body) {
    return passage.isEmpty() ? body : passage + QStringLiteral("\\par\\par ") + body;
}

} // namespace

CTalentBridgeImport::CTalentBridgeImport(IImportViews* views, CBankSystem* system, IRtfConversion* conversion)
    : CTestImporter(system, conversion), views_(views) {}

CTalentBridgeImport::~CTalentBridgeImport() = default;

// Both markers share one form, and only bold_, set by DetectNumberingStyle, decides it. Example:
// 12 gives "{\b 12.}\tab" in the bold style and "12.\b0\tab" in the plain one.
QString CTalentBridgeImport::FormatQuestionMarker(int number) const {
    return bold_ ? QStringLiteral("{\\b %1.}\\tab").arg(number) : QStringLiteral("%1.\\b0\\tab").arg(number);
}

QString CTalentBridgeImport::FormatChoiceMarker(QChar letter) const {
    return bold_ ? QStringLiteral("{\\b %1.}\\tab").arg(letter) : QStringLiteral("%1.\\b0\\tab").arg(letter);
}

// One bit per letter, from A (1) to P (32768). Any other character, including the null one of an
// unread key letter, gives 0. Example: C gives 1 << 2 = 4.
int CTalentBridgeImport::AnswerCode(QChar letter) {
    return letter >= u'A' && letter <= u'P' ? 1 << (letter.unicode() - u'A') : 0;
}

// Padded to three digits: 7 gives "Question: 007", while 1234 keeps all four digits.
QString CTalentBridgeImport::QuestionName(int number) {
    return QStringLiteral("Question: %1").arg(number, 3, 10, QChar(u'0'));
}

int CTalentBridgeImport::FindBefore(const QString& text, const QString& what, int from, int limit) const {
    // Only the stretch where a match can start before the limit is searched.
    const qsizetype begin = std::max(from, 0);
    // A match starts before limit only when it ends by limit + size - 1, so the searched stretch
    // stops there. Example: limit 100 and a 10-character marker search up to 109, which takes a
    // match at 99 and refuses one at 100.
    const qsizetype end = std::min<qsizetype>(text.size(), qsizetype(limit) + what.size() - 1);
    if (begin >= end)
        return -1;
    const qsizetype at = QStringView(text).sliced(begin, end - begin).indexOf(what);
    return at < 0 ? -1 : static_cast<int>(begin + at);
}

// Copies the segment without its picture groups, each ending at its first "}". A group left open
// drops the rest of the segment.
QString CTalentBridgeImport::WithoutPictures(const QString& segment) {
    QString result;
    int position = 0;
    for (;;) {
        const int group = static_cast<int>(segment.indexOf(kPicture, position));
        if (group < 0) {
            result += segment.mid(position);
            return result;
        }
        result += segment.mid(position, group - position);
        const int close = static_cast<int>(segment.indexOf(u'}', group));
        if (close < 0)
            return result;
        position = close + 1;
        // A space is put where a group stood unless a control word or a space follows, so the
        // words on its two sides stay apart.
        if (position < segment.size() && segment[position] != u'\\' && segment[position] != u' ')
            result += u' ';
    }
}

// --- The reading loop ------------------------------------------------------------------------------

int CTalentBridgeImport::BeginReading(const QString& text) {
    // Both documents must be present. The questions lie in [firstHeader_, secondHeader_) and the
    // answer key after secondHeader_, and each search below keeps to one of the two.
    firstHeader_ = static_cast<int>(text.indexOf(kRtfStart));
    if (firstHeader_ < 0)
        return Message(QStringLiteral("Invalid format.  Could not find  {\\rtf1  string in .TB file."),
                       kFormatError);
    secondHeader_ = static_cast<int>(text.indexOf(kRtfStart, firstHeader_ + 6));
    if (secondHeader_ < 0)
        return Message(QStringLiteral("Invalid format.  Could not find second  rtf1  string in .TB file."),
                       kFormatError);
    // The key is read from its start, and keyPosition_ then moves to each entry read, so the
    // entries are taken in order.
    keyPosition_ = secondHeader_;
    if (DetectNumberingStyle(text) != 0)
        return kFormatError;
    // The key's form is judged apart from the questions' style: it is bold when "{\b 1.}\tab"
    // occurs after the second header.
    keyBoldForm_ = text.indexOf(kBoldKeyOne, secondHeader_) >= 0;
    // The reading state is reset here, so after ImportTest's early check ReadQuestions starts
    // afresh from question 1.
    scan_ = firstHeader_;
    number_ = 1;
    examined_ = 0;
    firstQuestion_ = true;
    previousQuestion_ = -1;
    passages_.clear();
    return 0;
}

int CTalentBridgeImport::DetectNumberingStyle(const QString& text) {
    // The question style is judged from the question document alone: bold if "{\b 1.}\tab" occurs
    // in it, else plain if "1.\b0\tab" does.
    const QString questions = text.left(secondHeader_);
    if (questions.contains(kBoldKeyOne))
        bold_ = true;
    else if (questions.contains(QStringLiteral("1.\\b0\\tab")))
        bold_ = false;
    else
        return Message(QStringLiteral("Could not determine the format of the .TB file."), kFormatError);

    const NumberMarkers boldMarkers(text, true);
    const NumberMarkers plainMarkers(text, false);
    const int end = static_cast<int>(text.size());
    // keys counts the numbers 1, 2, ... that have a key entry in either style after the second
    // header, stopping at the first one missing.
    int keys = 0;
    while (boldMarkers.First(keys + 1, secondHeader_, end) >= 0 ||
           plainMarkers.First(keys + 1, secondHeader_, end) >= 0)
        ++keys;
    const NumberMarkers& markers = bold_ ? boldMarkers : plainMarkers;
    // The question document must hold exactly those numbers in its own style. Counting up to keys
    // + 1 lets a question past the last key count too: with 3 keys, questions 1 to 4 give 4 and
    // the import is refused.
    int found = 0;
    for (int number = 1; number <= keys + 1; ++number)
        if (markers.First(number, 0, secondHeader_) >= 0)
            ++found;
    if (found != keys)
        return Message(QStringLiteral("The format of the questions varies.  Can't import the test."),
                       kFormatError);

    // Each question needs its "A." choice marker followed by a space, after its number and before
    // the next question's number (or the question document's end for the last). ChoiceText relies
    // on that space when it skips it.
    const QString firstChoice = FormatChoiceMarker(u'A') + u' ';
    for (int number = 1; number <= keys; ++number) {
        const int at = markers.First(number, 0, secondHeader_);
        const int next = at < 0          ? -1
                         : number < keys ? markers.First(number + 1, at, secondHeader_)
                                         : static_cast<int>(questions.size());
        const int choice = at < 0 ? -1 : static_cast<int>(questions.indexOf(firstChoice, at));
        if (at < 0 || choice < 0 || next < 0 || choice >= next)
            return Message(QStringLiteral("The format of the choices varies.  Can't import the test."),
                           kFormatError);
    }
    return 0;
}

// Keeps the item bank and objective for MakeQuestion and AddQuestionsToItemBank, then reads until
// ReadNextQuestion finds no next number. Nothing here removes the questions stored before a
// failure.
int CTalentBridgeImport::ReadQuestions(const QString& text, CItemBank& itemBank, CObjective& objective) {
    itemBank_ = &itemBank;
    objective_ = &objective;
    platform::ProgressScope progress(QStringLiteral("Examining Talent Bridge question %1...").arg(1));
    if (BeginReading(text) != 0)
        return kFormatError;
    for (;;) {
        progress.SetText(QStringLiteral("Examining Talent Bridge question %1...").arg(examined_ + 1));
        Read read;
        const int status = ReadNextQuestion(text, read);
        if (status == kFormatError)
            return kFormatError;
        if (status == 0)
            break;
        // A question that cannot be stored ends the import: no test is made from part of the file.
        std::unique_ptr<CQuestion> question = MakeQuestion(read);
        if (!AddQuestionsToItemBank(*question))
            return kFormatError;
    }
    // The question view is pointed at the new objective; ImportTest's list reload later uses these
    // criteria.
    GetSystem()->GetQuestionViewCriteria().SetObjectiveId(objective.GetObjectiveIndex());
    return 0;
}

// Gives 1 with read filled, 0 when number_ has no marker before the second header, and
// kFormatError after a message. examined_ counts every attempt, including the last failed one, and
// numbers the item in size messages.
int CTalentBridgeImport::ReadNextQuestion(const QString& text, Read& read) {
    ++examined_;
    const QString marker = FormatQuestionMarker(number_);
    const int position = FindBefore(text, marker, scan_, secondHeader_);
    if (position < 0)
        return 0;
    // The question's paragraph runs to the first "\pard" after its number, and its pictures are
    // looked for there only.
    const int end = FindControlWord(text, kPard, position);
    if (end < 0)
        return Message(QStringLiteral("Invalid format.  Could not read the question from the .TB file."),
                       kFormatError);
    const bool hasPicture = HasPictureBetween(text, position, end);

    QString passage;
    if (ReadPassage(text, position, passage) != 0)
        return kFormatError;
    // One passage, possibly empty, is kept per question in order, so passages_[i] belongs to
    // question i + 1 when ProcessImages rebuilds its text.
    passages_.append(passage);
    read.number = number_;
    read.text = BuildQuestionText(text, position, end, hasPicture, passage);
    QChar letter;
    if (ReadAnswerLetter(text, number_, letter) != 0)
        return kFormatError;
    read.answer = AnswerCode(letter);

    // With pictures the next search resumes at the "\pard"; otherwise it resumes just past this
    // question's marker. ReadChoices also starts from here, so choices are looked for after the
    // number.
    scan_ = hasPicture ? end : position + static_cast<int>(marker.size());
    // previousQuestion_ bounds the next question's passage search, so it cannot take a passage
    // from before this question.
    previousQuestion_ = position;
    // number_ is raised before ReadChoices, which gets it as the number of the next question, the
    // one that ends this question's choices.
    ++number_;
    if (ReadChoices(text, read, number_) != 0)
        return kFormatError;
    firstQuestion_ = false;
    return 1;
}

// Looks back from the question for the last passage marker after the previous question (or the
// first header, for question 1). The passage is the text after the first space past that marker,
// up to the next "\par". No passage is taken, with status 0, when no marker is found. The same
// holds when the plain style's text from "\widctlpar" to the question has no letter or digit, when
// a picture lies in between, or when the paragraph runs past the question's position.
int CTalentBridgeImport::ReadPassage(const QString& text, int questionPosition, QString& passage) {
    const QString& marker = bold_ ? kBoldPassage : kPlainPassage;
    const int lower = firstQuestion_ ? firstHeader_ : previousQuestion_;
    // The marker must start at least its own length before the question's marker; too near the
    // text's start there is no room and no passage.
    const int from = questionPosition - static_cast<int>(marker.size());
    if (from < 0)
        return 0;
    // The bold style's marker is a control word of its own ("\sb120"), not the start of a longer
    // one such as the stylesheet's "\sbasedon"; the plain style's marker is a run of words.
    const int candidate =
        bold_ ? FindLastControlWord(text, marker, from, lower) : FindLastAfter(text, marker, from, lower);
    if (candidate < 0)
        return 0;
    if (!bold_) {
        const int start = static_cast<int>(text.indexOf(QStringLiteral("\\widctlpar"), candidate));
        if (start < 0 || start >= questionPosition)
            return 0;
        const QString words = RtfToPlainText(QStringLiteral("{\\rtf1\\ansi ") +
                                             text.mid(start, questionPosition - start) + QStringLiteral("}"));
        if (!HasLetterOrDigit(words))
            return 0;
    }
    if (HasPictureBetween(text, candidate, questionPosition))
        return 0;
    const int blank = static_cast<int>(text.indexOf(u' ', candidate));
    const int end = blank < 0 ? -1 : FindControlWord(text, kPar, blank + 1);
    if (end < 0)
        return Message(QStringLiteral("Invalid format.  Could not read the text from the .TB file."),
                       kFormatError);
    // A paragraph that runs into the question is the question's own, not a passage before it.
    if (end > questionPosition)
        return 0;
    // blank + 1 skips the space after the control words, and the closing "\par" is left out.
    passage = text.mid(blank + 1, end - blank - 1);
    return 0;
}

QString CTalentBridgeImport::BuildQuestionText(const QString& text, int questionPosition, int questionEnd,
                                               bool hasPicture, const QString& passage) {
    // A paragraph longer than kMaxSpan is reported with examined_ as the item number and stored as
    // kNoText; the import goes on.
    if (questionEnd - questionPosition > kMaxSpan) {
        Message(kQuestionTooLarge.arg(examined_), 0);
        return kNoText;
    }
    // The segment without the question's number, which the test numbers itself.
    const int start = questionPosition + static_cast<int>(FormatQuestionMarker(number_).size());
    // The four characters just before the "\pard" are left out as well. qMax keeps the length from
    // going negative when the paragraph is shorter than that.
    QString segment = text.mid(start, qMax(0, questionEnd - 4 - start));
    if (hasPicture)
        segment = WithoutPictures(segment);
    const QString built = NormalizeRtf(QStringLiteral("{") + GetRtfHeader() +
                                       LeadWithPassage(passage, segment) + QStringLiteral("}"));
    // A text whose first kMaxSpan plain characters, passage included, hold no letter or digit is
    // stored as kNoText.
    if (!HasLetterOrDigit(rtf::RtfToPlainText(built).left(kMaxSpan)))
        return kNoText;
    return built;
}

int CTalentBridgeImport::ReadAnswerLetter(const QString& text, int number, QChar& letter) {
    // A missing entry is a format error. An entry without a readable letter gives the null
    // character, which AnswerCode turns into 0, so the question is stored with no correct answer.
    const int entry = FindKeyEntry(text, number);
    if (entry < 0)
        return Message(QStringLiteral("Invalid format.  Could not read the answer from the .TB file."),
                       kFormatError);
    int at = -1;
    if (keyBoldForm_) {
        // In the bold key form the letter is the first character after the next " {\b " (5
        // characters) past the entry.
        const int open = static_cast<int>(text.indexOf(QStringLiteral(" {\\b "), entry + 1));
        at = open < 0 ? -1 : open + 5;
    } else {
        // In the plain key form the letter follows the entry's own marker, 12 characters on for
        // "3.\b0\tab\b ", past any line breaks there.
        at = entry + static_cast<int>(QStringLiteral("%1.\\b0\\tab\\b ").arg(number).size());
        while (at < text.size() && (text[at] == u'\r' || text[at] == u'\n'))
            ++at;
    }
    letter = at >= 0 && at < text.size() ? text[at] : QChar();
    keyPosition_ = entry;
    return 0;
}

int CTalentBridgeImport::FindKeyEntry(const QString& text, int number) const {
    const QString marker = keyBoldForm_ ? QStringLiteral("{\\b %1.}\\tab").arg(number)
                                        : QStringLiteral("%1.\\b0\\tab\\b ").arg(number);
    // Searched from the previous entry on: with keyPosition_ at entry 11, entry 12 is looked for
    // only from there.
    return static_cast<int>(text.indexOf(marker, keyPosition_));
}

// Reads choices A, B, ... in letter order, at most 26. It stops at the first letter with no marker
// before the next question (or before the second header, for the last question). A question with
// A, B and D therefore keeps A and B only.
int CTalentBridgeImport::ReadChoices(const QString& text, Read& read, int nextNumber) {
    int choiceScan = scan_;
    for (int index = 0; index < 26; ++index) {
        const QChar letter(u'A' + index);
        const QString marker = FormatChoiceMarker(letter);
        const int nextQuestion =
            FindBefore(text, FormatQuestionMarker(nextNumber), choiceScan, secondHeader_);
        // A choice is looked for before the next question only: past it, it would be refused.
        const int choiceLimit = nextQuestion >= 0 ? nextQuestion : secondHeader_;
        const int choice = FindBefore(text, marker, choiceScan, choiceLimit);
        if (choice < 0 || (nextQuestion >= 0 && choice > nextQuestion))
            return 0;
        // The choice ends at its first "\par" outside a picture group.
        int par = FindControlWord(text, kPar, choice);
        // A "\par" inside a picture group is passed over, and the search goes on after that
        // group's "}".
        while (par >= 0) {
            const int groupEnd = PictureGroupEnd(text, choice, par);
            if (groupEnd < 0)
                break;
            par = FindControlWord(text, kPar, groupEnd);
        }
        if (par < 0)
            return Message(QStringLiteral("Invalid format.  Could not read the choice from the .TB file."),
                           kFormatError);
        // The extent, used for the size check and the picture test, runs to the next letter if it
        // comes before the next question, else to the next question, else to the "\par". The text
        // itself always stops at the "\par".
        const int nextChoice =
            FindBefore(text, FormatChoiceMarker(QChar(u'A' + index + 1)), choice + 1, choiceLimit);
        const int extentEnd = nextChoice >= 0 && (nextQuestion < 0 || nextChoice < nextQuestion) ? nextChoice
                              : nextQuestion >= 0 ? nextQuestion
                                                  : par;
        QString choiceText = ChoiceText(text, choice, extentEnd, par, letter, read.number);
        NormalizeLineBreaks(choiceText);
        // ChoiceText already gives a document of its own, and it is wrapped once more as the
        // stored choice.
        read.choices.append(QStringLiteral("{\\rtf1\\ansi ") + choiceText + QStringLiteral(" }"));
        // The next letter is looked for past this marker, so choices must come in letter order.
        choiceScan = choice + static_cast<int>(marker.size());
    }
    return 0;
}

QString CTalentBridgeImport::ChoiceText(const QString& text, int marker, int extentEnd, int parEnd,
                                        QChar letter, int number) {
    // A choice whose extent exceeds kMaxSpan is reported with code 2, and the message itself, with
    // code 3, becomes its text.
    if (extentEnd - marker > kMaxSpan) {
        Message(kSpanTooLarge.arg(number).arg(2), 0);
        return kSpanTooLarge.arg(number).arg(3);
    }
    // +1 skips the space after the choice marker, which DetectNumberingStyle required for A.
    const int start = marker + static_cast<int>(FormatChoiceMarker(letter).size()) + 1;
    const QString segment = text.mid(start, qMax(0, parEnd - start));
    // Without pictures the segment is wrapped as it stands. With them it is rebuilt without
    // pictures on the shared header, and a choice left with no letter or digit becomes kNoText.
    if (!HasPictureBetween(text, marker, extentEnd))
        return QStringLiteral("{\\rtf1\\ansi ") + segment + QStringLiteral("}");
    const QString built =
        NormalizeRtf(QStringLiteral("{") + GetRtfHeader() + WithoutPictures(segment) + QStringLiteral("}"));
    return HasLetterOrDigit(rtf::RtfToPlainText(built)) ? built : kNoText;
}

std::unique_ptr<CQuestion> CTalentBridgeImport::MakeQuestion(const Read& read) const {
    constexpr int kMultipleChoice = 2;
    // Every question is stored as Multiple Choice (type 2), worth 1 point with no penalty. Its
    // answer is the key letter's bit, and its choice count is the number read, which can be 0.
    auto question = std::make_unique<CQuestion>(kMultipleChoice);
    question->SetType(kMultipleChoice);
    if (objective_) {
        question->SetItemBankIndex(objective_->GetItemBankId());
        question->SetObjectiveIndex(objective_->GetObjectiveIndex());
    }
    if (itemBank_)
        question->SetAccessState(itemBank_->GetAccessState());
    question->SetName(QuestionName(read.number));
    question->SetPoints(1.0f);
    question->SetPenalty(0.0f);
    question->SetAnswer(read.answer);
    question->SetText(QStringLiteral("{\\rtf1\\ansi ") + read.text + QStringLiteral(" }"));
    question->AnswersList() = read.choices;
    question->SetChoiceCount(static_cast<int>(read.choices.size()));
    return question;
}

bool CTalentBridgeImport::AddQuestionsToItemBank(CQuestion& question) {
    // Gives false, with nothing stored, when a target is missing or the objective is no longer in
    // the views' tree. Otherwise it is true only when AddImportedQuestion gives 1.
    if (!itemBank_ || !objective_ || !views_)
        return false;
    if (!views_->HasObjectiveItem(*objective_)) {
        Message(QStringLiteral("Unable to get the objective from the tree."), kNotSorted);
        return false;
    }
    return AddImportedQuestion(*views_, *itemBank_, *objective_, question) == 1;
}

// --- Pictures --------------------------------------------------------------------------------------

QString CTalentBridgeImport::RebuildWithPictures(const QString& text, int from, int to, const QString& marker,
                                                 const QString& passage) const {
    // The part kept runs from `from` to the first "\par" after the end of the last picture group
    // that starts before `to`, or to `to` if that comes first. With no group, it runs to the first
    // "\par" after `from`.
    const int start = from;
    // The paragraph runs to the first "\par" after its last picture group.
    int lastGroupEnd = start;
    for (int group = static_cast<int>(text.indexOf(kPicture, start)); group >= 0 && group < to;
         group = static_cast<int>(text.indexOf(kPicture, lastGroupEnd))) {
        const int close = static_cast<int>(text.indexOf(u'}', group));
        // A group with no "}" takes the span up to `to`, which also ends the loop.
        lastGroupEnd = close < 0 ? to : close + 1;
    }
    int end = FindControlWord(text, kPar, lastGroupEnd);
    if (end < 0 || end > to)
        end = to;
    QString paragraph;
    int position = start;
    while (position < end) {
        const int group = static_cast<int>(text.indexOf(kPicture, position));
        if (group < 0 || group >= end) {
            paragraph += text.mid(position, end - position);
            break;
        }
        paragraph += text.mid(position, group - position);
        const int close = static_cast<int>(text.indexOf(u'}', group));
        const int groupEnd = close < 0 || close >= end ? end : close + 1;
        // Each picture group is copied with its carriage returns and line feeds removed; the text
        // between groups is copied as it is.
        QString picture = text.mid(group, groupEnd - group);
        picture.remove(u'\r');
        picture.remove(u'\n');
        paragraph += picture;
        position = groupEnd;
    }
    // The number or letter is the test's to give.
    if (const qsizetype at = paragraph.indexOf(marker); at >= 0)
        paragraph.replace(at, marker.size(), QStringLiteral("\\b0 "));
    // The rebuilt paragraph ends with a line break and goes through the same header, passage and
    // normalising as the first pass, then StripIndents.
    paragraph += QStringLiteral(" \\line ");
    return StripIndents(NormalizeRtf(QStringLiteral("{") + GetRtfHeader() +
                                     LeadWithPassage(passage, paragraph) + QStringLiteral("}")));
}

// The second pass over the stored questions. The i-th question of the objective's list is taken as
// question i + 1 of the file, fetched whole and found again by its number in the question
// document. Its text and each choice holding a picture are rebuilt with RebuildWithPictures, and
// the question is written back once. A missing number, fetch or write ends the pass with
// kFormatError.
int CTalentBridgeImport::ProcessImages(const QString& path) {
    // The pictures are taken from the text read for the import; the path only names the file.
    Q_UNUSED(path);
    if (!itemBank_ || !objective_ || !itemBank_->GetDatabase())
        return Message(QStringLiteral("The target item bank is not opened. (Internal Logic error)"),
                       kFormatError);
    const QString& text = fileText_;
    platform::ProgressScope progress(QStringLiteral("Processing images..."));
    CQuestionArray& questions = objective_->GetQuestions();
    const NumberMarkers markers(text, bold_);
    for (int i = 0; i < questions.GetSize(); ++i) {
        const CQuestion* listed = questions.GetAt(i);
        if (!listed)
            return Message(
                QStringLiteral("Error retrieving question from question array. (Internal Logic Error)"),
                kFormatError);
        CQuestion question(listed->GetType());
        question.SetItemBankIndex(listed->GetItemBankIndex());
        question.SetObjectiveIndex(listed->GetObjectiveIndex());
        question.SetQuestionIndex(listed->GetQuestionIndex());
        if (GetSystem()->FetchItemBankQuestion(nullptr, question, IBankSystem::kReadWhole, 0) != 1)
            return Message(
                QStringLiteral("Error retrieving question from item bank.\nIt may have been deleted by "
                               "another user.\nPlease press F5 to refresh your screen(4)."),
                kFormatError);
        progress.SetText(QStringLiteral("Processing images in %1...").arg(question.GetName()));

        const int number = i + 1;
        const QString marker = FormatQuestionMarker(number);
        // A NumberMarkers look-up gives the first marker of the number in the question document
        // without searching the text anew for each question.
        const int position = markers.First(number, firstHeader_, secondHeader_);
        if (position < 0)
            return Message(QStringLiteral("Invalid format.  Could not find the question in the .TB file."),
                           kFormatError);
        const int firstChoice = FindBefore(text, FormatChoiceMarker(u'A'), position, secondHeader_);
        if (firstChoice < 0)
            return Message(QStringLiteral("Invalid format.  Could not find the choice in the .TB file."),
                           kFormatError);
        bool changed = false;
        // The text is rebuilt from the question's number to its first choice, which can span more
        // than the first pass's "\pard"-bounded paragraph. Too long a span is reported with code 4
        // and leaves the stored text as it is.
        if (firstChoice - position > kMaxSpan) {
            Message(kSpanTooLarge.arg(number).arg(4), 0);
        } else if (HasPictureBetween(text, position, firstChoice)) {
            // The rebuilt paragraph starts at the question's number: the passage read before it
            // leads the text again, as it did in the first pass.
            const QString passage = i < passages_.size() ? passages_[i] : QString();
            question.SetText(RebuildWithPictures(text, position, firstChoice, marker, passage));
            changed = true;
        }
        const int next = markers.First(number + 1, position + 1, secondHeader_);
        // Choices are looked for up to the next question's number, or up to the second header for
        // the last question.
        const int questionEnd = next >= 0 ? next : secondHeader_;
        QStringList& choices = question.AnswersList();
        int scan = position;
        // Only as many letters as were stored are tried, stopping at the first one not found;
        // choices without a picture keep their stored text.
        for (int index = 0; index < choices.size(); ++index) {
            const QString choiceMarker = FormatChoiceMarker(QChar(u'A' + index));
            const int choice = FindBefore(text, choiceMarker, scan, questionEnd);
            if (choice < 0)
                break;
            const int following =
                FindBefore(text, FormatChoiceMarker(QChar(u'A' + index + 1)), choice + 1, questionEnd);
            const int extentEnd = following >= 0 ? following : questionEnd;
            scan = choice + static_cast<int>(choiceMarker.size());
            if (!HasPictureBetween(text, choice, extentEnd))
                continue;
            // Too long a choice is reported with code 5 and replaced by kChoiceTooLarge.
            if (extentEnd - choice > kMaxSpan) {
                Message(kSpanTooLarge.arg(number).arg(5), 0);
                choices[index] = kChoiceTooLarge;
            } else {
                choices[index] = RebuildWithPictures(text, choice, extentEnd, choiceMarker, QString());
            }
            changed = true;
        }
        // Only a question with a rebuilt text or choice is written back.
        if (changed &&
            itemBank_->GetDatabase()->UpdateQuestionWithRetry(question, CQuestionTables::kWriteAll) != 1)
            return Message(QStringLiteral("Error updating the question in the itembank."), kFormatError);
    }
    return 0;
}

// --- The import ------------------------------------------------------------------------------------

bool CTalentBridgeImport::ImportTest(const QString& path, const QString& testName, QString& text) {
    // The size is checked before anything is read. NormalizeFontSizes changes the caller's text,
    // and that changed text is what is read, kept in fileText_ and searched for pictures.
    if (CheckImportSize(text.size(), kMaxFileSize) != 1)
        return false;
    NormalizeFontSizes(text);
    // A file whose layout is refused makes no item bank.
    if (BeginReading(text) != 0)
        return false;
    // ProcessImages reads the pictures from this copy, not from the path.
    fileText_ = text;
    IImportViews& views = *views_;
    if (views.SetDefaultViewForImport() == 0) {
        Message(QStringLiteral("Error resetting the default views"), kFormatError);
        return false;
    }
    QString name = testName;
    CItemBank* itemBank = nullptr;
    CObjective* objective = nullptr;
    // The item bank and objective are both named after the test. After any failure from here on,
    // this function returns false without removing them or the questions already stored.
    if (views.CreateImportedItemBank(name, name, itemBank) != 1 || !itemBank)
        return false;
    if (views.CreateImportedObjective(name, *itemBank, objective) != 1 || !objective)
        return false;
    if (PrepareImportTarget(views, *itemBank, *objective) != 1)
        return false;
    // Only this failure path turns redrawing back on.
    if (ReadQuestions(text, *itemBank, *objective) != 0) {
        views.SetRedraw(true);
        return false;
    }
    const bool pictures = text.contains(kPicture);
    // The second pass runs when "{\pict" occurs anywhere in the text, the answer key included.
    if (pictures && ProcessImages(path) != 0) {
        Message(QStringLiteral("Could not insert images into the questions."), kFormatError);
        return false;
    }
    if (CreateTestFromImport(views, itemBank, nullptr, ImportedTestName(testName, name), 1, false, false) !=
        1) {
        Message(QStringLiteral("Error creating test version."), kFormatError);
        return false;
    }
    // The objective's question list is reloaded through the question view that ReadQuestions
    // pointed at it, after the test is made.
    CMidItemBankEx* database = itemBank->GetDatabase();
    if (!database ||
        database->LoadQuestionListForView(objective->GetQuestions(), GetSystem()->GetQuestionViewCriteria(),
                                          itemBank->GetAccessState()) != 1) {
        Message(QStringLiteral("Error refreshing question list."), kFormatError);
        return false;
    }
    // A closing notice with status 1 asks for the pictures to be checked; it does not change the
    // result.
    if (pictures)
        Message(
            QStringLiteral("The Talent Bridge file  %1  contains images.\nVerify the images were imported "
                           "correctly.")
                .arg(path),
            1);
    views.SetRedraw(true);
    views.UpdateQuickPreview();
    return true;
}
