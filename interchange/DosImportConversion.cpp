// The conversion of the records read from the DOS version's files into the program's objects.
#include "interchange/DosConversionControl.h"
#include "interchange/DosImport.h"
#include "interchange/DosMarkup.h"
#include "model/AnswerLetterSet.h"
#include "model/DifficultyDiscriminationLevels.h"
#include "model/ItemBank.h"
#include "model/ItemStatistics.h"
#include "model/KeywordPack.h"
#include "model/NoStatisticsFlag.h"
#include "model/Question.h"
#include "model/RecordLists.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "model/TestQuestionList.h"
#include "platform/Cp1252.h"
#include "platform/DateText.h"
#include "platform/Files.h"
#include "platform/Services.h"
#include "richtext/rtf/FigureFile.h"
#include "richtext/rtf/RtfDocument.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace {

// The fixed text of every Matching question; the DOS text of such a question becomes its single
// stimulus instead.
const QString kMatchingText = QStringLiteral("Match the items in the alphabetic list to the numbered items.");
// The extra word of a Matching question that the DOS import sets.
constexpr int kMatchingImportExtra = 6;
// The share of the class in each of the upper and lower groups, in percent.
constexpr int kGroupPercent = 27;
// The digits of an appended question's number, and the longest name stem kept before them.
const QString kNumberField = QStringLiteral("%04d");
// A stem longer than this is cut and altered by MakeAppendNameFormat, and a next number above
// kMaxAppendNumber is refused with start -1.
constexpr int kMaxAppendStem = 15;
constexpr int kMaxAppendNumber = 9999;

void Report(const QString& text, platform::PromptIcon icon = platform::PromptIcon::Warning) {
    platform::Prompt().Ok(text, icon);
}

// Turns a DOS percentage of a class into a count of students through CItemStatistics.
std::int32_t Count(int percent, int students) {
    return CItemStatistics::CountFromPercent(static_cast<float>(percent), students);
}

std::int32_t GroupCount(int percent, int students) {
    return CItemStatistics::Group27CorrectFromPercent(static_cast<float>(percent),
                                                      static_cast<std::uint32_t>(students));
}

std::int32_t GroupSize(int students) {
    return CItemStatistics::ShareFromPercent(static_cast<float>(kGroupPercent),
                                             static_cast<std::uint32_t>(students));
}

// The group size a Matching row gets: the whole part of 27 % of the class plus 0.9.
std::int32_t MatchingGroupSize(int students) {
    // With 30 students, 27 * 30 * 0.01 + 0.9 = 9.0, so the group is 9; with 31 students, 8.37 +
    // 0.9 floors to 9 as well.
    return static_cast<std::int32_t>(std::floor(kGroupPercent * students * 0.01 + 0.9));
}

// The DOS point-biserial is kept in hundredths: 45 becomes 0.45.
float PointBiserial(std::int16_t hundredths) {
    return static_cast<float>(hundredths) * 0.01f;
}

// The statistics part and letter frequencies of a question that is not Matching.
void ConvertStatistics(CQuestion& question, const CDOSQuestion& record) {
    const int nL = record.lastStudents;
    const int nA = record.allStudents;
    CQuestionStatistics& s = question.Statistics();
    s.lastStudents = nL;
    s.allStudents = nA;
    s.allStudentsDOS = nA;
    s.lastCorrect = Count(record.lastPercentCorrect, nL);
    s.allCorrect = Count(record.allPercentCorrect, nA);
    s.lastUpper27Correct = GroupCount(record.lastPercentUpper, nL);
    s.allUpper27Correct = GroupCount(record.allPercentUpper, nA);
    s.lastLower27Correct = GroupCount(record.lastPercentLower, nL);
    s.allLower27Correct = GroupCount(record.allPercentLower, nA);
    s.last27Range = GroupSize(nL);
    s.all27Range = GroupSize(nA);
    s.lastPbc = PointBiserial(record.lastPointBiserial);
    s.allPbc = PointBiserial(record.allPointBiserial);
    // When every all-students field is zero, the bank holds only the last administration, so those
    // figures are copied into the overall ones.
    if (s.allStudents == 0 && s.allCorrect == 0 && s.allUpper27Correct == 0 && s.allLower27Correct == 0 &&
        s.all27Range == 0 && s.allPbc == 0.0f) {
        s.allStudents = s.lastStudents;
        s.allCorrect = s.lastCorrect;
        s.allUpper27Correct = s.lastUpper27Correct;
        s.allLower27Correct = s.lastLower27Correct;
        s.all27Range = s.last27Range;
        s.allPbc = s.lastPbc;
    }

    CLetterFrequencies& letters = question.LetterFrequencies();
    // In the same way, the overall letter counts take the current counts when every overall count
    // is zero.
    bool overallEmpty = true;
    for (int k = 0; k < kDOSChoiceCount; ++k) {
        letters.current[k] = Count(record.lastChoicePercent[k], nL);
        letters.overall[k] = Count(record.allChoicePercent[k], nA);
        overallEmpty = overallEmpty && letters.overall[k] == 0;
    }
    if (overallEmpty)
        for (int k = 0; k < kDOSChoiceCount; ++k)
            letters.overall[k] = letters.current[k];
}

// Row 1 of a Matching question's statistics and response frequencies.
void ConvertMatchingStatistics(CQuestion& question, const CDOSQuestion& record) {
    // The tables must be created first, because MatchingStatistics and RowFrequencies are
    // dereferenced without a check below.
    question.CreateMatchingTables();
    CMatchingStatistics& rows = *question.MatchingStatistics();
    const int nL = record.lastStudents;
    const int nA = record.allStudents;
    // Only row 1 and its first response are filled, since a DOS Matching record converts to a
    // single pair.
    rows.lastStudents[0] = nL;
    rows.allStudents[0] = nA;
    rows.lastCorrect[0] = Count(record.lastPercentCorrect, nL);
    rows.allCorrect[0] = Count(record.allPercentCorrect, nA);
    rows.lastUpper27Correct[0] = GroupCount(record.lastPercentUpper, nL);
    rows.allUpper27Correct[0] = GroupCount(record.allPercentUpper, nA);
    rows.lastLower27Correct[0] = GroupCount(record.lastPercentLower, nL);
    rows.allLower27Correct[0] = GroupCount(record.allPercentLower, nA);
    rows.last27Range[0] = MatchingGroupSize(nL);
    rows.all27Range[0] = MatchingGroupSize(nA);
    rows.lastPbc[0] = PointBiserial(record.lastPointBiserial);
    rows.allPbc[0] = PointBiserial(record.allPointBiserial);
    CRowFrequencyTables& frequencies = *question.RowFrequencies();
    frequencies.current[0][0] = Count(record.lastChoicePercent[0], nL);
    frequencies.overall[0][0] = Count(record.allChoicePercent[0], nA);
}

// The picture of a Windows bitmap file: its bitmap without the file header, its size in pixels
// from the information header; none for bytes too short to be one.
std::optional<rtf::Picture> PictureOfBitmapFile(const QByteArray& file) {
    constexpr int kFileHeader = 14;
    constexpr int kInfoHeader = 40;
    constexpr int kTwipsPerPixel = 15;
    // The data must hold at least the 14-byte file header and a 40-byte information header, and
    // start with "BM".
    if (file.size() < kFileHeader + kInfoHeader || !file.startsWith("BM"))
        return std::nullopt;
    const auto int32At = [&file](int offset) {
        return static_cast<std::int32_t>(
            static_cast<std::uint8_t>(file[offset]) | static_cast<std::uint8_t>(file[offset + 1]) << 8 |
            static_cast<std::uint8_t>(file[offset + 2]) << 16 |
            static_cast<std::uint32_t>(static_cast<std::uint8_t>(file[offset + 3])) << 24);
    };
    rtf::Picture picture;
    picture.kind = rtf::PictureKind::Dib;
    // Width and height are little-endian at offsets 18 and 22. A bitmap stored top-down has a
    // negative height, so its absolute value is taken.
    picture.width = std::abs(int32At(kFileHeader + 4));
    picture.height = std::abs(int32At(kFileHeader + 8));
    if (picture.width <= 0 || picture.height <= 0)
        return std::nullopt;
    // At 15 twips per pixel, a 100 by 50 bitmap gets a goal size of 1500 by 750 twips.
    picture.goalWidth = picture.width * kTwipsPerPixel;
    picture.goalHeight = picture.height * kTwipsPerPixel;
    // The file header is dropped, so the data starts at the information header, as a DIB picture
    // expects.
    picture.data = file.mid(kFileHeader);
    return picture;
}

// A name of an appended question: the format's number field filled in. The stem before it is the
// user's text and is never read as a format.
QString AppendName(const QString& format, int number) {
    const QString digits = QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0'));
    // With the format "Physics Quiz %04d" and the number 13, this gives "Physics Quiz 0013". The
    // stem is joined as plain text, so a '%' in it stays as typed.
    return format.endsWith(kNumberField) ? format.chopped(kNumberField.size()) + digits : format + digits;
}

} // namespace

bool CDOSImport::IsBinaryItemBank(const QString& path) {
    const qsizetype dot = path.lastIndexOf(u'.');
    // The extension is the text from the last '.' on, so "a.bnk" is binary, while "bnk" and
    // "a.bnk.txt" are not.
    return dot >= 0 && path.mid(dot).compare(QLatin1String(".BNK"), Qt::CaseInsensitive) == 0;
}

int CDOSImport::OpenItemBankFile(const QString& path) {
    if (IsBinaryItemBank(path)) {
        // The flag is set before the read: a binary bank carries statistics and a text bank does
        // not.
        SetNoStatisticsFlag(0);
        return OpenDOSItemBank(path);
    }
    SetNoStatisticsFlag(1);
    return OpenTextItemBank(path);
}

void CDOSImport::TruncateQuestions(int n) {
    if (n < 0)
        return;
    // Records are removed from the end, so the first n keep their order.
    while (questions_.GetSize() > n)
        questions_.RemoveAt(questions_.GetSize() - 1);
}

const CDOSCategory* CDOSImport::FindCategory(int kind, int code) const {
    // The first category with both kind and code is returned, so a duplicate pair later in the
    // list is never found.
    return categories_.FindFirst([kind, code](const CDOSCategory& category) {
        return category.kind == kind && category.code == code;
    });
}

const CDOSCategory* CDOSImport::GetCategoryAt(int j) const {
    // Positions are counted from 1 and shifted to the base array's 0-based index.
    return categories_.COwningArray::GetAt(j - 1);
}

QString CDOSImport::GetCategoryLabel(int kind) const {
    // A kind beyond the labels read, or beyond the six DOS kinds, gets an empty label.
    return kind >= 1 && kind <= categoryLabels_.size() && kind <= kDOSCategoryKinds
               ? categoryLabels_[kind - 1]
               : QString();
}

// ---- keywords ----

namespace {

std::unique_ptr<CKeyword> NewKeyword(const CDOSCategory& category, int ownerId, int index) {
    auto keyword = std::make_unique<CKeyword>();
    keyword->used = 1;
    keyword->text = category.name;
    keyword->ownerId = ownerId;
    keyword->category = category.kind;
    keyword->index = index;
    // Only entries marked added are written when the pack is saved.
    keyword->added = 1;
    return keyword;
}

bool HasDOSKind(const CDOSCategory& category) {
    return category.kind >= 1 && category.kind <= kDOSCategoryKinds;
}

} // namespace

int CDOSImport::ConvertCategoriesToKeywords(int ownerId, CKeywordPack& pack) {
    if (categories_.IsEmpty())
        return status::kOk;
    // Every pack category is first marked used and given a placeholder label; the DOS kinds then
    // overwrite their labels below.
    for (int category = 1; category <= CKeywordSet::kCategoryCount; ++category) {
        pack.MarkAllUsed(category);
        pack.SetLabel(category, QStringLiteral("SysKeyLabel %1").arg(category));
    }
    for (int j = 1; j <= categories_.GetSize(); ++j) {
        const CDOSCategory* category = GetCategoryAt(j);
        if (!category)
            return kCategoryMissing;
        // Kinds beyond the six the DOS version had carry no label and no question refers to them.
        if (!HasDOSKind(*category))
            continue;
        // The DOS code becomes the keyword index, which lets FindCategory and the records' codes
        // stay in step with the pack.
        pack.Add(category->kind, NewKeyword(*category, ownerId, category->code));
        pack.SetLabel(category->kind, GetCategoryLabel(category->kind));
    }
    return status::kOk;
}

int CDOSImport::MergeCategoriesIntoKeywords(int ownerId, CKeywordPack& pack) {
    if (categories_.IsEmpty())
        return status::kOk;
    for (int j = 1; j <= categories_.GetSize(); ++j) {
        const CDOSCategory* category = GetCategoryAt(j);
        if (!category)
            return kCategoryMissing;
        // A name already in the pack for that kind is kept as it is, and no second keyword is
        // made.
        if (!HasDOSKind(*category) || pack.FindByName(category->kind, category->name))
            continue;
        int index = category->code;
        // A code that is not positive, or that is already used in the pack, is replaced by the
        // next free index; a negative answer means none is left.
        if (index <= 0 || pack.FindByIndex(category->kind, index))
            index = pack.GetNextFreeIndex(category->kind);
        if (index < 0) {
            Report(QStringLiteral("Run out of index number for keyword."), platform::PromptIcon::Information);
            return kNoFreeKeywordIndex;
        }
        pack.Add(category->kind, NewKeyword(*category, ownerId, index));
        pack.SetLabel(category->kind, GetCategoryLabel(category->kind));
    }
    return status::kOk;
}

// ---- levels and names ----

int CDOSImport::ApplyDOSLevels(CDifficultyDiscriminationLevels& levels) const {
    constexpr int kDiscriminationPairs = 2 * CDifficultyDiscriminationLevels::kTypeCount;
    for (int t = 1; t <= CDifficultyDiscriminationLevels::kTypeCount; ++t) {
        // levelBounds_ holds kTypeCount pairs of difficulty bounds (upper, lower) followed by as
        // many discrimination pairs (lower, upper). For type 2, d is 2: difficulty comes from
        // entries 2 and 3, and discrimination from kDiscriminationPairs + 2 and + 3.
        const auto at = [this](int k) {
            return static_cast<float>(levelBounds_[static_cast<std::size_t>(k)]);
        };
        const int d = 2 * (t - 1);
        levels.SetDifficultyUpperBound(t, at(d));
        levels.SetDifficultyLowerBound(t, at(d + 1));
        levels.SetDiscriminationLowerBound(t, at(kDiscriminationPairs + d));
        levels.SetDiscriminationUpperBound(t, at(kDiscriminationPairs + d + 1));
    }
    levels.SetEasyLabel(QStringLiteral("E"));
    levels.SetMediumDifficultyLabel(QStringLiteral("M"));
    levels.SetDifficultLabel(QStringLiteral("D"));
    levels.SetLowDiscriminationLabel(QStringLiteral("L"));
    levels.SetMediumDiscriminationLabel(QStringLiteral("M"));
    levels.SetHighDiscriminationLabel(QStringLiteral("H"));
    return status::kOk;
}

void CDOSImport::MakeAppendNameFormat(const QString& name, QString& format, int& start) {
    // An empty name keeps this default: format "Question %04d" starting at 1.
    start = 1;
    format = QStringLiteral("Question ") + kNumberField;
    if (name.isEmpty())
        return;
    // Scans back over trailing digits, then over the spaces before them, so "Physics Quiz 12"
    // splits into the stem "Physics Quiz" and the digits "12".
    qsizetype last = name.size() - 1; // the last character that is not a digit
    while (last >= 0 && name[last].isDigit())
        --last;
    qsizetype stemEnd = last + 1;
    if (last >= 0 && name[last] == u' ') {
        while (last >= 0 && name[last] == u' ')
            --last;
        stemEnd = last + 1;
    }
    QString stem = name.left(stemEnd);
    const QString digits = name.mid(stemEnd).trimmed();
    bool ok = true;
    // No trailing number counts as 0, so "Quiz" gives start 1. A digit run too long for a
    // qlonglong fails the parse and gives start -1, as does 9999 or more.
    const qlonglong number = digits.isEmpty() ? 0 : digits.toLongLong(&ok);
    if (!ok || number + 1 > kMaxAppendNumber) {
        start = -1;
        return;
    }
    start = static_cast<int>(number) + 1;
    // A stem longer than 15 characters is cut to 15. Its last character that is not 'z' or 'Z' is
    // raised by one, or becomes 'a' if it is a space or digit. "Introduction to Physics 7" gives
    // "Introduction tp %04d" with start 8, and a stem whose first 15 characters are all 'z' gives
    // start -1.
    if (stem.size() > kMaxAppendStem) {
        qsizetype k = kMaxAppendStem - 1;
        while (k >= 0 && (stem[k] == u'z' || stem[k] == u'Z'))
            --k;
        if (k < 0) {
            start = -1;
            return;
        }
        const QChar c = stem[k];
        stem[k] = c == u' ' || c.isDigit() ? QChar(u'a') : QChar(static_cast<char16_t>(c.unicode() + 1));
        stem.truncate(kMaxAppendStem);
    }
    while (!stem.isEmpty() && stem.back() == u' ')
        stem.chop(1);
    // A name of digits alone, such as "42", leaves an empty stem, which gives format "%04d" and
    // start 43.
    format = stem.isEmpty() ? kNumberField : stem + u' ' + kNumberField;
}

// ---- questions ----

int CDOSImport::CreateConversionControl() {
    // The control is made once and reused; later calls only reset its default font to the current
    // face and size.
    if (!control_)
        control_ = std::make_unique<CDOSConversionControl>(fontFace_, fontSize_);
    else
        control_->SetDefaultFont(fontFace_, fontSize_);
    return status::kOk;
}

int CDOSImport::ConvertAllQuestions(CObjective& objective, const CKeywordPack& pack) {
    // The list is emptied first, so positions 1..n name the questions "Question 0001" and up.
    objective.GetQuestions().RemoveAllKeepIndex();
    return ConvertRecords(objective, pack,
                          [](int position) { return QString::asprintf("Question %04d", position); });
}

int CDOSImport::ConvertAllQuestionsNamed(CObjective& objective, const CKeywordPack& pack,
                                         const QString& format, int start) {
    // Position 1 takes the number start, so with start 13 the questions get numbers 13, 14 and so
    // on through the format.
    return ConvertRecords(
        objective, pack, [&format, start](int position) { return AppendName(format, start + position - 1); });
}

int CDOSImport::ConvertRecords(CObjective& objective, const CKeywordPack& pack,
                               const std::function<QString(int position)>& nameOf) {
    const int n = questions_.GetSize();
    // The control must exist before any record is converted, because ConvertDOSQuestion writes
    // every question text through it.
    if (CreateConversionControl() != status::kOk) {
        Report(QStringLiteral("Error creating RichEdit control for converting ASCII text to RTF."));
        return kConversionControlFailed;
    }
    for (int i = 0; i < n; ++i) {
        const CDOSQuestion* record = questions_.GetAt(i);
        if (!record)
            return kRecordMissing;
        auto question = std::make_unique<CQuestion>(record->type);
        question->SetItemBankIndex(objective.GetItemBankId());
        question->SetObjectiveIndex(objective.GetObjectiveIndex());
        question->SetName(nameOf(i + 1));
        // A failure returns at once: questions already added stay in the objective, but the
        // question count and the records are left unchanged.
        if (const int status = ConvertDOSQuestion(*question, *record, pack, i + 1); status != status::kOk)
            return status;
        record_list::SetListNumberOf(*question, i + 1);
        objective.GetQuestions().Add(std::move(question));
    }
    objective.SetQuestionCount(n);
    // The records are freed only after every one has converted.
    questions_.RemoveAll();
    return status::kOk;
}

int CDOSImport::ConvertDOSQuestion(CQuestion& question, const CDOSQuestion& record, const CKeywordPack& pack,
                                   int number) {
    if (!control_)
        CreateConversionControl();
    CDOSConversionControl& control = *control_;
    const auto markup = [this](const QString& text) { return ConvertDOSMarkup(text, fontFace_, fontSize_); };

    // A Matching question takes the fixed instruction as its text; its DOS text goes to the
    // stimulus further down.
    if (record.type == dos_type::kMatching) {
        question.SetExtraField(1, kMatchingImportExtra);
        control.ResetToDefaultFont();
        control.ReplaceAllText(kMatchingText);
    } else {
        control.SetRTF(markup(record.text));
    }
    // The figure is added after the question text in the same control. A negative figure number
    // adds nothing and instead keeps the question order.
    if (record.figureNumber > 0)
        ImportFigure(record.figureNumber, control, number);
    else if (record.figureNumber < 0)
        question.SetKeepQuestionOrder(true);

    question.SetText(control.GetRTF());
    question.SetType(record.type);
    question.SetAnswer(static_cast<int>(WidenAnswerLetterSet8(record.correctAnswer)));
    question.SetExplanation(markup(record.explanation));
    question.SetReference(markup(record.reference));
    // The DOS date keeps a month and a year; the question keeps the first of that month in the
    // program's own date text, which the database's date columns take.
    const auto date = static_cast<std::uint16_t>(record.dateLastUsed);
    // The high byte of the DOS date counts years from 1980 and the low byte is the month. A zero
    // date, or a month that makes no valid date, such as 13, leaves the date empty.
    const QDate firstOfMonth((date >> 8) + 1980, date & 0xFF, 1);
    question.SetDateLastUsed(date != 0 && firstOfMonth.isValid()
                                 ? platform::FormatDateText(QDateTime(firstOfMonth, QTime(0, 0)))
                                 : QString());
    question.SetDifficultyLevel(record.difficultyLevel);
    question.SetDiscriminationLevel(record.discriminationLevel);

    for (int k = 1; k <= kDOSCategoryKinds; ++k) {
        const CDOSCategory* category = FindCategory(k, record.categoryCodes[static_cast<std::size_t>(k - 1)]);
        if (!category)
            continue;
        // Keywords are matched by the category's name, so the categories must already be in the
        // pack through ConvertCategoriesToKeywords or MergeCategoriesIntoKeywords.
        if (const CKeyword* keyword = pack.FindByName(k, category->name))
            question.SetKeywordIndex(k, keyword->index);
    }

    switch (record.type) {
    case dos_type::kTrueFalse: {
        ConvertStatistics(question, record);
        const std::uint8_t answer = record.correctAnswer;
        // True/False overrides the answer set above: 1 or 0x81 mean answer 1, 2 or 0x82 mean
        // answer 2, and any other value gives -1.
        question.SetAnswer(answer == 1 || answer == 0x81 ? 1 : answer == 2 || answer == 0x82 ? 2 : -1);
        question.SetTrueText(control.ConvertToPlainText(QStringLiteral("True")));
        question.SetFalseText(control.ConvertToPlainText(QStringLiteral("False")));
        break;
    }
    case dos_type::kMultipleChoice:
        ConvertStatistics(question, record);
        // Choices are converted in order until the first one that converts to empty, and the
        // choice count is the number kept.
        for (const QString& choice : record.choices) {
            const QString converted = markup(choice);
            if (converted.isEmpty())
                break;
            question.AnswersList().append(converted);
        }
        question.SetChoiceCount(static_cast<int>(question.AnswersList().size()));
        break;
    case dos_type::kMatching:
        question.SetChoiceCount(1);
        question.SetPairCount(1);
        question.StimuliList() = QStringList{markup(record.text)};
        question.AnswersList() = QStringList{markup(record.choices.value(0))};
        ConvertMatchingStatistics(question, record);
        // A Matching question keeps its reference with its first row.
        question.MatchingStatistics()->reference = question.GetReference();
        break;
    default:
        ConvertStatistics(question, record);
        break;
    }
    return status::kOk;
}

// ---- figures ----

int CDOSImport::ImportFigure(int figureNumber, CDOSConversionControl& control, int questionNumber) {
    const QString base = QStringLiteral("%1/%2").arg(figureFolder_).arg(figureNumber);
    const int type = rtf::CFigureFile::FindFigureType(base);
    // The figure is looked for in the bank's folder, named by its number with one of the supported
    // extensions.
    if (type == rtf::kNoFigure) {
        Report(
            QStringLiteral("Error locating the figure file %1 - %2 of question %3in any of the following "
                           "supported file extensions:\ntxt, tif, pcx, pca.\nPlease verify and retry again.")
                .arg(figureNumber)
                .arg(base)
                .arg(questionNumber));
        return dos_status::kFigureNotFound;
    }
    const QString path = rtf::CFigureFile::FigurePath(base, type);
    // A text figure is inserted as text; any other kind is turned into a bitmap picture below.
    if (type == rtf::kFigureTxt) {
        if (InsertFigureText(path, control) != status::kOk) {
            Report(QStringLiteral(
                       "Error reading figure file %1 - %2\nof question %3 for importing.Please verify "
                       "and retry again.")
                       .arg(figureNumber)
                       .arg(path)
                       .arg(questionNumber));
            return kFigureTextFailed;
        }
        return status::kOk;
    }
    QByteArray bitmap;
    long result = kNoFigureConverter;
    if (imageConverter_)
        result = rtf::CFigureFile(*imageConverter_).ConvertToBitmap(base, bitmap);
    std::optional<rtf::Picture> picture;
    if (result == rtf::figure_status::kConverted)
        picture = PictureOfBitmapFile(bitmap);
    if (!picture) {
        Report(QStringLiteral(
                   "Error converting figure file %1 - %2 of question %3\nto bitmap file. Please verify "
                   "and retry again.")
                   .arg(figureNumber)
                   .arg(path)
                   .arg(questionNumber));
        // If the conversion succeeded but its bytes are not a usable bitmap, kPictureUnreadable is
        // returned; otherwise the converter's own status, or kNoFigureConverter when no converter
        // is set.
        return result == rtf::figure_status::kConverted
                   ? static_cast<int>(rtf::figure_status::kPictureUnreadable)
                   : static_cast<int>(result);
    }
    control.AppendPicture(*picture);
    return status::kOk;
}

int CDOSImport::InsertFigureText(const QString& path, CDOSConversionControl& control) {
    QFile file(path);
    if (platform::OpenForReading(file) != platform::ReadOpen::Ok)
        return kFigureUnreadable;
    // A figure is a page of text at most; anything far larger is not one.
    if (file.size() > kMaxFigureTextBytes) {
        Report(QStringLiteral("The figure file %1 is larger than %2 bytes and cannot be imported.")
                   .arg(QFileInfo(path).fileName())
                   .arg(kMaxFigureTextBytes));
        return kFigureUnreadable;
    }
    const QByteArray bytes = file.read(kMaxFigureTextBytes);
    // Two line breaks separate the figure from the question text above it; the bytes are decoded
    // as Windows-1252.
    control.AppendPlainText(QStringLiteral("\r\n\r\n") + platform::DecodeCp1252(bytes));
    return status::kOk;
}

// ---- tests ----

int CDOSImport::BuildTestQuestions(CTest& test) {
    test.SetVersionCount(testFile_.GetVersionCount());
    CTestQuestionList& list = test.GetTestQuestions();
    // Any entries the test held before are deleted, so the list ends up holding only the converted
    // DOS entries.
    list.DeleteAll();
    int position = 1;
    bool matchingNoticed = false;
    for (int i = 0; i < testFile_.GetEntryCount(); ++i) {
        const CDOSTestEntry* dosEntry = testFile_.GetEntry(i);
        if (!dosEntry)
            return kTestEntryMissing;
        // Matching entries are skipped and do not use a position, so the entries Multiple Choice,
        // Matching, True/False get positions 1 and 2. The notice appears once per test.
        if (dosEntry->type == dos_type::kMatching) {
            if (!matchingNoticed)
                Report(
                    QStringLiteral("Exambry doesn't support Matching question type from Exambry DOS. Please "
                                   "review your test."),
                    platform::PromptIcon::Information);
            matchingNoticed = true;
            continue;
        }
        auto entry = std::make_unique<CTestQuestion>();
        ConvertTestQuestion(*entry, *dosEntry, position);
        list.Add(std::move(entry), -1);
        ++position;
    }
    // The question count is the number of entries kept, not the number of DOS entries.
    test.SetQuestionCount(list.GetSize());
    return status::kOk;
}

void CDOSImport::ConvertTestQuestion(CTestQuestion& entry, const CDOSTestEntry& dosEntry,
                                     int position) const {
    const QString itemBank = testFile_.GetName(dosEntry.nameNumber);
    entry.SetItemBankName(itemBank);
    entry.SetImportItemBankName(itemBank);
    // Every entry refers to objective 1, and it is named by its DOS question number: 7 gives
    // "Question 007".
    entry.SetObjectiveId(1);
    entry.SetQuestionIndex(dosEntry.questionNumber);
    entry.SetType(dosEntry.type);
    entry.SetName(QString::asprintf("Question %03d", static_cast<int>(dosEntry.questionNumber)));
    entry.SetDateModified(platform::FormatDateText(platform::Clock().Now()));
    // The entry's position in version 0 is its place among the kept entries; each arrangement
    // supplies the answer for its version.
    entry.SetVersionPosition(0, position);
    for (int version = 0; version < static_cast<int>(dosEntry.arrangements.size()); ++version)
        entry.SetVersionAnswer(version, dosEntry.arrangements[static_cast<std::size_t>(version)]);
}
