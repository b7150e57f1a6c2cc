#pragma once

#include "richtext/rtf/RtfDocument.h"
#include "richtext/rtf/RtfReader.h"

#include <QString>

// Conversions between rich and plain text, as an invisible rich-edit control makes them.
namespace rtf {

// The text of a document: paragraphs joined by "\r\n", tabs kept, a line break inside a
// paragraph as a blank, and a picture or object as one blank (so that a paragraph holding only a
// picture is not empty).
QString PlainText(const Document& document);

// The plain text of an RTF text (a text that is not RTF is read as plain text).
QString RtfToPlainText(const QString& rtf, const ReadOptions& options = {});

// True when the document holds no text, picture or object.
bool IsEmptyDocument(const Document& document);

// Plain text (lines separated by CR, LF or CR LF) as an RTF document in one font and size.
QString PlainTextToRtf(const QString& text, const QString& face, int points);

// The font-table declaration of a face in an RTF text, without its brace, font number and ';':
// for {\f0\fswiss\fcharset0 Arial;} and "Arial" it is "\fswiss\fcharset0 Arial". The first
// occurrence of the face (case-sensitive) decides, so a face met inside an earlier, longer font
// name gives that entry. Empty when the face does not occur or stands outside a group.
QString FontTableEntry(const QString& rtf, const QString& face);

} // namespace rtf
