#pragma once

#include <string_view>

namespace XmlStuff::detail {

// What a look over a document's markup found before the document is parsed.
struct MarkupScan {
    enum class Finding { kNothing, kDocumentType, kTooManyAttributes };

    Finding finding = Finding::kNothing;
    long line = 0; // where the declaration or the start tag begins, from 1
};

// Looks over UTF-8 XML text, in one linear pass, for a document type declaration and for a start
// tag with more than maxAttributes attributes (namespace declarations included), and stops at the
// first it meets. It does not judge whether the text is well-formed.
//
// The parser reads on after an error in a document, so the attribute count may not trust the
// structure of the text: every '<' that could begin a start tag is counted from, up to the '>'
// that ends it or the next '<', whether or not it stands in a comment or a CDATA section. That
// never counts fewer attributes than the parser would read there; the price is that a comment or
// CDATA section holding a '<' followed by hundreds of '=' is refused too. A document type
// declaration is looked for outside comments, CDATA sections and processing instructions.
MarkupScan ScanMarkup(std::string_view text, int maxAttributes);

} // namespace XmlStuff::detail
