#pragma once

#include <QByteArray>

namespace XmlStuff::detail {

// The bytes of an XML file as UTF-8. A byte-order mark or the first bytes tell UTF-8, UTF-16 or
// UCS-4 in either byte order; any other file is in the encoding its XML declaration names, else
// in UTF-8. Raises std::runtime_error holding the parse-error text when the encoding is unknown
// or the bytes are not in it. (The whole document is decoded before it is parsed so that what
// is checked before parsing is exactly what the parser reads.)
QByteArray XmlFileAsUtf8(const QByteArray& bytes);

} // namespace XmlStuff::detail
