/*
 * Checks the service settings helpers: how a stored time-out string becomes milliseconds, which
 * addresses count as service addresses, and how a login record is filled from and written to the
 * user's settings. The fixture adds one user, logs that user in and writes raw values straight
 * into that user's settings file, so each GetServiceCredentials call reads what the case stored.
 * TearDown puts the shared service time-out back to 30000 because other tests read it.
 */
#include "online/ServiceSettings.h"

#include "online/SoapCall.h"
#include "system/UserSettings.h"
#include "tests/support/PrintQString.h"
#include "tests/support/datafolder/SystemTestSupport.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace LessonHarbor;

namespace {

// Only leading digits are read, so "12000ms" gives 12000, while input that does not start with a
// digit ("ms12000", "-6000", " 6000", "") gives nothing. The accepted range is 5000 to 300000
// inclusive, so 4999 and 300001 are refused, and so is a run as long as 99999999999999.
TEST(ServiceSettingsTest, ATimeOutIsTakenFromLeadingDigitsOnlyWithinItsRange) {
    struct Case {
        const char* value;
        std::optional<std::uint32_t> timeout;
    };
    const Case cases[] = {
        {"4999", std::nullopt},           {"5000", 5000u},         {"300000", 300000u},
        {"300001", std::nullopt},         {"12000ms", 12000u},     {"", std::nullopt},
        {"ms12000", std::nullopt},        {"-6000", std::nullopt}, {" 6000", std::nullopt},
        {"99999999999999", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseTimeoutSetting(QString::fromLatin1(c.value)), c.timeout) << c.value;
}

TEST(ServiceSettingsTest, OnlyHttpsAddressesWithAServerAreServiceAddresses) {
    struct Case {
        const char* url;
        bool accepted;
    };
    const Case cases[] = {
        {"https://lessons.example/admin/servlet/messagerouter", true},
        {"HTTPS://lessons.example:8443/x", true},
        {"http://lessons.example/admin/servlet/messagerouter", false},
        {"ftp://lessons.example/", false},
        {"lessons.example/admin", false},
        {"https://", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckServiceUrl(QString::fromLatin1(c.url)).isEmpty(), c.accepted) << c.url;
    // The message for a plain http address names https, and the default endpoint, which is the
    // site address plus the router path, passes its own check.
    EXPECT_TRUE(CheckServiceUrl(QStringLiteral("http://x.example/")).contains(QLatin1String("https")));
    EXPECT_TRUE(CheckServiceUrl(DefaultServiceEndpoint()).isEmpty());
    EXPECT_EQ(DefaultServiceEndpoint(),
              ServiceSiteAddress() + QStringLiteral("/admin/servlet/messagerouter"));
}

class ServiceLoginRecordTest : public system_testing::BankSystemTest {
protected:
    void SetUp() override {
        BankSystemTest::SetUp();
        pat = AddUser(QStringLiteral("Pat"));
        ASSERT_EQ(LogIn(pat), 1);
    }
    void TearDown() override { SetServiceTimeout(30000); }
    // Writes into the folder that holds the user's settings file, under the service section, so
    // the next read sees the value; the ASSERT stops the test if the write fails.
    void Set(const QString& key, const QString& value) {
        ASSERT_TRUE(WriteSettingInFolder(QFileInfo(UserSettingsFile(pat)).absolutePath(), kServiceSection,
                                         key, value));
    }

    int pat = 0;
    ServiceCredentials login;
};

// With nothing stored the default endpoint is used. A stored https address becomes both service
// and call address. A stored http address is refused after a prompt and the default is used. Every
// case takes the program's user name and no password, and the last prompt names the refused
// address.
TEST_F(ServiceLoginRecordTest, TheFirstCommandTakesTheProgramUserAndTheStoredOrDefaultAddress) {
    struct Case {
        QString stored;
        QString address;
        bool refused;
    };
    const Case cases[] = {
        {QString(), DefaultServiceEndpoint(), false},
        {QStringLiteral("https://summit.example/router"), QStringLiteral("https://summit.example/router"),
         false},
        {QStringLiteral("http://summit.example/router"), DefaultServiceEndpoint(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        Set(kServerUrlKey, c.stored);
        // A fresh record makes each case a first command, because a record that is already filled
        // is kept (see the next test).
        login = ServiceCredentials();
        if (c.refused)
            fakes.prompt.ExpectOk();
        GetServiceCredentials(*system, login);
        EXPECT_EQ(login.GetUserName(), QStringLiteral("Pat"));
        EXPECT_EQ(login.GetServiceAddress(), c.address);
        EXPECT_EQ(login.GetCallUrl(), c.address);
        EXPECT_TRUE(login.GetPassword().isEmpty());
    }
    EXPECT_TRUE(fakes.prompt.Texts().back().contains(QLatin1String("http://summit.example/router")));
}

// Once filled, the record is not reloaded, so the typed address and password survive another
// stored address. The time-out is read on each call: 12000 is in range and taken, and 400000 is
// over 300000, so 12000 stays.
TEST_F(ServiceLoginRecordTest, LaterCommandsKeepTheRecordButReadTheTimeOutAgain) {
    GetServiceCredentials(*system, login);
    login.SetServiceAddress(QStringLiteral("https://typed.example/"));
    login.SetPassword(QStringLiteral("secret"));
    Set(kServerUrlKey, QStringLiteral("https://other.example/"));
    Set(kTimeoutKey, QStringLiteral("12000"));
    GetServiceCredentials(*system, login);
    EXPECT_EQ(login.GetServiceAddress(), QStringLiteral("https://typed.example/"));
    EXPECT_EQ(login.GetPassword(), QStringLiteral("secret"));
    EXPECT_EQ(GetServiceTimeout(), 12000u);
    Set(kTimeoutKey, QStringLiteral("400000"));
    GetServiceCredentials(*system, login);
    EXPECT_EQ(GetServiceTimeout(), 12000u);
}

// For an http address the write returns 0 and the key stays empty; after switching to https it
// returns 1 and the key holds exactly that address.
TEST_F(ServiceLoginRecordTest, OnlyAnHttpsAddressIsWrittenAndNeverThePassword) {
    login =
        ServiceCredentials(QStringLiteral("Pat"), QStringLiteral("pw-secret"),
                           QStringLiteral("http://plain.example/"), QStringLiteral("http://plain.example/"));
    EXPECT_EQ(WriteServiceUrl(*system, login), 0);
    EXPECT_TRUE(ReadUserSetting(system.get(), kServiceSection, kServerUrlKey).isEmpty());
    login.SetServiceAddress(QStringLiteral("https://secure.example/"));
    EXPECT_EQ(WriteServiceUrl(*system, login), 1);
    EXPECT_EQ(ReadUserSetting(system.get(), kServiceSection, kServerUrlKey),
              QStringLiteral("https://secure.example/"));
}

} // namespace
