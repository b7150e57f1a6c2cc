#pragma once

// Builders of small files in the layouts of the DOS version's item banks and tests, written byte
// by byte from the field tables, so that each test states the bytes it needs.

#include "richtext/rtf/FigureFile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <random>

namespace dos_fixture {

void PutU8(QByteArray& bytes, int offset, int value);
void PutU16(QByteArray& bytes, int offset, int value);
void AppendU16(QByteArray& bytes, int value);

// One question of a binary item bank, with every field the layouts give.
struct BankQuestion {
    bool blank = false; // an empty index slot (first block 0xFFFF)
    std::int16_t figure = 0;
    std::int16_t date = 0;
    std::uint8_t type = 2;
    std::uint8_t difficulty = 0;     // stored plus one
    std::uint8_t discrimination = 0; // stored plus one
    std::array<std::uint8_t, 6> codes{};
    std::uint8_t correct = 0x01;
    QByteArray reference;
    std::uint16_t allStudents = 0;
    std::uint16_t lastStudents = 0;
    std::array<std::uint8_t, 6> percents{};        // all/last correct, all/last upper, all/last lower
    std::array<std::uint8_t, 10> choicePercents{}; // A all, A last, B all, ...
    std::int16_t lastPbc = 0;
    std::int16_t allPbc = 0;
    QByteArray text = "Question text";
    QList<QByteArray> choices = {"a", "b", "", "", ""};
    QByteArray explanation;
};

// The three files of a binary item bank. Block 0 of the bank file is left empty; each question
// takes a header block followed by its text chain, 126 bytes of text per block.
struct BankFiles {
    QByteArray index;
    QByteArray bank;
    QByteArray definitions;
    std::array<int, 16> firstBlock{}; // header block of each question added, by position

    void AddQuestion(const BankQuestion& question);
    // Writes dir/base.BNK, .NDX and .DEF (extensions as given).
    bool Write(const QString& dir, const QString& base, const QString& bnk = "BNK",
               const QString& ndx = "NDX", const QString& def = "DEF") const;
};

// A definition file: level bounds (per type: difficulty upper, lower, discrimination lower,
// upper), the six labels and the categories (name, kind, code).
struct Category {
    QByteArray name;
    int kind;
    int code;
};
QByteArray DefinitionFile(const std::array<int, 20>& bounds, const QList<QByteArray>& labels,
                          const QList<Category>& categories);
QByteArray DefaultDefinitionFile();

// A test file.
struct TestEntry {
    int nameNumber = 1;
    int questionNumber = 1;
    std::array<std::uint8_t, 4> arrangements{};
    int type = 2;
};
QByteArray TestHeader(int versions, int storedCount,
                      const QByteArray& signature = QByteArray("\x07\xFEKV4.18", 8));
QByteArray TestFile(int versions, const QList<QByteArray>& names, const QList<TestEntry>& entries);

// The lines of a text file, each ended by `end`, in Windows-1252.
QByteArray Lines(const QStringList& lines, const char* end = "\r\n");
// A complete plain-layout question of a text item bank with all of its last part: type line,
// answer line, the texts, figure 0, the levels "m" and "H", the categories (up to six), the two
// item analyses and the date.
QStringList FullQuestion(const QString& type, const QString& answer, const QStringList& categories,
                         const QString& lastAnalysis = "40 75 80 30 25 10 20 30 40 0",
                         const QString& overallAnalysis = "300 60 70 20 -31 11 21 31 41 1");

// A picture converter standing in for the picture tier's: it records the files and readers it is
// given and makes of each a bitmap file of width x height pixels, or fails with `failure`
// when that is not 0.
class FakeImageConverter final : public rtf::CImageConverter {
public:
    long ConvertToBitmap(const QString& sourcePath, rtf::FigureReader reader,
                         QByteArray& bitmapFile) const override;

    int width = 2;
    int height = 1;
    long failure = 0;
    mutable QStringList converted;
    mutable QList<rtf::FigureReader> readers;
};

// Random damage for the fuzz tests: flipped, dropped and repeated bytes and cut ends.
class Mutator {
public:
    explicit Mutator(unsigned seed) : random_(seed) {}
    int Below(int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(random_); }
    QByteArray Mutate(QByteArray bytes);

private:
    std::mt19937 random_;
};

} // namespace dos_fixture
