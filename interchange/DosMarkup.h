#pragma once

#include <QString>

// The DOS version formats text with single control characters: 0x18 superscript, 0x19 subscript,
// 0x02 bold and 0x15 underline. A character switches its effect on; its next occurrence switches
// it off again. Pairs nest; a character that does not close the innermost open pair opens a new
// one, and one without a partner formats nothing.

inline const QString kDOSConversionFontFace = QStringLiteral("Courier New");
inline constexpr int kDOSConversionFontSize = 10;

// The RTF of a DOS text in the given font: every line break makes a paragraph, the formatting
// characters become character formats and are removed, other control characters but the tab are
// dropped. An empty text gives an empty string, not an RTF document.
QString ConvertDOSMarkup(const QString& text, const QString& face = kDOSConversionFontFace,
                         int points = kDOSConversionFontSize);
