#pragma once

#include "richtext/rtf/RtfDocument.h"
#include "tests/support/PrintQString.h"

#include <QString>
#include <ostream>
#include <vector>

// Readable failure output for documents.
namespace rtf {
void PrintTo(const Document& document, std::ostream* os);
void PrintTo(const CharFormat& format, std::ostream* os);
void PrintTo(const Run& run, std::ostream* os);
} // namespace rtf

namespace rtf_testing {

// Reads "{\rtf1\ansi " + body + "}".
rtf::Document ReadBody(const QString& body);
// The runs of paragraph p, pictures and objects left out.
std::vector<rtf::Run> RunsOf(const rtf::Document& document, std::size_t p);
// The text of paragraph p (runs only, '\t' and '\v' as they are).
QString TextOf(const rtf::Document& document, std::size_t p);
rtf::CharFormat Format(const QString& face, int halfPoints);
// A PNG picture of 2 x 3 pixels shown at 30 x 45 twips.
rtf::Picture SmallPng(const QByteArray& data);

// A document using every property of the model: fonts, sizes, effects, colours, paragraph
// formats with tabs, line breaks, text outside ASCII, pictures of each kind, objects and empty
// paragraphs with their own mark format.
rtf::Document RichSample();

} // namespace rtf_testing
