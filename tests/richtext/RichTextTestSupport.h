#pragma once

#include "richtext/rtf/RtfDocument.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <vector>

namespace richtext_testing {

// Pictures as editors and importers store them, with real image bytes.
QImage Sample(QSize size, QColor color);
rtf::Picture Png(const QImage& image);
rtf::Picture Jpeg(const QImage& image);
// A device-independent bitmap: the image's BMP file without its 14-byte file header.
rtf::Picture Dib(const QImage& image);
// A Windows metafile: bytes the control cannot draw and must keep.
rtf::Picture Wmf();
rtf::Object Sound();
rtf::Object Video();

// The formats of a stored question text.
rtf::CharFormat Arial(int halfPoints = 24);

// A stored question text: "The water is H2O and E = mc2." with its subscript and superscript
// (raised and lowered by offsets), a bold red word, a tabbed and indented second paragraph in Courier
// New holding the given pictures and objects, and a centred third paragraph.
rtf::Document StoredQuestion(const QString& name, const std::vector<rtf::Inline>& items);

// A document as the composer writes it for printing: a test of questions of every type whose texts
// are the given stored texts (the first goes to every question when fewer are given), numbered, with
// choices and the answer key.
QString ComposedTest(const std::vector<QString>& storedTexts, int questions);

// The paragraph with `text` inserted in `format` before the character at `offset` (a picture or
// object counts as one character).
rtf::Paragraph WithInsertedText(const rtf::Paragraph& paragraph, int offset, const QString& text,
                                const rtf::CharFormat& format);
// The index of the first paragraph whose runs contain the text; -1 when none.
int ParagraphWith(const rtf::Document& document, const QString& text);

} // namespace richtext_testing
