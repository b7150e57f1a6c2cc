#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Windows-1252, the code page of legacy 8-bit input (DOS files, RTF \'hh escapes).
QChar Cp1252ToUnicode(unsigned char byte);
QString DecodeCp1252(const QByteArray& bytes);

// Characters without a Windows-1252 byte become '?'.
QByteArray EncodeCp1252(const QString& text);

} // namespace platform
