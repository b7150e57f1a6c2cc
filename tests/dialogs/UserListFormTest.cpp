// The rules of the User List: the buttons of each kind of row, Add, Edit, Delete with its ownership
// checks, Reset Login, and Refresh saving to (or reloading from) the administration database.
#include "dialogs/UserListForm.h"

#include "dialogs/EditUserForm.h"
#include "model/RecordLists.h"
#include "model/UserInfo.h"
#include "platform/Paths.h"
#include "system/BankSystem.h"
#include "tests/support/datafolder/SystemTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <deque>
#include <optional>

namespace system_testing {
namespace {

using platform::IDNO;
using platform::IDYES;

// What the Edit User dialog is given: the fields typed, or Cancel.
struct Typed {
    // The fields are passed as typed, and the dialog's own rules decide what is kept; for example,
    // " Kim " is saved as "Kim".
    QString name;
    QString password;
    QString confirmation;
};

// Adds two accounts on top of the Administrator. The edits queue feeds one entry to each Edit User
// dialog the form opens, so a test must queue exactly as many entries as its Add and Edit calls
// reach the dialog.
class UserListFormTest : public BankSystemTest {
protected:
    void SetUp() override {
        BankSystemTest::SetUp();
        // The ids are kept so tests can query the ADMIN table and the account folders directly.
        pat = AddUser(QStringLiteral("Pat"), QStringLiteral("pw-pat"));
        lee = AddUser(QStringLiteral("Lee"), QStringLiteral("pw-lee"));
    }

    // Logs the Administrator in and opens the form on the system object's list, as the opener does.
    void Open() {
        // Id 0 is the Administrator, which the tests expect to stay the current user even after a
        // reload.
        ASSERT_EQ(LogIn(0), 1);
        form.SetUserList(system->GetUserList());
        form.SetDataFolder(system->GetDataFolder());
        form.SetMainDatabase(system->GetMainDatabase());
        form.SetBankSystem(system.get());
        // Stands in for the modal dialog. It pops one queued entry, where nullopt means Cancel,
        // then drives a real CEditUserForm with the typed fields so its duplicate-name and
        // confirmation checks apply. Validate() == 1 maps to IDOK.
        form.SetEditUserRunner([this](CUserInfo& user, const CUserArray* users, bool newUser) {
            // An empty queue means a test opened more dialogs than it scripted; the test fails and
            // the form gets Cancel.
            EXPECT_FALSE(edits.empty());
            if (edits.empty())
                return platform::IDCANCEL;
            const std::optional<Typed> typed = edits.front();
            edits.pop_front();
            if (!typed)
                return platform::IDCANCEL;
            CEditUserForm edit;
            edit.SetUser(&user);
            edit.SetUserList(users);
            edit.SetNewUser(newUser);
            // For an existing user, an empty typed name skips SetName so the dialog keeps the
            // current name; a new user always gets the typed name.
            if (newUser || !typed->name.isEmpty())
                edit.SetName(typed->name);
            edit.SetPassword(typed->password);
            edit.SetConfirmation(typed->confirmation);
            // A refusal inside Validate shows its own prompt and then counts as Cancel, so the
            // form must put the row back.
            return edit.Validate() == 1 ? platform::IDOK : platform::IDCANCEL;
        });
        form.FillRows();
    }

    // Returns -1 when no row has exactly that name; Select(-1) is how the tests clear the
    // selection.
    int RowOf(const QString& name) const {
        for (int row = 0; row < form.GetRowCount(); ++row)
            if (form.GetRowUser(row)->GetName() == name)
                return row;
        return -1;
    }
    QStringList Names() const {
        QStringList names;
        for (int row = 0; row < form.GetRowCount(); ++row)
            names << form.GetRowUser(row)->GetName();
        return names;
    }
    // Reads the administration file in the data folder, not the in-memory list, so it sees only
    // what Refresh saved.
    int AdminRows() { return Scalar(AdminFile(data), QStringLiteral("select count(*) from ADMIN")).toInt(); }
    // Tests compare the result with an empty QString for an id that has no row, as after a saved
    // delete.
    QString StoredName(int id) {
        return Scalar(AdminFile(data), QStringLiteral("select name from ADMIN where userid = ?1"), {id})
            .toString();
    }
    // A non-empty login signature is what makes a row show as logged in; tests call this before
    // Open.
    void MarkLoggedIn(int id) {
        Execute(AdminFile(data),
                QStringLiteral("UPDATE ADMIN SET csSignatureLogin = 'Lee - 01/02/26 10:00:00' "
                               "WHERE userid = ?1"),
                {id});
    }
    QString UserFolder(int id) { return data.FilePath(UserFolderOf(id)); }

    CUserListForm form;
    // Consumed front first, one entry per dialog; nullopt stands for Cancel.
    std::deque<std::optional<Typed>> edits;
    int pat = 0;
    int lee = 0;
};

// Rows are sorted by name. The Administrator can only be edited, a logged-in account can only be
// reset, and a plain account can be edited and deleted.
TEST_F(UserListFormTest, RowsAreSortedAndEachKindOfRowOffersItsButtons) {
    MarkLoggedIn(lee);
    Open();
    EXPECT_EQ(Names(),
              (QStringList{QStringLiteral("Administrator"), QStringLiteral("Lee"), QStringLiteral("Pat")}));
    // Column 3 is the login status, which is empty for an account not logged in.
    EXPECT_EQ(form.GetRowTexts(RowOf(QStringLiteral("Lee"))).at(3), CUserListForm::kLoggedInStatus);
    EXPECT_EQ(form.GetRowTexts(RowOf(QStringLiteral("Pat"))).at(3), QString());

    struct Expected {
        QString name;
        bool edit, remove, reset;
    };
    for (const Expected& row : {Expected{QStringLiteral("Administrator"), true, false, false},
                                Expected{QStringLiteral("Lee"), false, false, true},
                                Expected{QStringLiteral("Pat"), true, true, false}}) {
        form.Select(RowOf(row.name));
        EXPECT_EQ(form.CanEdit(), row.edit) << qPrintable(row.name);
        EXPECT_EQ(form.CanDelete(), row.remove) << qPrintable(row.name);
        EXPECT_EQ(form.CanResetLogin(), row.reset) << qPrintable(row.name);
    }
    // With no selection every action is off, and Edit reports kNothingSelected without setting the
    // change flag.
    form.Select(-1);
    EXPECT_FALSE(form.CanEdit() || form.CanDelete() || form.CanResetLogin());
    EXPECT_EQ(form.Edit(), CUserListForm::kNothingSelected);
    EXPECT_FALSE(form.IsChanged());
}

TEST_F(UserListFormTest, TheAdministratorCanBeEditedButNotDeletedOrReset) {
    Open();
    form.Select(RowOf(QStringLiteral("Administrator")));
    EXPECT_EQ(form.Delete(), CUserListForm::kNotAllowed);
    EXPECT_EQ(form.ResetLogin(), CUserListForm::kNotAllowed);
    // The empty name keeps the Administrator's name; the confirmation differs only in case, is
    // accepted, and no prompt appears.
    edits.push_back(Typed{{}, QStringLiteral("new-admin"), QStringLiteral("NEW-ADMIN")});
    EXPECT_EQ(form.Edit(), 1);
    EXPECT_TRUE(form.IsChanged());
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST_F(UserListFormTest, AnAccountAddedAndDeletedBeforeSavingLeavesNoTrace) {
    Open();
    // Counted from the file before Add, to show that the saved table ends unchanged.
    const int rowsBefore = AdminRows();
    edits.push_back(Typed{QStringLiteral("Kim"), QStringLiteral("pw-kim"), QStringLiteral("pw-kim")});
    EXPECT_EQ(form.Add(), 1);
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("Administrator"), QStringLiteral("Kim"),
                                    QStringLiteral("Lee"), QStringLiteral("Pat")}));
    form.Select(RowOf(QStringLiteral("Kim")));
    fakes.prompt.ExpectYesNo(IDYES);
    // The unsaved account is removed from the list outright, not just marked.
    EXPECT_EQ(form.Delete(), 1);
    EXPECT_EQ(system->GetUserList()->FindByName(QStringLiteral("Kim")), nullptr);
    // The row now at the deleted one's place is selected.
    EXPECT_EQ(form.GetSelectedRow(), RowOf(QStringLiteral("Lee")));

    fakes.prompt.ExpectYesNo(IDYES);
    // IDYES to the save question saves. There is nothing to write, yet IsChanged stays true so the
    // opener reloads, while the save clears HasUnsavedChanges.
    EXPECT_EQ(form.Refresh(), 1);
    // Only two prompts appear, since an account never saved has no folder to check.
    EXPECT_EQ(fakes.prompt.Texts(),
              (QStringList{CUserListForm::kDeleteQuestion, CUserListForm::kSaveQuestion}));
    EXPECT_EQ(AdminRows(), rowsBefore);
    EXPECT_TRUE(form.IsChanged());
    EXPECT_FALSE(form.HasUnsavedChanges());
}

TEST_F(UserListFormTest, AnAddedAccountIsSavedWithAFolderAndCanLogIn) {
    Open();
    edits.push_back(Typed{QStringLiteral(" Kim "), QStringLiteral("pw-kim"), QStringLiteral("PW-KIM")});
    fakes.prompt.ExpectOk(); // the name is trimmed
    EXPECT_EQ(form.Add(), 1);
    // Cancel adds nothing.
    edits.push_back(std::nullopt);
    // Cancel gives kDeclined, and the row count stays at four: three accounts plus the added one.
    EXPECT_EQ(form.Add(), CUserListForm::kDeclined);
    EXPECT_EQ(form.GetRowCount(), 4);

    fakes.prompt.ExpectYesNo(IDYES);
    // Saving creates the ADMIN row, the account folder and its settings file.
    ASSERT_EQ(form.Refresh(), 1);
    CUserInfo* kim = system->GetUserList()->FindByName(QStringLiteral("Kim"));
    ASSERT_NE(kim, nullptr);
    EXPECT_EQ(StoredName(kim->GetUserId()), QStringLiteral("Kim"));
    EXPECT_TRUE(QFileInfo(UserFolder(kim->GetUserId())).isDir());
    EXPECT_TRUE(QFileInfo::exists(UserSettingsFile(kim->GetUserId())));
    // A lower-case name and a mixed-case password still match the saved account, so both
    // comparisons ignore case.
    CUserInfo typed;
    typed.SetName(QStringLiteral("kim"));
    typed.SetTypedPassword(QStringLiteral("Pw-Kim"));
    EXPECT_TRUE(system->GetUserList()->HasSamePassword(typed));
    // The reload keeps the Administrator as the current user.
    ASSERT_NE(system->GetCurrentUser(), nullptr);
    EXPECT_EQ(system->GetCurrentUser()->GetUserId(), 0);
}

TEST_F(UserListFormTest, EditCancelledPutsNameAndMarkBackAndRefreshWithoutSavingDropsEdits) {
    Open();
    form.Select(RowOf(QStringLiteral("Pat")));
    CUserInfo* user = form.GetRowUser(form.GetSelectedRow());
    edits.push_back(std::nullopt);
    EXPECT_EQ(form.Edit(), CUserListForm::kDeclined);
    // Cancel also restores the modified mark: 0 when unchanged, 1 after an accepted edit.
    EXPECT_EQ(user->GetModified(), 0);
    EXPECT_FALSE(form.IsChanged());

    // A rename to another account's name is refused inside the dialog, which the user then cancels.
    edits.push_back(Typed{QStringLiteral("LEE"), {}, {}});
    // The duplicate name is refused by an OK prompt from Validate; the runner then cancels, and
    // the row keeps its name.
    fakes.prompt.ExpectOk();
    EXPECT_EQ(form.Edit(), CUserListForm::kDeclined);
    EXPECT_EQ(user->GetName(), QStringLiteral("Pat"));

    edits.push_back(Typed{QStringLiteral("Patricia"), {}, {}});
    EXPECT_EQ(form.Edit(), 1);
    EXPECT_EQ(form.GetRowTexts(form.GetSelectedRow()).at(0), QStringLiteral("Patricia"));
    EXPECT_EQ(user->GetModified(), 1);

    // No to the save question drops the edits: the table keeps the old name, the list is reloaded
    // with the old row, and Refresh still returns 1.
    fakes.prompt.ExpectYesNo(IDNO);
    EXPECT_EQ(form.Refresh(), 1);
    EXPECT_EQ(StoredName(pat), QStringLiteral("Pat"));
    EXPECT_EQ(RowOf(QStringLiteral("Pat")) >= 0, true);
    EXPECT_TRUE(form.IsChanged()); // the opener reloads after a Cancel
}

TEST_F(UserListFormTest, AnEditedNameIsSavedAndAnEmptyPasswordKeepsTheOldOne) {
    Open();
    form.Select(RowOf(QStringLiteral("Pat")));
    // An empty password and confirmation leave the stored password as it was.
    edits.push_back(Typed{QStringLiteral("Patricia"), {}, {}});
    ASSERT_EQ(form.Edit(), 1);
    fakes.prompt.ExpectYesNo(IDYES);
    ASSERT_EQ(form.Refresh(), 1);
    EXPECT_EQ(StoredName(pat), QStringLiteral("Patricia"));
    CUserInfo typed;
    typed.SetName(QStringLiteral("Patricia"));
    typed.SetTypedPassword(QStringLiteral("pw-pat"));
    EXPECT_TRUE(system->GetUserList()->HasSamePassword(typed));
}

TEST_F(UserListFormTest, ResetLoginThenSaveLetsTheAccountBeEditedAndDeleted) {
    MarkLoggedIn(lee);
    Open();
    form.Select(RowOf(QStringLiteral("Lee")));
    // No to the reset question gives kDeclined and leaves the change flag clear.
    fakes.prompt.ExpectYesNo(IDNO);
    EXPECT_EQ(form.ResetLogin(), CUserListForm::kDeclined);
    EXPECT_FALSE(form.IsChanged());
    fakes.prompt.ExpectYesNo(IDYES);
    EXPECT_EQ(form.ResetLogin(), 1);
    // The status column clears at once, but the signature column is emptied only by the save.
    EXPECT_EQ(form.GetRowTexts(form.GetSelectedRow()).at(3), QString());

    fakes.prompt.ExpectYesNo(IDYES);
    ASSERT_EQ(form.Refresh(), 1);
    EXPECT_TRUE(
        Scalar(AdminFile(data), QStringLiteral("select csSignatureLogin from ADMIN where userid = ?1"), {lee})
            .toString()
            .isEmpty());
    // After the saved reset the account counts as logged out, so Edit and Delete become available.
    // Deleting it selects the row that moves into its place.
    form.Select(RowOf(QStringLiteral("Lee")));
    EXPECT_TRUE(form.CanEdit());
    EXPECT_TRUE(form.CanDelete());
    fakes.prompt.ExpectYesNo(IDYES);
    EXPECT_EQ(form.Delete(), 1);
    EXPECT_EQ(form.GetSelectedRow(), RowOf(QStringLiteral("Pat")));
}

// What the deleted account's folder or instructions still hold, and the refusal it gets.
struct OwnershipCase {
    // Used as the generated test name.
    const char* label;
    QStringList files; // in the account's folder ("sub/" a folder)
    int instructions;  // owned in the main database
    // 1 when the deletion goes ahead, otherwise the refusal code Delete returns.
    int expected;
    QString message; // %1 the name
};

class UserListDeleteTest : public UserListFormTest, public ::testing::WithParamInterface<OwnershipCase> {};

// Fills the account folder and its instruction count. Delete should then ask when only the
// settings file exists, or refuse with one OK message otherwise.
TEST_P(UserListDeleteTest, OwnedThingsKeepTheAccount) {
    const OwnershipCase& c = GetParam();
    const QString folder = UserFolder(pat);
    for (const QString& file : c.files) {
        // A trailing slash makes a subfolder; anything else makes an empty file.
        if (file.endsWith(u'/'))
            ASSERT_TRUE(QDir(folder).mkdir(file.chopped(1)));
        else
            ASSERT_TRUE(QFile(folder + u'/' + file).open(QIODevice::WriteOnly));
    }
    for (int i = 0; i < c.instructions; ++i)
        AddInstruction(QStringLiteral("Instruction %1").arg(i), pat);
    Open();
    form.Select(RowOf(QStringLiteral("Pat")));
    // A deletion that goes ahead shows a yes/no question; a refusal shows only an OK message.
    if (c.expected == 1)
        fakes.prompt.ExpectYesNo(IDYES);
    else
        fakes.prompt.ExpectOk();

    EXPECT_EQ(form.Delete(), c.expected);

    const QString message =
        c.expected == 1 ? CUserListForm::kDeleteQuestion : c.message.arg(QStringLiteral("Pat"));
    EXPECT_EQ(fakes.prompt.Texts(), QStringList{message});
    // On refusal the selection stays on the account; on success it moves to another row.
    EXPECT_EQ(form.GetRowUser(form.GetSelectedRow())->GetName() == QStringLiteral("Pat"), c.expected != 1);
    if (c.expected != 1)
        return;
    // Saved: the row, the settings file and the folder are gone.
    fakes.prompt.ExpectYesNo(IDYES);
    ASSERT_EQ(form.Refresh(), 1);
    EXPECT_EQ(StoredName(pat), QString());
    EXPECT_FALSE(QFileInfo::exists(folder));
}

// Each case fills %2 with the kinds found and leaves %1, which the test then fills with the
// account name.
const QString kOwnsFiles =
    QStringLiteral("The selected user \"%1\" still owns %2 file(s).\nUnable to delete the selected user.");
const QString kOwnsMisc = QStringLiteral(
    "The selected user \"%1\" still owns misc. files or directories.\nUnable to delete the selected user.");

// Lower-case and upper-case file names are both counted, and two files list both kinds in a fixed
// order. A plain file or a subfolder gives the misc refusal, and instructions are counted from the
// main database.
INSTANTIATE_TEST_SUITE_P(
    Checks, UserListDeleteTest,
    ::testing::Values(
        OwnershipCase{"SettingsFileOnly", {}, 0, 1, {}},
        OwnershipCase{"ItemBank",
                      {QStringLiteral("i0000001.mdb")},
                      0,
                      CUserListForm::kOwnsFiles,
                      kOwnsFiles.arg(QStringLiteral("%1"), QStringLiteral("Item Bank"))},
        OwnershipCase{"Test",
                      {QStringLiteral("T0000001.MDB")},
                      0,
                      CUserListForm::kOwnsFiles,
                      kOwnsFiles.arg(QStringLiteral("%1"), QStringLiteral("Test"))},
        OwnershipCase{"Both",
                      {QStringLiteral("T0000001.MDB"), QStringLiteral("I0000002.MDB")},
                      0,
                      CUserListForm::kOwnsFiles,
                      kOwnsFiles.arg(QStringLiteral("%1"), QStringLiteral("Item Bank and Test"))},
        OwnershipCase{
            "OtherFile", {QStringLiteral("notes.txt")}, 0, CUserListForm::kOwnsMiscFiles, kOwnsMisc},
        OwnershipCase{"SubFolder", {QStringLiteral("Images/")}, 0, CUserListForm::kOwnsMiscFiles, kOwnsMisc},
        OwnershipCase{
            "Instructions",
            {},
            2,
            CUserListForm::kOwnsInstructions,
            QStringLiteral("The selected user \"%1\" still owns 2 instruction(s).\nUnable to delete "
                           "the selected user.")}),
    [](const ::testing::TestParamInfo<OwnershipCase>& info) { return std::string(info.param.label); });

// The account folder is replaced by a link to an outside folder holding a file. Delete must refuse
// with kLinkedFolder and leave that file in place.
TEST_F(UserListFormTest, AFolderThatIsALinkIsNotLookedIntoAndKeepsTheAccount) {
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile(elsewhere.filePath(QStringLiteral("precious.txt"))).open(QIODevice::WriteOnly));
    const QString folder = UserFolder(pat);
    // The settings file goes first, because rmdir removes only an empty folder.
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/ExambryWIN.ini")));
    ASSERT_TRUE(QDir().rmdir(folder));
    ASSERT_TRUE(QFile::link(elsewhere.path(), folder));
    Open();
    form.Select(RowOf(QStringLiteral("Pat")));
    fakes.prompt.ExpectOk();
    EXPECT_EQ(form.Delete(), CUserListForm::kLinkedFolder);
    EXPECT_EQ(fakes.prompt.Texts(),
              QStringList{platform::LinkedFolderMessage(system->GetDataFolder() + UserFolderOf(pat))});
    EXPECT_TRUE(QFileInfo::exists(elsewhere.filePath(QStringLiteral("precious.txt"))));
    EXPECT_EQ(form.GetRowUser(form.GetSelectedRow())->GetUserId(), pat);
}

TEST_F(UserListFormTest, DeletingTheLastRowSelectsTheNewLastRow) {
    Open();
    form.Select(RowOf(QStringLiteral("Pat")));
    // The account sorts last, so this checks that the selection falls back to the new last row.
    ASSERT_EQ(form.GetSelectedRow(), form.GetRowCount() - 1);
    fakes.prompt.ExpectYesNo(IDYES);
    EXPECT_EQ(form.Delete(), 1);
    EXPECT_EQ(form.GetSelectedRow(), RowOf(QStringLiteral("Lee")));
    // Until a save, deletion only marks the user as deleted in the list.
    EXPECT_EQ(system->GetUserList()->FindById(pat)->GetDeleted(), 1);
    // Declining the question changes nothing.
    fakes.prompt.ExpectYesNo(IDNO);
    EXPECT_EQ(form.Delete(), CUserListForm::kDeclined);
    // Two rows remain: the deleted account's row has left the form.
    EXPECT_EQ(form.GetRowCount(), 2);
}

} // namespace
} // namespace system_testing
