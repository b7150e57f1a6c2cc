#pragma once

#include "online/InetException.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

namespace InetStuff {

// The largest reply taken from a service, in bytes; no reply comes near it. The transfer of a
// larger one is broken off, so that a hostile or broken server cannot fill the memory.
inline constexpr qsizetype kMaxReplyBytes = 16 * 1024 * 1024;

// Posts one SOAP request body, wrapped in the envelope, to a service address and returns the
// reply's bytes. The transfer runs on a worker thread made for this one request; the calling
// thread waits for it at most timeoutMs milliseconds (connecting, sending and reading the whole
// reply) and then gives up, leaving the worker to stop on its own. Only https addresses are
// posted to: the request carries the service password. Certificates and host names are always
// verified, redirects are not followed and no proxy is used. A reply of more than kMaxReplyBytes
// is refused. Every failure throws InetException.
QByteArray PostSoapEnvelope(const QString& url, const QString& soapAction, const QByteArray& body,
                            std::uint32_t timeoutMs);

// Waits at most the limit until the workers of earlier posts, including those left behind by a
// time-out, have ended; true when none is left. The application calls it before it exits.
bool WaitForPendingTransfers(std::chrono::milliseconds limit);

// Makes the posts started on this thread while it lives trust the certificates of a PEM file in
// place of the system's certificate bundle; certificates and host names are still verified. The
// test suite uses it to talk to its own throw-away server.
class ScopedTrustAnchors {
public:
    explicit ScopedTrustAnchors(const QString& pemFile);
    ~ScopedTrustAnchors();
    ScopedTrustAnchors(const ScopedTrustAnchors&) = delete;
    // The PEM file this thread's posts trust; empty for the system's bundle. A call handed to
    // another thread takes it along.
    static QString Current();
    ScopedTrustAnchors& operator=(const ScopedTrustAnchors&) = delete;

private:
    QByteArray previous_;
};

// Makes the posts started on this thread while it lives give up as soon as the flag is set: the
// wait ends within a few tens of milliseconds with InetException kOperationCancelled, and the
// transfer is broken off as after a time-out. The user's Cancel of a service call sets it.
class ScopedCancelFlag {
public:
    explicit ScopedCancelFlag(std::shared_ptr<const std::atomic<bool>> flag);
    ~ScopedCancelFlag();
    ScopedCancelFlag(const ScopedCancelFlag&) = delete;
    ScopedCancelFlag& operator=(const ScopedCancelFlag&) = delete;

private:
    std::shared_ptr<const std::atomic<bool>> previous_;
};

} // namespace InetStuff
