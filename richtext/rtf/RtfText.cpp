/*
 * Turns a document model into plain text, tests it for emptiness, wraps plain text as RTF through
 * the writer, and finds a face's declaration in an RTF font table. The plain-text direction uses
 * the model the reader builds.
 */
#include "richtext/rtf/RtfText.h"

#include "richtext/rtf/RtfWriter.h"

namespace rtf {

QString PlainText(const Document& document) {
    QString text;
    bool first = true;
    for (const Paragraph& paragraph : document.paragraphs) {
        if (!first)
            text += QLatin1String("\r\n");
        first = false;
        for (const Inline& item : paragraph.content) {
            // A picture or object adds one blank, so a paragraph holding only a picture still has
            // text.
            if (const auto* run = std::get_if<Run>(&item)) {
                QString part = run->text;
                part.replace(u'\v', u' ');
                text += part;
            } else {
                text += u' ';
            }
        }
    }
    return text;
}

QString RtfToPlainText(const QString& rtf, const ReadOptions& options) {
    return PlainText(ReadRtf(rtf, options));
}

bool IsEmptyDocument(const Document& document) {
    for (const Paragraph& paragraph : document.paragraphs)
        if (!paragraph.content.empty())
            return false;
    return true;
}

QString PlainTextToRtf(const QString& text, const QString& face, int points) {
    CharFormat format;
    format.font = Font{face, FontFamily::Nil, 0, 0};
    // Sizes are half-points: 12 gives 24, and zero or a negative size falls back to 24.
    format.size = points > 0 ? points * 2 : 24;
    return WriteRtf(PlainTextDocument(text, format));
}

QString FontTableEntry(const QString& rtf, const QString& face) {
    if (face.isEmpty())
        return {};
    const qsizetype at = rtf.indexOf(face);
    if (at < 0)
        return {};
    // The nearest brace before the face opens its entry.
    const qsizetype brace = rtf.lastIndexOf(u'{', at);
    if (brace < 0)
        return {};
    // Past the brace and the font number (\fN) that opens the entry.
    qsizetype from = brace + 1;
    // For "{\f12 Arial" this skips "\f12", so the entry starts at the blank before the face.
    if (from < at && rtf[from] == u'\\') {
        ++from;
        while (from < at && rtf[from].isLetter())
            ++from;
        while (from < at && (rtf[from].isDigit() || rtf[from] == u'-'))
            ++from;
    }
    // The ';' after the face is left out.
    return rtf.mid(from, at + face.size() - from);
}

} // namespace rtf
