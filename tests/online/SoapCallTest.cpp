#include "online/SoapCall.h"

#include "interchange/XmlDom.h"
#include "online/LhServiceException.h"
#include "tests/support/online/TlsServerFixture.h"

#include <gtest/gtest.h>

using LessonHarbor::CallService;
using LessonHarbor::ServiceCredentials;
using LessonHarbor::SoapResponse;
using online_testing::HttpResponse;
using online_testing::SoapReply;
using online_testing::StandInServer;

namespace {

// The detail carried by every exchange failure, compared verbatim.
const QString kHint = QStringLiteral("Make sure the URL is correct and accessible.");

// Starts from code 5 and "old" texts, so each case proves that Parse overwrites code and text and
// clears detail.
SoapResponse Parsed(const QString& reply) {
    SoapResponse response(5, QStringLiteral("old"), QStringLiteral("old"));
    response.Parse(XmlStuff::LoadXmlFromString(reply));
    return response;
}

// A response with error_code 0 succeeds and gets a default text when it has none. A nonzero code
// fails and keeps its text. A missing or non-numeric error_code gives -4 but still keeps the text.
// A Fault in the envelope namespace, under any prefix, gives -1 and "Fault (faultcode)
// faultstring", with empty parts when they are absent. With no un-namespaced response element
// (nesting inside ns1:r is fine) and no Fault, the code is -3. The document is kept in every case.
TEST(SoapResponseTest, ReadsTheResponseElementOrTheFault) {
    struct Case {
        const char* name;
        QString reply;
        int code;
        QString text;
        bool succeeded;
    };
    const QString envelope = QStringLiteral(
        "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Body>%1</e:Body></e:Envelope>");
    const Case cases[] = {
        {"success without a text",
         envelope.arg(QStringLiteral("<ns1:r xmlns:ns1=\"urn:x\"><response error_code=\"0\"/></ns1:r>")), 0,
         QStringLiteral("No error text specified"), true},
        {"an error of the service",
         envelope.arg(QStringLiteral("<response error_code=\"17\" error_text=\"Unknown course\"/>")), 17,
         QStringLiteral("Unknown course"), false},
        {"no error_code", envelope.arg(QStringLiteral("<response error_text=\"Done\"/>")), -4,
         QStringLiteral("Done"), false},
        {"an error_code that is not a number",
         envelope.arg(QStringLiteral("<response error_code=\"none\" error_text=\"Odd\"/>")), -4,
         QStringLiteral("Odd"), false},
        {"a Fault under another prefix of the SOAP namespace",
         envelope.arg(QStringLiteral(
             "<e:Fault><faultcode>e:Server</faultcode><faultstring>Down</faultstring></e:Fault>")),
         -1, QStringLiteral("Fault (e:Server) Down"), false},
        {"a Fault without its parts", envelope.arg(QStringLiteral("<e:Fault/>")), -1,
         QStringLiteral("Fault () "), false},
        {"neither response nor Fault", envelope.arg(QStringLiteral("<other/>")), -3,
         QStringLiteral("No response found"), false},
        {"a response element in a namespace does not count",
         envelope.arg(QStringLiteral("<response xmlns=\"urn:x\" error_code=\"0\"/>")), -3,
         QStringLiteral("No response found"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SoapResponse response = Parsed(c.reply);
        EXPECT_EQ(response.code, c.code);
        EXPECT_EQ(response.text, c.text);
        EXPECT_EQ(response.detail, QString());
        EXPECT_EQ(response.Succeeded(), c.succeeded);
        EXPECT_FALSE(response.GetDocument().IsNull());
    }
}

// The reply has no envelope at all and still parses. The copy compares equal by shared document.
// The exception's what() is the response text, and its stored response still reaches the quiz
// child. A response built directly from a code and texts has no document.
TEST(SoapResponseTest, CopiesAndTheExceptionShareTheReplyDocument) {
    const SoapResponse response = Parsed(QStringLiteral(
        "<response error_code=\"3\" error_text=\"Quiz is locked\"><quiz id=\"q\"/></response>"));
    const SoapResponse copy = response;
    EXPECT_TRUE(copy.GetDocument() == response.GetDocument());

    const LessonHarbor::LhServiceException error(copy);
    EXPECT_STREQ(error.what(), "Quiz is locked");
    EXPECT_EQ(error.GetResponse().code, 3);
    EXPECT_FALSE(error.GetResponse().GetDocument().SelectSingleNode(QStringLiteral("//quiz")).IsNull());

    const SoapResponse failed(-1, QStringLiteral("Down"), kHint);
    EXPECT_TRUE(failed.GetDocument().IsNull());
}

// Relies on no earlier test leaving the time-out changed, and resets it to 30000 so later tests
// see the starting value.
TEST(SoapResponseTest, TheServiceTimeOutStartsAt30Seconds) {
    EXPECT_EQ(LessonHarbor::GetServiceTimeout(), 30000u);
    LessonHarbor::SetServiceTimeout(45000);
    EXPECT_EQ(LessonHarbor::GetServiceTimeout(), 45000u);
    LessonHarbor::SetServiceTimeout(30000);
}

using SoapCallTest = online_testing::TlsServerTest;

// The request goes to the call URL, the fourth constructor argument, not to the "ignored" service
// address. It is an HTTP/1.0 POST to /call, and the body arrives byte for byte.
TEST_F(SoapCallTest, PostsTheBodyToTheCallAddressAndParsesTheReply) {
    StandInServer server(&*ownHost, {{SoapReply("<response error_code=\"0\" error_text=\"Welcome\"/>")}});
    const ServiceCredentials login(QStringLiteral("teacher"), QStringLiteral("pw"), QStringLiteral("ignored"),
                                   server.Url(QStringLiteral("/call")));

    const SoapResponse response =
        CallService(login, QStringLiteral("urn:harborUser"), QStringLiteral("<ns1:validateUser/>"), 20000);
    EXPECT_TRUE(response.Succeeded());
    EXPECT_EQ(response.text, QStringLiteral("Welcome"));
    EXPECT_FALSE(response.GetDocument().IsNull());

    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_TRUE(server.Requests().front().startsWith("POST /call HTTP/1.0\r\n"));
    EXPECT_EQ(online_testing::PostedBody(server.Requests().front()), QByteArray("<ns1:validateUser/>"));
}

// Each failure gives -1, the hint and no document. A Fault under SOAP-ENV yields only its
// faultstring, unlike Parse's "Fault (...)" form. A 503 status, and a reply delayed 8000 ms
// against a 300 ms time-out, each give a text naming the call address. A reply with a DOCTYPE is
// refused with its own text.
TEST_F(SoapCallTest, FailuresOfTheExchangeBecomeCodeMinusOneWithTheHint) {
    struct Case {
        const char* name;
        online_testing::CannedReply reply;
        std::uint32_t timeoutMs;
        QString text; // "%1" stands for the call address
    };
    const Case cases[] = {
        {"a Fault with the SOAP-ENV prefix",
         {SoapReply("<SOAP-ENV:Fault><faultcode>SOAP-ENV:Client</faultcode>"
                    "<faultstring>Invalid login</faultstring></SOAP-ENV:Fault>")},
         20000,
         QStringLiteral("Invalid login")},
        {"a status other than 200",
         {HttpResponse("HTTP/1.0 503 Busy", "")},
         20000,
         QStringLiteral("Error temporarily overloaded accessing %1")},
        {"a send that outlasts the time-out",
         {SoapReply("<response error_code=\"0\"/>"), 8000},
         300,
         QStringLiteral("Connection timeout accessing %1")},
        {"a reply that declares a document type",
         {HttpResponse("HTTP/1.0 200 OK", "<!DOCTYPE response [<!ENTITY e 'x'>]>\n"
                                          "<response error_code=\"0\" error_text=\"&e;&e;&e;\"/>")},
         20000,
         QStringLiteral("The XML document declares a document type (<!DOCTYPE>). Test packages and service "
                        "replies never have one, so the document is refused.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandInServer server(&*ownHost, {c.reply});
        const ServiceCredentials login(QStringLiteral("teacher"), QStringLiteral("pw"), server.Url(),
                                       server.Url());
        const SoapResponse response =
            CallService(login, QStringLiteral("urn:harborUser"), QStringLiteral("<b/>"), c.timeoutMs);
        EXPECT_EQ(response.code, -1);
        // Only texts holding %1 are filled with the server URL; the others are compared as
        // written.
        EXPECT_EQ(response.text, c.text.contains(QStringLiteral("%1")) ? c.text.arg(server.Url()) : c.text);
        EXPECT_EQ(response.detail, kHint);
        EXPECT_TRUE(response.GetDocument().IsNull());
    }
}

// A 200 reply whose body is truncated XML gives -1 and a parser text beginning "ErrorCode: ". This
// overload takes no time-out argument.
TEST_F(SoapCallTest, AReplyThatIsNotXmlGivesTheParseErrorText) {
    StandInServer server(&*ownHost, {{HttpResponse("HTTP/1.0 200 OK", "<response error_code=")}});
    const ServiceCredentials login(QStringLiteral("teacher"), QStringLiteral("pw"), server.Url(),
                                   server.Url());
    const SoapResponse response =
        LessonHarbor::CallServiceWithTimeout(login, QStringLiteral("urn:harborUser"), QStringLiteral("<b/>"));
    EXPECT_EQ(response.code, -1);
    EXPECT_TRUE(response.text.startsWith(QStringLiteral("ErrorCode: "))) << response.text.toStdString();
    EXPECT_EQ(response.detail, kHint);
    EXPECT_TRUE(response.GetDocument().IsNull());
}

} // namespace
