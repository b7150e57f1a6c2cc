#pragma once

#include "richtext/rtf/RtfDocument.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <optional>

// What the editor shows for the pictures and objects of rich text. The bytes themselves are never
// changed here: they travel beside the image (TextDocumentBridge.h).
namespace richtext {

// The size a picture is shown at, in twips: its goal size (or, without one, its size in pixels at
// 96 per inch, a metafile's in hundredths of a millimetre) times its scale; 480 x 480 when neither
// is known.
QSize PictureTwips(const rtf::Picture& picture);
// The size an object is shown at, in twips: its own size, else its picture's, else an icon's.
QSize ObjectTwips(const rtf::Object& object);

// The image of a picture: PNG, JPEG and device-independent bitmaps decoded; metafiles and bytes
// that do not decode shown as a placeholder of the given size.
QImage PictureImage(const rtf::Picture& picture, QSize pixels);
// The image of an object: a sound or video clip as its icon, another object as its picture when it
// has one that decodes, else an object icon.
QImage ObjectImage(const rtf::Object& object, QSize pixels);

// A device-independent bitmap (its header, colour table and bits, as RTF holds it) as the contents
// of a BMP file; no value when the header is not one of a bitmap or does not fit the bytes.
std::optional<QByteArray> DibToBmpFile(const QByteArray& dib);

} // namespace richtext
