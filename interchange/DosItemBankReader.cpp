/*
 * Reads questions, level bounds, category labels and categories from the three files of a DOS
 * binary item bank. Each reader computes its offsets from fixed record sizes and checks them
 * against the file's size. ReadQuestion needs all three files open. It decodes a 16-byte index
 * entry and passes the entry's first block to ReadHeader. ReadHeader returns the link to the text
 * chain, which ReadTexts follows block by block. The definition readers need only the definition
 * file and can be called in any order.
 */
#include "interchange/DosItemBankReader.h"

#include "interchange/DosBinary.h"
#include "platform/Cp1252.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Services.h"

namespace {

// Entry n lies at 16 x n, so the 16 bytes at offset 0 are never read as a question.
constexpr qint64 kIndexEntrySize = 16;
// Block b starts at 128 x b, so a link of 3 points to offset 384.
constexpr qint64 kBlockSize = 128;
// Bytes 0 and 1 of every text block hold the link to the next block, so text starts at byte 2.
constexpr int kBlockTextStart = 2;
// Marks a deleted slot in the index, and in ReadTexts a chain that runs out before its seventh
// string.
constexpr std::uint16_t kNoBlock = 0xFFFF;
constexpr int kReferenceWidth = 54;
constexpr int kHeaderTailWidth = 41;
constexpr int kQuestionStrings = 7; // text, choices A to E, explanation

constexpr qint64 kLevelBoundsSize = 36;
// The labels follow the 36 bytes of level bounds. Six labels of 18 bytes end at 144, where
// category 1 lies (18 x 1 + 126).
constexpr qint64 kLabelsOffset = 36;
constexpr qint64 kLabelSize = 18;
constexpr qint64 kCategorySize = 18;
constexpr qint64 kCategoryBase = 126; // entry n at 18 x n + 126
constexpr int kCategoryNameWidth = 15;

// Opens the file read-only; shows the open failure with the name as given.
std::unique_ptr<QFile> OpenReadOnly(const QString& path) {
    // The resolved path is used for opening, but a failure message names the path as the caller
    // gave it.
    auto file = std::make_unique<QFile>(platform::ResolveFilePath(path));
    if (const platform::ReadOpen opened = platform::OpenForReading(*file); opened != platform::ReadOpen::Ok) {
        platform::Prompt().Ok(opened == platform::ReadOpen::NotRegular
                                  ? platform::NotRegularFileMessage(path)
                                  : QStringLiteral("Error opening %1.").arg(path));
        return nullptr;
    }
    return file;
}

bool IsQuestionType(int type) {
    return type >= dos_type::kTrueFalse && type <= dos_type::kFillIn;
}

// Levels are stored plus one: 1 to 3, or 0 for the lowest.
bool IsStoredLevel(std::uint8_t level) {
    // Accepts stored 0 to 3. StoredLevel maps 0 and 1 to level 0, 2 to 1 and 3 to 2.
    return level <= 3;
}

int StoredLevel(std::uint8_t level) {
    return level == 0 ? 0 : level - 1;
}

} // namespace

// Same order as ReadLevelBounds fills. For example, indexes 2 and 3 are type 2's difficulty upper
// 75 and lower 50, and indexes 12 and 13 its discrimination lower 15 and upper 30.
CDOSLevelBounds DefaultDOSLevelBounds() {
    return {80, 65, 75, 50, 75, 50, 80, 65, 80, 65, 10, 20, 15, 30, 15, 30, 10, 20, 10, 20};
}

CDOSBankFile::CDOSBankFile() = default;
CDOSBankFile::~CDOSBankFile() = default;

int CDOSBankFile::Open(const QString& basePath) {
    // Closing first keeps a second Open from mixing files of an earlier base path with new ones.
    Close();
    bank_ = OpenReadOnly(basePath + QStringLiteral(".BNK"));
    if (!bank_)
        return dos_status::kBankOpenFailed;
    index_ = OpenReadOnly(basePath + QStringLiteral(".NDX"));
    if (!index_)
        return dos_status::kIndexOpenFailed;
    definitions_ = OpenReadOnly(basePath + QStringLiteral(".DEF"));
    if (!definitions_)
        return dos_status::kDefinitionOpenFailed;
    return status::kOk;
}

void CDOSBankFile::Close() {
    index_.reset();
    bank_.reset();
    definitions_.reset();
}

bool CDOSBankFile::IsOpen() const {
    // A partly failed Open leaves some files open, but the object still counts as not open.
    return index_ && bank_ && definitions_;
}

qint64 CDOSBankFile::BankBlockCount() const {
    // Integer division leaves out a trailing partial block, which ReadTexts would refuse anyway.
    return bank_ ? bank_->size() / kBlockSize : 0;
}

int CDOSBankFile::ReadQuestion(int n, CDOSQuestion& record) {
    // Reset before any early return, so LastChainLength is 0 for a question that fails before its
    // text chain.
    lastChainLength_ = 0;
    if (n < 1)
        return dos_status::kQuestionNumberBelowOne;
    if (!IsOpen())
        return dos_status::kBadIndexEntry;
    // The index size is checked before the upper bound. With an index of 160 bytes, entries 1 to 9
    // exist and n = 10 (offset 160) gives 10001.
    const qint64 offset = kIndexEntrySize * n;
    if (offset >= index_->size())
        return dos_status::kEndOfList;
    if (n > kMaxDOSQuestions)
        return dos_status::kBadIndexEntry;

    CDOSByteCursor entry(ReadDOSFileBytes(*index_, offset, kIndexEntrySize));
    std::uint16_t firstBlock = 0;
    if (!entry.ReadU16(firstBlock))
        return dos_status::kBadIndexEntry;
    // A deleted slot replaces the whole record with a fresh one, and the rest of the entry is not
    // read.
    if (firstBlock == kNoBlock) {
        record = CDOSQuestion();
        record.blank = 1;
        return status::kOk;
    }
    std::int16_t figureNumber = 0;
    std::int16_t date = 0;
    std::uint8_t type = 0;
    std::uint8_t difficulty = 0;
    std::uint8_t discrimination = 0;
    std::array<std::uint8_t, kDOSCategoryKinds> codes{};
    // After the link come 2 + 2 + 1 + 1 + 1 bytes, then six codes and one skipped byte, filling
    // the 16-byte entry.
    bool read = entry.ReadI16(figureNumber) && entry.ReadI16(date) && entry.ReadU8(type) &&
                entry.ReadU8(difficulty) && entry.ReadU8(discrimination);
    for (std::uint8_t& code : codes)
        read = read && entry.ReadU8(code);
    // A type or level outside the layout would reach the importer as a question it cannot hold.
    if (!read || !entry.Skip(1) || !IsQuestionType(type) || !IsStoredLevel(difficulty) ||
        !IsStoredLevel(discrimination))
        return dos_status::kBadIndexEntry;

    record.figureNumber = figureNumber;
    record.dateLastUsed = date;
    record.type = type;
    // A stored difficulty of 3 becomes level 2; stored 1 and 0 both become 0.
    record.difficultyLevel = StoredLevel(difficulty);
    record.discriminationLevel = StoredLevel(discrimination);
    for (int k = 0; k < kDOSCategoryKinds; ++k)
        record.categoryCodes[k] = codes[k];

    std::uint16_t textBlock = 0;
    // Besides filling the header fields, ReadHeader returns the first text block through
    // textBlock.
    if (const int status = ReadHeader(firstBlock, record, textBlock); status != status::kOk)
        return status;

    QStringList strings;
    if (const int status = ReadTexts(textBlock, strings); status != status::kOk)
        return status;
    // ReadTexts returns kOk only after collecting seven strings, so indexes 0 to 6 exist here.
    if (strings[0].isEmpty())
        return dos_status::kBlankQuestionContent;
    record.text = strings[0];
    record.choices.clear();
    // Empty choices are dropped and later ones move up: texts "x", "", "z" for A, B and C give a
    // list of two.
    for (int k = 1; k <= kDOSChoiceCount; ++k)
        if (!strings[k].isEmpty())
            record.choices << strings[k];
    record.explanation = strings[kQuestionStrings - 1];
    return status::kOk;
}

int CDOSBankFile::ReadHeader(std::uint16_t block, CDOSQuestion& record, std::uint16_t& textBlock) {
    // A header in the file's last, partial block reads fewer than 128 bytes, so a later cursor
    // read fails with a status.
    const qint64 offset = kBlockSize * block;
    if (offset >= bank_->size())
        return dos_status::kBlockBeyondEnd;
    CDOSByteCursor header(ReadDOSFileBytes(*bank_, offset, kBlockSize));
    constexpr int kInformation = dos_status::kQuestionInformation;

    if (!header.ReadU16(textBlock))
        return kInformation;
    if (!header.ReadU8(record.correctAnswer))
        return dos_status::kCorrectAnswer;
    if (!header.Skip(1))
        return kInformation;
    QByteArray reference;
    if (!header.ReadBytes(kReferenceWidth, reference))
        return dos_status::kReference;
    record.reference = DOSFieldText(reference);
    if (!header.Skip(2)) // month and year of a date the import does not use
        return kInformation;
    if (!header.ReadU8(record.figureLineNumber))
        return dos_status::kFigureLineNumber;
    if (!header.ReadU8(record.blankLinesAfter))
        return dos_status::kBlankLinesAfter;
    // The all-students count comes before the last-students count in the file, and the choice
    // percentages alternate all and last for each choice.
    bool read = header.ReadU16(record.allStudents) && header.ReadU16(record.lastStudents) &&
                header.ReadU8(record.allPercentCorrect) && header.ReadU8(record.lastPercentCorrect) &&
                header.ReadU8(record.allPercentUpper) && header.ReadU8(record.lastPercentUpper) &&
                header.ReadU8(record.allPercentLower) && header.ReadU8(record.lastPercentLower);
    for (int k = 0; k < kDOSChoiceCount; ++k)
        read =
            read && header.ReadU8(record.allChoicePercent[k]) && header.ReadU8(record.lastChoicePercent[k]);
    // The final skip of 41 brings the layout to exactly 128 bytes (2+1+1+54+2+1+1+4+6+10+1+4+41),
    // so a short block fails here with 11005.
    read = read && header.Skip(1) && header.ReadI16(record.lastPointBiserial) &&
           header.ReadI16(record.allPointBiserial) && header.Skip(kHeaderTailWidth);
    if (!read)
        return kInformation;

    const bool choiceType = record.type == dos_type::kTrueFalse || record.type == dos_type::kMultipleChoice;
    // Bit 7 is masked out, so a true-false or multiple-choice header whose only set bit is bit 7
    // has no answer.
    if (choiceType && (record.correctAnswer & 0x7F) == 0)
        return dos_status::kNoCorrectAnswer;
    return status::kOk;
}

int CDOSBankFile::ReadTexts(std::uint16_t block, QStringList& strings) {
    strings.clear();
    // A chain that comes back to a block it has been through would never end: no chain can be
    // longer than the file has blocks.
    const qint64 maxBlocks = BankBlockCount();
    // Holds a string that runs on across a block boundary until its NUL is found.
    QByteArray current;
    while (strings.size() < kQuestionStrings) {
        const qint64 offset = kBlockSize * block;
        // The length is checked before each read, so at most BankBlockCount blocks are read. With
        // a bank of 1280 bytes (10 blocks), a chain that loops back returns 11005 on its eleventh
        // step.
        if (block == kNoBlock || offset >= bank_->size() || lastChainLength_ >= maxBlocks)
            return dos_status::kQuestionInformation;
        const QByteArray data = ReadDOSFileBytes(*bank_, offset, kBlockSize);
        if (data.size() != kBlockSize)
            return dos_status::kQuestionInformation;
        ++lastChainLength_;
        // The block's first two bytes overwrite block with the next link before the text is
        // scanned.
        CDOSByteCursor(data).ReadU16(block);
        qsizetype at = kBlockTextStart;
        // Once seven strings are complete, the rest of the block is ignored.
        while (at < kBlockSize && strings.size() < kQuestionStrings) {
            const qsizetype end = data.indexOf('\0', at);
            // With no NUL before the block's end, the rest is kept in current and the next block
            // continues the same string.
            if (end < 0) {
                current += data.mid(at);
                break;
            }
            current += data.mid(at, end - at);
            strings << platform::DecodeCp1252(current);
            current.clear();
            at = end + 1;
        }
    }
    return status::kOk;
}

int CDOSBankFile::ReadLevelBounds(CDOSLevelBounds& bounds) {
    if (!definitions_)
        return dos_status::kDefinitionShort;
    // All 36 bytes must be present before bounds is touched, so a short file leaves it unchanged.
    // The loops use bytes 0 to 19.
    const QByteArray data = ReadDOSFileBytes(*definitions_, 0, kLevelBoundsSize);
    if (data.size() != kLevelBoundsSize)
        return dos_status::kDefinitionShort;
    // Per type four bytes: difficulty upper and lower, discrimination lower and upper bound.
    constexpr int kTypes = 5;
    for (int t = 0; t < kTypes; ++t) {
        for (int k = 0; k < 2; ++k) {
            // For type t = 1, bytes 4 and 5 go to bounds 2 and 3 (difficulty), and bytes 6 and 7
            // to bounds 12 and 13 (discrimination).
            bounds[2 * t + k] = static_cast<std::uint8_t>(data[4 * t + k]);
            bounds[2 * kTypes + 2 * t + k] = static_cast<std::uint8_t>(data[4 * t + 2 + k]);
        }
    }
    return status::kOk;
}

int CDOSBankFile::ReadCategoryLabels(QStringList& labels) {
    labels.clear();
    if (!definitions_)
        return dos_status::kDefinitionShort;
    const QByteArray data = ReadDOSFileBytes(*definitions_, kLabelsOffset, kLabelSize * kDOSCategoryKinds);
    if (data.size() != kLabelSize * kDOSCategoryKinds)
        return dos_status::kDefinitionShort;
    for (int k = 0; k < kDOSCategoryKinds; ++k) {
        // The first byte of each 18-byte label is skipped and the other 17 decoded. A label
        // without ":" is kept whole, trimmed.
        const QString text = DOSFieldText(data.mid(kLabelSize * k + 1, kLabelSize - 1));
        labels << text.section(u':', 0, 0).trimmed();
    }
    return status::kOk;
}

int CDOSBankFile::GetCategory(int n, CDOSCategory& category) {
    if (!definitions_ || n < 1)
        return dos_status::kEndOfList;
    // Category 1 lies at 144, category 2 at 162. Only the start is checked here; an entry cut
    // short fails below with 11006.
    const qint64 offset = kCategorySize * n + kCategoryBase;
    if (offset >= definitions_->size())
        return dos_status::kEndOfList;
    CDOSByteCursor entry(ReadDOSFileBytes(*definitions_, offset, kCategorySize));
    QByteArray name;
    std::uint8_t kind = 0;
    std::uint8_t code = 0;
    if (!entry.Skip(1) || !entry.ReadBytes(kCategoryNameWidth, name) || !entry.ReadU8(kind) ||
        !entry.ReadU8(code))
        return dos_status::kDefinitionShort;
    // Trimming comes first, so a quote at either end becomes an inner blank only if it was not at
    // the edge after trimming.
    category.name = DOSFieldText(name).trimmed().replace(u'\'', u' ');
    category.kind = kind;
    category.code = code;
    return status::kOk;
}
