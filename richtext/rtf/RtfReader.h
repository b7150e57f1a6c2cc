#pragma once

#include "richtext/rtf/RtfDocument.h"

#include <QString>

namespace rtf {

// What a control without RTF would use: the font and size of text that names none (the whole
// text of a plain-text input, RTF text before its first \f or \fs, and after \plain).
struct ReadOptions {
    Font defaultFont;
    int defaultSize = 24;
};

// True when the text (after leading blanks and line breaks) begins with "{\rtf".
bool IsRtf(const QString& text);

// Reads RTF into the model. A text that is not RTF is taken as plain text: one paragraph per line
// (CR, LF or CR LF), in the default font and size.
//
// The reader accepts what composed documents contain: \rtf1 and \fonttbl again in the middle, font
// tables applied in reading order (a later entry redefines its number for the text that follows),
// colour tables replacing the one before. Unknown control words and {\*...} destinations are
// skipped. \'hh is Windows-1252; \uN is followed by \ucN skipped characters. Reading stops at the
// brace that closes the document.
//
// Malformed input never fails: missing closing braces end the document at the end of the text,
// surplus ones are ignored, a truncated escape or odd hex digit is dropped, numbers are clamped,
// and groups nested deeper than a fixed limit are skipped with their contents.
Document ReadRtf(const QString& text, const ReadOptions& options = {});

// The model of a plain text: one paragraph per line (CR, LF or CR LF) in the given format. Tabs
// and vertical tabs stay; other control characters are dropped.
Document PlainTextDocument(const QString& text, const CharFormat& format);

} // namespace rtf
