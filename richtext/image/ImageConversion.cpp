/*
 * Turns a picture file into the bytes of a Windows bitmap file. ReadPicture opens the file and
 * checks its size, then hands PCX to the own decoder and the other formats to QImageReader.
 * BitmapFileOf encodes the resulting image as BMP. Each step reports a figure_status code, with 0
 * for success, and CQtImageConverter chains the two, treating an empty bitmap as a failure. Sizes
 * are checked on the file, on the size the reader declares, and again on the decoded image.
 */
#include "richtext/image/ImageConversion.h"

#include "platform/Files.h"
#include "richtext/image/PcxDecoder.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace image {

namespace {

using namespace rtf::figure_status;

// PCX and None have no Qt format; the empty name makes ReadPicture report the picture unreadable.
QByteArray QtFormatOf(rtf::FigureReader reader) {
    switch (reader) {
    case rtf::FigureReader::Tiff:
        return QByteArrayLiteral("tiff");
    case rtf::FigureReader::Jpeg:
        return QByteArrayLiteral("jpeg");
    case rtf::FigureReader::Gif:
        return QByteArrayLiteral("gif");
    case rtf::FigureReader::Png:
        return QByteArrayLiteral("png");
    case rtf::FigureReader::Pcx:
    case rtf::FigureReader::None:
        break;
    }
    return {};
}

// Decoder failures other than size and memory all become kPictureUnreadable.
long CodeOf(PcxStatus status) {
    switch (status) {
    case PcxStatus::Ok:
        return 0;
    case PcxStatus::TooLarge:
        return kPictureTooLarge;
    case PcxStatus::NoMemory:
        return kBitmapNotWritten;
    case PcxStatus::NotPcx:
    case PcxStatus::UnsupportedLayout:
    case PcxStatus::Truncated:
        break;
    }
    return kPictureUnreadable;
}

// Both sides must be positive, and the area must be at most kMaxPicturePixels: 4096 x 4096 is
// exactly 2^24 and passes, while 4097 x 4096 fails.
bool WithinCaps(QSize size) {
    return size.width() > 0 && size.height() > 0 && size.width() <= kMaxPictureSide &&
           size.height() <= kMaxPictureSide && qint64(size.width()) * size.height() <= kMaxPicturePixels;
}

QImage ReadWithQt(const QByteArray& bytes, const QByteArray& format, long& code) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // The format comes from the figure's reader, not from the bytes, so a file is read only as the
    // format it was declared to be.
    reader.setDecideFormatFromContent(false);
    if (!reader.canRead()) {
        code = kPictureUnreadable;
        return {};
    }
    // The declared size is checked before any pixels are decoded; an invalid size means the header
    // could not be read, not that the picture is too large.
    if (!WithinCaps(reader.size())) {
        code = reader.size().isValid() ? kPictureTooLarge : kPictureUnreadable;
        return {};
    }
    QImage picture = reader.read();
    // The size is checked again after decoding, since the decoded size is what the caller
    // receives.
    if (picture.isNull() || !WithinCaps(picture.size())) {
        code = picture.isNull() ? kPictureUnreadable : kPictureTooLarge;
        return {};
    }
    code = 0;
    return picture;
}

} // namespace

QImage ReadPicture(const QString& path, rtf::FigureReader reader, long& code) {
    QFile file(path);
    if (platform::OpenForReading(file) != platform::ReadOpen::Ok) {
        code = kPictureNotOpened;
        return {};
    }
    // A file above the cap is refused before any byte is read; the length actually read is checked
    // against the cap once more below.
    if (file.size() > kMaxPictureFileBytes) {
        code = kPictureTooLarge;
        return {};
    }
    const QByteArray bytes = platform::ReadAtMost(file, kMaxPictureFileBytes);
    // A read error is reported the same way as a file that could not be opened.
    if (file.error() != QFileDevice::NoError) {
        code = kPictureNotOpened;
        return {};
    }
    if (bytes.size() > kMaxPictureFileBytes) {
        code = kPictureTooLarge;
        return {};
    }
    // PCX bypasses Qt; the decoder applies its own caps and its status is mapped by CodeOf.
    if (reader == rtf::FigureReader::Pcx) {
        PcxImage decoded = DecodePcx(bytes);
        code = CodeOf(decoded.status);
        return decoded.image;
    }
    const QByteArray format = QtFormatOf(reader);
    if (format.isEmpty()) {
        code = kPictureUnreadable;
        return {};
    }
    return ReadWithQt(bytes, format, code);
}

QByteArray BitmapFileOf(const QImage& picture) {
    if (picture.isNull())
        return {};
    QImage flat = picture;
    // Mono and 8-bit indexed images keep their palette; every other format becomes RGB32 before
    // BMP encoding, which drops alpha.
    const bool paletted = picture.format() == QImage::Format_Mono ||
                          picture.format() == QImage::Format_MonoLSB ||
                          picture.format() == QImage::Format_Indexed8;
    if (!paletted)
        flat = picture.convertToFormat(QImage::Format_RGB32);
    if (flat.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!flat.save(&buffer, "BMP"))
        return {};
    return bytes;
}

long CQtImageConverter::ConvertToBitmap(const QString& sourcePath, rtf::FigureReader reader,
                                        QByteArray& bitmapFile) const {
    // The output is cleared first, so a failure leaves no earlier bytes behind.
    bitmapFile.clear();
    long code = 0;
    const QImage picture = ReadPicture(sourcePath, reader, code);
    if (code != 0)
        return code;
    bitmapFile = BitmapFileOf(picture);
    // An empty result from BitmapFileOf means the bitmap could not be written.
    return bitmapFile.isEmpty() ? kBitmapNotWritten : 0;
}

} // namespace image
