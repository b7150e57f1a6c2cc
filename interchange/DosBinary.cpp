/*
 * Reads little-endian values from an in-memory copy of a DOS binary record, reads file ranges
 * clipped to the end of the file, and decodes NUL-terminated text fields. Each cursor read checks
 * the bytes left first and moves the position only on success.
 */
#include "interchange/DosBinary.h"

#include "platform/Cp1252.h"

#include <algorithm>

bool CDOSByteCursor::Skip(qsizetype count) {
    if (count < 0 || count > Remaining())
        return false;
    at_ += count;
    return true;
}

bool CDOSByteCursor::ReadU8(std::uint8_t& value) {
    if (Remaining() < 1)
        return false;
    value = static_cast<std::uint8_t>(bytes_[at_]);
    ++at_;
    return true;
}

bool CDOSByteCursor::ReadU16(std::uint16_t& value) {
    if (Remaining() < 2)
        return false;
    const auto low = static_cast<std::uint8_t>(bytes_[at_]);
    const auto high = static_cast<std::uint8_t>(bytes_[at_ + 1]);
    // The low byte comes first, so the bytes 0x34, 0x12 give 0x1234.
    value = static_cast<std::uint16_t>(low | (high << 8));
    at_ += 2;
    return true;
}

bool CDOSByteCursor::ReadI16(std::int16_t& value) {
    std::uint16_t raw = 0;
    if (!ReadU16(raw))
        return false;
    // The 16 bits are taken as two's complement, so 0xFFFE gives -2.
    value = static_cast<std::int16_t>(raw);
    return true;
}

bool CDOSByteCursor::ReadBytes(qsizetype count, QByteArray& value) {
    if (count < 0 || count > Remaining())
        return false;
    value = bytes_.mid(at_, count);
    at_ += count;
    return true;
}

QByteArray ReadDOSFileBytes(QFile& file, qint64 offset, qint64 length) {
    if (offset < 0 || length <= 0 || offset >= file.size() || !file.seek(offset))
        return {};
    // Example: in a 100-byte file, offset 90 with length 20 reads the last 10 bytes.
    return file.read(std::min(length, file.size() - offset));
}

QString DOSFieldText(const QByteArray& field) {
    const qsizetype end = field.indexOf('\0');
    return platform::DecodeCp1252(end < 0 ? field : field.left(end));
}
