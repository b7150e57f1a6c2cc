#include "online/HttpClient.h"

#include "online/ServiceUrl.h"
#include "online/SoapEnvelope.h"
#include "tests/support/online/StandInServer.h"
#include "tests/support/online/TlsServerFixture.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

using InetStuff::CrackServiceUrl;
using InetStuff::InetException;
using InetStuff::PostSoapEnvelope;
using online_testing::CannedReply;
using online_testing::HttpResponse;
using online_testing::StandInServer;
using online_testing::TestCertificate;

namespace {

constexpr std::uint32_t kWaitMs = 20000;

// What a failed post threw.
struct Failure {
    QString code;
    QString message;
};

std::optional<Failure> PostFails(const QString& url, const QByteArray& body = "<x/>",
                                 const QString& action = QStringLiteral("urn:harborUser"),
                                 std::uint32_t timeoutMs = kWaitMs) {
    try {
        PostSoapEnvelope(url, action, body, timeoutMs);
    } catch (const InetException& e) {
        return Failure{e.GetCode(), e.GetMessage()};
    }
    return std::nullopt;
}

// The headers of a recorded request as lines, and its entity.
QList<QByteArray> HeaderLines(const QByteArray& request) {
    return request.left(request.indexOf("\r\n\r\n") + 2).split('\n');
}
QByteArray Entity(const QByteArray& request) {
    return request.mid(request.indexOf("\r\n\r\n") + 4);
}

using HttpClientTest = online_testing::TlsServerTest;

TEST_F(HttpClientTest, PostsTheEnvelopeWithTheServiceHeadersAndReturnsTheReply) {
    StandInServer server(&*ownHost, {{HttpResponse("HTTP/1.0 200 OK", "<reply>fine</reply>")}});
    // A scheme in capitals is secure; the query and the user name are not sent.
    const QString url =
        QStringLiteral("HTTPS://someone@127.0.0.1:%1/harbor/soap?session=7").arg(server.Port());

    EXPECT_EQ(PostSoapEnvelope(url, QStringLiteral("urn:harborQuiz"), "<ns1:getQuiz/>", kWaitMs),
              QByteArray("<reply>fine</reply>"));

    ASSERT_EQ(server.Requests().size(), 1u);
    const QByteArray request = server.Requests().front();
    const QList<QByteArray> lines = HeaderLines(request);
    EXPECT_EQ(lines.front(), "POST /harbor/soap HTTP/1.0\r");
    EXPECT_TRUE(lines.contains("User-Agent: LessonHarbor\r"));
    EXPECT_TRUE(lines.contains("Content-Type: text/xml; charset=utf-8\r"));
    EXPECT_TRUE(lines.contains("SOAPAction: \"urn:harborQuiz\"\r"));
    EXPECT_FALSE(request.contains("Authorization"));
    EXPECT_FALSE(request.toLower().contains("accept:"));
    EXPECT_EQ(Entity(request), LessonHarbor::BuildSoapEnvelope("<ns1:getQuiz/>"));
    EXPECT_TRUE(Entity(request).startsWith("<?xml version='1.0' encoding='UTF-8'?>\r\n<SOAP-ENV:Envelope"));
    EXPECT_TRUE(Entity(request).contains("<SOAP-ENV:Body>\r\n<ns1:getQuiz/></SOAP-ENV:Body>\r\n"));
}

TEST_F(HttpClientTest, AnEmptyBodySendsTheBareEnvelope) {
    StandInServer server(&*ownHost, {{HttpResponse("HTTP/1.0 200 OK", "")}});
    EXPECT_EQ(PostSoapEnvelope(server.Url(), QStringLiteral("urn:harborUser"), "", kWaitMs), QByteArray());
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(Entity(server.Requests().front()).size(), 177);
    EXPECT_TRUE(HeaderLines(server.Requests().front()).contains("Content-Length: 177\r"));
}

TEST_F(HttpClientTest, EachPieceOfTheReplyEndsAtItsFirstZeroByte) {
    // The reply is taken in pieces of 255 bytes: the zero byte cuts the rest of the first piece only.
    const QByteArray first = QByteArray(10, 'a') + '\0' + QByteArray(244, 'b');
    const QByteArray body = first + QByteArray(45, 'c');
    StandInServer server(&*ownHost, {{HttpResponse("HTTP/1.0 200 OK", body)}});
    EXPECT_EQ(PostSoapEnvelope(server.Url(), QStringLiteral("urn:harborUser"), "<x/>", kWaitMs),
              QByteArray(10, 'a') + QByteArray(45, 'c'));
}

TEST_F(HttpClientTest, AReplyCarryingASoapFaultFailsWithItsCodeAndString) {
    struct Case {
        QByteArray reply;
        QString code;
        QString message;
    };
    const Case cases[] = {
        {"<x:Envelope><x:Body><soap-env:fault><faultcode>SOAP-ENV:Client</faultcode>"
         "<faultstring>Invalid login</faultstring></soap-env:fault></x:Body></x:Envelope>",
         QStringLiteral("SOAP-ENV:Client"), QStringLiteral("Invalid login")},
        {"<SOAP-ENV:Fault><faultstring>No code</faultstring></SOAP-ENV:Fault>", QString(),
         QStringLiteral("No code")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.toStdString());
        StandInServer server(&*ownHost, {{HttpResponse("HTTP/1.0 200 OK", c.reply)}});
        const auto failure = PostFails(server.Url());
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->code, c.code);
        EXPECT_EQ(failure->message, c.message);
    }
}

TEST_F(HttpClientTest, AReplyLargerThanTheLimitIsRefused) {
    // Without a length the client learns the size only while it reads: it stops at the limit.
    const auto unannounced = [](const QByteArray& body) {
        return "HTTP/1.0 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\nConnection: close\r\n\r\n" + body;
    };
    struct Case {
        const char* name;
        QByteArray response;
        bool refused;
    };
    const Case cases[] = {
        {"announced by its length",
         HttpResponse("HTTP/1.0 200 OK", QByteArray(InetStuff::kMaxReplyBytes + 1, 'x')), true},
        {"found while it is read", unannounced(QByteArray(InetStuff::kMaxReplyBytes + 1, 'x')), true},
        {"as large as the limit", unannounced(QByteArray(InetStuff::kMaxReplyBytes, 'x')), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandInServer server(&*ownHost, {{c.response}});
        const auto failure = PostFails(server.Url());
        if (!c.refused) {
            EXPECT_FALSE(failure.has_value());
            continue;
        }
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->code, QStringLiteral("InternetReadFile"));
        EXPECT_EQ(
            failure->message,
            QStringLiteral("The reply from %1 is larger than 16 MB, more than any service sends, so it is "
                           "refused.")
                .arg(server.Url()));
    }
}

TEST_F(HttpClientTest, AStatusOtherThan200FailsWithTheStatusAndItsText) {
    struct Case {
        QByteArray statusLine;
        QString code;
        QString described;
    };
    const Case cases[] = {
        {"HTTP/1.0 404 Not Found", QStringLiteral("404"), QStringLiteral("object not found")},
        {"HTTP/1.0 500 Server Error", QStringLiteral("500"), QStringLiteral("internal server error")},
        {"HTTP/1.0 418 Teapot", QStringLiteral("418"), QStringLiteral("HTTP status 418")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statusLine.toStdString());
        StandInServer server(&*ownHost, {{HttpResponse(c.statusLine, "<response/>")}});
        const auto failure = PostFails(server.Url());
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->code, c.code);
        EXPECT_EQ(failure->message, QStringLiteral("Error %1 accessing %2").arg(c.described, server.Url()));
    }
}

TEST_F(HttpClientTest, ARedirectIsNotFollowed) {
    StandInServer target(&*ownHost, {{HttpResponse("HTTP/1.0 200 OK", "<moved/>")}});
    QByteArray redirect = "HTTP/1.0 302 Found\r\nLocation: " + target.Url().toUtf8() +
                          "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    StandInServer server(&*ownHost, {{redirect}});

    const auto failure = PostFails(server.Url());
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->code, QStringLiteral("302"));
    EXPECT_EQ(failure->message,
              QStringLiteral("Error object temporarily moved accessing %1").arg(server.Url()));
    EXPECT_EQ(target.Connections(), 0);
}

TEST_F(HttpClientTest, AProxyNamedInTheEnvironmentIsNotUsed) {
    StandInServer server(&*ownHost, {{HttpResponse("HTTP/1.0 200 OK", "<direct/>")}});
    const QByteArray saved = qgetenv("https_proxy");
    const QByteArray savedAll = qgetenv("ALL_PROXY");
    qputenv("https_proxy", "http://127.0.0.1:9");
    qputenv("ALL_PROXY", "http://127.0.0.1:9");
    const QByteArray reply =
        PostSoapEnvelope(server.Url(), QStringLiteral("urn:harborUser"), "<x/>", kWaitMs);
    saved.isNull() ? qunsetenv("https_proxy") : qputenv("https_proxy", saved);
    savedAll.isNull() ? qunsetenv("ALL_PROXY") : qputenv("ALL_PROXY", savedAll);
    EXPECT_EQ(reply, QByteArray("<direct/>"));
}

TEST_F(HttpClientTest, ACertificateThatIsNotTrustedOrNamesAnotherHostIsRefused) {
    {
        SCOPED_TRACE("no trust anchor for the server's certificate");
        trust.reset();
        StandInServer server(&*ownHost, {{HttpResponse("HTTP/1.0 200 OK", "<secret/>")}});
        const auto failure = PostFails(server.Url());
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->code, QStringLiteral("12038"));
        EXPECT_EQ(failure->message, QStringLiteral("Invalid security certificate."));
        EXPECT_TRUE(server.Requests().empty());
    }
    {
        SCOPED_TRACE("a trusted certificate for another host name");
        const InetStuff::ScopedTrustAnchors other(otherHost->CertificateFile());
        StandInServer server(&*otherHost, {{HttpResponse("HTTP/1.0 200 OK", "<secret/>")}});
        const auto failure = PostFails(server.Url());
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->code, QStringLiteral("12038"));
        EXPECT_TRUE(server.Requests().empty());
    }
}

TEST_F(HttpClientTest, AServerThatDoesNotSpeakTlsIsRefused) {
    CannedReply plain{HttpResponse("HTTP/1.0 200 OK", "<response/>")};
    plain.readRequest = false;
    StandInServer server(nullptr, {plain});
    const auto failure = PostFails(server.Url());
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->code, QStringLiteral("12157"));
    EXPECT_EQ(failure->message, QStringLiteral("HttpSendRequest: Error: 12157"));
}

TEST_F(HttpClientTest, APlainHttpAddressIsRefusedBeforeAnythingIsSent) {
    StandInServer server(nullptr, {{HttpResponse("HTTP/1.0 200 OK", "<response/>")}});
    const QString url = QStringLiteral("http://127.0.0.1:%1/soap").arg(server.Port());
    const auto failure = PostFails(url, "<request password=\"secret\"/>");
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->code, QStringLiteral("12043"));
    EXPECT_EQ(failure->message, QStringLiteral("Post is non secure"));
    EXPECT_EQ(server.Connections(), 0);
}

TEST_F(HttpClientTest, AddressesThatCannotBePostedToFail) {
    // A port nobody listens on: bind one, then let it go.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    const QString closedPort = QStringLiteral("https://127.0.0.1:%1/soap").arg(ntohs(address.sin_port));

    struct Case {
        QString url;
        QString action;
        QString code;
        QString message;
    };
    const Case cases[] = {
        {closedPort, QStringLiteral("urn:harborUser"), QStringLiteral("12029"),
         QStringLiteral("The attempt to connect to the server failed.")},
        {QStringLiteral("not an address"), QStringLiteral("urn:harborUser"), QStringLiteral("12005"),
         QStringLiteral("The URL is invalid.")},
        {QString(), QStringLiteral("urn:harborUser"), QStringLiteral("12005"),
         QStringLiteral("The URL is invalid.")},
        {closedPort, QStringLiteral("urn:harborUser\r\nX-Injected: 1"), QStringLiteral("12153"),
         QStringLiteral("The supplied header is invalid.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        const auto failure = PostFails(c.url, "<x/>", c.action);
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->code, c.code);
        EXPECT_EQ(failure->message, c.message);
    }
}

TEST_F(HttpClientTest, ASendThatOutlastsTheTimeOutFailsAtOnceAndTheWorkerStopsByItself) {
    StandInServer server(&*ownHost, {{HttpResponse("HTTP/1.0 200 OK", "<late/>"), 8000}});
    const QString url = QStringLiteral("https://teacher:secret@127.0.0.1:%1/soap").arg(server.Port());

    const auto failure = PostFails(url, "<x/>", QStringLiteral("urn:harborUser"), 2000);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->code, QStringLiteral("Timeout"));
    // The message names the address without its password.
    EXPECT_EQ(failure->message, QStringLiteral("Connection timeout accessing %1").arg(server.Url()));

    // The worker left behind gives up its transfer instead of waiting for the late reply.
    EXPECT_TRUE(server.WaitForHangUp());
    EXPECT_TRUE(InetStuff::WaitForPendingTransfers(std::chrono::seconds(10)));
}

TEST(ServiceUrlTest, SplitsAnAddressIntoThePartsAPostUses) {
    struct Case {
        QString url;
        QString host;
        QString path;
        QString extra;
        int port;
        bool secure;
        int effectivePort;
        QString requestUrl;
    };
    const Case cases[] = {
        {QStringLiteral("HTTPS://lh.example.com/soap/server.php?a=1"), QStringLiteral("lh.example.com"),
         QStringLiteral("/soap/server.php"), QStringLiteral("a=1"), 0, true, 443,
         QStringLiteral("https://lh.example.com:443/soap/server.php")},
        {QStringLiteral("http://lh.example.com:8080/soap"), QStringLiteral("lh.example.com"),
         QStringLiteral("/soap"), QString(), 8080, false, 8080,
         QStringLiteral("http://lh.example.com:8080/soap")},
        {QStringLiteral("https://user:pw@lh.example.com:8443/x#top"), QStringLiteral("lh.example.com"),
         QStringLiteral("/x"), QString(), 8443, true, 8443, QStringLiteral("https://lh.example.com:8443/x")},
        {QStringLiteral("lh.example.com/soap"), QString(), QString(), QString(), 0, false, 80, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        const InetStuff::ServiceUrl parts = CrackServiceUrl(c.url);
        EXPECT_EQ(parts.GetHostName(), c.host);
        EXPECT_EQ(parts.GetUrlPath(), c.path);
        EXPECT_EQ(parts.GetExtraInfo(), c.extra);
        EXPECT_EQ(parts.GetPort(), c.port);
        EXPECT_EQ(parts.IsSecure(), c.secure);
        EXPECT_EQ(parts.GetEffectivePort(), c.effectivePort);
        EXPECT_EQ(parts.GetRequestUrl(), c.requestUrl);
        EXPECT_FALSE(parts.GetDisplayUrl().contains(QStringLiteral("pw@")));
    }
}

TEST(InetExceptionTest, TakesItsMessageFromTheErrorTableOrNamesTheStep) {
    const InetException known(QStringLiteral("HttpSendRequest"), 12002);
    EXPECT_EQ(known.GetCode(), QStringLiteral("12002"));
    EXPECT_EQ(known.GetMessage(), QStringLiteral("The request has timed out."));
    EXPECT_STREQ(known.what(), "The request has timed out.");

    const InetException unknown(QStringLiteral("InternetReadFile"), 12157);
    EXPECT_EQ(unknown.GetCode(), QStringLiteral("12157"));
    EXPECT_EQ(unknown.GetMessage(), QStringLiteral("InternetReadFile: Error: 12157"));

    const InetException fault(QStringLiteral("SOAP-ENV:Server"), QStringLiteral("Bad login"));
    const InetException copy = fault;
    EXPECT_EQ(copy.GetCode(), QStringLiteral("SOAP-ENV:Server"));
    EXPECT_EQ(copy.GetMessage(), QStringLiteral("Bad login"));
}

TEST(InetExceptionTest, TheErrorTableCoversExactlyItsRanges) {
    int rows = 0;
    for (int code = 12000; code <= 12160; ++code) {
        const bool inRange = (code >= 12001 && code <= 12033) || (code >= 12036 && code <= 12043) ||
                             code == 12110 || code == 12111 || (code >= 12130 && code <= 12138) ||
                             (code >= 12150 && code <= 12156);
        EXPECT_EQ(InetStuff::LookupInetErrorText(code) != nullptr, inRange) << code;
        rows += inRange ? 1 : 0;
    }
    EXPECT_EQ(rows, 59);
    EXPECT_STREQ(InetStuff::LookupInetErrorText(12039), "ERROR_INTERNET_HTTP_TO_HTTPS_ON_REDIR");
    EXPECT_STREQ(InetStuff::LookupInetErrorText(12043), "Post is non secure");
    EXPECT_STREQ(InetStuff::LookupHttpStatusText(206), "partial GET furfilled");
    EXPECT_STREQ(InetStuff::LookupHttpStatusText(307), "HTTP/1.1: keep same verb");
    EXPECT_EQ(InetStuff::LookupHttpStatusText(306), nullptr);
}

TEST(SoapEnvelopeTest, WrapsTheBodyUpToItsFirstZeroByte) {
    EXPECT_EQ(LessonHarbor::kSoapEnvelopePrefix.size(), 137u);
    EXPECT_EQ(LessonHarbor::kSoapEnvelopeSuffix.size(), 40u);
    EXPECT_EQ(LessonHarbor::BuildSoapEnvelope(QByteArray("<a/>\0<b/>", 9)),
              QByteArray(LessonHarbor::kSoapEnvelopePrefix.data(), 137) + "<a/>" +
                  QByteArray(LessonHarbor::kSoapEnvelopeSuffix.data(), 40));
}

} // namespace
