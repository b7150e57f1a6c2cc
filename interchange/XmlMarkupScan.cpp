#include "interchange/XmlMarkupScan.h"

#include <algorithm>

namespace XmlStuff::detail {

namespace {

// The position just after the first `end` at or after `from`; the text's size when there is none.
std::size_t After(std::string_view text, std::string_view end, std::size_t from) {
    const std::size_t at = text.find(end, from);
    return at == std::string_view::npos ? text.size() : at + end.size();
}

long LineAt(std::string_view text, std::size_t position) {
    return 1 + static_cast<long>(std::count(text.begin(), text.begin() + static_cast<long>(position), '\n'));
}

// The attributes a start tag at `at` can have: every '=' outside a quoted value, up to the '>'
// that ends the tag. A '<' ends the count: the parser ends an attribute value, and so the tag,
// there too.
int AttributesFrom(std::string_view text, std::size_t at, int limit) {
    int attributes = 0;
    char quote = 0;
    for (std::size_t i = at + 1; i < text.size() && attributes <= limit; ++i) {
        const char c = text[i];
        if (c == '<')
            break;
        if (quote != 0) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '=') {
            ++attributes;
        } else if (c == '>') {
            break;
        }
    }
    return attributes;
}

} // namespace

MarkupScan ScanMarkup(std::string_view text, int maxAttributes) {
    std::size_t quotedUntil = 0; // the end of the comment, CDATA section or instruction last opened
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        const std::string_view markup = text.substr(at);
        if (markup.starts_with("<!") || markup.starts_with("<?") || markup.starts_with("</")) {
            // No start tag begins here.
            if (at < quotedUntil)
                continue;
            if (markup.starts_with("<!--"))
                quotedUntil = After(text, "-->", at + 4);
            else if (markup.starts_with("<![CDATA["))
                quotedUntil = After(text, "]]>", at + 9);
            else if (markup.starts_with("<?"))
                quotedUntil = After(text, "?>", at + 2);
            else if (markup.starts_with("<!DOCTYPE"))
                return {MarkupScan::Finding::kDocumentType, LineAt(text, at)};
            continue;
        }
        if (AttributesFrom(text, at, maxAttributes) > maxAttributes)
            return {MarkupScan::Finding::kTooManyAttributes, LineAt(text, at)};
    }
    return {};
}

} // namespace XmlStuff::detail
