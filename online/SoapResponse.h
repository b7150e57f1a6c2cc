#pragma once

#include "interchange/XmlDom.h"

#include <QString>
#include <cstdint>

namespace LessonHarbor {

// The outcome of one call to the online service. code 0 is success; other values are the
// service's own error codes or the client's failures (kTransportFailed and the others below).
struct SoapResponse {
    // The exchange failed, the reply was not XML, or it held a SOAP Fault.
    static constexpr std::int32_t kTransportFailed = -1;
    // An operation the client does not support (reading a request from XML).
    static constexpr std::int32_t kNotImplemented = -2;
    // The reply held neither a Fault nor a response element.
    static constexpr std::int32_t kNoResponse = -3;
    // The response element carried no usable error_code.
    static constexpr std::int32_t kNoErrorCode = -4;

    SoapResponse() = default;
    SoapResponse(std::int32_t code, const QString& text, const QString& detail)
        : code(code), text(text), detail(detail) {}

    // Fills the record from a reply document, which it keeps.
    void Parse(const XmlStuff::XmlDocument& reply);

    bool Succeeded() const { return code == 0; }
    // The reply document (null when the call failed before there was one).
    XmlStuff::XmlDocument GetDocument() const { return document; }

    std::int32_t code = 0;
    QString text;
    QString detail;
    XmlStuff::XmlDocument document;
};

// The hint shown after a failed exchange.
inline constexpr char kTransportFailureDetail[] = "Make sure the URL is correct and accessible.";

} // namespace LessonHarbor
