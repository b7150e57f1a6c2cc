/*
 * Keeps an rtf::Document in memory, builds it from plain text or RTF and writes it out as RTF;
 * plain text takes a character format made from the stored face and point size. LastParagraph
 * makes sure there is a paragraph to append to, AppendPlainText splits text into paragraphs at
 * line breaks, and AppendPicture places a picture after the text. ConvertToPlainText reuses the
 * same document, so it replaces whatever was built before.
 */
#include "interchange/DosConversionControl.h"

#include "richtext/rtf/RtfReader.h"
#include "richtext/rtf/RtfText.h"
#include "richtext/rtf/RtfWriter.h"

CDOSConversionControl::CDOSConversionControl(const QString& face, int points)
    : face_(face), points_(points) {}

void CDOSConversionControl::SetDefaultFont(const QString& face, int points) {
    face_ = face;
    points_ = points;
}

rtf::CharFormat CDOSConversionControl::PlainFormat() const {
    rtf::CharFormat format;
    format.font = rtf::Font{face_, rtf::FontFamily::Nil, 0, 0};
    // The size is twice the point value, so 12 points give 24, and a non-positive value falls back
    // to 24.
    format.size = points_ > 0 ? points_ * 2 : 24;
    return format;
}

rtf::Paragraph& CDOSConversionControl::LastParagraph() {
    // An empty document gets one paragraph whose mark uses the plain format, so callers can always
    // append to back().
    if (document_.paragraphs.empty()) {
        rtf::Paragraph paragraph;
        paragraph.markFormat = PlainFormat();
        document_.paragraphs.push_back(std::move(paragraph));
    }
    return document_.paragraphs.back();
}

void CDOSConversionControl::ResetToDefaultFont() {
    document_ = rtf::Document();
}

void CDOSConversionControl::ReplaceAllText(const QString& text) {
    ResetToDefaultFont();
    AppendPlainText(text);
}

void CDOSConversionControl::SetRTF(const QString& rtf) {
    document_ = rtf.isEmpty() ? rtf::Document() : rtf::ReadRtf(rtf);
}

QString CDOSConversionControl::GetRTF() const {
    // An empty document is written as one empty paragraph in the plain format rather than with no
    // paragraphs, so the RTF still carries the conversion font.
    if (document_.paragraphs.empty()) {
        rtf::Document empty;
        rtf::Paragraph paragraph;
        paragraph.markFormat = PlainFormat();
        empty.paragraphs.push_back(std::move(paragraph));
        return rtf::WriteRtf(empty);
    }
    return rtf::WriteRtf(document_);
}

bool CDOSConversionControl::IsEmpty() const {
    return rtf::IsEmptyDocument(document_);
}

void CDOSConversionControl::AppendPlainText(const QString& text) {
    const rtf::CharFormat format = PlainFormat();
    // This call matters only for its effect: it makes sure back() exists before the first flush.
    LastParagraph();
    QString line;
    const auto flush = [&] {
        document_.paragraphs.back().AppendText(line, format);
        line.clear();
    };
    for (qsizetype k = 0; k < text.size(); ++k) {
        const QChar c = text[k];
        if (c == u'\r' || c == u'\n') {
            // "\r\n" counts as one break, so "a\r\nb" gives paragraphs "a" and "b", while "a\n\nb"
            // leaves an empty paragraph between them.
            if (c == u'\r' && k + 1 < text.size() && text[k + 1] == u'\n')
                ++k;
            flush();
            rtf::Paragraph paragraph;
            paragraph.markFormat = format;
            document_.paragraphs.push_back(std::move(paragraph));
            continue;
        }
        // Control characters other than the tab have no place in a text.
        if (c.unicode() < 0x20 && c != u'\t')
            continue;
        line += c;
    }
    // The text after the last break goes into the last paragraph; when the text ends with a break,
    // this appends an empty string.
    flush();
}

void CDOSConversionControl::AppendPicture(const rtf::Picture& picture) {
    if (!IsEmpty())
        AppendPlainText(QStringLiteral("\r\n\r\n"));
    LastParagraph().content.emplace_back(picture);
}

QString CDOSConversionControl::ConvertToPlainText(const QString& word) {
    ReplaceAllText(word);
    return rtf::PlainText(document_);
}
