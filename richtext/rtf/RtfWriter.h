#pragma once

#include "richtext/rtf/RtfDocument.h"

#include <QString>

namespace rtf {

// Writes the model as RTF shaped like a rich-edit control's output:
//
//   {\rtf1\ansi\ansicpg1252\deff0\deflang1033{\fonttbl{\f0\fswiss\fcharset0 Arial;}}
//   {\colortbl ;\red255\green0\blue0;}                      (only when a colour is used)
//   \viewkind4\uc1\pard\f0\fs20 text\par
//   }
//
// Font entries hold no nested groups, so that the entries can be found and renumbered as text.
// The first paragraph starts with \pard, later ones only when their format changes; the first text
// names its font and size, later text only what changes. Every paragraph ends with \par. Text
// outside ASCII is written as \'hh when Windows-1252 has the character, else as \uN?. Pictures are
// \pict groups and objects \object groups with their data in hex.
//
// Reading the result gives the same document back (ReadRtf(WriteRtf(d)) == d) for documents as the
// reader makes them: maximal runs, sorted tabs, faces without ';' or surrounding blanks.
QString WriteRtf(const Document& document);

// Plain text as the text of an RTF group: backslash and braces escaped, a tab as \tab, text
// outside ASCII as \'hh when Windows-1252 has the character, else as \uN?; other control
// characters are dropped. The result is ASCII and ends no control word, so it can stand anywhere
// text may stand.
QString EscapeText(const QString& text);

} // namespace rtf
