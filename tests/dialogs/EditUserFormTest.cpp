// The rules of the Edit User / Change Password form: name and password checks in their order, the
// confirmation compared without regard to case, the duplicate name, and passwords left unchanged.
#include "dialogs/EditUserForm.h"

#include "model/RecordLists.h"
#include "model/UserInfo.h"
#include "tests/support/FakeServices.h"
#include "tests/support/PrintQString.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Every account starts with the hash "stored", so the tests can show that validation never
// overwrites it.
CUserInfo* AddAccount(CUserArray& users, int id, const QString& name) {
    auto user = std::make_unique<CUserInfo>();
    user->SetUserId(id);
    user->SetName(name);
    user->SetStoredPasswordHash(QStringLiteral("stored"));
    CUserInfo* added = user.get();
    users.Add(std::move(user));
    return added;
}

// One row per check: the account to edit, the typed fields, the status and messages expected, and
// the name and typed password the account must hold afterwards.
struct ValidationCase {
    const char* label;
    bool newUser;
    QString name; // typed (new account) or the account's name
    QString password;
    QString confirmation;
    int expected;
    QStringList messages;
    QString storedName;    // the account's name afterwards
    QString typedPassword; // the account's typed password afterwards
};

class EditUserFormTest : public ::testing::TestWithParam<ValidationCase> {};

TEST_P(EditUserFormTest, ChecksInOrder) {
    const ValidationCase& c = GetParam();
    testing_support::FakeServices fakes;
    // Message boxes need no queued answer here; their texts are still recorded and compared.
    fakes.prompt.AllowOkBoxes();
    CUserArray users;
    AddAccount(users, 0, QStringLiteral("Administrator"));
    AddAccount(users, 5, QStringLiteral("Lee"));
    CUserInfo fresh;
    fresh.SetAdded(1);
    // An existing account gets id 7 and the case's name; a new account is a separate object
    // flagged as added.
    CUserInfo* account = c.newUser ? &fresh : AddAccount(users, 7, c.name);

    CEditUserForm form;
    form.SetUser(account);
    form.SetUserList(&users);
    form.SetNewUser(c.newUser);
    EXPECT_TRUE(form.GetPassword().isEmpty()); // the fields never show a password
    // Only a new account takes the typed name; an existing one keeps the name it was created with.
    if (c.newUser)
        form.SetName(c.name);
    form.SetPassword(c.password);
    form.SetConfirmation(c.confirmation);

    EXPECT_EQ(form.Validate(), c.expected);
    EXPECT_EQ(fakes.prompt.Texts(), c.messages);
    EXPECT_EQ(account->GetName(), c.storedName);
    EXPECT_EQ(account->GetTypedPassword(), c.typedPassword);
    // A new account never receives a hash, and an existing one keeps "stored", whatever validation
    // returns.
    EXPECT_EQ(account->GetStoredPasswordHash(), c.newUser ? QString() : QStringLiteral("stored"));
}

const QString kPat = QStringLiteral("Pat");
const QString kSecret = QStringLiteral("Secret1");

// The name is trimmed before the duplicate check: " administrator" shows the trim message and then
// the duplicate. A trim alone still returns 1. Two blanks pass the length check but fail on
// leading blanks. An empty password is refused for a new account but keeps an existing one's. A
// confirmation alone is still checked. Names and passwords of 25 characters are cut to 20, and the
// 20-character confirmation of "P" matches "p" because case is ignored.
INSTANTIATE_TEST_SUITE_P(
    Rules, EditUserFormTest,
    ::testing::Values(
        ValidationCase{"BlankName",
                       true,
                       QStringLiteral("   "),
                       kSecret,
                       kSecret,
                       CEditUserForm::kNameEmpty,
                       {CEditUserForm::kNameEmptyMessage},
                       QString(),
                       QString()},
        ValidationCase{"NameWithBlanksAroundIsTrimmed",
                       true,
                       QStringLiteral("  Pat "),
                       kSecret,
                       kSecret,
                       1,
                       {CEditUserForm::kNameTrimmedMessage},
                       kPat,
                       kSecret},
        ValidationCase{"OneCharacterPassword",
                       true,
                       kPat,
                       QStringLiteral("a"),
                       QStringLiteral("a"),
                       CEditUserForm::kPasswordTooShort,
                       {CEditUserForm::kPasswordTooShortMessage},
                       QString(),
                       QString()},
        ValidationCase{"NewAccountNeedsAPassword",
                       true,
                       kPat,
                       QString(),
                       QString(),
                       CEditUserForm::kPasswordTooShort,
                       {CEditUserForm::kPasswordTooShortMessage},
                       QString(),
                       QString()},
        ValidationCase{"TwoBlanksAreLeadingBlanks",
                       true,
                       kPat,
                       QStringLiteral("  "),
                       QStringLiteral("  "),
                       CEditUserForm::kPasswordLeadingBlanks,
                       {CEditUserForm::kLeadingBlanksMessage},
                       QString(),
                       QString()},
        ValidationCase{"LeadingBlank",
                       false,
                       kPat,
                       QStringLiteral(" ab"),
                       QStringLiteral(" ab"),
                       CEditUserForm::kPasswordLeadingBlanks,
                       {CEditUserForm::kLeadingBlanksMessage},
                       kPat,
                       QString()},
        ValidationCase{"TrailingBlank",
                       false,
                       kPat,
                       QStringLiteral("ab "),
                       QStringLiteral("ab "),
                       CEditUserForm::kPasswordTrailingBlanks,
                       {CEditUserForm::kTrailingBlanksMessage},
                       kPat,
                       QString()},
        ValidationCase{
            "ConfirmationInOtherCase", false, kPat, kSecret, QStringLiteral("sECRET1"), 1, {}, kPat, kSecret},
        ValidationCase{"ConfirmationDiffers",
                       false,
                       kPat,
                       kSecret,
                       QStringLiteral("Secret2"),
                       CEditUserForm::kNotConfirmed,
                       {CEditUserForm::kNotConfirmedMessage},
                       kPat,
                       QString()},
        ValidationCase{
            "EmptyFieldsKeepThePassword", false, kPat, QString(), QString(), 1, {}, kPat, QString()},
        ValidationCase{"OnlyAConfirmationIsChecked",
                       false,
                       kPat,
                       QString(),
                       QStringLiteral("xy"),
                       CEditUserForm::kPasswordTooShort,
                       {CEditUserForm::kPasswordTooShortMessage},
                       kPat,
                       QString()},
        ValidationCase{"AnotherAccountsNameInOtherCase",
                       true,
                       QStringLiteral("LEE"),
                       kSecret,
                       kSecret,
                       CEditUserForm::kDuplicateName,
                       {CEditUserForm::kDuplicateNameMessage},
                       QString(),
                       QString()},
        ValidationCase{"TheAdministratorsName",
                       true,
                       QStringLiteral(" administrator"),
                       kSecret,
                       kSecret,
                       CEditUserForm::kDuplicateName,
                       {CEditUserForm::kNameTrimmedMessage, CEditUserForm::kDuplicateNameMessage},
                       QString(),
                       QString()},
        ValidationCase{"NamesAndPasswordsKeepTwentyCharacters",
                       true,
                       QString(25, u'n'),
                       QString(25, u'p'),
                       QString(20, u'P'),
                       1,
                       {},
                       QString(20, u'n'),
                       QString(20, u'p')}),
    [](const ::testing::TestParamInfo<ValidationCase>& info) { return std::string(info.param.label); });

// The name field is not editable for an existing account, but a name set on the form is still
// checked. "lee" collides with Lee regardless of case and Pat keeps the old name. "PAT" matches
// only Pat's own name, so it is accepted and stored as typed.
TEST(EditUserFormRenameTest, RenamingToAnotherAccountPutsTheOldNameBack) {
    testing_support::FakeServices fakes;
    CUserArray users;
    AddAccount(users, 0, QStringLiteral("Administrator"));
    AddAccount(users, 5, QStringLiteral("Lee"));
    CUserInfo* pat = AddAccount(users, 7, QStringLiteral("Pat"));
    CEditUserForm form;
    form.SetUser(pat);
    form.SetUserList(&users);
    EXPECT_FALSE(form.IsNameEditable());
    EXPECT_EQ(form.GetNameText(), QStringLiteral("Pat"));
    form.SetName(QStringLiteral("lee"));
    fakes.prompt.ExpectOk();
    EXPECT_EQ(form.Validate(), CEditUserForm::kDuplicateName);
    EXPECT_EQ(pat->GetName(), QStringLiteral("Pat"));

    // Its own name in another case is no duplicate.
    form.SetName(QStringLiteral("PAT"));
    EXPECT_EQ(form.Validate(), 1);
    EXPECT_EQ(pat->GetName(), QStringLiteral("PAT"));
}

// The caption follows the mode. In password mode, with no user list set, the confirmation "NEWPW"
// matches "newpw" regardless of case. The password is kept as typed, and the name stays unchanged.
TEST(EditUserFormRenameTest, ThePasswordFormKeepsTheNameAndHasItsCaption) {
    testing_support::FakeServices fakes;
    CUserInfo user;
    user.SetUserId(4);
    user.SetName(QStringLiteral("Pat"));
    CEditUserForm form;
    EXPECT_EQ(form.Caption(), CEditUserForm::kEditCaption);
    form.SetUser(&user);
    form.SetChangePasswordMode(true);
    EXPECT_EQ(form.Caption(), CEditUserForm::kChangePasswordCaption);
    form.SetPassword(QStringLiteral("newpw"));
    form.SetConfirmation(QStringLiteral("NEWPW"));
    EXPECT_EQ(form.Validate(), 1);
    EXPECT_EQ(user.GetName(), QStringLiteral("Pat"));
    EXPECT_EQ(user.GetTypedPassword(), QStringLiteral("newpw"));
}

} // namespace
