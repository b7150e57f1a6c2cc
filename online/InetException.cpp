/*
 * Turns WinInet transport error numbers and HTTP status codes into sentences by a linear search of
 * two fixed tables, and builds InetException objects that carry a code text and a message for the
 * user. The numeric constructor looks the number up in the transport table and falls back to a
 * formatted "<apiName>: Error: <number>" text when the number has no row. The text constructor
 * stores what it is given without any lookup. Both constructors keep a std::string copy of the
 * message so that what() can return a pointer that stays valid as long as the exception does.
 */
#include "online/InetException.h"

#include <array>

namespace InetStuff {

namespace {

// Transport errors by their WinInet numbers.
constexpr std::array<CodeText, 59> kInetErrors{{
    {12001, "No more handles could be generated at this time."},
    {12002, "The request has timed out."},
    {12003, "An extended error was returned from the server."},
    {12004, "An internal error has occurred."},
    {12005, "The URL is invalid."},
    {12006, "The URL scheme could not be recognized or is not supported."},
    {12007, "The server name could not be resolved."},
    {12008, "The requested protocol could not be located."},
    {12009, "A request specified an invalid option value."},
    {12010, "The length of an option supplied is incorrect for the type of option specified."},
    {12011, "The request option cannot be set, only queried."},
    {12012, "The Internet function support is being shut down or unloaded."},
    {12013, "The request to log on could not be completed because the user name is incorrect."},
    {12014, "The request to log on could not be completed because the password is incorrect."},
    {12015, "The request to connect and log on to the server failed."},
    {12016, "The requested operation is invalid."},
    {12017, "The operation was canceled before it completed."},
    {12018, "The type of handle supplied is incorrect for this operation."},
    {12019, "The requested operation cannot be carried out because the handle is not in the correct state."},
    {12020, "The request cannot be made through a proxy."},
    {12021, "A required setting could not be located."},
    {12022, "A required setting was located but has an incorrect type or an invalid value."},
    {12023, "Direct network access cannot be made at this time."},
    {12024, "An asynchronous request could not be made because a zero context value was supplied."},
    {12025, "An asynchronous request could not be made because no callback function has been set."},
    {12026, "The operation could not be completed because one or more requests are pending."},
    {12027, "The format of the request is invalid."},
    {12028, "The requested item could not be located."},
    {12029, "The attempt to connect to the server failed."},
    {12030, "The connection with the server has been terminated."},
    {12031, "The connection with the server has been reset."},
    {12032, "The request needs to be made again."},
    {12033, "The request to the proxy was invalid."},
    {12036, "The request failed because the handle already exists."},
    {12037, "Invalid security certificate date."},
    {12038, "Invalid security certificate."},
    {12039, "ERROR_INTERNET_HTTP_TO_HTTPS_ON_REDIR"},
    {12040, "ERROR_INTERNET_HTTPS_TO_HTTP_ON_REDIR"},
    {12041, "The content is not entirely secure."},
    {12042, "Chg post is non secure."},
    {12043, "Post is non secure"},
    {12110, "The operation cannot be made because another operation is already in progress."},
    {12111, "The operation was not completed because the session was aborted."},
    {12130, "An error was detected while parsing data returned from the server."},
    {12131, "The request must be made for a file locator."},
    {12132, "An error was detected while receiving data from the server."},
    {12133, "The end of the data has been reached."},
    {12134, "The supplied locator is not valid."},
    {12135, "The type of the locator is not correct for this operation."},
    {12136, "The requested operation can only be made against a server that supports it."},
    {12137, "The requested attribute could not be located."},
    {12138, "The locator type is unknown."},
    {12150, "The requested header could not be located."},
    {12151, "The server did not return any headers."},
    {12152, "The server response could not be parsed."},
    {12153, "The supplied header is invalid."},
    {12154, "The request made to query the response is invalid."},
    {12155, "The header could not be added because it already exists."},
    {12156, "Redirect failed."},
}};

// HTTP status texts keyed by status code. A status that has no row, such as 429, makes
// LookupHttpStatusText return null, so callers must handle that case.
constexpr std::array<CodeText, 38> kHttpStatuses{{
    {100, "OK to continue with request"},
    {101, "server has switched protocols in upgrade header"},
    {200, "request completed"},
    {201, "object created, reason = new URI"},
    {202, "async completion (TBS)"},
    {203, "partial completion"},
    {204, "no info to return"},
    {205, "request completed, but clear form"},
    {206, "partial GET furfilled"},
    {300, "server couldn't decide what to return"},
    {301, "object permanently moved"},
    {302, "object temporarily moved"},
    {303, "redirection w/ new access method"},
    {304, "if-modified-since was not modified"},
    {305, "redirection to proxy, location header specifies proxy to use"},
    {307, "HTTP/1.1: keep same verb"},
    {400, "invalid syntax"},
    {401, "access denied"},
    {402, "payment required"},
    {403, "request forbidden"},
    {404, "object not found"},
    {405, "method is not allowed"},
    {406, "no response acceptable to client found"},
    {407, "proxy authentication required"},
    {408, "server timed out waiting for request"},
    {409, "user should resubmit with more info"},
    {410, "the resource is no longer available"},
    {411, "the server refused to accept request w/o a length"},
    {412, "precondition given in request failed"},
    {413, "request entity was too large"},
    {414, "request URI too long"},
    {415, "unsupported media type"},
    {500, "internal server error"},
    {501, "required not supported"},
    {502, "error response received from gateway"},
    {503, "temporarily overloaded"},
    {504, "timed out waiting for gateway"},
    {505, "HTTP version not supported"},
}};

} // namespace

// The returned pointer refers to a string literal in a static table, so it stays valid for the
// whole program and the caller must not free it.
const char* LookupCodeText(std::int32_t code, std::span<const CodeText> table) {
    // A linear scan is enough for tables of a few dozen rows. The rows are in ascending order, but
    // the search does not depend on that order. If a code appeared twice, the first row would win.
    for (const CodeText& row : table) {
        if (row.code == code)
            return row.text;
    }
    // An empty span or an unknown code both end here with null.
    return nullptr;
}

// The result is null for any number the transport table lacks. For example,
// inet_error::kSecurityChannelError (12157) has no row.
const char* LookupInetErrorText(std::int32_t errorNumber) {
    return LookupCodeText(errorNumber, kInetErrors);
}

// The result is null for any status the table lacks.
const char* LookupHttpStatusText(std::int32_t status) {
    return LookupCodeText(status, kHttpStatuses);
}

// The code text is always the decimal number, whether or not the number has a row in the table.
InetException::InetException(const QString& apiName, long errorNumber) : code_(QString::number(errorNumber)) {
    const char* text = LookupInetErrorText(static_cast<std::int32_t>(errorNumber));
    // With a row, the table sentence is used on its own, without apiName. Without one, the call
    // ("Send", 12157) gives "Send: Error: 12157". fromLatin1 is enough here because every table
    // text is plain ASCII.
    message_ = text != nullptr ? QString::fromLatin1(text)
                               : QStringLiteral("%1: Error: %2").arg(apiName).arg(errorNumber);
    // This copy must be taken only after message_ is final. what() hands out c_str() of this
    // member, so the pointer it returns lives exactly as long as this object.
    what_ = message_.toStdString();
}

// Used when the caller already has both texts, such as an HTTP status as received, "Timeout", or a
// SOAP faultcode. No table lookup takes place, and the message is copied verbatim into what_.
InetException::InetException(const QString& codeText, const QString& message)
    : code_(codeText), message_(message), what_(message.toStdString()) {}

} // namespace InetStuff
