#pragma once

#include "richtext/rtf/FigureFile.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// The picture tier's image converter: TIFF, JPEG, GIF and PNG through Qt's image readers, PCX through
// our own decoder (PcxDecoder.h), written as Windows bitmap files.
//
// Files are untrusted: a file above kMaxPictureFileBytes, or a picture whose side is above
// kMaxPictureSide or whose pixels are more than kMaxPicturePixels, is refused with
// figure_status::kPictureTooLarge before its pixels are decoded. A GIF gives its first frame.
// Pictures with a palette of at most 256 colours become 8-bit bitmaps (1-bit for two-colour ones),
// all others 24-bit bitmaps; transparency is dropped.
namespace image {

inline constexpr qint64 kMaxPictureFileBytes = qint64(64) << 20;
inline constexpr int kMaxPictureSide = 16384;
inline constexpr qint64 kMaxPicturePixels = qint64(1) << 24;

// Reads the picture file with the reader; a null image and a code of figure_status on failure.
QImage ReadPicture(const QString& path, rtf::FigureReader reader, long& code);

// The bytes of a Windows bitmap file of the picture; empty when it cannot be written.
QByteArray BitmapFileOf(const QImage& picture);

class CQtImageConverter : public rtf::CImageConverter {
public:
    long ConvertToBitmap(const QString& sourcePath, rtf::FigureReader reader,
                         QByteArray& bitmapFile) const override;
};

} // namespace image
