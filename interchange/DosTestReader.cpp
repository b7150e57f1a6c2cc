/*
 * Reads a DOS test file in three passes: header, item-bank name list, then fixed-size entries up
 * to the end of the file. Open must succeed before ReadAll, and ReadAll clears names, entries,
 * header and version number and seeks back to the start, so it can be called again on the same
 * open file. Each pass stops at its first failure and returns that status, leaving whatever was
 * read before it. After a full read, the header's entry-count word is replaced by the number of
 * entries actually read.
 */
#include "interchange/DosTestReader.h"

#include "interchange/DosBinary.h"
#include "interchange/DosRecords.h"
#include "platform/Cp1252.h"
#include "platform/Files.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/Services.h"

namespace {

constexpr int kSignatureSize = 8;
constexpr int kVersionCountOffset = 45;
constexpr int kEntryCountOffset = 47;
constexpr int kEntrySize = 30;

// Builds a signed little-endian 16-bit value from two header bytes: bytes 0x1A 0x00 give 26, while
// 0xFF 0xFF gives -1, which ReadHeader rejects as a version count.
std::int16_t WordAt(const std::array<std::uint8_t, CDOSTestFile::kHeaderSize>& header, int offset) {
    return static_cast<std::int16_t>(header[offset] | (header[offset + 1] << 8));
}

} // namespace

CDOSTestFile::CDOSTestFile() = default;
CDOSTestFile::~CDOSTestFile() = default;

int CDOSTestFile::Open(const QString& path) {
    // Any previous file is dropped first, so a failed Open leaves no file open.
    Close();
    auto file = std::make_unique<QFile>(platform::ResolveFilePath(path));
    if (const platform::ReadOpen opened = platform::OpenForReading(*file); opened != platform::ReadOpen::Ok) {
        platform::Prompt().Ok(opened == platform::ReadOpen::NotRegular
                                  ? platform::NotRegularFileMessage(path)
                                  : QStringLiteral("Error opening %1.").arg(path));
        return dos_status::kTestOpenFailed;
    }
    // The member takes the file only after it opened, so IsOpen stays false on failure.
    file_ = std::move(file);
    return status::kOk;
}

void CDOSTestFile::Close() {
    file_.reset();
}

int CDOSTestFile::ReadAll() {
    names_.clear();
    entries_.clear();
    header_.fill(0);
    versionNumber_ = 0;
    // A reader without a file, or one that cannot seek back to the start, gets the same status as
    // a file too short for its header.
    if (!file_ || !file_->seek(0))
        return dos_status::kTestHeaderShort;
    if (const int status = ReadHeader(); status != status::kOk)
        return status;
    if (const int status = ReadNames(); status != status::kOk)
        return status;
    if (const int status = ReadEntries(); status != status::kOk)
        return status;
    // Example: 300 entries (0x012C) store 0x2C at offset 47 and 0x01 at offset 48.
    const auto count = static_cast<std::uint16_t>(entries_.size());
    header_[kEntryCountOffset] = static_cast<std::uint8_t>(count & 0xFF);
    header_[kEntryCountOffset + 1] = static_cast<std::uint8_t>(count >> 8);
    return status::kOk;
}

int CDOSTestFile::ReadHeader() {
    const QByteArray bytes = file_->read(kHeaderSize);
    // The signature (9 bytes read) is checked before the rest of the header.
    if (bytes.size() < 9)
        return dos_status::kTestHeaderShort;
    // A zero byte anywhere in the eight signature bytes rejects the file. Bytes 4 to 7 are the
    // version number as text; text that does not parse gives 0.0. The version number is set even
    // when the header then proves too short.
    const QByteArray signature = bytes.left(kSignatureSize);
    if (signature.contains('\0') || static_cast<std::uint8_t>(signature[0]) != 0x07 ||
        static_cast<std::uint8_t>(signature[1]) != 0xFE || signature.mid(2, 2) != "KV")
        return dos_status::kTestInvalidSignature;
    versionNumber_ = platform::ParseDecimal(platform::DecodeCp1252(signature.mid(4))).value_or(0.0);
    if (bytes.size() < kHeaderSize)
        return dos_status::kTestHeaderShort;
    // The header array is filled only once all 64 bytes are present.
    for (int k = 0; k < kHeaderSize; ++k)
        header_[k] = static_cast<std::uint8_t>(bytes[k]);
    const int versions = GetVersionCount();
    if (versions < 0 || versions > kMaxVersions)
        return dos_status::kTestInvalidSignature;
    return status::kOk;
}

int CDOSTestFile::ReadNames() {
    std::int16_t count = 0;
    // Each read is wrapped in its own cursor, so a short read fails that cursor's read. A negative
    // count reads no names and succeeds.
    if (!CDOSByteCursor(file_->read(2)).ReadI16(count))
        return dos_status::kTestNameListShort;
    for (int k = 0; k < count; ++k) {
        std::uint8_t length = 0;
        if (!CDOSByteCursor(file_->read(1)).ReadU8(length) || length > kMaxNameLength)
            return dos_status::kTestNameListShort;
        const QByteArray name = file_->read(length);
        if (name.size() != length)
            return dos_status::kTestNameListShort;
        names_ << platform::DecodeCp1252(name);
    }
    return status::kOk;
}

int CDOSTestFile::ReadEntries() {
    // The loop runs at least once, so a file that ends right after its name list fails on the
    // first entry.
    do {
        // The limit is checked before each read, so a file with too many entries fails instead of
        // being cut short.
        if (GetEntryCount() >= kMaxDOSQuestions)
            return dos_status::kTestEntryShort;
        CDOSByteCursor bytes(file_->read(kEntrySize));
        CDOSTestEntry entry;
        // Layout of the 30 bytes: two 16-bit numbers (4), four arrangement bytes (8), 7 skipped
        // (15), the type byte (16), then 14 skipped (30).
        const bool read = bytes.ReadI16(entry.nameNumber) && bytes.ReadI16(entry.questionNumber) &&
                          bytes.ReadU8(entry.arrangements[0]) && bytes.ReadU8(entry.arrangements[1]) &&
                          bytes.ReadU8(entry.arrangements[2]) && bytes.ReadU8(entry.arrangements[3]) &&
                          bytes.Skip(4 + 1 + 2) && bytes.ReadU8(entry.type) && bytes.Skip(1 + 1 + 12);
        // Only types from true-false to fill-in are accepted.
        if (!read || entry.type < dos_type::kTrueFalse || entry.type > dos_type::kFillIn)
            return dos_status::kTestEntryShort;
        entries_.push_back(entry);
    } while (!file_->atEnd());
    return status::kOk;
}

int CDOSTestFile::GetVersionCount() const {
    return WordAt(header_, kVersionCountOffset);
}

const CDOSTestEntry* CDOSTestFile::GetEntry(int i) const {
    // Indices outside 0 to count-1, negatives included, give null.
    return i >= 0 && i < GetEntryCount() ? &entries_[static_cast<std::size_t>(i)] : nullptr;
}

int CDOSTestFile::GetEntryType(int i) const {
    const CDOSTestEntry* entry = GetEntry(i);
    return entry ? entry->type : 0;
}

QString CDOSTestFile::GetName(int k) const {
    return k >= 1 && k <= names_.size() ? names_[k - 1] : QString();
}
