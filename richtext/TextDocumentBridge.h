#pragma once

#include "richtext/rtf/RtfDocument.h"

#include <QTextCharFormat>
#include <QTextDocument>
#include <optional>
#include <variant>

class QTextCursor;
namespace image {
class SharedImages;
}
class QTextImageFormat;

// The bridge between the document model of rich text (richtext/rtf) and QTextDocument, which the
// editor control, the preview and printing show.
//
// Everything the model holds survives the way through a QTextDocument and back:
// - Character formats map onto Qt's (family, point size, weight, italic, underline, strike-out,
//   foreground colour). What Qt has no place for travels in properties of our own: the font's RTF
//   family, character set and pitch, the vertical position (superscript, subscript) and the
//   baseline offset in twips. Qt's own vertical alignment and baseline offset only render them.
// - Paragraph formats map directly: \li the left margin, \fi the text indent, \ri the right margin,
//   \sb and \sa the top and bottom margins, \tx the tab positions (Qt counts them from the left
//   edge of the text, as RTF does). Lengths are pixels at the document's resolution, so twips come
//   back exactly.
// - Pictures and objects are images in the text. Beside the image, a resource of the document keeps
//   the item as it was read (bytes, kind, sizes, class). Both are named after a hash of the item:
//   the same item always has the same name, and a name copied into another document never stands
//   for another item there. PNG, JPEG and device-independent bitmaps are shown decoded, metafiles as
//   a placeholder, sound and video as an icon (PictureImage.h). An image the document has without a
//   kept item (pasted from elsewhere) goes out as a PNG picture.
// - Text: a line break inside a paragraph ('\v' in the model) is Qt's line separator U+2028.
//   Characters Qt would take for structure (U+2029 paragraph separator, U+FDD0/U+FDD1 frame marks,
//   U+FFFC object mark) cannot stand in a run: a paragraph separator becomes a line break, the
//   others U+FFFD.
namespace richtext {

// Properties of our own in the character formats.
enum CharFormatProperty {
    kFontFamilyProperty = QTextFormat::UserProperty + 1, // rtf::FontFamily
    kCharsetProperty,                                    // Windows character set
    kPitchProperty,                                      // 0 default, 1 fixed, 2 variable
    kVerticalProperty,                                   // rtf::VerticalPosition
    kOffsetProperty,                                     // baseline offset, twips (raised > 0)
};

// A picture or object as the document keeps it.
using KeptItem = std::variant<rtf::Picture, rtf::Object>;
inline constexpr int kKeptItemResource = QTextDocument::UserResource + 1;

// Lengths: twips and pixels at a resolution in dots per inch.
double TwipsToPixels(int twips, double dotsPerInch);
int PixelsToTwips(double pixels, double dotsPerInch);
// The resolution of the document's lengths: the one it was loaded at, else that of its layout's
// paint device, else the screen's. A document keeps the resolution it was loaded at, so that its
// lengths read back the same when it is later laid out for another device (a printer).
double DotsPerInch(const QTextDocument& document);

// Character height and baseline offset of a format, in twips.
int HeightTwips(const QTextCharFormat& format, int fallback);
void SetHeightTwips(QTextCharFormat& format, int twips);
int OffsetTwips(const QTextCharFormat& format);
void SetOffsetTwips(QTextCharFormat& format, int twips);
rtf::VerticalPosition VerticalPositionOf(const QTextCharFormat& format);
void SetVerticalPosition(QTextCharFormat& format, rtf::VerticalPosition position);

QTextCharFormat ToCharFormat(const rtf::CharFormat& format);
// What the format leaves unset comes from the fallback (the document's default font); the font's
// family, character set and pitch come from it only when the face is the fallback's face.
rtf::CharFormat FromCharFormat(const QTextCharFormat& format, const rtf::CharFormat& fallback,
                               double dotsPerInch);
QTextBlockFormat ToBlockFormat(const rtf::ParagraphFormat& format, double dotsPerInch);
rtf::ParagraphFormat FromBlockFormat(const QTextBlockFormat& format, double dotsPerInch);
// The paragraph alignment of a block: left when it sets none.
rtf::Alignment AlignmentOf(const QTextBlockFormat& format);

// The document's default font as a model format (no effects, automatic colour).
rtf::CharFormat DefaultCharFormat(const QTextDocument& document);

// Text made fit for QTextCursor::insertText: the characters Qt would take for its own structure
// (U+FDD0/U+FDD1 frame marks, U+FFFC object mark) become U+FFFD; paragraph separators and line
// separators stay.
QString InsertableText(QString text);

// Inserts a picture or object at the cursor and keeps it in the document. With a set of shared
// images, its image is taken from there (decoded once for all documents that share the set).
void InsertItem(QTextCursor& cursor, const KeptItem& item, image::SharedImages* images = nullptr);
// The item an image of the document stands for; no value for an image without a kept item.
std::optional<KeptItem> KeptItemOf(const QTextDocument& document, const QTextImageFormat& image);

// Replaces the document's contents (and resources) by the model's; its images come from the shared
// set when one is given.
void LoadDocument(QTextDocument& document, const rtf::Document& model, image::SharedImages* images = nullptr);
// The document as a model; text without a format of its own takes the fallback's.
rtf::Document ReadDocument(const QTextDocument& document, const rtf::CharFormat& fallback);
rtf::Document ReadDocument(const QTextDocument& document);

} // namespace richtext
