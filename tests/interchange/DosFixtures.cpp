/*
 * Builds byte images of binary item-bank files (index, bank, definitions), test files and
 * text-bank lines for the tests. It also supplies a fake picture converter and a seeded byte
 * mutator for the fuzz tests. Every integer is written little-endian, low byte first, through
 * PutU8, PutU16 and AppendU16. BankFiles::AddQuestion grows the index and bank buffers in step, so
 * questions must be added in order and Write called after the last one. Mutator draws only from
 * its own seeded generator, so a given seed and input always give the same damaged bytes.
 */
#include "DosFixtures.h"

#include "platform/Cp1252.h"
#include "tests/support/TestFiles.h"

#include <QDir>

namespace dos_fixture {

namespace {
// Size of every bank block; a block number is a byte offset into the bank divided by this.
constexpr int kBlock = 128;
// Text bytes per chained block, because the first two bytes of each block hold the link to the
// next one.
constexpr int kBlockText = 126;
} // namespace

// Keeps only the low 8 bits, so 0x1FF is stored as 0xFF.
void PutU8(QByteArray& bytes, int offset, int value) {
    bytes[offset] = static_cast<char>(value & 0xFF);
}

// Low byte first: 0x0102 becomes 02 01, and 0xFFFF becomes FF FF; a negative int16 field comes out
// in two's complement.
void PutU16(QByteArray& bytes, int offset, int value) {
    bytes[offset] = static_cast<char>(value & 0xFF);
    bytes[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void AppendU16(QByteArray& bytes, int value) {
    bytes.append(static_cast<char>(value & 0xFF));
    bytes.append(static_cast<char>((value >> 8) & 0xFF));
}

// Both buffers start with a reserved slot: a 16-byte index entry and an empty bank block 0. The
// first question's header therefore lands in block 1.
void BankFiles::AddQuestion(const BankQuestion& q) {
    if (index.isEmpty())
        index = QByteArray(16, '\0');
    if (bank.isEmpty())
        bank = QByteArray(kBlock, '\0');
    // Zero-based position among the entries after the reserved one; with only the reserved entry
    // present it is 0.
    const int position = static_cast<int>(index.size() / 16) - 1;
    QByteArray entry(16, '\0');
    // A blank slot writes just the 0xFFFF marker and no bank blocks, but it still uses up a
    // position and records no firstBlock.
    if (q.blank) {
        PutU16(entry, 0, 0xFFFF);
        index += entry;
        return;
    }
    // The header is the next block to be appended; with only block 0 present it is 1.
    const int header = static_cast<int>(bank.size() / kBlock);
    // Only the first 16 positions are recorded, but later questions are still written.
    if (position >= 0 && position < static_cast<int>(firstBlock.size()))
        firstBlock[position] = header;
    PutU16(entry, 0, header);
    PutU16(entry, 2, q.figure);
    PutU16(entry, 4, q.date);
    PutU8(entry, 6, q.type);
    PutU8(entry, 7, q.difficulty);
    PutU8(entry, 8, q.discrimination);
    for (int k = 0; k < 6; ++k)
        PutU8(entry, 9 + k, q.codes[k]);
    index += entry;

    QByteArray block(kBlock, '\0');
    // The header points at the block right after itself, which is where the text chain begins.
    PutU16(block, 0, header + 1);
    PutU8(block, 2, q.correct);
    // The reference is cut at 54 bytes, filling offsets 4 to 57.
    for (int k = 0; k < q.reference.size() && k < 54; ++k)
        block[4 + k] = q.reference[k];
    PutU8(block, 58, 3);
    PutU8(block, 59, 15);
    PutU16(block, 62, q.allStudents);
    PutU16(block, 64, q.lastStudents);
    for (int k = 0; k < 6; ++k)
        PutU8(block, 66 + k, q.percents[k]);
    for (int k = 0; k < 10; ++k)
        PutU8(block, 72 + k, q.choicePercents[k]);
    PutU16(block, 83, q.lastPbc);
    PutU16(block, 85, q.allPbc);
    bank += block;

    // Question text, five choices (missing ones empty) and the explanation are each ended by a NUL
    // and joined into one stream that is split over the chained blocks.
    QByteArray texts = q.text + '\0';
    for (int k = 0; k < 5; ++k)
        texts += (k < q.choices.size() ? q.choices[k] : QByteArray()) + '\0';
    texts += q.explanation + '\0';
    for (int at = 0; at < texts.size(); at += kBlockText) {
        QByteArray chained(kBlock, '\0');
        const bool last = at + kBlockText >= texts.size();
        // Each block links to the next block appended, or to 0xFFFF on the last one. For example,
        // 200 text bytes take two blocks, the first linking to the second.
        PutU16(chained, 0, last ? 0xFFFF : static_cast<int>(bank.size() / kBlock) + 1);
        const QByteArray part = texts.mid(at, kBlockText);
        chained.replace(2, part.size(), part);
        bank += chained;
    }
}

bool BankFiles::Write(const QString& dir, const QString& base, const QString& bnk, const QString& ndx,
                      const QString& def) const {
    const QString path = QDir(dir).filePath(base);
    // Stops at the first file that fails, so the later files are not written.
    return testing_support::WriteFileBytes(path + "." + bnk, bank) &&
           testing_support::WriteFileBytes(path + "." + ndx, index) &&
           testing_support::WriteFileBytes(path + "." + def, definitions);
}

QByteArray DefinitionFile(const std::array<int, 20>& bounds, const QList<QByteArray>& labels,
                          const QList<Category>& categories) {
    // 144 bytes hold the 20 bounds and six 18-byte label slots from offset 36; each label starts
    // one byte into its slot, and labels past six are ignored.
    QByteArray bytes(144, '\0');
    for (int k = 0; k < 20; ++k)
        PutU8(bytes, k, bounds[k]);
    for (int k = 0; k < labels.size() && k < 6; ++k)
        bytes.replace(36 + 18 * k + 1, labels[k].size(), labels[k]);
    for (const Category& category : categories) {
        QByteArray entry(18, '\0');
        // Names are cut to 15 bytes, and each category appends one 18-byte entry after the 144
        // fixed bytes.
        entry.replace(1, std::min<qsizetype>(category.name.size(), 15), category.name.left(15));
        PutU8(entry, 16, category.kind);
        PutU8(entry, 17, category.code);
        bytes += entry;
    }
    return bytes;
}

QByteArray DefaultDefinitionFile() {
    return DefinitionFile({90, 70, 20, 40, 85, 60, 25, 45, 80, 55, 30, 50, 75, 50, 35, 55, 70, 45, 40, 60},
                          {"Subject:", "Source", " Topic : x", "Section", "Chapter", "Cognitive"},
                          {{"Algebra", 1, 1}, {" It's here ", 2, 7}});
}

QByteArray TestHeader(int versions, int storedCount, const QByteArray& signature) {
    QByteArray header(64, '\0');
    header.replace(0, signature.size(), signature);
    PutU16(header, 45, versions);
    PutU16(header, 47, storedCount);
    return header;
}

QByteArray TestFile(int versions, const QList<QByteArray>& names, const QList<TestEntry>& entries) {
    // The stored count is always 5 here, whatever the number of entries.
    QByteArray bytes = TestHeader(versions, 5);
    AppendU16(bytes, static_cast<int>(names.size()));
    for (const QByteArray& name : names) {
        // Each name is written as one length byte followed by its bytes.
        bytes.append(static_cast<char>(name.size()));
        bytes += name;
    }
    for (const TestEntry& e : entries) {
        // Each entry is 30 bytes; only the fields written below are non-zero.
        QByteArray entry(30, '\0');
        PutU16(entry, 0, e.nameNumber);
        PutU16(entry, 2, e.questionNumber);
        for (int k = 0; k < 4; ++k)
            PutU8(entry, 4 + k, e.arrangements[k]);
        PutU8(entry, 15, e.type);
        bytes += entry;
    }
    return bytes;
}

QByteArray Lines(const QStringList& lines, const char* end) {
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += platform::EncodeCp1252(line) + end;
    return bytes;
}

QStringList FullQuestion(const QString& type, const QString& answer, const QStringList& categories,
                         const QString& lastAnalysis, const QString& overallAnalysis) {
    QStringList lines = {
        "\\\\", type, answer, "\\", "Question " + type, "\\", "a",   "\\", "b", "\\", "",  "\\",
        "",     "\\", "",     "\\", "Explained",        "\\", "Ref", "0",  "2", "1",  "3", "m",
        "H"};
    for (int k = 0; k < 6; ++k)
        lines << (k < categories.size() ? categories[k] : QString());
    lines << lastAnalysis << overallAnalysis << "3843";
    return lines;
}

long FakeImageConverter::ConvertToBitmap(const QString& sourcePath, rtf::FigureReader reader,
                                         QByteArray& bitmapFile) const {
    converted << sourcePath;
    readers << reader;
    // The call is recorded even when it fails.
    if (failure != 0)
        return failure;
    // BMP rows are padded to a multiple of 4 bytes: width 2 at 3 bytes per pixel is 6 bytes,
    // padded to 8.
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    // 54 is the 14-byte file header plus the 40-byte info header, and it is also the pixel-data
    // offset written at 10.
    QByteArray file(54 + rowBytes * height, '\0');
    file[0] = 'B';
    file[1] = 'M';
    const auto put32 = [&file](int offset, int value) {
        PutU16(file, offset, value & 0xFFFF);
        PutU16(file, offset + 2, (value >> 16) & 0xFFFF);
    };
    put32(2, static_cast<int>(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, width);
    put32(22, height);
    PutU16(file, 26, 1);
    PutU16(file, 28, 24);
    bitmapFile = file;
    return 0;
}

QByteArray Mutator::Mutate(QByteArray bytes) {
    // Applies one to six random edits, stopping early once the bytes are empty.
    const int changes = 1 + Below(6);
    for (int k = 0; k < changes && !bytes.isEmpty(); ++k) {
        const int at = Below(static_cast<int>(bytes.size()));
        switch (Below(5)) {
        case 0:
            bytes[at] = static_cast<char>(Below(256));
            break;
        case 1:
            bytes[at] = static_cast<char>(0xFF);
            break;
        case 2:
            // Removing past the end just shortens the array.
            bytes.remove(at, 1 + Below(20));
            break;
        case 3:
            // Inserts a copy of up to 39 bytes taken from a random spot; the copy is shorter near
            // the end.
            bytes.insert(at, bytes.mid(Below(static_cast<int>(bytes.size())), Below(40)));
            break;
        default:
            // Truncating at 0 leaves the array empty, which ends the loop.
            bytes.truncate(at);
            break;
        }
    }
    return bytes;
}

} // namespace dos_fixture
