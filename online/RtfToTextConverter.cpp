/*
 * Wraps the rtf helpers: reading rich text needs no font, while writing plain text uses the face
 * and size given at construction.
 */
#include "online/RtfToTextConverter.h"

#include "richtext/rtf/RtfText.h"

CRtfToTextConverter::CRtfToTextConverter(const QString& defaultFaceName, int defaultFontSize)
    : faceName_(defaultFaceName), fontSize_(defaultFontSize) {}

QString CRtfToTextConverter::RtfToText(const QString& rtf) const {
    return rtf::RtfToPlainText(rtf);
}

QString CRtfToTextConverter::TextToRtf(const QString& text) const {
    return rtf::PlainTextToRtf(text, faceName_, fontSize_);
}
