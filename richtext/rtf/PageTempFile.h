#pragma once

#include "model/OwningArray.h"

#include <QString>
#include <cstdint>
#include <memory>

class QFile;
class QTemporaryDir;

// Where a composed unit (one question or instruction) ends in the page file, and whether a new
// page starts before it.
struct CPageRecord {
    std::int32_t endOffset = 0;   // file position right after the unit's last byte
    std::int32_t pageBreak = 0;   // 1: a new page starts before this unit
    std::int32_t sameVersion = 0; // 1: the break stays within the version; 0: the next version starts
};

// The unit records of a page file, in file order. Each lookup gives -1 for a position that is not
// a record's.
class CPageRecordArray : public COwningArray<CPageRecord> {
public:
    // Appends a record; returns its position.
    int Add(std::int32_t endOffset, std::int32_t pageBreak, std::int32_t sameVersion);
    std::int32_t GetEndOffset(int position) const;
    std::int32_t GetPageBreak(int position) const;
    std::int32_t GetSameVersion(int position) const;
};

// One printed page: the bytes of its units and the characters of those bytes printed on it.
struct CPageRecord3 {
    std::int32_t startOffset = 0;   // first byte of the page's first unit
    std::int32_t endOffset = 0;     // last byte of the page's last unit (inclusive)
    std::int32_t firstChar = 0;     // first character printed, in the text made of those bytes
    std::int32_t lastChar = 0;      // last character printed
    std::int32_t version = 0;       // 1 for "A"
    std::int32_t pageInVersion = 0; // counted from 1 within the version
};

// The page records of a page file, in page order. Each lookup gives -1 for a position that is not
// a record's.
class CPageRecordArray3 : public COwningArray<CPageRecord3> {
public:
    int Add(const CPageRecord3& record);
    std::int32_t GetStartOffset(int position) const;
    std::int32_t GetEndOffset(int position) const;
    std::int32_t GetFirstChar(int position) const;
    std::int32_t GetLastChar(int position) const;
    std::int32_t GetVersion(int position) const;
    std::int32_t GetPageInVersion(int position) const;
};

// A composed document too large for the rich-text control in one piece, written unit by unit into
// a file with one record per unit; the print view reads it back a page at a time. The file holds
// the RTF exactly as composed (ASCII), with no header of its own. The exports use the same object
// with the export file as the file.
//
// Writer protocol: SetPath, Open; optionally WriteText("{"); for each unit the composer appends to
// the text buffer and the writer calls AddUnitRecord, which writes the buffer out; finally
// WriteText("}"). Without an open file the text stays in the buffer and offsets count in it.
//
// A print keeps its text in memory while it fits (KeepInMemory): what is written out goes to a
// string instead of the file, and the reader reads it from there; the file is written only when
// the text grows past the limit (then all of it). The composed RTF is ASCII, so that its offsets
// are the same in the string and in the file.
class CPageTempFile {
public:
    // The name of the print view's page file in the temporary folder.
    static const QString kPageFileName; // "KV1188.TMP"

    CPageTempFile();
    ~CPageTempFile();
    CPageTempFile(const CPageTempFile&) = delete;
    CPageTempFile& operator=(const CPageTempFile&) = delete;

    void SetPath(const QString& path) { path_ = path; }
    const QString& GetPath() const { return path_; }
    // Points the path at kPageFileName in a folder of the system's temporary folder that this object
    // creates for itself (readable by the user only, removed with the object), so that no other
    // account can plant a file or link under the name. Returns 1, or 0 when the folder cannot be
    // made.
    int UseTemporaryFolder();

    // Closes the file when one is open, creates or empties the file at the path for writing, and on
    // success forgets all records. 1, or 0 when the file cannot be opened.
    int Open();
    // Closes the file and opens it again for reading; 1 on success.
    int ReopenForReading();
    void Close();
    // Reads the bytes start..end (both inclusive) into out; 1, or 0 when the range is not a range
    // of the file (out then holds what was read).
    int ReadRange(qint64 start, qint64 end, QString& out);

    void ClearUnitRecords() { unitRecords_.RemoveAll(); }
    void ClearPageRecords() { pageRecords_.RemoveAll(); }
    void EmptyTextBuffer() { textBuffer_.clear(); }
    QString& GetTextBuffer() { return textBuffer_; }
    const QString& GetTextBuffer() const { return textBuffer_; }
    CPageRecordArray& GetUnitRecords() { return unitRecords_; }
    const CPageRecordArray& GetUnitRecords() const { return unitRecords_; }
    CPageRecordArray3& GetPageRecords() { return pageRecords_; }
    const CPageRecordArray3& GetPageRecords() const { return pageRecords_; }
    QFile* GetFile() const { return file_.get(); }
    bool IsOpen() const;
    int AddPageRecord(std::int32_t startOffset, std::int32_t endOffset, std::int32_t firstChar,
                      std::int32_t lastChar, std::int32_t version, std::int32_t pageInVersion);

    // Writes the text buffer to the open file and empties it; returns the file position after it,
    // or without a file the length of the buffer. -1 when the write failed.
    qint64 FlushTextBuffer();
    // Flushes and appends a unit record ending there; its position, or -1 when the write failed.
    int AddUnitRecord(std::int32_t pageBreak, std::int32_t sameVersion);
    // Writes text to the open file (after what the buffer holds), or appends it to the buffer
    // without a file. 1, or 0 when the write failed.
    int WriteText(const QString& text);
    // A write to the file has failed since it was opened.
    bool HasWriteError() const { return writeError_; }

    // Until the next Open, what is written out stays in memory while it holds at most limit
    // characters.
    void KeepInMemory(qint64 limit);
    // The text written out so far when it is held in memory; null when it is in the file.
    const QString* GetTextInMemory() const { return inMemory_ ? &held_ : nullptr; }

private:
    CPageRecordArray unitRecords_;
    CPageRecordArray3 pageRecords_;
    QString textBuffer_;
    QString path_;
    std::unique_ptr<QFile> file_;
    std::unique_ptr<QTemporaryDir> temporaryFolder_;
    bool writeError_ = false;
    // KeepInMemory: the text written out, and the largest size it may reach there.
    bool inMemory_ = false;
    QString held_;
    qint64 memoryLimit_ = 0;
};
