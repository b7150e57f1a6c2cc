#pragma once

#include <QString>

// Converts between the rich text of questions and the plain text of quizzes. Plain text turned into
// rich text takes the default face and size of the rich-text editors.
class CRtfToTextConverter {
public:
    CRtfToTextConverter(const QString& defaultFaceName, int defaultFontSize);
    virtual ~CRtfToTextConverter() = default;

    // The text of rich text: paragraphs joined by CR LF. Text that is not RTF comes back as it is
    // read as plain text.
    QString RtfToText(const QString& rtf) const;
    // Plain text (lines separated by CR, LF or CR LF) as rich text in the default font.
    QString TextToRtf(const QString& text) const;

private:
    QString faceName_;
    int fontSize_;
};
