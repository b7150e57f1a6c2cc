/*
 * Posts a request body to the login's call address and turns any transport error or unreadable
 * reply into a code -1 record with the URL hint. Any other reply is loaded as XML and handed to
 * SoapResponse::Parse. The time-out used by CallServiceWithTimeout is one process-wide value held
 * in an atomic, so it can be set and read from different threads.
 */
#include "online/SoapCall.h"

#include "interchange/XmlException.h"
#include "online/HttpClient.h"

#include <atomic>
#include <stdexcept>

namespace LessonHarbor {

namespace {

// Milliseconds. It starts at 30000 and is written only by SetServiceTimeout.
std::atomic<std::uint32_t> g_serviceTimeout{30000};

SoapResponse TransportFailure(const QString& text) {
    return SoapResponse(SoapResponse::kTransportFailed, text, QString::fromLatin1(kTransportFailureDetail));
}

} // namespace

SoapResponse CallService(const ServiceCredentials& credentials, const QString& soapAction,
                         const QString& body, std::uint32_t timeoutMs) {
    QByteArray reply;
    try {
        reply = InetStuff::PostSoapEnvelope(credentials.GetCallUrl(), soapAction, body.toUtf8(), timeoutMs);
    } catch (const InetStuff::InetException& e) {
        return TransportFailure(e.GetMessage());
    }

    // Requests declare UTF-8, and the service answers in it.
    XmlStuff::XmlDocument document;
    try {
        document = XmlStuff::LoadXmlFromString(QString::fromUtf8(reply));
    } catch (const XmlStuff::XmlDomError&) {
        // An XmlDomError goes on to the caller instead of becoming code -1. It is caught before
        // the std::runtime_error handler so that handler cannot take it.
        throw;
    } catch (const std::runtime_error& e) { // not well-formed
        return TransportFailure(QString::fromStdString(e.what()));
    } catch (const XmlStuff::XmlException& e) { // refused before it was parsed
        return TransportFailure(QString::fromStdString(e.what()));
    }
    SoapResponse response;
    response.Parse(document);
    return response;
}

SoapResponse CallServiceWithTimeout(const ServiceCredentials& credentials, const QString& soapAction,
                                    const QString& body) {
    return CallService(credentials, soapAction, body, GetServiceTimeout());
}

void SetServiceTimeout(std::uint32_t milliseconds) {
    g_serviceTimeout = milliseconds;
}

std::uint32_t GetServiceTimeout() {
    return g_serviceTimeout;
}

} // namespace LessonHarbor
