/*
 * Wraps a request body in the fixed SOAP envelope text, in one buffer reserved at its exact final
 * size.
 */
#include "online/SoapEnvelope.h"

namespace LessonHarbor {

QByteArray BuildSoapEnvelope(const QByteArray& body) {
    const qsizetype zero = body.indexOf('\0');
    // A body "<a/>" followed by a zero byte and more gives length 4, and the rest is dropped.
    const qsizetype bodyLength = zero < 0 ? body.size() : zero;
    QByteArray envelope;
    envelope.reserve(static_cast<qsizetype>(kSoapEnvelopePrefix.size() + kSoapEnvelopeSuffix.size()) +
                     bodyLength);
    envelope.append(kSoapEnvelopePrefix.data(), static_cast<qsizetype>(kSoapEnvelopePrefix.size()));
    envelope.append(body.constData(), bodyLength);
    envelope.append(kSoapEnvelopeSuffix.data(), static_cast<qsizetype>(kSoapEnvelopeSuffix.size()));
    return envelope;
}

} // namespace LessonHarbor
