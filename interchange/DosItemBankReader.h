#pragma once

#include "interchange/DosRecords.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

// The 20 level bounds of a DOS item bank, in percent: the difficulty pair (upper, lower bound) of
// the types 1 to 5, then the discrimination pair (lower, upper bound) of the types 1 to 5.
using CDOSLevelBounds = std::array<int, 20>;

// The bounds an item bank has when its definition file gives none.
CDOSLevelBounds DefaultDOSLevelBounds();

// The binary item bank of the DOS version: three files that share a base name.
//
// - ".NDX", the index: entry n (from 1) is 16 bytes at offset 16 x n: first block of the question
//   (0xFFFF for a deleted question), figure number, date last used, type, difficulty and
//   discrimination level (plus one), six category codes, one unused byte.
// - ".BNK", the questions in 128-byte blocks. A question's first block is its header (correct
//   answer, reference, item analysis); its texts follow in a chain of blocks, each beginning with
//   the number of the next block: question text, choices A to E and explanation, seven
//   NUL-terminated strings that may run on from one block into the next.
// - ".DEF", the definitions: the level bounds, the labels of the six category kinds and the list of
//   categories (18-byte entries from offset 144).
//
// All numbers are little-endian. Every offset, count and link is checked against the file it
// points into: a damaged file gives a status, never a read outside the data.
class CDOSBankFile {
public:
    CDOSBankFile();
    ~CDOSBankFile();
    CDOSBankFile(const CDOSBankFile&) = delete;
    CDOSBankFile& operator=(const CDOSBankFile&) = delete;

    // Opens base path + ".BNK", ".NDX" and ".DEF" (the last part of each found without regard to
    // case) read-only, in that order. A failure shows "Error opening %s." with that file's name and
    // gives 11002, 11001 or 11003; files opened before stay open until Close. 1 on success.
    int Open(const QString& basePath);
    void Close();
    bool IsOpen() const;

    // Reads question n (from 1). 10001 past the end of the index, 11000 for n below 1, 1 with the
    // blank flag for an empty slot, 11004 for a damaged index entry, 11008 for a header block
    // beyond the bank file, else the status of the header or text reading (11005, 12022, 12024,
    // 12026, 12048, 12052, 12053); 1 on success.
    int ReadQuestion(int n, CDOSQuestion& record);

    // The level bounds at offsets 0 to 35 of the definition file; 11006 (bounds unchanged) when the
    // file is shorter.
    int ReadLevelBounds(CDOSLevelBounds& bounds);

    // Empties the list and adds the six category labels (each the text before its first ":",
    // trimmed); 11006 when the file is shorter.
    int ReadCategoryLabels(QStringList& labels);

    // Category entry n (from 1): 10001 when it lies beyond the end of the file, 11006 when it is
    // cut short. The name is trimmed and its single quotes become blanks.
    int GetCategory(int n, CDOSCategory& category);

    // The number of blocks the text chain of the last question read went through, and the number
    // of blocks in the bank file: the texts of distinct questions never share blocks, so the
    // chains of a whole item bank cannot together be longer than the file.
    int LastChainLength() const { return lastChainLength_; }
    qint64 BankBlockCount() const;

private:
    int ReadHeader(std::uint16_t block, CDOSQuestion& record, std::uint16_t& textBlock);
    int ReadTexts(std::uint16_t block, QStringList& strings);

    std::unique_ptr<QFile> index_;
    std::unique_ptr<QFile> bank_;
    std::unique_ptr<QFile> definitions_;
    int lastChainLength_ = 0;
};
