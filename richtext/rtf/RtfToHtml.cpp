/*
 * Converts an RTF file into one HTML page and writes its pictures, sounds and videos as files in
 * media folders under the start folder. ConvertRTF reads the file as UTF-8 and hands the model to
 * ToHtml. ToHtml writes one <p> per paragraph, one styled <span> per run, and passes pictures and
 * objects to PictureHtml and ObjectHtml. Those pick a name with UnusedName and write it with
 * WriteMediaFile. Both share written_ and nextNumber_, so names stay distinct across every page
 * one converter makes. A failed media write clears the ok flag; the page is still built, but
 * ConvertRTF then does not write it.
 */
#include "richtext/rtf/RtfToHtml.h"

#include "platform/Files.h"
#include "platform/SaveFile.h"
#include "richtext/rtf/MediaObject.h"
#include "richtext/rtf/RtfReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QtEndian>
#include <algorithm>

namespace rtf {
namespace {

constexpr double kTwipsPerPoint = 20.0;
// RTF picture goal sizes are in twips; at 15 twips per pixel, 1500 twips is 100 pixels.
constexpr double kTwipsPerPixel = 15.0;
// The largest width or height written for a picture on a page, in pixels.
constexpr qint64 kMaxShownSide = 1 << 16;
constexpr int kBitmapFileHeaderSize = 14;

QString Points(int twips) {
    // Twips become points: 360 twips is "18pt".
    return QString::number(twips / kTwipsPerPoint, 'g', 6) + QStringLiteral("pt");
}

QString Escaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out += QStringLiteral("&amp;");
            break;
        case u'<':
            out += QStringLiteral("&lt;");
            break;
        case u'>':
            out += QStringLiteral("&gt;");
            break;
        case u'"':
            out += QStringLiteral("&quot;");
            break;
        // A line break inside a paragraph becomes an HTML line break.
        case u'\v':
            out += QStringLiteral("<br>");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// A link to a file of a media folder: the name's characters that mean something in a URL escaped.
QString Link(const QString& folder, const QString& name) {
    return folder + u'/' + QString::fromUtf8(QUrl::toPercentEncoding(name));
}

QString ParagraphStyle(const ParagraphFormat& format) {
    // Only non-zero values are written, so a paragraph with all-zero spacing gets just margin:0.
    QString style = QStringLiteral("margin:0;");
    if (format.leftIndent != 0)
        style += QStringLiteral("margin-left:%1;").arg(Points(format.leftIndent));
    if (format.rightIndent != 0)
        style += QStringLiteral("margin-right:%1;").arg(Points(format.rightIndent));
    if (format.firstIndent != 0)
        style += QStringLiteral("text-indent:%1;").arg(Points(format.firstIndent));
    if (format.spaceBefore != 0)
        style += QStringLiteral("margin-top:%1;").arg(Points(format.spaceBefore));
    if (format.spaceAfter != 0)
        style += QStringLiteral("margin-bottom:%1;").arg(Points(format.spaceAfter));
    switch (format.alignment) {
    case Alignment::Center:
        style += QStringLiteral("text-align:center;");
        break;
    case Alignment::Right:
        style += QStringLiteral("text-align:right;");
        break;
    case Alignment::Justify:
        style += QStringLiteral("text-align:justify;");
        break;
    case Alignment::Left:
        break;
    }
    // The first stop counts from the start of the first line, as tab-size does.
    if (!format.tabs.empty() && format.tabs.front().position > 0)
        style += QStringLiteral("tab-size:%1;").arg(Points(format.tabs.front().position));
    return style;
}

QString RunStyle(const CharFormat& format) {
    QString face = format.font.face;
    // These characters are removed so the face cannot end the quoted font-family value or the
    // double-quoted style attribute.
    face.remove(u'\'').remove(u'"').remove(u';').remove(u'<').remove(u'>');
    QString style = QStringLiteral("font-family:'%1';font-size:%2pt;")
                        .arg(face, QString::number(format.size / 2.0, 'g', 6));
    if (format.bold)
        style += QStringLiteral("font-weight:bold;");
    if (format.italic)
        style += QStringLiteral("font-style:italic;");
    if (format.underline || format.strike)
        style += QStringLiteral("text-decoration:%1;")
                     .arg(format.underline && format.strike ? QStringLiteral("underline line-through")
                          : format.underline                ? QStringLiteral("underline")
                                                            : QStringLiteral("line-through"));
    if (format.vertical == VerticalPosition::Superscript)
        style += QStringLiteral("vertical-align:super;");
    else if (format.vertical == VerticalPosition::Subscript)
        style += QStringLiteral("vertical-align:sub;");
    else if (format.offset != 0)
        style += QStringLiteral("position:relative;top:%1pt;").arg(-format.offset / 2.0);
    if (format.color != kAutoColor)
        style += QStringLiteral("color:#%1;").arg(format.color & 0xFFFFFF, 6, 16, QLatin1Char('0'));
    return style;
}

// A device-independent bitmap with the file header that makes it a .bmp file.
QByteArray BitmapFile(const QByteArray& dib) {
    if (dib.size() < 16)
        return {};
    // The DIB starts with its info header, whose first four bytes give that header's size.
    const quint32 headerSize = qFromLittleEndian<quint32>(dib.constData());
    const quint16 bitCount = qFromLittleEndian<quint16>(dib.constData() + 14);
    quint32 colours = 0;
    if (headerSize >= 40 && dib.size() >= 36)
        colours = qFromLittleEndian<quint32>(dib.constData() + 32);
    // With no colour count given, a palette of up to 8 bits per pixel is full: 8 bits gives 256
    // entries.
    if (colours == 0 && bitCount <= 8)
        colours = 1u << bitCount;
    quint32 masks = 0;
    if (headerSize == 40 && dib.size() >= 20 && qFromLittleEndian<quint32>(dib.constData() + 16) == 3)
        masks = 12; // BI_BITFIELDS: three colour masks follow the header
    // For a 40-byte header at 8 bits and 256 colours, the pixels start at 14 + 40 + 0 + 1024 =
    // 1078.
    const quint64 bitsAt = quint64(kBitmapFileHeaderSize) + headerSize + masks + quint64(colours) * 4;
    const quint64 fileSize = quint64(kBitmapFileHeaderSize) + dib.size();
    // A header and palette longer than the data cannot be made into a file, so nothing is returned
    // and the picture is dropped.
    if (bitsAt > fileSize)
        return {};
    // The bytes from 6 to 9 stay zero.
    char header[kBitmapFileHeaderSize] = {'B', 'M'};
    qToLittleEndian<quint32>(static_cast<quint32>(fileSize), header + 2);
    qToLittleEndian<quint32>(static_cast<quint32>(bitsAt), header + 10);
    return QByteArray(header, kBitmapFileHeaderSize) + dib;
}

// The file a picture is written as: its extension and bytes.
std::pair<QString, QByteArray> PictureFile(const Picture& picture) {
    switch (picture.kind) {
    case PictureKind::Png:
        return {QStringLiteral("png"), picture.data};
    case PictureKind::Jpeg:
        return {QStringLiteral("jpg"), picture.data};
    case PictureKind::Dib:
        return {QStringLiteral("bmp"), BitmapFile(picture.data)};
    case PictureKind::Metafile:
        return {QStringLiteral("wmf"), picture.data};
    case PictureKind::Emf:
        return {QStringLiteral("emf"), picture.data};
    }
    // Reached only for a kind outside the cases above; the empty bytes make PictureHtml skip the
    // picture.
    return {};
}

// The size a picture is shown at, in pixels: the goal size scaled, else the picture's own size.
// The size of a picture shown on a page, in pixels: the file's sizes and scales are any numbers it
// holds, so the arithmetic is done in 64 bits and the result kept within kMaxShownSide.
std::pair<int, int> PictureSize(const Picture& picture) {
    const bool metafile = picture.kind == PictureKind::Metafile || picture.kind == PictureKind::Emf;
    const auto side = [metafile](qint64 goal, qint64 size, qint64 scale) {
        // A metafile without a goal size gets 0, and PictureHtml then writes no width or height.
        // Example: a goal of 3000 twips at scale 50 gives 200 × 50 / 100 = 100.
        const qint64 unscaled = goal > 0 ? static_cast<qint64>(goal / kTwipsPerPixel) : metafile ? 0 : size;
        return static_cast<int>(std::clamp<qint64>(unscaled * scale / 100, 0, kMaxShownSide));
    };
    return {side(picture.goalWidth, picture.width, picture.scaleX),
            side(picture.goalHeight, picture.height, picture.scaleY)};
}

} // namespace
} // namespace rtf

using namespace rtf;

// The start folder is where the media folders are resolved.
CRtfToHtml::CRtfToHtml(QString startFolder) : startFolder_(std::move(startFolder)) {}

int CRtfToHtml::ConvertRTF(const QString& rtfPath, const QString& htmlPath) {
    QFile in(rtfPath);
    if (platform::OpenForReading(in) != platform::ReadOpen::Ok)
        return kRtfNotRead;
    const QByteArray bytes = in.readAll();
    // A read error after opening counts as an unread file, so a partly read text is not converted.
    if (in.error() != QFileDevice::NoError)
        return kRtfNotRead;
    const QFileInfo page(htmlPath);
    bool ok = true;
    const QString html =
        ToHtml(ReadRtf(QString::fromUtf8(bytes)), page.completeBaseName(), page.completeBaseName(), ok);
    // The page is not written when any media file failed.
    if (!ok)
        return kMediaNotWritten;
    return platform::WriteWholeFile(htmlPath, html.toUtf8()) ? kConverted : kHtmlNotWritten;
}

QString CRtfToHtml::ToHtml(const Document& document, const QString& title, const QString& stem, bool& ok) {
    QString html = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>") +
                   Escaped(title) +
                   QStringLiteral("</title>\n<style>p{white-space:pre-wrap;}</style>\n</head>\n<body>\n");
    for (const Paragraph& paragraph : document.paragraphs) {
        html += QStringLiteral("<p style=\"%1\">").arg(ParagraphStyle(paragraph.format));
        // An empty paragraph gets a line break in its mark's format, so it keeps the height of its
        // line.
        if (paragraph.content.empty())
            html += QStringLiteral("<span style=\"%1\"><br></span>").arg(RunStyle(paragraph.markFormat));
        for (const Inline& item : paragraph.content) {
            if (const auto* run = std::get_if<Run>(&item))
                html += QStringLiteral("<span style=\"%1\">%2</span>")
                            .arg(RunStyle(run->format), Escaped(run->text));
            else if (const auto* picture = std::get_if<Picture>(&item))
                html += PictureHtml(*picture, stem, ok);
            else if (const auto* object = std::get_if<Object>(&item))
                html += ObjectHtml(*object, stem, ok);
        }
        html += QStringLiteral("</p>\n");
    }
    html += QStringLiteral("</body>\n</html>\n");
    return html;
}

QString CRtfToHtml::PictureHtml(const Picture& picture, const QString& stem, bool& ok) {
    const auto [extension, bytes] = PictureFile(picture);
    // A picture whose file cannot be built leaves no trace and uses no number.
    if (bytes.isEmpty())
        return {};
    const QString name =
        UnusedName(kImagesFolder, QStringLiteral("%1-%2.%3").arg(stem).arg(++pictureCount_).arg(extension));
    if (!WriteMediaFile(kImagesFolder, name, bytes)) {
        ok = false;
        return {};
    }
    const auto [width, height] = PictureSize(picture);
    QString size;
    if (width > 0 && height > 0)
        size = QStringLiteral(" width=\"%1\" height=\"%2\"").arg(width).arg(height);
    return QStringLiteral("<img src=\"%1\"%2 alt=\"\">").arg(Link(kImagesFolder, name), size);
}

QString CRtfToHtml::ObjectHtml(const Object& object, const QString& stem, bool& ok) {
    // An object that is not a sound or video clip is shown by its result picture, or not at all.
    const std::optional<MediaClip> clip = DecodeMedia(object);
    if (!clip)
        return object.result ? PictureHtml(*object.result, stem, ok) : QString();
    const bool sound = clip->kind == MediaKind::Sound;
    const QString& folder = sound ? kAudioFolder : kVideoFolder;
    const QString name = UnusedName(folder, clip->fileName);
    if (!WriteMediaFile(folder, name, clip->bytes)) {
        ok = false;
        return {};
    }
    return QStringLiteral("<%1 controls src=\"%2\">%3</%1>")
        .arg(sound ? QStringLiteral("audio") : QStringLiteral("video"), Link(folder, name), Escaped(name));
}

QString CRtfToHtml::UnusedName(const QString& folder, const QString& name) {
    QString candidate = name;
    const QFileInfo info(name);
    // The next free number is kept per requested name, so later requests for it do not count up
    // from 2 again.
    int& next = nextNumber_[folder + u'/' + name];
    // A name not yet written is used unchanged. Otherwise "clip.wav" becomes "clip (2).wav", then
    // "clip (3).wav", and so on.
    for (int n = std::max(next, 2); written_.contains(folder + u'/' + candidate); ++n) {
        candidate = info.completeBaseName() + QStringLiteral(" (%1)").arg(n);
        if (!info.suffix().isEmpty())
            candidate += u'.' + info.suffix();
        next = n + 1;
    }
    return candidate;
}

bool CRtfToHtml::WriteMediaFile(const QString& folder, const QString& name, const QByteArray& bytes) {
    // Nothing is written through a link in place of a media folder: it may lead anywhere.
    if (QFileInfo(QDir(startFolder_).filePath(folder)).isSymLink())
        return false;
    if (!platform::WriteWholeFile(QDir(startFolder_).filePath(folder + u'/' + name), bytes))
        return false;
    // Only names actually written are recorded, so a failed write leaves the name free.
    written_.insert(folder + u'/' + name);
    return true;
}
