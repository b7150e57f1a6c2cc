#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>
#include <utility>

// Little-endian fields of the DOS version's binary files. A cursor reads the fields of a record
// one after the other from the bytes that were actually read, so that a record cut short by the
// end of the file shows up as a failed field read and never as a read past the data.
class CDOSByteCursor {
public:
    explicit CDOSByteCursor(QByteArray bytes) : bytes_(std::move(bytes)) {}

    qsizetype Remaining() const { return bytes_.size() - at_; }

    bool Skip(qsizetype count);
    bool ReadU8(std::uint8_t& value);
    bool ReadU16(std::uint16_t& value);
    bool ReadI16(std::int16_t& value);
    bool ReadBytes(qsizetype count, QByteArray& value);

private:
    QByteArray bytes_;
    qsizetype at_ = 0;
};

// Up to `length` bytes of the file from `offset`; fewer at the end of the file, none when the
// offset lies at or beyond the end or the file cannot be read there.
QByteArray ReadDOSFileBytes(QFile& file, qint64 offset, qint64 length);

// The text of a fixed-width field up to its first NUL (all of it when there is none), decoded
// from Windows-1252.
QString DOSFieldText(const QByteArray& field);
