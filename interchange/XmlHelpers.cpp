/*
 * Reads typed attributes from XmlNode elements, searches raw markup text, completes RTF values and
 * forwards a few user-interface calls. Each optional Get...Attribute wraps its Required
 * counterpart in WithDefault, which turns an XmlException (missing attribute, unknown flag) into
 * the default, while an XmlDomError from a failed number conversion still propagates. The RTF
 * header and the main-window raiser are function-local statics shared by the whole process,
 * replaced through their setters. The raw-text helpers work on plain strings, not the document
 * tree, and match tag names case-insensitively.
 */
#include "interchange/XmlHelpers.h"

#include "interchange/XmlException.h"
#include "platform/Numbers.h"
#include "platform/Services.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace XmlStuff {
namespace {

// Only ASCII letters fold, so bytes of multibyte UTF-8 sequences compare exactly.
char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A function-local static is built on first use; SetRtfHeader replaces it for every later
// WrapInRtfHeader call.
QString& RtfHeader() {
    static QString header = QStringLiteral("{\\rtf1\\ansi");
    return header;
}

// Empty until SetMainWindowRaiser is called; BringMainWindowToFront checks for that before
// calling.
std::function<void()>& MainWindowRaiser() {
    static std::function<void()> raiser;
    return raiser;
}

[[noreturn]] void ThrowMissing(const QString& name, const QString& elementText) {
    throw XmlException(QStringLiteral("Attribute %1 not found in element %2").arg(name, elementText));
}

// The attribute, or XmlException naming the element by its whole XML text.
QString RequiredValue(const XmlNode& element, const QString& name) {
    const std::optional<QString> value = element.GetAttribute(name);
    if (!value)
        ThrowMissing(name, element.Xml());
    return *value;
}

int ToInt(const QString& name, const QString& value) {
    // For example "2.5" reads as 2 and "3.5" as 4.
    double number = 0;
    if (const std::optional<long long> whole = platform::ParseInteger(value))
        number = static_cast<double>(*whole);
    else if (const std::optional<double> decimal = platform::ParseDecimal(value))
        number = std::nearbyint(*decimal); // halves go to the even neighbour
    else
        throw XmlDomError(
            DomCode::kTypeMismatch,
            QStringLiteral("Attribute %1 has the value \"%2\", which is not a number.").arg(name, value));
    // The range test runs on the double before the cast: "3000000000" raises kOverflow, while
    // "2147483647.4" rounds to 2147483647 and passes.
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        throw XmlDomError(
            DomCode::kOverflow,
            QStringLiteral("Attribute %1 has the value \"%2\", which is out of range.").arg(name, value));
    return static_cast<int>(number);
}

// No rounding or range check; any value ParseDecimal accepts is returned as parsed.
double ToDouble(const QString& name, const QString& value) {
    if (const std::optional<double> decimal = platform::ParseDecimal(value))
        return *decimal;
    throw XmlDomError(
        DomCode::kTypeMismatch,
        QStringLiteral("Attribute %1 has the value \"%2\", which is not a number.").arg(name, value));
}

// "TRUE" and "False" are accepted; "1", "yes" or an empty value raise XmlException, which the
// optional readers turn into their default.
bool ToBool(const QString& name, const QString& value) {
    if (value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (value.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    throw XmlException(QStringLiteral("Attribute %1 has unknown boolean value: %2").arg(name, value));
}

// Runs a required reader; a missing attribute or bad flag (XmlException) gives the default.
template <typename T, typename Reader>
T WithDefault(Reader read, const T& defaultValue) {
    // Only XmlException is caught; XmlDomError derives from std::runtime_error instead, so
    // GetIntAttribute on "abc" still raises kTypeMismatch rather than returning the default.
    try {
        return read();
    } catch (const XmlException&) {
        return defaultValue;
    }
}

} // namespace

// ---- Formatting and raw text --------------------------------------------------------------------

std::string FormatString(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string result = FormatStringV(format, arguments);
    va_end(arguments);
    return result;
}

std::string FormatStringV(const char* format, va_list arguments) {
    // vsnprintf returns the length it would have written, so the min cuts the result to
    // kFormatBufferSize - 1 characters when the output was truncated; a negative result (an
    // encoding error) gives an empty string.
    std::vector<char> buffer(kFormatBufferSize);
    const int written = std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
    if (written < 0)
        return {};
    return std::string(buffer.data(),
                       std::min<std::size_t>(static_cast<std::size_t>(written), kFormatBufferSize - 1));
}

std::size_t FindNoCase(std::string_view text, std::string_view word, std::size_t from) {
    // The loop stops once fewer than word.size() characters remain; an empty word matches at from
    // when from lies inside the text.
    for (std::size_t at = from; at < text.size() && text.size() - at >= word.size(); ++at) {
        std::size_t i = 0;
        while (i < word.size() && LowerAscii(text[at + i]) == LowerAscii(word[i]))
            ++i;
        if (i == word.size())
            return at;
    }
    return std::string_view::npos;
}

qsizetype FindNoCase(const QString& text, const QString& word, qsizetype from) {
    // Empty text or a start at or past the end gives -1 before indexOf runs, even for an empty
    // word.
    if (text.isEmpty() || from >= text.size())
        return -1;
    return text.indexOf(word, from, Qt::CaseInsensitive);
}

std::string ExtractRawElement(std::string_view text, std::string_view name) {
    const std::string startTag = "<" + std::string(name);
    // The start tag is found as a prefix, so the first "<name" is taken whatever follows it.
    const std::size_t start = FindNoCase(text, startTag);
    if (start == std::string_view::npos)
        return {};
    std::size_t end = text.size();
    // The end tag is searched case-insensitively from the start tag; the element then runs to the
    // '>' after it.
    const std::size_t endTag = FindNoCase(text, "</" + std::string(name), start);
    if (endTag != std::string_view::npos) {
        const std::size_t close = text.find('>', endTag);
        if (close != std::string_view::npos)
            end = close + 1;
    } else {
        // Without an end tag the element ends at the first "/>" after the start; with neither, it
        // runs to the end of the text.
        const std::size_t close = text.find("/>", start);
        if (close != std::string_view::npos)
            end = close + 2;
    }
    return std::string(text.substr(start, end - start));
}

std::string GetRawElementText(std::string_view elementText) {
    // The tag name runs from after '<' to the first blank or '>'; if that falls at index 0 or 1
    // the text comes back whole.
    const std::size_t delimiter = elementText.find_first_of(" \t\n\r>");
    if (delimiter == std::string_view::npos || delimiter <= 1)
        return std::string(elementText);
    const std::string_view tagName = elementText.substr(1, delimiter - 1);
    const std::size_t endTag = FindNoCase(elementText, "</" + std::string(tagName), delimiter + 1);
    // For "<b>hi</b>" the delimiter is at 2 and the end tag at 5, giving "hi".
    if (endTag != std::string_view::npos)
        return std::string(elementText.substr(delimiter + 1, endTag - delimiter - 1));
    // A self-closing element has no content.
    if (elementText.find("/>", delimiter) != std::string_view::npos)
        return {};
    return std::string(elementText);
}

// ---- RTF values ---------------------------------------------------------------------------------

QString GetRtfHeader() {
    return RtfHeader();
}

void SetRtfHeader(const QString& header) {
    RtfHeader() = header;
}

// A blank separates header and value unless the header ends in '}': the default header gives
// "{\rtf1\ansi value" followed by the footer.
QString WrapInRtfHeader(const QString& value, const QString& footer) {
    const QString header = GetRtfHeader();
    const QString separator = header.endsWith(QLatin1Char('}')) ? QString() : QStringLiteral(" ");
    return header + separator + value + footer;
}

QString CompleteRtfValue(const QString& value) {
    // A value already starting with "{\rt" in any case is taken as complete RTF; an empty value
    // stays empty.
    if (value.isEmpty() || value.left(4).compare(QLatin1String("{\\rt"), Qt::CaseInsensitive) == 0)
        return value;
    return WrapInRtfHeader(value, QString::fromLatin1(kRtfFooter));
}

// ---- Attribute readers --------------------------------------------------------------------------

QString GetRequiredStringAttribute(const XmlNode& element, const QString& name) {
    // This names the element only by NodeName in the message, whereas RequiredValue, used by the
    // number and flag readers, includes its whole XML text.
    const std::optional<QString> value = element.GetAttribute(name);
    if (!value)
        ThrowMissing(name, element.NodeName());
    return *value;
}

QString GetStringAttribute(const XmlNode& element, const QString& name, const QString& defaultValue) {
    return WithDefault<QString>([&] { return GetRequiredStringAttribute(element, name); }, defaultValue);
}

QString GetRequiredRtfAttribute(const XmlNode& element, const QString& name) {
    // A missing attribute raises XmlException before any wrapping.
    return CompleteRtfValue(GetRequiredStringAttribute(element, name));
}

QString GetRtfAttribute(const XmlNode& element, const QString& name, const QString& defaultValue) {
    return WithDefault<QString>([&] { return GetRequiredRtfAttribute(element, name); }, defaultValue);
}

int GetRequiredIntAttribute(const XmlNode& element, const QString& name) {
    return ToInt(name, RequiredValue(element, name));
}

int GetIntAttribute(const XmlNode& element, const QString& name, int defaultValue) {
    return WithDefault<int>([&] { return GetRequiredIntAttribute(element, name); }, defaultValue);
}

double GetRequiredDoubleAttribute(const XmlNode& element, const QString& name) {
    return ToDouble(name, RequiredValue(element, name));
}

double GetDoubleAttribute(const XmlNode& element, const QString& name, double defaultValue) {
    return WithDefault<double>([&] { return GetRequiredDoubleAttribute(element, name); }, defaultValue);
}

bool GetRequiredBoolAttribute(const XmlNode& element, const QString& name) {
    return ToBool(name, RequiredValue(element, name));
}

bool GetBoolAttribute(const XmlNode& element, const QString& name, bool defaultValue) {
    return WithDefault<bool>([&] { return GetRequiredBoolAttribute(element, name); }, defaultValue);
}

// ---- User interface -----------------------------------------------------------------------------

void ShowMessageText(const QString& text) {
    platform::Prompt().Ok(text, platform::PromptIcon::None, text);
}

void SetMainWindowRaiser(std::function<void()> raiser) {
    // Replaces any earlier raiser; passing an empty function makes BringMainWindowToFront do
    // nothing.
    MainWindowRaiser() = std::move(raiser);
}

void BringMainWindowToFront() {
    if (MainWindowRaiser())
        MainWindowRaiser()();
}

} // namespace XmlStuff
