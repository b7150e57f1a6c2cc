/*
 * Turns the pictures and embedded objects of rich text into images to show, and into sizes in
 * twips. PNG, JPEG and DIB pictures are decoded, a DIB only once DibToBmpFile has given it a file
 * header; metafiles and failed decodes show a crossed grey placeholder. Objects that decode as
 * media clips show a drawn sound or video icon, others their result picture, and failing that a
 * page icon. Every drawn image goes through Canvas, so each of its sides lies between 1 and 4096
 * pixels.
 */
#include "richtext/PictureImage.h"

#include "richtext/rtf/MediaObject.h"

#include <QPainter>
#include <QPainterPath>
#include <QtEndian>
#include <algorithm>
#include <climits>
#include <initializer_list>
#include <limits>

namespace richtext {
namespace {

// 480 twips is 32 pixels at 15 twips per pixel: the size given to a picture or object with no size
// of its own.
constexpr int kIconTwips = 480;
constexpr int kTwipsPerPixel = 15; // at 96 pixels per inch
constexpr int kMaxSide = 4096;     // pixels; larger images are shown scaled down
constexpr int kFileHeaderSize = 14;
constexpr quint32 kCoreHeaderSize = 12;
constexpr quint32 kInfoHeaderSize = 40;
constexpr quint32 kBitFields = 3;
constexpr quint32 kAlphaBitFields = 6;

// Each side is clamped on its own: 0 x 5000 becomes 1 x 4096.
QSize Bounded(QSize pixels) {
    return QSize(std::clamp(pixels.width(), 1, kMaxSide), std::clamp(pixels.height(), 1, kMaxSide));
}

QImage Canvas(QSize pixels) {
    QImage image(Bounded(pixels), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A framed grey box crossed by its diagonals: a picture that cannot be shown.
QImage Placeholder(QSize pixels) {
    QImage image = Canvas(pixels);
    QPainter painter(&image);
    // Inset by half a pixel so the one-pixel lines of the frame and diagonals fall on pixel
    // centres inside the image.
    const QRectF frame = QRectF(image.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.fillRect(image.rect(), QColor(0xEE, 0xEE, 0xEE));
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawRect(frame);
    painter.drawLine(frame.topLeft(), frame.bottomRight());
    painter.drawLine(frame.topRight(), frame.bottomLeft());
    return image;
}

// A closed outline through points given as fractions of the box's width and height.
QPainterPath Outline(const QRectF& box, std::initializer_list<QPointF> points) {
    QPainterPath path;
    bool first = true;
    for (const QPointF& p : points) {
        const QPointF at(box.left() + p.x() * box.width(), box.top() + p.y() * box.height());
        first ? path.moveTo(at) : path.lineTo(at);
        first = false;
    }
    path.closeSubpath();
    return path;
}

// A loudspeaker with two sound waves.
void DrawSound(QPainter& painter, const QRectF& box) {
    const qreal w = box.width(), h = box.height();
    const QPainterPath speaker =
        Outline(box, {{0.10, 0.38}, {0.28, 0.38}, {0.50, 0.15}, {0.50, 0.85}, {0.28, 0.62}, {0.10, 0.62}});
    painter.fillPath(speaker, QColor(0x30, 0x50, 0x90));
    painter.setPen(QPen(QColor(0x30, 0x50, 0x90), std::max<qreal>(1.0, w / 16)));
    // Two arcs centred on the box's middle, with radii of 16% and 30% of its size, each spanning
    // 100 degrees from -50; Qt counts these angles in sixteenths of a degree.
    for (const qreal r : {0.16, 0.30}) {
        const QRectF arc(box.left() + (0.50 - r) * w, box.top() + (0.50 - r) * h, 2 * r * w, 2 * r * h);
        painter.drawArc(arc, -50 * 16, 100 * 16);
    }
}

// A film frame with sprocket holes and a play mark.
void DrawVideo(QPainter& painter, const QRectF& box) {
    const qreal w = box.width(), h = box.height();
    const QRectF film(box.left() + 0.08 * w, box.top() + 0.15 * h, 0.84 * w, 0.70 * h);
    painter.fillRect(film, QColor(0x30, 0x30, 0x30));
    // Four sprocket holes on each edge, at 8%, 32%, 56% and 80% of the film's width.
    for (int k = 0; k < 4; ++k) {
        const qreal x = film.left() + (0.08 + 0.24 * k) * film.width();
        painter.fillRect(
            QRectF(x, film.top() + 0.05 * film.height(), 0.12 * film.width(), 0.1 * film.height()),
            Qt::white);
        painter.fillRect(
            QRectF(x, film.bottom() - 0.15 * film.height(), 0.12 * film.width(), 0.1 * film.height()),
            Qt::white);
    }
    const QPainterPath play = Outline(box, {{0.42, 0.36}, {0.62, 0.50}, {0.42, 0.64}});
    painter.fillPath(play, QColor(0xF0, 0xC0, 0x30));
}

// A sheet with a folded corner: an embedded object of another kind.
void DrawObject(QPainter& painter, const QRectF& box) {
    const qreal w = box.width(), h = box.height();
    const QPainterPath sheet = Outline(box, {{0.2, 0.1}, {0.6, 0.1}, {0.8, 0.3}, {0.8, 0.9}, {0.2, 0.9}});
    painter.fillPath(sheet, Qt::white);
    painter.setPen(QPen(QColor(0x50, 0x50, 0x50), 1));
    painter.drawPath(sheet);
    painter.drawLine(QPointF(box.left() + 0.6 * w, box.top() + 0.1 * h),
                     QPointF(box.left() + 0.6 * w, box.top() + 0.3 * h));
    painter.drawLine(QPointF(box.left() + 0.6 * w, box.top() + 0.3 * h),
                     QPointF(box.left() + 0.8 * w, box.top() + 0.3 * h));
}

template <typename Draw>
QImage Icon(QSize pixels, Draw draw) {
    QImage image = Canvas(pixels);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter, QRectF(image.rect()));
    return image;
}

QImage Decoded(const rtf::Picture& picture) {
    switch (picture.kind) {
    case rtf::PictureKind::Png:
        return QImage::fromData(picture.data, "PNG");
    case rtf::PictureKind::Jpeg:
        return QImage::fromData(picture.data, "JPEG");
    case rtf::PictureKind::Dib:
        // Qt's BMP reader needs a whole file, so the DIB first gets a file header; a DIB that
        // cannot get one decodes to a null image.
        if (const auto bmp = DibToBmpFile(picture.data))
            return QImage::fromData(*bmp, "BMP");
        return {};
    case rtf::PictureKind::Metafile:
    case rtf::PictureKind::Emf:
        // Metafiles are not decoded; the null image makes callers show a placeholder or an icon.
        break;
    }
    return {};
}

// scale is a percentage, multiplied in 64 bits and clamped: 1500 twips at 50 gives 750, and a
// negative value gives 0.
int ToTwips(int value, int scale) {
    return static_cast<int>(std::clamp<qint64>(static_cast<qint64>(value) * scale / 100, 0, INT_MAX));
}

} // namespace

// A goal size wins. Otherwise metafile sizes are hundredths of a millimetre (2540 gives 1440
// twips, one inch) and other sizes are pixels (100 gives 1500); with neither, 480. A scale of zero
// or less counts as 100.
QSize PictureTwips(const rtf::Picture& picture) {
    const bool metafile = picture.kind == rtf::PictureKind::Metafile || picture.kind == rtf::PictureKind::Emf;
    auto natural = [&](int goal, int size) -> qint64 {
        if (goal > 0)
            return goal;
        if (size > 0)
            return metafile ? static_cast<qint64>(size) * 1440 / 2540
                            : static_cast<qint64>(size) * kTwipsPerPixel;
        return kIconTwips;
    };
    const qint64 w = std::min<qint64>(natural(picture.goalWidth, picture.width), INT_MAX);
    const qint64 h = std::min<qint64>(natural(picture.goalHeight, picture.height), INT_MAX);
    return QSize(ToTwips(static_cast<int>(w), picture.scaleX > 0 ? picture.scaleX : 100),
                 ToTwips(static_cast<int>(h), picture.scaleY > 0 ? picture.scaleY : 100));
}

QSize ObjectTwips(const rtf::Object& object) {
    // Both sides must be positive; otherwise the result picture's size is used, then the icon
    // square.
    if (object.width > 0 && object.height > 0)
        return QSize(object.width, object.height);
    if (object.result)
        return PictureTwips(*object.result);
    return QSize(kIconTwips, kIconTwips);
}

QImage PictureImage(const rtf::Picture& picture, QSize pixels) {
    QImage image = Decoded(picture);
    if (image.isNull())
        return Placeholder(pixels);
    // Only an image with a side over 4096 pixels is scaled, to the requested size bounded to
    // 1..4096 with its aspect kept; other images keep their own size.
    if (image.width() > kMaxSide || image.height() > kMaxSide)
        image = image.scaled(Bounded(pixels), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

QImage ObjectImage(const rtf::Object& object, QSize pixels) {
    // Any clip that is not video gets the loudspeaker.
    if (const auto clip = rtf::DecodeMedia(object))
        return clip->kind == rtf::MediaKind::Video ? Icon(pixels, DrawVideo) : Icon(pixels, DrawSound);
    if (object.result) {
        const QImage shown = Decoded(*object.result);
        if (!shown.isNull())
            return shown;
    }
    return Icon(pixels, DrawObject);
}

// The DIB's first field is its header size: 12 for the core header, or 40 and more (within the
// bytes) for the information header; any other value is refused.
std::optional<QByteArray> DibToBmpFile(const QByteArray& dib) {
    if (dib.size() < static_cast<qsizetype>(kCoreHeaderSize))
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const uchar*>(dib.constData());
    const quint32 headerSize = qFromLittleEndian<quint32>(bytes);
    quint32 bitCount = 0;
    quint64 paletteBytes = 0;
    if (headerSize == kCoreHeaderSize) {
        bitCount = qFromLittleEndian<quint16>(bytes + 10);
        // Core colour tables have three bytes per entry and exist only up to 8 bits: at 8 bits,
        // 256 entries make 768 bytes.
        paletteBytes = bitCount <= 8 ? (quint64{1} << bitCount) * 3 : 0;
    } else if (headerSize >= kInfoHeaderSize && headerSize <= static_cast<quint64>(dib.size())) {
        bitCount = qFromLittleEndian<quint16>(bytes + 14);
        const quint32 compression = qFromLittleEndian<quint32>(bytes + 16);
        const quint32 used = qFromLittleEndian<quint32>(bytes + 32);
        // A used-colour count of zero means the full table up to 8 bits and none above. At 8 bits
        // that is 1024 bytes, so the bits start at 14 + 40 + 1024 = 1078.
        const quint64 colors = used != 0 ? used : (bitCount <= 8 ? quint64{1} << bitCount : 0);
        paletteBytes = colors * 4;
        // Only an exactly 40-byte header is followed by separate colour masks; larger headers hold
        // the masks within themselves.
        if (headerSize == kInfoHeaderSize && compression == kBitFields)
            paletteBytes += 12;
        else if (headerSize == kInfoHeaderSize && compression == kAlphaBitFields)
            paletteBytes += 16;
    } else {
        return std::nullopt;
    }
    if (bitCount == 0 || bitCount > 32)
        return std::nullopt;
    const quint64 bitsAt = kFileHeaderSize + quint64{headerSize} + paletteBytes;
    const quint64 fileSize = kFileHeaderSize + static_cast<quint64>(dib.size());
    // The bits must start inside the file, and the file size must fit the header's 32-bit field.
    if (bitsAt > fileSize || fileSize > std::numeric_limits<quint32>::max())
        return std::nullopt;
    // The file header holds "BM", the 32-bit file size at offset 2, zero reserved bytes and the
    // bits offset at offset 10; the DIB follows unchanged.
    QByteArray file(kFileHeaderSize, '\0');
    file[0] = 'B';
    file[1] = 'M';
    qToLittleEndian<quint32>(static_cast<quint32>(fileSize), file.data() + 2);
    qToLittleEndian<quint32>(static_cast<quint32>(bitsAt), file.data() + 10);
    file.append(dib);
    return file;
}

} // namespace richtext
