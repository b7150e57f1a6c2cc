#include "online/ServiceCallThread.h"

#include "online/ServiceOperations.h"
#include "online/SoapCall.h"
#include "tests/support/PrintQString.h"
#include "tests/support/online/TlsServerFixture.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace LessonHarbor;
using online_testing::SoapReply;
using online_testing::StandInServer;

namespace {

using ServiceCallThreadTest = online_testing::TlsServerTest;

// The same url fills both address slots of the credentials.
ServiceCredentials LoginAt(const QString& url) {
    return ServiceCredentials(QStringLiteral("teacher"), QStringLiteral("pw"), url, url);
}

TEST_F(ServiceCallThreadTest, TheCallTrustsWhatTheStartingThreadTrusts) {
    StandInServer server(&*ownHost, {{SoapReply("<response error_code=\"0\"/>")}});
    SoapResponse result(SoapResponse::kNoResponse, QString(), QString());
    ServiceCallThread call([&] { result = ValidateUser(LoginAt(server.Url())); });
    call.Join();
    EXPECT_TRUE(result.Succeeded()) << result.text.toStdString();
    EXPECT_FALSE(call.IsCancelled());
}

TEST_F(ServiceCallThreadTest, CancelBreaksOffACallTheServerNeverAnswers) {
    StandInServer server(&*ownHost, {{SoapReply("<response error_code=\"0\"/>"), 60000}});
    SoapResponse result;
    // The server never answers within the test and the call allows a long wait, so Join returns
    // promptly only because Cancel breaks the call off.
    ServiceCallThread call([&] { result = CallService(LoginAt(server.Url()), "urn:x", "<x/>", 120000); });
    call.Cancel();
    call.Join();
    EXPECT_TRUE(call.IsFinished());
    EXPECT_EQ(result.code, SoapResponse::kTransportFailed);
    EXPECT_EQ(result.text, QStringLiteral("The operation was canceled before it completed."));
    // A call cancelled before it connected has nothing to hang up; only one that reached the server
    // is waited for.
    EXPECT_TRUE(server.Connections() == 0 || server.WaitForHangUp());
}

TEST_F(ServiceCallThreadTest, WhatTheCallRaisesIsRaisedAgainAfterIt) {
    ServiceCallThread call([] { throw std::runtime_error("payload unreadable"); });
    // Join itself does not raise the thread's exception; only RethrowFailure does.
    call.Join();
    EXPECT_THROW(call.RethrowFailure(), std::runtime_error);
}

} // namespace
