#pragma once

#include <QString>
#include <cstdint>
#include <exception>
#include <span>
#include <string>

namespace InetStuff {

// One row of a code table: a WinInet error number or an HTTP status with its text.
struct CodeText {
    std::int32_t code;
    const char* text;
};

// The first row whose code equals the given one; null when the table lacks it.
const char* LookupCodeText(std::int32_t code, std::span<const CodeText> table);

// The sentence for a transport error number (the WinInet numbers, which the HTTP client uses for
// its failures whatever library does the transfer); null when there is none.
const char* LookupInetErrorText(std::int32_t errorNumber);

// The text of an HTTP status code; null when there is none.
const char* LookupHttpStatusText(std::int32_t status);

// Transport error numbers the HTTP client reports.
namespace inet_error {
inline constexpr std::int32_t kOutOfHandles = 12001;
inline constexpr std::int32_t kTimeout = 12002;
inline constexpr std::int32_t kInternalError = 12004;
inline constexpr std::int32_t kInvalidUrl = 12005;
inline constexpr std::int32_t kUnrecognizedScheme = 12006;
inline constexpr std::int32_t kNameNotResolved = 12007;
inline constexpr std::int32_t kOperationCancelled = 12017;
inline constexpr std::int32_t kCannotConnect = 12029;
inline constexpr std::int32_t kConnectionAborted = 12030;
inline constexpr std::int32_t kConnectionReset = 12031;
inline constexpr std::int32_t kCertificateDateInvalid = 12037;
inline constexpr std::int32_t kCertificateInvalid = 12038;
inline constexpr std::int32_t kPostIsNonSecure = 12043;
inline constexpr std::int32_t kInvalidServerResponse = 12152;
inline constexpr std::int32_t kInvalidHeader = 12153;
inline constexpr std::int32_t kRedirectFailed = 12156;
inline constexpr std::int32_t kSecurityChannelError = 12157;
} // namespace inet_error

// A failure of an HTTP exchange: a code text (the error number in decimal, the HTTP status as
// received, "Timeout", the name of the failing step, or a SOAP faultcode) and the sentence for the
// user.
class InetException : public std::exception {
public:
    // The code text is the number in decimal; the message is the number's text from the error
    // table, else "<apiName>: Error: <number>".
    InetException(const QString& apiName, long errorNumber);
    InetException(const QString& codeText, const QString& message);

    QString GetCode() const { return code_; }
    QString GetMessage() const { return message_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    QString code_;
    QString message_;
    std::string what_;
};

} // namespace InetStuff
