#include "interchange/DosMarkup.h"

#include "richtext/rtf/RtfDocument.h"
#include "richtext/rtf/RtfWriter.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr char16_t kSuperscript = 0x18;
constexpr char16_t kSubscript = 0x19;
constexpr char16_t kBold = 0x02;
constexpr char16_t kUnderline = 0x15;

bool IsMarkup(char16_t c) {
    return c == kSuperscript || c == kSubscript || c == kBold || c == kUnderline;
}

// The control characters a DOS text keeps besides its line breaks: the tab, and the vertical tab,
// a line break inside the paragraph. The others are left out: they mean nothing in a text, no RTF
// writes them as they stand, XML 1.0 cannot carry them (the test package and the quiz exports
// would write documents no parser takes), and a zero ends the text for every reader that stops
// at one.
bool IsKeptControl(char16_t c) {
    return c == u'\t' || c == u'\v';
}

// What the pairs closed so far make of one character.
struct Effects {
    bool bold = false;
    bool underline = false;
    rtf::VerticalPosition vertical = rtf::VerticalPosition::Normal;
};

void Apply(Effects& effects, char16_t markup) {
    switch (markup) {
    case kSuperscript:
        effects.vertical = rtf::VerticalPosition::Superscript;
        break;
    case kSubscript:
        effects.vertical = rtf::VerticalPosition::Subscript;
        break;
    case kBold:
        effects.bold = true;
        break;
    default:
        effects.underline = true;
        break;
    }
}

struct Pair {
    qsizetype open;
    qsizetype close;
    char16_t markup;
};

// The pairs in the order they close. Only the innermost open pair can close, so closed pairs
// are either nested or apart.
std::vector<Pair> ClosedPairs(const QString& text) {
    std::vector<Pair> closed;
    std::vector<std::pair<qsizetype, char16_t>> open;
    for (qsizetype b = 0; b < text.size(); ++b) {
        const char16_t c = text[b].unicode();
        if (!IsMarkup(c))
            continue;
        if (!open.empty() && open.back().second == c) {
            closed.push_back({open.back().first, b, c});
            open.pop_back();
        } else {
            open.emplace_back(b, c);
        }
    }
    return closed;
}

// The effects of every character: each closed pair formats the characters between its two
// markup characters. A pair closes after the pairs inside it, so where superscript and subscript
// meet, the outer pair decides. Only the outermost pairs of each kind of effect are painted, which
// keeps deep nesting linear.
std::vector<Effects> ComputeEffects(const QString& text) {
    std::vector<Effects> effects(static_cast<std::size_t>(text.size()));
    std::vector<Pair> pairs = ClosedPairs(text);
    std::sort(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) { return x.open < y.open; });
    const auto paintOutermost = [&](auto inKind) {
        qsizetype coveredTo = -1;
        for (const Pair& pair : pairs) {
            if (!inKind(pair.markup) || pair.open < coveredTo)
                continue;
            for (qsizetype k = pair.open + 1; k < pair.close; ++k)
                Apply(effects[static_cast<std::size_t>(k)], pair.markup);
            coveredTo = pair.close;
        }
    };
    paintOutermost([](char16_t c) { return c == kBold; });
    paintOutermost([](char16_t c) { return c == kUnderline; });
    paintOutermost([](char16_t c) { return c == kSuperscript || c == kSubscript; });
    return effects;
}

} // namespace

QString ConvertDOSMarkup(const QString& text, const QString& face, int points) {
    if (text.isEmpty())
        return {};
    rtf::CharFormat plain;
    plain.font = rtf::Font{face, rtf::FontFamily::Nil, 0, 0};
    plain.size = points > 0 ? points * 2 : 24;

    const std::vector<Effects> effects = ComputeEffects(text);
    rtf::Document document;
    rtf::Paragraph paragraph;
    paragraph.markFormat = plain;
    auto endParagraph = [&] {
        paragraph.markFormat = plain;
        document.paragraphs.push_back(std::move(paragraph));
        paragraph = rtf::Paragraph();
        paragraph.markFormat = plain;
    };
    for (qsizetype k = 0; k < text.size(); ++k) {
        const char16_t c = text[k].unicode();
        if (c == u'\r') {
            if (k + 1 < text.size() && text[k + 1] == u'\n')
                ++k;
            endParagraph();
            continue;
        }
        if (c == u'\n') {
            endParagraph();
            continue;
        }
        if (c < 0x20 && !IsKeptControl(c)) // the markup characters and the unsafe controls
            continue;
        rtf::CharFormat format = plain;
        const Effects& e = effects[static_cast<std::size_t>(k)];
        format.bold = e.bold;
        format.underline = e.underline;
        format.vertical = e.vertical;
        paragraph.AppendText(QString(QChar(c)), format);
    }
    endParagraph();
    return rtf::WriteRtf(document);
}
