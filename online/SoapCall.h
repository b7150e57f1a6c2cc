#pragma once

#include "online/ServiceCredentials.h"
#include "online/SoapResponse.h"

#include <QString>
#include <cstdint>

namespace LessonHarbor {

// One remote call: the request body (an element, without envelope or declaration) is wrapped in
// the SOAP envelope and posted to the login's call address with the SOAP action; the reply is
// parsed into the result. Transport failures and replies that are not XML come back as code -1
// with the hint "Make sure the URL is correct and accessible.". Blocks the calling thread; the
// exchange itself is bounded by timeoutMs.
SoapResponse CallService(const ServiceCredentials& credentials, const QString& soapAction,
                         const QString& body, std::uint32_t timeoutMs);

// CallService with the service time-out; the form every operation uses.
SoapResponse CallServiceWithTimeout(const ServiceCredentials& credentials, const QString& soapAction,
                                    const QString& body);

// The service time-out in milliseconds for the rest of the run (30000 until the settings set it).
void SetServiceTimeout(std::uint32_t milliseconds);
std::uint32_t GetServiceTimeout();

} // namespace LessonHarbor
