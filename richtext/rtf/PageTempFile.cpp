/*
 * Collects the text of a print run on its way to pages, together with records of where units and
 * pages lie in it. Text from WriteText gathers in a buffer and goes to a file in a private
 * temporary folder. After KeepInMemory it can instead stay in memory up to a limit. AddUnitRecord
 * stores the end offset of the text so far, and page records store ranges that ReadRange later
 * returns. The expected order is UseTemporaryFolder, Open, writing, ReopenForReading, then
 * reading. Offsets are UTF-8 byte positions in the file but character positions while the text is
 * held in memory.
 */
#include "richtext/rtf/PageTempFile.h"

#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <utility>

const QString CPageTempFile::kPageFileName = QStringLiteral("KV1188.TMP");

namespace {

// One field of the record at a position, -1 when there is none.
template <typename Array, typename Field>
std::int32_t FieldAt(const Array& array, int position, Field field) {
    // A position with no record reads as -1.
    const auto* record = array.GetAt(position);
    return record ? record->*field : -1;
}

} // namespace

int CPageRecordArray::Add(std::int32_t endOffset, std::int32_t pageBreak, std::int32_t sameVersion) {
    return Append(std::make_unique<CPageRecord>(CPageRecord{endOffset, pageBreak, sameVersion}));
}

std::int32_t CPageRecordArray::GetEndOffset(int position) const {
    return FieldAt(*this, position, &CPageRecord::endOffset);
}

std::int32_t CPageRecordArray::GetPageBreak(int position) const {
    return FieldAt(*this, position, &CPageRecord::pageBreak);
}

std::int32_t CPageRecordArray::GetSameVersion(int position) const {
    return FieldAt(*this, position, &CPageRecord::sameVersion);
}

int CPageRecordArray3::Add(const CPageRecord3& record) {
    return Append(std::make_unique<CPageRecord3>(record));
}

std::int32_t CPageRecordArray3::GetStartOffset(int position) const {
    return FieldAt(*this, position, &CPageRecord3::startOffset);
}

std::int32_t CPageRecordArray3::GetEndOffset(int position) const {
    return FieldAt(*this, position, &CPageRecord3::endOffset);
}

std::int32_t CPageRecordArray3::GetFirstChar(int position) const {
    return FieldAt(*this, position, &CPageRecord3::firstChar);
}

std::int32_t CPageRecordArray3::GetLastChar(int position) const {
    return FieldAt(*this, position, &CPageRecord3::lastChar);
}

std::int32_t CPageRecordArray3::GetVersion(int position) const {
    return FieldAt(*this, position, &CPageRecord3::version);
}

std::int32_t CPageRecordArray3::GetPageInVersion(int position) const {
    return FieldAt(*this, position, &CPageRecord3::pageInVersion);
}

CPageTempFile::CPageTempFile() = default;

CPageTempFile::~CPageTempFile() {
    Close();
}

int CPageTempFile::UseTemporaryFolder() {
    // A valid folder is reused. Otherwise the open file, which lies in the old folder, is closed
    // before that folder is replaced.
    if (!temporaryFolder_ || !temporaryFolder_->isValid()) {
        Close();
        // mkdtemp: a new folder of a random name with mode 0700.
        temporaryFolder_ =
            std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/exambry-XXXXXX"));
        if (!temporaryFolder_->isValid()) {
            temporaryFolder_.reset();
            return 0;
        }
    }
    path_ = temporaryFolder_->filePath(kPageFileName);
    return 1;
}

bool CPageTempFile::IsOpen() const {
    return file_ && file_->isOpen();
}

int CPageTempFile::Open() {
    Close();
    auto file = std::make_unique<QFile>(path_);
    // An empty path, left when no folder was ever made, fails the open.
    if (path_.isEmpty() || !file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file_ = std::move(file);
    // Opening resets the error flag, the memory mode, the held text and both record arrays, so one
    // object can serve several runs.
    writeError_ = false;
    inMemory_ = false;
    held_ = QString();
    ClearUnitRecords();
    ClearPageRecords();
    return 1;
}

void CPageTempFile::KeepInMemory(qint64 limit) {
    // Memory mode starts only on an open file with nothing written yet, so held text and file text
    // never mix.
    inMemory_ = IsOpen() && file_->pos() == 0;
    memoryLimit_ = limit;
}

int CPageTempFile::ReopenForReading() {
    // Held text is read in place; there is no file to reopen.
    if (inMemory_)
        return 1;
    Close();
    auto file = std::make_unique<QFile>(path_);
    if (path_.isEmpty() || !(platform::OpenForReading(*file) == platform::ReadOpen::Ok))
        return 0;
    file_ = std::move(file);
    return 1;
}

void CPageTempFile::Close() {
    if (!file_)
        return;
    // A failed flush is kept in writeError_.
    if (file_->isOpen() && file_->isWritable() && !file_->flush())
        writeError_ = true;
    file_->close();
    file_.reset();
}

int CPageTempFile::ReadRange(qint64 start, qint64 end, QString& out) {
    out.clear();
    if (inMemory_) {
        if (start < 0 || end < start || start >= held_.size())
            return 0;
        // The end is inclusive: start 0, end 9 gives 10 characters. A range running past the held
        // text returns 0, though out still holds the part that exists.
        out = held_.mid(start, end - start + 1);
        return end < held_.size() ? 1 : 0;
    }
    if (!IsOpen() || !file_->isReadable() || start < 0 || end < start || !file_->seek(start))
        return 0;
    const qint64 wanted = end - start + 1;
    const QByteArray bytes = file_->read(wanted);
    out = QString::fromUtf8(bytes);
    return bytes.size() == wanted ? 1 : 0;
}

int CPageTempFile::AddPageRecord(std::int32_t startOffset, std::int32_t endOffset, std::int32_t firstChar,
                                 std::int32_t lastChar, std::int32_t version, std::int32_t pageInVersion) {
    return pageRecords_.Add({startOffset, endOffset, firstChar, lastChar, version, pageInVersion});
}

// The result is the end offset of everything written so far. That is the buffered size with no
// file open, the held size in memory, and the file position otherwise; a failed write gives -1.
qint64 CPageTempFile::FlushTextBuffer() {
    if (!IsOpen())
        return textBuffer_.size();
    if (inMemory_) {
        held_ += textBuffer_;
        textBuffer_.clear();
        if (held_.size() <= memoryLimit_)
            return held_.size();
        // Too large for memory: all of it goes to the file from here on.
        inMemory_ = false;
        // The held text moves into the buffer and is written below at file position 0. With a
        // limit of 1000, text that grows to 1200 characters is written whole, and later offsets
        // are file bytes.
        textBuffer_ = std::exchange(held_, QString());
    }
    if (!textBuffer_.isEmpty()) {
        const QByteArray bytes = textBuffer_.toUtf8();
        if (file_->write(bytes) != bytes.size()) {
            writeError_ = true;
            return -1;
        }
        textBuffer_.clear();
    }
    return file_->pos();
}

int CPageTempFile::AddUnitRecord(std::int32_t pageBreak, std::int32_t sameVersion) {
    const qint64 end = FlushTextBuffer();
    if (end < 0)
        return -1;
    // The offset is narrowed to 32 bits for the record.
    return unitRecords_.Add(static_cast<std::int32_t>(end), pageBreak, sameVersion);
}

int CPageTempFile::WriteText(const QString& text) {
    textBuffer_ += text;
    // With no file open the text only gathers in the buffer, and the call still reports success.
    if (!IsOpen())
        return 1;
    return FlushTextBuffer() < 0 ? 0 : 1;
}
