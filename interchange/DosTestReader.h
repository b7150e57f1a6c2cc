#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// One question of a DOS test: which item bank (its number in the test's name list, from 1) and
// which question of it (its index entry), the answer arrangement of versions 1 to 4 and the type.
struct CDOSTestEntry {
    std::int16_t nameNumber = 0;
    std::int16_t questionNumber = 0;
    std::array<std::uint8_t, 4> arrangements{};
    std::uint8_t type = 0;
};

// A test of the DOS version (".EXM"): a 64-byte header (0x07 0xFE "KV" and the version number
// as text, the number of versions at offset 45, the number of entries at 47), the list of the
// item-bank names the test draws from (a 16-bit count, then each name as a length byte and its
// characters), and 30-byte entries up to the end of the file. Numbers are little-endian.
class CDOSTestFile {
public:
    static constexpr int kHeaderSize = 64;
    // A test has 26 versions at the most.
    static constexpr int kMaxVersions = 26;
    // Names of the DOS version's item banks are never longer.
    static constexpr int kMaxNameLength = 15;

    CDOSTestFile();
    ~CDOSTestFile();
    CDOSTestFile(const CDOSTestFile&) = delete;
    CDOSTestFile& operator=(const CDOSTestFile&) = delete;

    // Opens the file read-only; "Error opening %s." and 12101 on failure, else 1.
    int Open(const QString& path);
    void Close();
    bool IsOpen() const { return file_ != nullptr; }

    // Reads header, name list and entries: 12102 for a header cut short, 12107 for an invalid
    // signature or version count, 12103 for a name list cut short or a name longer than 15
    // characters, 12104 for an entry cut short, of an unknown type, or beyond the number a test can
    // count. A file ends with at least one entry. 1 on success.
    int ReadAll();

    int GetVersionCount() const;
    double GetVersionNumber() const { return versionNumber_; }
    int GetEntryCount() const { return static_cast<int>(entries_.size()); }
    // Entry i (from 0); null when there is none.
    const CDOSTestEntry* GetEntry(int i) const;
    // The type of entry i; 0 when there is none.
    int GetEntryType(int i) const;
    // Name k of the list (from 1); empty outside the list.
    QString GetName(int k) const;
    int GetNameCount() const { return static_cast<int>(names_.size()); }
    // The header as read, with the number of entries read at offset 47.
    const std::array<std::uint8_t, kHeaderSize>& GetHeader() const { return header_; }

private:
    int ReadHeader();
    int ReadNames();
    int ReadEntries();

    std::unique_ptr<QFile> file_;
    QStringList names_;
    std::vector<CDOSTestEntry> entries_;
    std::array<std::uint8_t, kHeaderSize> header_{};
    double versionNumber_ = 0;
};
