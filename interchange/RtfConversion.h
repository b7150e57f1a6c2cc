#pragma once

#include "richtext/rtf/RtfReader.h"

#include <QString>

// The conversion control of the importers: it loads an RTF text as a rich-edit control would and
// gives back the control's own rendering of it, or its plain text.
class IRtfConversion {
public:
    virtual ~IRtfConversion() = default;
    // The text loaded as RTF and written out again.
    virtual QString NormalizeRtf(const QString& text) = 0;
    // The text loaded as RTF, as plain text.
    virtual QString PlainText(const QString& text) = 0;
};

// The conversion on the document model of the RTF reader and writer, whose output is shaped like
// the rich-edit control's. Text that names no font or size takes the default given.
class CRtfModelConversion final : public IRtfConversion {
public:
    CRtfModelConversion(const QString& face, int points);

    QString NormalizeRtf(const QString& text) override;
    QString PlainText(const QString& text) override;

private:
    rtf::ReadOptions options_;
};
