#pragma once

#include "interchange/XmlDom.h"

#include <QString>
#include <cstdarg>
#include <functional>
#include <string>
#include <string_view>

namespace XmlStuff {

// ---- Formatting and raw text --------------------------------------------------------------------

inline constexpr std::size_t kFormatBufferSize = 64000;

// printf-style formatting; a result longer than 63,999 characters is cut to its first 63,999.
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatStringV(const char* format, va_list arguments) __attribute__((format(printf, 1, 0)));

// The first position, from `from` on, where `word` begins in `text`, ASCII letters compared
// without regard to case; npos when there is none (always for an empty text).
std::size_t FindNoCase(std::string_view text, std::string_view word, std::size_t from = 0);
inline std::size_t FindNoCase(const char* text, const char* word, std::size_t from = 0) {
    return FindNoCase(std::string_view(text), std::string_view(word), from);
}
// The same on text; -1 when there is none.
qsizetype FindNoCase(const QString& text, const QString& word, qsizetype from = 0);

// The element `name` cut out of raw XML text: from "<name" (a prefix match, case ignored) to the
// end of the first "</name...>" after it, or else to the first "/>", or else to the end of the
// text. Empty when there is no "<name".
std::string ExtractRawElement(std::string_view text, std::string_view name);

// The inner text of an element cut by ExtractRawElement: what lies between the end of the tag
// name and "</name". An element closed by "/>" gives ""; a text without a tag name, or with no
// end tag, comes back whole.
std::string GetRawElementText(std::string_view elementText);

// ---- RTF values ---------------------------------------------------------------------------------

// The program-wide RTF header that completes RTF values given without one (initially
// "{\rtf1\ansi"), and the footer that closes them.
QString GetRtfHeader();
void SetRtfHeader(const QString& header);
inline constexpr char kRtfFooter[] = "\\par\\pard}";

// The header, a blank unless the header ends with "}", the value and the footer.
QString WrapInRtfHeader(const QString& value, const QString& footer);
// A value that is empty or already an RTF document (starts with "{\rt", case ignored) unchanged;
// any other value wrapped in the header and kRtfFooter.
QString CompleteRtfValue(const QString& value);

// ---- Attribute readers --------------------------------------------------------------------------
// All raise XmlDomError for a null node (kPointer) or a node that is not an element
// (kNoInterface). The required readers raise XmlException for a missing attribute; the others
// return the default instead, and catch nothing else. Numbers that do not convert raise
// XmlDomError (kTypeMismatch, or kOverflow beyond the range); a flag is "true" or "false" in any
// letter case, and any other value raises XmlException from the required reader and gives the
// default from the other.

QString GetRequiredStringAttribute(const XmlNode& element, const QString& name);
QString GetStringAttribute(const XmlNode& element, const QString& name, const QString& defaultValue);
QString GetRequiredRtfAttribute(const XmlNode& element, const QString& name);
QString GetRtfAttribute(const XmlNode& element, const QString& name, const QString& defaultValue);
int GetRequiredIntAttribute(const XmlNode& element, const QString& name);
int GetIntAttribute(const XmlNode& element, const QString& name, int defaultValue);
double GetRequiredDoubleAttribute(const XmlNode& element, const QString& name);
double GetDoubleAttribute(const XmlNode& element, const QString& name, double defaultValue);
bool GetRequiredBoolAttribute(const XmlNode& element, const QString& name);
bool GetBoolAttribute(const XmlNode& element, const QString& name, bool defaultValue);

// ---- User interface -----------------------------------------------------------------------------

// An OK box with the text, for the error paths of the XML imports.
void ShowMessageText(const QString& text);

// Brings the main window to the front (restored when minimised) after an import. The GUI sets
// what does it at start-up; without it nothing happens.
void SetMainWindowRaiser(std::function<void()> raiser);
void BringMainWindowToFront();

} // namespace XmlStuff
