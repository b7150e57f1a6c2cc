#pragma once

#include "online/HttpClient.h"
#include "tests/support/online/StandInServer.h"

#include <QByteArray>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>

namespace online_testing {

// The throw-away certificates of the stand-in server's tests, made once per test suite: one for
// 127.0.0.1 and one for another host name; both stay empty when the openssl command is missing.
inline void MakeStandInCertificates(std::optional<TestCertificate>& ownHost,
                                    std::optional<TestCertificate>& otherHost) {
    std::signal(SIGPIPE, SIG_IGN);
    ownHost = TestCertificate::Make(QStringLiteral("IP:127.0.0.1"));
    otherHost = TestCertificate::Make(QStringLiteral("DNS:elsewhere.invalid"));
}

inline constexpr char kNoOpenssl[] =
    "the openssl command is needed to make the stand-in server's certificate";

// Tests that post to a stand-in TLS server on 127.0.0.1 with the certificate for 127.0.0.1,
// trusted by this thread's posts while a test runs. Skips when the openssl command is missing.
// Every test ends with no worker of a post left running.
class TlsServerTest : public testing::Test {
protected:
    static void SetUpTestSuite() { MakeStandInCertificates(ownHost, otherHost); }
    static void TearDownTestSuite() {
        ownHost.reset();
        otherHost.reset();
    }
    void SetUp() override {
        if (!ownHost || !otherHost)
            GTEST_SKIP() << kNoOpenssl;
        trust.emplace(ownHost->CertificateFile());
    }
    void TearDown() override { EXPECT_TRUE(InetStuff::WaitForPendingTransfers(std::chrono::seconds(10))); }

    static inline std::optional<TestCertificate> ownHost;
    static inline std::optional<TestCertificate> otherHost;
    std::optional<InetStuff::ScopedTrustAnchors> trust;
};

// The request body a recorded request carried inside its SOAP envelope.
inline QByteArray PostedBody(const QByteArray& request) {
    const QByteArray open = "<SOAP-ENV:Body>\r\n";
    const qsizetype start = request.indexOf(open);
    const qsizetype end = request.lastIndexOf("</SOAP-ENV:Body>");
    if (start < 0 || end < start)
        return {};
    return request.mid(start + open.size(), end - start - open.size());
}

// A 200 reply carrying the element in a SOAP envelope.
inline QByteArray SoapReply(const QByteArray& element) {
    return HttpResponse("HTTP/1.0 200 OK",
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                        "<SOAP-ENV:Body>" +
                            element + "</SOAP-ENV:Body></SOAP-ENV:Envelope>");
}

} // namespace online_testing
