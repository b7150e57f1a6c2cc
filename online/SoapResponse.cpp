/*
 * Reads a reply document into a SoapResponse. A SOAP Fault anywhere in it wins; otherwise the
 * first response element's error_code and error_text become the code and text. The envelope prefix
 * is bound to its namespace before the searches so the Fault path can match.
 */
#include "online/SoapResponse.h"

#include "interchange/XmlException.h"
#include "interchange/XmlHelpers.h"
#include "online/SoapEnvelope.h"

namespace LessonHarbor {

namespace {

// The text of a Fault's child; empty when the child is missing.
QString FaultPart(const XmlStuff::XmlNode& fault, const QString& name) {
    const XmlStuff::XmlNode child = fault.FirstChildElement(name);
    return child ? child.Text() : QString();
}

// The response's error_code; kNoErrorCode when it is missing or not a number.
std::int32_t ErrorCode(const XmlStuff::XmlNode& response) {
    try {
        return XmlStuff::GetRequiredIntAttribute(response, QStringLiteral("error_code"));
    } catch (const XmlStuff::XmlException&) {
    } catch (const XmlStuff::XmlDomError&) {
    }
    // Either exception from the required read lands here and gives -4.
    return SoapResponse::kNoErrorCode;
}

} // namespace

void SoapResponse::Parse(const XmlStuff::XmlDocument& reply) {
    // Resetting first means a reused record keeps nothing from an earlier reply; detail stays
    // empty on every path of Parse.
    code = 0;
    text.clear();
    detail.clear();
    document = reply;
    reply.SetSelectionNamespaces(
        QStringLiteral("xmlns:SOAP-ENV=\"%1\"")
            .arg(QLatin1String(kSoapEnvelopeNamespace.data(),
                               static_cast<qsizetype>(kSoapEnvelopeNamespace.size()))));

    if (const XmlStuff::XmlNode fault = reply.SelectSingleNode(QStringLiteral("//SOAP-ENV:Fault"))) {
        code = kTransportFailed;
        // A missing part reads as empty, so a Fault with no children gives "Fault () ".
        text = QStringLiteral("Fault (%1) %2")
                   .arg(FaultPart(fault, QStringLiteral("faultcode")),
                        FaultPart(fault, QStringLiteral("faultstring")));
        return;
    }
    const XmlStuff::XmlNode response = reply.SelectSingleNode(QStringLiteral("//response"));
    if (!response) {
        code = kNoResponse;
        text = QStringLiteral("No response found");
        return;
    }
    code = ErrorCode(response);
    // A response without error_text still gets its code from error_code.
    text = response.GetAttribute(QStringLiteral("error_text"))
               .value_or(QStringLiteral("No error text specified"));
}

} // namespace LessonHarbor
