/*
 * Exercises CUserInfo: a new record's defaults, login stamping, the per-user signature file,
 * whether a stored login signature blocks a new login, failure prompts, password comparison
 * through a salted hash, and copying, change marks and migration flags. Each test points
 * EXAMBRY_WORKSTATION_DIR at its own QTemporaryDir and pins the fake clock, so file paths and
 * stamps are predictable. The signature cases follow the order StampLogin, SaveSignatureFile,
 * ReadSignatureFile, SignatureMatches and RemoveSignatureFile.
 */
#include "model/UserInfo.h"

#include "model/PasswordHash.h"
#include "platform/Workstation.h"
#include "tests/support/FakeServices.h"
#include "tests/support/TestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

namespace {

// Points the workstation folder at a fresh temporary folder for one test.
class UserInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both the value and whether it was set are kept, because qgetenv alone cannot tell an
        // unset variable from an empty one; TearDown uses them to restore or unset it.
        saved_ = qgetenv("EXAMBRY_WORKSTATION_DIR");
        hadValue_ = qEnvironmentVariableIsSet("EXAMBRY_WORKSTATION_DIR");
        qputenv("EXAMBRY_WORKSTATION_DIR", folder.path().toUtf8());
        // Every stamp in these tests therefore reads "12/14/06 09:30:05".
        fakes.clock.SetNow(QDateTime(QDate(2006, 12, 14), QTime(9, 30, 5)));
    }
    void TearDown() override {
        if (hadValue_)
            qputenv("EXAMBRY_WORKSTATION_DIR", saved_);
        else
            qunsetenv("EXAMBRY_WORKSTATION_DIR");
    }

    // Builds a user with only a name and id; id 0 is used below for the administrator.
    static CUserInfo User(const QString& name, int id) {
        CUserInfo user;
        user.SetName(name);
        user.SetUserId(id);
        return user;
    }

    QTemporaryDir folder;
    testing_support::FakeServices fakes;

private:
    QByteArray saved_;
    bool hadValue_ = false;
};

TEST_F(UserInfoTest, NewRecordIsUnstored) {
    const CUserInfo user;
    EXPECT_EQ(user.GetUserId(), -1);
    EXPECT_FALSE(user.IsAdministrator());
    EXPECT_FALSE(user.HasSignatureLogin());
    // All four change marks start at zero.
    EXPECT_EQ(user.GetDeleted() + user.GetModified() + user.GetAdded() + user.GetResetLogin(), 0);
    EXPECT_EQ(user.GetCounterpart(), nullptr);
}

TEST_F(UserInfoTest, StampLoginMakesTheSignatureFromNameAndStamp) {
    CUserInfo user = User("teacher1", 4);
    user.SetLogoutTime("12/13/06 17:00:00");
    // One stamp feeds all three fields: the signature is the name, " - " and the stamp, the
    // last-login date and login time get the same stamp, and the logout time is cleared.
    user.StampLogin();
    EXPECT_EQ(user.GetSignatureLogin(), "teacher1 - 12/14/06 09:30:05");
    EXPECT_EQ(user.GetLastLoginDate(), "12/14/06 09:30:05");
    EXPECT_EQ(user.GetLoginTime(), "12/14/06 09:30:05");
    EXPECT_TRUE(user.GetLogoutTime().isEmpty());
}

TEST_F(UserInfoTest, SignatureFileHoldsTheTextAloneInTheWorkstationFolder) {
    CUserInfo user = User("teacher1", 4);
    user.StampLogin();
    // The file is "KVSignature" plus the user name plus ".dat" in the workstation folder. It holds
    // exactly the signature text, and removing it deletes it.
    EXPECT_EQ(user.GetSignatureFilePath(), QDir(folder.path()).filePath("KVSignatureteacher1.dat"));
    ASSERT_EQ(user.SaveSignatureFile(), 1);
    EXPECT_EQ(ReadFileBytes(user.GetSignatureFilePath()), "teacher1 - 12/14/06 09:30:05");
    EXPECT_EQ(user.RemoveSignatureFile(), 1);
    EXPECT_FALSE(QFileInfo::exists(user.GetSignatureFilePath()));
}

TEST_F(UserInfoTest, NamesCannotReachOutsideTheFolder) {
    // Names with ".." segments and either slash still give a path whose directory is the
    // workstation folder. Saving creates exactly one file there, and each pass removes its file so
    // the count stays 1.
    for (const QString name : {"../../victim", "a/../../b", "..", "x\\..\\y"}) {
        CUserInfo user = User(name, 5);
        user.StampLogin();
        const QFileInfo file(user.GetSignatureFilePath());
        EXPECT_EQ(file.absolutePath(), QFileInfo(folder.path()).absoluteFilePath()) << name.toStdString();
        ASSERT_EQ(user.SaveSignatureFile(), 1);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1);
        EXPECT_EQ(user.RemoveSignatureFile(), 1);
    }
}

TEST_F(UserInfoTest, TheAdministratorNeverGetsASignatureFile) {
    // For id 0, save and remove return 1 without creating a file, and SignatureMatches holds even
    // against a different file signature.
    CUserInfo admin = User("Administrator", 0);
    admin.StampLogin();
    EXPECT_EQ(admin.SaveSignatureFile(), 1);
    EXPECT_FALSE(QFileInfo::exists(admin.GetSignatureFilePath()));
    EXPECT_EQ(admin.RemoveSignatureFile(), 1);
    admin.SetFileSignature("someone else");
    EXPECT_TRUE(admin.SignatureMatches());
}

// The login's decision: read this workstation's file, then compare with the row's signature.
TEST_F(UserInfoTest, LoginDecisions) {
    // Each case gives the user id, the signature stored in the row, the file content (nullopt for
    // no file) and whether the login is allowed.
    struct Case {
        const char* what;
        int userId;
        QString rowSignature;
        std::optional<QByteArray> file;
        bool allowed;
    } cases[] = {
        {"administrator", 0, "Administrator - 12/13/06 08:00:00", std::nullopt, true},
        {"missing file, empty row", 4, "", std::nullopt, true},
        {"missing file, row signed", 4, "teacher1 - 12/13/06 08:00:00", std::nullopt, false},
        {"matching file", 4, "teacher1 - 12/13/06 08:00:00", "teacher1 - 12/13/06 08:00:00", true},
        {"matching without regard to case", 4, "Teacher1 - 12/13/06 08:00:00", "TEACHER1 - 12/13/06 08:00:00",
         true},
        {"file of another login", 4, "teacher1 - 12/13/06 08:00:00", "teacher1 - 12/12/06 08:00:00", false},
        {"file left, row reset", 4, "", "teacher1 - 12/12/06 08:00:00", true},
    };
    // Any file from the previous case is removed first. Reading a missing file still returns 1 and
    // replaces "stale" with an empty string. Matching ignores case, an empty row always allows the
    // login, and a signed row with no file or another login's file denies it.
    for (const Case& c : cases) {
        CUserInfo user = User("teacher1", c.userId);
        QFile::remove(user.GetSignatureFilePath());
        if (c.file) {
            ASSERT_TRUE(WriteFileBytes(user.GetSignatureFilePath(), *c.file));
        }
        user.SetSignatureLogin(c.rowSignature);
        QString read = "stale";
        ASSERT_EQ(user.ReadSignatureFile(&read), 1) << c.what;
        EXPECT_EQ(read, c.file.value_or(QByteArray())) << c.what;
        EXPECT_EQ(user.GetFileSignature(), read) << c.what;
        EXPECT_EQ(user.SignatureMatches(), c.allowed) << c.what;
    }
}

// After saving, the upper-cased name still reads the file saved under the original name and
// matches. An account named with an added "2" reads successfully but does not match.
TEST_F(UserInfoTest, LongAndNonAsciiNamesLogInAgainAfterACrash) {
    for (const QString& name :
         {QString("Ms. ") + QString(60, QChar(0x00e9)), QString("\u6559\u5e08\u738b")}) {
        CUserInfo session = User(name, 6);
        session.StampLogin();
        ASSERT_EQ(session.SaveSignatureFile(), 1);
        // The workstation crashed: the row still holds the signature, and the same user logs in again.
        CUserInfo again = User(name.toUpper(), 6);
        again.SetSignatureLogin(session.GetSignatureLogin());
        ASSERT_EQ(again.ReadSignatureFile(), 1);
        EXPECT_EQ(again.GetFileSignature(), session.GetSignatureLogin());
        EXPECT_TRUE(again.SignatureMatches()) << name.size();
        // Another account on this workstation does not match it.
        CUserInfo other = User(name + "2", 7);
        other.SetSignatureLogin(session.GetSignatureLogin());
        ASSERT_EQ(other.ReadSignatureFile(), 1);
        EXPECT_FALSE(other.SignatureMatches());
    }
}

TEST_F(UserInfoTest, SignatureFileFailuresAreReported) {
    CUserInfo user = User("teacher1", 4);
    // Each ExpectOk prepares the fake prompt for one message, and Texts records what was shown.
    // Removing a file that was never written returns 2203 with a locating message naming the path.
    fakes.prompt.ExpectOk();
    EXPECT_EQ(user.RemoveSignatureFile(), 2203);
    EXPECT_EQ(fakes.prompt.Texts().last(),
              "Error locating user signature file " + user.GetSignatureFilePath());

    // An empty signature is reported but still written.
    fakes.prompt.ExpectOk();
    // Saving before StampLogin means an empty signature: the prompt shows a message, but the file
    // is still written and 1 is returned.
    EXPECT_EQ(user.SaveSignatureFile(), 1);
    EXPECT_EQ(fakes.prompt.Texts().last(), "csSignatureLogin.GetLength() == 0");
    EXPECT_TRUE(QFileInfo::exists(user.GetSignatureFilePath()));

    // A folder in the file's place can be neither written, read nor removed.
    QFile::remove(user.GetSignatureFilePath());
    // A folder at the file's path makes save, read and remove return 2202, 2201 and 2203, each
    // with its own message.
    ASSERT_TRUE(QDir().mkpath(user.GetSignatureFilePath()));
    user.StampLogin();
    fakes.prompt.ExpectOk();
    EXPECT_EQ(user.SaveSignatureFile(), 2202);
    EXPECT_EQ(fakes.prompt.Texts().last(), "Error saving user signature.");
    fakes.prompt.ExpectOk();
    EXPECT_EQ(user.ReadSignatureFile(), 2201);
    EXPECT_EQ(fakes.prompt.Texts().last(), "Error retrieving user signature.");
    fakes.prompt.ExpectOk();
    EXPECT_EQ(user.RemoveSignatureFile(), 2203);
    EXPECT_EQ(fakes.prompt.Texts().last(),
              "Error removing user signature file " + user.GetSignatureFilePath());
}

TEST_F(UserInfoTest, PasswordsCompareThroughTheSaltedHashIgnoringCase) {
    // The cost is lowered to the minimum for this test, and the saved cost is put back at the end.
    const password::HashCost saved = password::CurrentHashCost();
    password::SetHashCost(password::MinimumHashCost());
    CUserInfo stored = User("teacher1", 4);
    stored.SetStoredPasswordHash(password::HashPassword("Apple"));
    CUserInfo typed = User("teacher1", -1);
    // The comparison ignores case: "APPLE" and "apple" match a hash of "Apple", while "pear" and
    // the empty string do not.
    for (const auto& [text, same] :
         {std::pair{"APPLE", true}, {"apple", true}, {"pear", false}, {"", false}}) {
        typed.SetTypedPassword(text);
        EXPECT_EQ(typed.HasSamePasswordAs(stored), same) << text;
    }
    // A stored value that is not a hash is compared as plain text, again ignoring case.
    stored.SetStoredPasswordHash("Legacy"); // written before hashing
    typed.SetTypedPassword("LEGACY");
    EXPECT_TRUE(typed.HasSamePasswordAs(stored));

    // A typed text in the form of a hash is a password like any other, and a stored hash typed in
    // is not the password.
    const QString hashLike = QStringLiteral("$argon2id$v=19$Open1");
    // Typed text shaped like a hash is hashed like any other, and typing the stored hash itself
    // does not match.
    stored.SetStoredPasswordHash(password::HashPassword(hashLike));
    typed.SetTypedPassword(hashLike);
    EXPECT_TRUE(typed.HasSamePasswordAs(stored));
    typed.SetTypedPassword(stored.GetStoredPasswordHash());
    EXPECT_FALSE(typed.HasSamePasswordAs(stored));
    password::SetHashCost(saved);
}

TEST_F(UserInfoTest, CopyMarksAndMigrationFlags) {
    CUserInfo source = User("teacher1", 4);
    source.SetStoredPasswordHash("p");
    source.SetTypedPassword("typed");
    source.SetTestFilePath("T");
    source.SetUserPath("Users\\U4\\");
    source.StampLogin();
    source.SetLogoutTime("x");
    source.SetDeleted(1);
    CUserInfo copy;
    // Copies the id, name, stored hash, paths, login and logout times and signature, but not the
    // typed password or the deleted mark; HasName ignores case.
    copy.CopyAccountFields(source);
    EXPECT_EQ(copy.GetUserId(), 4);
    EXPECT_TRUE(copy.HasName("TEACHER1"));
    EXPECT_EQ(copy.GetStoredPasswordHash(), "p");
    EXPECT_TRUE(copy.GetTypedPassword().isEmpty());
    EXPECT_EQ(copy.GetTestFilePath(), "T");
    EXPECT_EQ(copy.GetUserPath(), "Users\\U4\\");
    EXPECT_EQ(copy.GetLastLoginDate(), source.GetLastLoginDate());
    EXPECT_EQ(copy.GetLoginTime(), source.GetLoginTime());
    EXPECT_EQ(copy.GetLogoutTime(), "x");
    EXPECT_EQ(copy.GetSignatureLogin(), source.GetSignatureLogin());
    EXPECT_EQ(copy.GetDeleted(), 0);

    source.SetModified(1);
    source.SetAdded(1);
    source.SetResetLogin(1);
    // Clears deleted, modified and added but keeps the reset-login mark.
    source.ClearChangeMarks();
    EXPECT_EQ(source.GetDeleted() + source.GetModified() + source.GetAdded(), 0);
    EXPECT_EQ(source.GetResetLogin(), 1);

    // Flags are bits by index: setting 0 and 2 gives 1 + 4 = 5, while index 3 adds nothing.
    source.SetMigrationFlag(2, true);
    source.SetMigrationFlag(0, true);
    source.SetMigrationFlag(3, true); // not a migration mark
    EXPECT_TRUE(source.HasMigrationFlag(2));
    EXPECT_EQ(source.GetMigrationFlags(), 5);
    source.SetMigrationFlag(2, false);
    EXPECT_FALSE(source.HasMigrationFlag(2));
}

} // namespace
