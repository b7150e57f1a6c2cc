#pragma once

#include <QByteArray>
#include <string_view>

namespace LessonHarbor {

// The SOAP 1.1 envelope namespace, as the envelope declares it and replies are searched with.
inline constexpr std::string_view kSoapEnvelopeNamespace = "http://schemas.xmlsoap.org/soap/envelope/";

// What stands before and after the request body in every envelope: the XML declaration, the
// Envelope start tag declaring the SOAP-ENV prefix and the Body start tag; then the two end tags.
// Lines end in CR LF.
inline constexpr std::string_view kSoapEnvelopePrefix =
    "<?xml version='1.0' encoding='UTF-8'?>\r\n"
    "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\">\r\n"
    "<SOAP-ENV:Body>\r\n";
inline constexpr std::string_view kSoapEnvelopeSuffix = "</SOAP-ENV:Body>\r\n</SOAP-ENV:Envelope>\r\n";

// The request entity: prefix, the body up to its first zero byte, suffix; nothing after it.
QByteArray BuildSoapEnvelope(const QByteArray& body);

} // namespace LessonHarbor
