/*
 * Runs RTF text through the RTF reader and writer with default font options fixed at construction.
 */
#include "interchange/RtfConversion.h"

#include "richtext/rtf/RtfText.h"
#include "richtext/rtf/RtfWriter.h"

CRtfModelConversion::CRtfModelConversion(const QString& face, int points) {
    options_.defaultFont.face = face;
    // The size is stored doubled because RTF counts half-points: 12 points gives 24.
    options_.defaultSize = points * 2;
}

QString CRtfModelConversion::NormalizeRtf(const QString& text) {
    return rtf::WriteRtf(rtf::ReadRtf(text, options_));
}

QString CRtfModelConversion::PlainText(const QString& text) {
    return rtf::RtfToPlainText(text, options_);
}
