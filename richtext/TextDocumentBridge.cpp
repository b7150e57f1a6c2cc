/*
 * Converts between the rtf model and a QTextDocument in both directions: LoadDocument builds
 * blocks, text runs and images from a model, and ReadDocument walks blocks and fragments back into
 * paragraphs. Lengths pass through TwipsToPixels and PixelsToTwips at one resolution, which
 * LoadDocument stores on the document so that DotsPerInch gives the same value when reading back.
 * Character formats carry model-only values in user properties, and UpdateVerticalRendering brings
 * Qt's visible superscript, subscript and baseline offset in line with them after every setter.
 * Pictures and objects are kept as document resources named after a hash of their contents, beside
 * the image that shows them.
 */
#include "richtext/TextDocumentBridge.h"

#include "richtext/PictureImage.h"
#include "richtext/image/SharedImages.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QCryptographicHash>
#include <QDataStream>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPixmap>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextImageFormat>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

namespace richtext {
namespace {

constexpr double kTwipsPerInch = 1440.0;
// Used only when no loaded resolution, paint device or screen reports a positive one.
constexpr double kDefaultDotsPerInch = 96.0;
// Tab positions are lengths the text layout scales itself, from its default resolution to that of
// the font's device (a printer, or a screen other than 96 dots per inch); margins and indents it
// takes as device pixels. Tab positions are therefore always given at that resolution.
constexpr double kTabDotsPerInch = 96.0;

// Image sizes the layout also scales, but only when it lays out for a paint device (a printer):
// then they are given at its default resolution, else at the document's.
double ImageDotsPerInch(const QTextDocument& document, double dotsPerInch) {
    const QAbstractTextDocumentLayout* layout = document.documentLayout();
    return layout && layout->paintDevice() ? kTabDotsPerInch : dotsPerInch;
}
// The image of an item is named "exambry-item:<hash>", the item itself "exambry-kept:<hash>" (the
// document keys its resources by name alone).
constexpr char kImageScheme[] = "exambry-item:";
constexpr char kKeptScheme[] = "exambry-kept:";
constexpr char16_t kReplacement = 0xFFFD;
// The resolution a document was loaded at: lengths are read back at the same one.
constexpr char kLoadedDotsPerInch[] = "exambryDotsPerInch";

int HalfPointsFromTwips(int twips) {
    // Rounds twips to half-points, the unit of the model's size, with at least 1: 240 twips give
    // 24, while 4 twips would round to 0 and become 1.
    return std::max(1, static_cast<int>(std::lround(twips / 10.0)));
}

QString ItemName(const KeptItem& item) {
    // Serialises every field that defines the item, after a tag that keeps a picture and an object
    // with the same bytes apart, so that equal items get equal names.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    auto picture = [&out](const rtf::Picture& p) {
        out << static_cast<int>(p.kind) << p.kindParameter << p.width << p.height << p.goalWidth
            << p.goalHeight << p.scaleX << p.scaleY << p.data;
    };
    if (const auto* p = std::get_if<rtf::Picture>(&item)) {
        out << QByteArray("picture");
        picture(*p);
    } else {
        const auto& o = std::get<rtf::Object>(item);
        out << QByteArray("object") << o.objectClass << o.linkKind << o.width << o.height << o.data
            << o.result.has_value();
        if (o.result)
            picture(*o.result);
    }
    return QString::fromLatin1(kImageScheme) +
           QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

// Where the item an image stands for is kept; empty for an image not named after an item.
QUrl KeptUrl(const QString& imageName) {
    if (!imageName.startsWith(QLatin1String(kImageScheme)))
        return {};
    // Swaps the image prefix for the kept prefix and keeps the hash; sizeof counts the terminating
    // NUL, hence the minus one.
    return QUrl(QString::fromLatin1(kKeptScheme) + imageName.mid(qsizetype(sizeof kImageScheme) - 1));
}

QSize TwipsOf(const KeptItem& item) {
    if (const auto* p = std::get_if<rtf::Picture>(&item))
        return PictureTwips(*p);
    return ObjectTwips(std::get<rtf::Object>(item));
}

// The run's text as QTextDocument can hold it inside one block.
QString BlockText(QString text) {
    // Vertical tabs and paragraph separators both become line separators, so a run never splits
    // its paragraph; InsertableText then replaces the remaining structure characters.
    for (QChar& c : text)
        if (c == u'\v' || c.unicode() == 0x2029)
            c = QChar(0x2028);
    return InsertableText(std::move(text));
}

// A fragment's text as run text: line separators back to '\v', other control characters dropped.
QString RunText(const QString& text) {
    QString out;
    out.reserve(text.size());
    // Object marks, paragraph separators and control characters other than tab are dropped here;
    // images are read separately from their own fragments.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == 0x2028)
            out += u'\v';
        else if (u == 0xFFFC || u == 0x2029 || (u < 0x20 && u != u'\t'))
            continue;
        else
            out += c;
    }
    return out;
}

// A picture for an image the document holds without a kept item.
std::optional<rtf::Picture> PictureOfImage(const QTextDocument& document, const QTextImageFormat& image,
                                           double dotsPerInch) {
    // Looks the image up by name; a QImage or a QPixmap is accepted, and anything else or a
    // missing resource gives no picture.
    const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(image.name()));
    QImage shown;
    if (resource.canConvert<QImage>())
        shown = resource.value<QImage>();
    if (shown.isNull() && resource.canConvert<QPixmap>())
        shown = resource.value<QPixmap>().toImage();
    if (shown.isNull())
        return std::nullopt;
    rtf::Picture picture;
    picture.kind = rtf::PictureKind::Png;
    picture.width = shown.width();
    picture.height = shown.height();
    // The size shown in the text wins over the image's own, so a scaled image keeps its scale: a
    // 200-pixel image shown at width 100 at 96 dots per inch gets a goal width of 1500 twips.
    const double width = image.width() > 0 ? image.width() : shown.width();
    const double height = image.height() > 0 ? image.height() : shown.height();
    picture.goalWidth = PixelsToTwips(width, dotsPerInch);
    picture.goalHeight = PixelsToTwips(height, dotsPerInch);
    QBuffer buffer(&picture.data);
    buffer.open(QIODevice::WriteOnly);
    // A failed save gives no picture rather than one without data.
    if (!shown.save(&buffer, "PNG"))
        return std::nullopt;
    return picture;
}

// Conversions of the character formats met while loading; a document uses few.
class CharFormatCache {
public:
    // Compares by model equality, so each distinct model format is converted once; a returned
    // reference lasts only until the next new format is added to the vector.
    const QTextCharFormat& Get(const rtf::CharFormat& format) {
        for (const auto& [model, qt] : formats_)
            if (model == format)
                return qt;
        formats_.emplace_back(format, ToCharFormat(format));
        return formats_.back().second;
    }

private:
    std::vector<std::pair<rtf::CharFormat, QTextCharFormat>> formats_;
};

// Qt's rendering of the kept vertical position and offset: an offset moves the baseline by its
// share of the character height (the height has been set already); without one, Qt's own
// superscript and subscript.
void UpdateVerticalRendering(QTextCharFormat& format) {
    const int offset = OffsetTwips(format);
    // An offset overrides the vertical position: 60 twips raised on a 240-twip character give a
    // baseline offset of 25 percent.
    if (offset != 0) {
        format.clearProperty(QTextFormat::TextVerticalAlignment);
        // Without a point size the height is taken as 240 twips; the minimum of 1 keeps the
        // division defined.
        const int height = std::max(1, HeightTwips(format, 240));
        format.setBaselineOffset(100.0 * offset / height);
        return;
    }
    // Without an offset, Qt's baseline offset is cleared, so only the vertical alignment renders
    // the position.
    format.clearProperty(QTextFormat::TextBaselineOffset);
    switch (VerticalPositionOf(format)) {
    case rtf::VerticalPosition::Superscript:
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        break;
    case rtf::VerticalPosition::Subscript:
        format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        break;
    case rtf::VerticalPosition::Normal:
        format.clearProperty(QTextFormat::TextVerticalAlignment);
        break;
    }
}

} // namespace

// Twips are 1/1440 inch: 1440 twips at 96 dots per inch are 96 pixels, and PixelsToTwips rounds
// back to the nearest twip.
double TwipsToPixels(int twips, double dotsPerInch) {
    return twips * dotsPerInch / kTwipsPerInch;
}

int PixelsToTwips(double pixels, double dotsPerInch) {
    return static_cast<int>(std::lround(pixels * kTwipsPerInch / dotsPerInch));
}

double DotsPerInch(const QTextDocument& document) {
    // Each source counts only with a positive value; otherwise the next one is tried.
    if (const double loaded = document.property(kLoadedDotsPerInch).toDouble(); loaded > 0)
        return loaded;
    if (const QAbstractTextDocumentLayout* layout = document.documentLayout())
        if (const QPaintDevice* device = layout->paintDevice(); device && device->logicalDpiX() > 0)
            return device->logicalDpiX();
    if (const QScreen* screen = QGuiApplication::primaryScreen(); screen && screen->logicalDotsPerInchX() > 0)
        return screen->logicalDotsPerInchX();
    return kDefaultDotsPerInch;
}

int HeightTwips(const QTextCharFormat& format, int fallback) {
    if (!format.hasProperty(QTextFormat::FontPointSize))
        return fallback;
    // Point size times 20: 12 points are 240 twips.
    return static_cast<int>(std::lround(format.fontPointSize() * 20.0));
}

void SetHeightTwips(QTextCharFormat& format, int twips) {
    // Qt stores the size in points, twips / 20, with at least 1 twip; the baseline offset depends
    // on the height, so the rendering is updated.
    format.setFontPointSize(std::max(twips, 1) / 20.0);
    UpdateVerticalRendering(format);
}

int OffsetTwips(const QTextCharFormat& format) {
    // Unset, intProperty gives 0, which reads as no offset.
    return format.intProperty(kOffsetProperty);
}

void SetOffsetTwips(QTextCharFormat& format, int twips) {
    // Zero removes the property, so an unraised format carries no offset property at all.
    if (twips == 0)
        format.clearProperty(kOffsetProperty);
    else
        format.setProperty(kOffsetProperty, twips);
    UpdateVerticalRendering(format);
}

rtf::VerticalPosition VerticalPositionOf(const QTextCharFormat& format) {
    // The kept property wins; a format set up by Qt alone is read from its vertical alignment.
    if (format.hasProperty(kVerticalProperty))
        return static_cast<rtf::VerticalPosition>(format.intProperty(kVerticalProperty));
    switch (format.verticalAlignment()) {
    case QTextCharFormat::AlignSuperScript:
        return rtf::VerticalPosition::Superscript;
    case QTextCharFormat::AlignSubScript:
        return rtf::VerticalPosition::Subscript;
    default:
        return rtf::VerticalPosition::Normal;
    }
}

void SetVerticalPosition(QTextCharFormat& format, rtf::VerticalPosition position) {
    format.setProperty(kVerticalProperty, static_cast<int>(position));
    UpdateVerticalRendering(format);
}

QTextCharFormat ToCharFormat(const rtf::CharFormat& format) {
    QTextCharFormat out;
    out.setFontFamilies({format.font.face});
    out.setProperty(kFontFamilyProperty, static_cast<int>(format.font.family));
    out.setProperty(kCharsetProperty, format.font.charset);
    out.setProperty(kPitchProperty, format.font.pitch);
    // Model sizes are half-points: 24 gives 12 points.
    out.setFontPointSize(format.size / 2.0);
    out.setFontWeight(format.bold ? QFont::Bold : QFont::Normal);
    out.setFontItalic(format.italic);
    out.setFontUnderline(format.underline);
    out.setFontStrikeOut(format.strike);
    // Automatic colour leaves the foreground unset; otherwise the RGB value gets full alpha.
    if (format.color != rtf::kAutoColor)
        out.setForeground(QColor::fromRgb(static_cast<QRgb>(format.color) | 0xFF000000u));
    out.setProperty(kVerticalProperty, static_cast<int>(format.vertical));
    if (format.offset != 0)
        out.setProperty(kOffsetProperty, format.offset * 10);
    UpdateVerticalRendering(out);
    return out;
}

rtf::CharFormat FromCharFormat(const QTextCharFormat& format, const rtf::CharFormat& fallback,
                               double dotsPerInch) {
    rtf::CharFormat out = fallback;
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.front().isEmpty() && families.front() != fallback.font.face) {
        out.font = rtf::Font{families.front(), rtf::FontFamily::Nil, 0, 0};
    }
    // Kept font properties override the values chosen above, clamped into their valid ranges.
    if (format.hasProperty(kFontFamilyProperty))
        out.font.family = static_cast<rtf::FontFamily>(
            std::clamp(format.intProperty(kFontFamilyProperty), 0, static_cast<int>(rtf::FontFamily::Bidi)));
    if (format.hasProperty(kCharsetProperty))
        out.font.charset = std::clamp(format.intProperty(kCharsetProperty), 0, 255);
    if (format.hasProperty(kPitchProperty))
        out.font.pitch = std::clamp(format.intProperty(kPitchProperty), 0, 2);

    // Height twips over ten give half-points: 11.5 points are 230 twips and 23 half-points; 16
    // pixels at 96 dots per inch are 240 twips and 24 half-points.
    if (format.hasProperty(QTextFormat::FontPointSize))
        out.size = HalfPointsFromTwips(HeightTwips(format, fallback.size * 10));
    else if (format.hasProperty(QTextFormat::FontPixelSize))
        out.size =
            HalfPointsFromTwips(PixelsToTwips(format.intProperty(QTextFormat::FontPixelSize), dotsPerInch));
    if (format.hasProperty(QTextFormat::FontWeight))
        out.bold = format.fontWeight() > QFont::Medium;
    if (format.hasProperty(QTextFormat::FontItalic))
        out.italic = format.fontItalic();
    if (format.hasProperty(QTextFormat::TextUnderlineStyle) || format.hasProperty(QTextFormat::FontUnderline))
        out.underline = format.fontUnderline();
    if (format.hasProperty(QTextFormat::FontStrikeOut))
        out.strike = format.fontStrikeOut();
    if (format.hasProperty(kVerticalProperty) || format.hasProperty(QTextFormat::TextVerticalAlignment))
        out.vertical = VerticalPositionOf(format);
    // The offset is always taken, 0 when unset: 60 twips give 6.
    out.offset = static_cast<int>(std::lround(OffsetTwips(format) / 10.0));
    if (format.hasProperty(QTextFormat::ForegroundBrush)) {
        const QBrush brush = format.foreground();
        // A brush with no style means automatic colour; otherwise alpha is dropped.
        out.color = brush.style() == Qt::NoBrush ? rtf::kAutoColor
                                                 : static_cast<int>(brush.color().rgb() & 0xFFFFFFu);
    }
    return out;
}

QTextBlockFormat ToBlockFormat(const rtf::ParagraphFormat& format, double dotsPerInch) {
    QTextBlockFormat out;
    // Zero lengths set no property, so a plain paragraph yields a block format without margin
    // properties.
    if (format.leftIndent != 0)
        out.setLeftMargin(TwipsToPixels(format.leftIndent, dotsPerInch));
    if (format.firstIndent != 0)
        out.setTextIndent(TwipsToPixels(format.firstIndent, dotsPerInch));
    if (format.rightIndent != 0)
        out.setRightMargin(TwipsToPixels(format.rightIndent, dotsPerInch));
    if (format.spaceBefore != 0)
        out.setTopMargin(TwipsToPixels(format.spaceBefore, dotsPerInch));
    if (format.spaceAfter != 0)
        out.setBottomMargin(TwipsToPixels(format.spaceAfter, dotsPerInch));
    switch (format.alignment) {
    case rtf::Alignment::Left:
        out.setAlignment(Qt::AlignLeft);
        break;
    case rtf::Alignment::Center:
        out.setAlignment(Qt::AlignHCenter);
        break;
    case rtf::Alignment::Right:
        out.setAlignment(Qt::AlignRight);
        break;
    case rtf::Alignment::Justify:
        out.setAlignment(Qt::AlignJustify);
        break;
    }
    if (!format.tabs.empty()) {
        QList<QTextOption::Tab> tabs;
        for (const rtf::TabStop& stop : format.tabs) {
            // Tab positions convert at the fixed tab resolution, not the document's: 720 twips are
            // always 48.
            const double at = TwipsToPixels(stop.position, kTabDotsPerInch);
            switch (stop.kind) {
            case rtf::TabKind::Left:
                tabs.append(QTextOption::Tab(at, QTextOption::LeftTab));
                break;
            case rtf::TabKind::Center:
                tabs.append(QTextOption::Tab(at, QTextOption::CenterTab));
                break;
            case rtf::TabKind::Right:
                tabs.append(QTextOption::Tab(at, QTextOption::RightTab));
                break;
            case rtf::TabKind::Decimal:
                // A decimal tab is Qt's delimiter tab aligned on a period.
                tabs.append(QTextOption::Tab(at, QTextOption::DelimiterTab, QLatin1Char('.')));
                break;
            }
        }
        out.setTabPositions(tabs);
    }
    return out;
}

rtf::Alignment AlignmentOf(const QTextBlockFormat& format) {
    // The order of tests decides for combined flags: justify beats centre, centre beats right, and
    // anything else reads as left.
    const Qt::Alignment horizontal = format.alignment() & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignJustify)
        return rtf::Alignment::Justify;
    if (horizontal & Qt::AlignHCenter)
        return rtf::Alignment::Center;
    if (horizontal & (Qt::AlignRight | Qt::AlignTrailing))
        return rtf::Alignment::Right;
    return rtf::Alignment::Left;
}

rtf::ParagraphFormat FromBlockFormat(const QTextBlockFormat& format, double dotsPerInch) {
    rtf::ParagraphFormat out;
    // Every length is read back, unset ones as 0, rounded to whole twips, so a loaded value
    // returns exactly while the resolution is unchanged.
    out.leftIndent = PixelsToTwips(format.leftMargin(), dotsPerInch);
    out.firstIndent = PixelsToTwips(format.textIndent(), dotsPerInch);
    out.rightIndent = PixelsToTwips(format.rightMargin(), dotsPerInch);
    out.spaceBefore = PixelsToTwips(format.topMargin(), dotsPerInch);
    out.spaceAfter = PixelsToTwips(format.bottomMargin(), dotsPerInch);
    out.alignment = AlignmentOf(format);
    for (const QTextOption::Tab& tab : format.tabPositions()) {
        rtf::TabStop stop;
        stop.position = PixelsToTwips(tab.position, kTabDotsPerInch);
        switch (tab.type) {
        case QTextOption::CenterTab:
            stop.kind = rtf::TabKind::Center;
            break;
        case QTextOption::RightTab:
            stop.kind = rtf::TabKind::Right;
            break;
        case QTextOption::DelimiterTab:
            stop.kind = rtf::TabKind::Decimal;
            break;
        case QTextOption::LeftTab:
            break;
        }
        out.AddTabStop(stop);
    }
    return out;
}

rtf::CharFormat DefaultCharFormat(const QTextDocument& document) {
    const QFont font = document.defaultFont();
    rtf::CharFormat format;
    format.font = rtf::Font{font.family(), rtf::FontFamily::Nil, 0, 0};
    // A pixel-sized default font converts through the document resolution: 16 pixels at 96 dots
    // per inch are 12 points, 24 half-points.
    const double points =
        font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / DotsPerInch(document);
    format.size = std::max(1, static_cast<int>(std::lround(points * 2)));
    return format;
}

QString InsertableText(QString text) {
    for (QChar& c : text)
        if (c.unicode() == 0xFDD0 || c.unicode() == 0xFDD1 || c.unicode() == 0xFFFC)
            c = QChar(kReplacement);
    return text;
}

void InsertItem(QTextCursor& cursor, const KeptItem& item, image::SharedImages* images) {
    QTextDocument* document = cursor.document();
    const QString name = ItemName(item);
    const QUrl url(name);
    const QUrl kept = KeptUrl(name);
    const double dotsPerInch = DotsPerInch(*document);
    const QSize twips = TwipsOf(item);
    // Pixel size from the item's twips at a resolution, at least 1 by 1: 1440 by 720 twips at 96
    // dots per inch give 96 by 48.
    const auto size = [&twips](double resolution) {
        return QSize(std::max(1, static_cast<int>(std::lround(TwipsToPixels(twips.width(), resolution)))),
                     std::max(1, static_cast<int>(std::lround(TwipsToPixels(twips.height(), resolution)))));
    };
    // The image itself at the device's resolution, so that a printer gets it sharp; its size in the
    // text as the layout takes it.
    const QSize pixels = size(dotsPerInch);
    const QSize shown = size(ImageDotsPerInch(*document, dotsPerInch));
    // The item and its image are added once per name; inserting the same item again only adds
    // another image that refers to them.
    if (!document->resource(kKeptItemResource, kept).isValid()) {
        document->addResource(kKeptItemResource, kept, QVariant::fromValue(item));
        const auto decode = [&item, &pixels] {
            return std::holds_alternative<rtf::Picture>(item)
                       ? PictureImage(std::get<rtf::Picture>(item), pixels)
                       : ObjectImage(std::get<rtf::Object>(item), pixels);
        };
        const QImage image =
            images
                ? images->Get(QStringLiteral("%1@%2x%3").arg(name).arg(pixels.width()).arg(pixels.height()),
                              decode)
                : decode();
        document->addResource(QTextDocument::ImageResource, url, image);
    }
    QTextImageFormat image;
    image.setName(name);
    image.setWidth(shown.width());
    image.setHeight(shown.height());
    cursor.insertImage(image);
}

std::optional<KeptItem> KeptItemOf(const QTextDocument& document, const QTextImageFormat& image) {
    const QUrl url = KeptUrl(image.name());
    // A name without the item prefix, such as that of a pasted image, has no kept item.
    if (url.isEmpty())
        return std::nullopt;
    const QVariant kept = document.resource(kKeptItemResource, url);
    if (!kept.canConvert<KeptItem>())
        return std::nullopt;
    return kept.value<KeptItem>();
}

void LoadDocument(QTextDocument& document, const rtf::Document& model, image::SharedImages* images) {
    document.clear();
    // Clearing the stored resolution first makes DotsPerInch report the device's or the screen's,
    // which is then stored for this load.
    document.setProperty(kLoadedDotsPerInch, QVariant());
    const double dotsPerInch = DotsPerInch(document);
    document.setProperty(kLoadedDotsPerInch, dotsPerInch);
    CharFormatCache formats;
    QTextCursor cursor(&document);
    // Groups the whole load into one undo step.
    cursor.beginEditBlock();
    bool first = true;
    // An empty model still loads one paragraph with default formats.
    const std::vector<rtf::Paragraph> empty(1);
    for (const rtf::Paragraph& paragraph : model.paragraphs.empty() ? empty : model.paragraphs) {
        const QTextBlockFormat block = ToBlockFormat(paragraph.format, dotsPerInch);
        const QTextCharFormat& mark = formats.Get(paragraph.markFormat);
        // After clear the document already has its first block, so that block takes the formats;
        // each later paragraph starts a new block.
        if (first) {
            cursor.setBlockFormat(block);
            cursor.setBlockCharFormat(mark);
            first = false;
        } else {
            cursor.insertBlock(block, mark);
        }
        for (const rtf::Inline& item : paragraph.content) {
            if (const auto* run = std::get_if<rtf::Run>(&item))
                cursor.insertText(BlockText(run->text), formats.Get(run->format));
            else if (const auto* picture = std::get_if<rtf::Picture>(&item))
                InsertItem(cursor, *picture, images);
            else
                InsertItem(cursor, std::get<rtf::Object>(item), images);
        }
    }
    cursor.endEditBlock();
}

rtf::Document ReadDocument(const QTextDocument& document, const rtf::CharFormat& fallback) {
    const double dotsPerInch = DotsPerInch(document);
    std::unordered_map<int, rtf::CharFormat> formats;
    // Converted formats are cached by the document's format index, so fragments sharing a format
    // are converted once.
    auto formatOf = [&](int index, const QTextCharFormat& format) -> const rtf::CharFormat& {
        auto found = formats.find(index);
        if (found == formats.end())
            found = formats.emplace(index, FromCharFormat(format, fallback, dotsPerInch)).first;
        return found->second;
    };
    rtf::Document model;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        rtf::Paragraph paragraph;
        paragraph.format = FromBlockFormat(block.blockFormat(), dotsPerInch);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat()) {
                const QTextImageFormat image = format.toImageFormat();
                // A fragment of several identical images stands for one item per character.
                for (int k = 0; k < fragment.length(); ++k) {
                    if (auto item = KeptItemOf(document, image)) {
                        if (auto* picture = std::get_if<rtf::Picture>(&*item))
                            paragraph.content.emplace_back(std::move(*picture));
                        else
                            paragraph.content.emplace_back(std::get<rtf::Object>(std::move(*item)));
                    } else if (auto picture =
                                   PictureOfImage(document, image, ImageDotsPerInch(document, dotsPerInch))) {
                        paragraph.content.emplace_back(std::move(*picture));
                    }
                }
                continue;
            }
            paragraph.AppendText(RunText(fragment.text()), formatOf(fragment.charFormatIndex(), format));
        }
        // The block's own character format becomes the paragraph mark's format, as LoadDocument
        // set it with setBlockCharFormat.
        paragraph.markFormat = formatOf(block.charFormatIndex(), block.charFormat());
        model.paragraphs.push_back(std::move(paragraph));
    }
    return model;
}

rtf::Document ReadDocument(const QTextDocument& document) {
    // Without a fallback, the document's default font supplies what formats leave unset.
    return ReadDocument(document, DefaultCharFormat(document));
}

} // namespace richtext
