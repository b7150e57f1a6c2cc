// Item-bank backup files: made from an open item bank, taken only by their owner or with their
// password, added back as a new item bank and put in the place of the user's item bank.
#include "database/MidItemBank.h"
#include "model/ItemBank.h"
#include "model/PasswordHash.h"
#include "model/RecordLists.h"
#include "model/UserInfo.h"
#include "platform/Files.h"
#include "tests/support/Interruption.h"
#include "tests/support/TestFiles.h"
#include "tests/support/datafolder/SystemTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using system_testing::BankSystemTest;
using system_testing::MainFile;

// Pat's item bank "Biology" (objective "Cells", two questions), open in the data system.
class ItemBankBackupTest : public BankSystemTest {
protected:
    void SetUp() override {
        BankSystemTest::SetUp();
        // The backup target lives inside this temporary folder, so the fixture stops here if the
        // folder could not be made.
        ASSERT_TRUE(out.isValid());
        pat = AddUser(QStringLiteral("Pat"));
        lee = AddUser(QStringLiteral("Lee"));
        biology = AddItemBank(QStringLiteral("Biology"), pat);
        cells = AddObjective(biology, QStringLiteral("Cells"));
        AddQuestion(biology, cells, 1, QStringLiteral("Nucleus"));
        AddQuestion(biology, cells, 2, QStringLiteral("Membrane"));
        // Pat is logged in before the item bank is opened, so every test starts with Pat as the
        // current user and Biology already open; 1 is the success result throughout these calls.
        ASSERT_EQ(LogIn(pat), 1);
        ASSERT_EQ(system->OpenItemBank(Bank(biology), false), 1);
        // Only a path is set here; no file exists at the target until a test writes one.
        target = out.filePath(QStringLiteral("Biology.bkp"));
    }

    // Reads only the item-bank record stored inside the backup at the target, such as its owner
    // name and password field. EXPECT is used instead of ASSERT, so a failed read still returns
    // the empty record.
    std::unique_ptr<CItemBank> BackupInfo() {
        auto info = std::make_unique<CItemBank>();
        EXPECT_EQ(CMidItemBank().ReadItemBankInfoFromFile(target, *info), 1);
        return info;
    }

    // Names are sorted before they are joined, so two questions always read "Membrane,Nucleus"
    // whatever order they were stored in.
    QString Questions(const QString& file) {
        return Scalar(file, QStringLiteral("select group_concat(ques_name, ',') from (select ques_name from "
                                           "QUESTIONLINK order by ques_name)"))
            .toString();
    }

    QTemporaryDir out;
    QString target;
    int pat = 0;
    int lee = 0;
    int biology = 0;
    int cells = 0;
};

TEST_F(ItemBankBackupTest, AnOpenItemBankIsCopiedWithItsOwnerAndTheWorkingFolderStays) {
    const QString workingFolder = QDir::currentPath();
    {
        QFile earlier(target);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("an earlier backup");
    }
    ASSERT_EQ(system->BackupItemBank(Bank(biology), target, QString()), 1);
    EXPECT_EQ(QDir::currentPath(), workingFolder);
    // An "ok" integrity check shows that the target now holds a whole database and not the earlier
    // bytes.
    EXPECT_EQ(Scalar(target, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(Questions(target), QStringLiteral("Membrane,Nucleus"));
    const auto info = BackupInfo();
    EXPECT_EQ(info->GetPrimaryLoginName(), QStringLiteral("Pat"));
    EXPECT_TRUE(info->GetPassword().isEmpty());
    // The duplication date is checked twice: once on the record in memory and once in the IBINFO
    // row of the item bank's own file.
    EXPECT_FALSE(Bank(biology)->GetDateLastDuplicated().isEmpty());
    EXPECT_FALSE(
        Scalar(ItemBankFile(biology), QStringLiteral("select csDateLastDuplicated from IBINFO")).isNull())
        << "the item bank records the backup";
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList{QStringLiteral("Biology.bkp")})
        << "nothing is left beside the backup";
    // Pat is logged in and owns a backup without a password, so access is granted at once.
    EXPECT_EQ(system->CheckItemBankBackupAccess(*info), 1);
}

TEST_F(ItemBankBackupTest, AMissingItemBankFileMakesNoBackupAndChangesNoDate) {
    ASSERT_EQ(system->CloseItemBank(Bank(biology)), 1);
    ASSERT_TRUE(QFile::remove(ItemBankFile(biology)));
    // Two message boxes are expected. The first one names the missing file, and the last one is
    // the generic failure text.
    fakes.prompt.ExpectOk();
    fakes.prompt.ExpectOk();
    EXPECT_NE(system->BackupItemBank(Bank(biology), target, QString()), 1);
    EXPECT_TRUE(fakes.prompt.Texts().first().startsWith(QStringLiteral("The file ")));
    EXPECT_EQ(LastBox(), CBankSystem::kGenericFailureMessage);
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(Bank(biology)->GetDateLastDuplicated().isEmpty());
}

// A backup killed before it was marked, or whose date stamp is refused, leaves no unprotected copy
// under the backup's name, and an earlier backup of that name stays as it was.
TEST_F(ItemBankBackupTest, ABackupThatDoesNotFinishLeavesNoUnmarkedCopy) {
    ASSERT_TRUE(testing_support::WriteFileBytes(target, "an earlier backup"));
    // The backup is stopped at the named point, after the copy is made but before it is marked,
    // and is given a password.
    ASSERT_TRUE(testing_support::RunKilledAt("item-bank-backup-copied", [&] {
        system->BackupItemBank(Bank(biology), target, QStringLiteral("secret"));
    }));
    EXPECT_EQ(testing_support::ReadFileBytes(target), QByteArray("an earlier backup"));

    const QStringList filesBefore = QDir(out.path()).entryList(QDir::Files);
    // This trigger makes every update of MAIN in the data folder's main file abort, so writing the
    // backup date stamp fails.
    Execute(MainFile(data),
            QStringLiteral(
                "CREATE TRIGGER refuse BEFORE UPDATE ON MAIN BEGIN SELECT RAISE(ABORT, 'read-only'); END"));
    fakes.prompt.AllowOkBoxes();
    EXPECT_NE(system->BackupItemBank(Bank(biology), target, QStringLiteral("secret")), 1);
    EXPECT_EQ(testing_support::ReadFileBytes(target), QByteArray("an earlier backup"));
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), filesBefore) << "the copy made aside is removed";
}

// Who may take a backup: its owner by login name (any letter case), or anyone with its password,
// which is stored only as its hash and compared ignoring letter case.
TEST_F(ItemBankBackupTest, ABackupIsTakenByItsOwnerOrWithItsPassword) {
    // The password holds a space. The cases below show that letter case is ignored but spaces are
    // not.
    ASSERT_EQ(system->BackupItemBank(Bank(biology), target, QStringLiteral("Se cret")), 1);
    const auto info = BackupInfo();
    ASSERT_TRUE(password::IsPasswordHash(info->GetPassword())) << info->GetPassword().toStdString();
    // Once a backup has a password, the password is asked for even though its owner is the one
    // logged in.
    EXPECT_EQ(system->CheckItemBankBackupAccess(*info), CBankSystem::kBackupPasswordAsked);
    struct Case {
        const char* typed;
        bool accepted;
    };
    // Accepted are "Se cret" in any letter case. Refused are "Secret" with the space removed, an
    // empty entry, and "Se cret " with a trailing space.
    for (const Case& c : {Case{"Se cret", true}, Case{"SE CRET", true}, Case{"se cret", true},
                          Case{"Secret", false}, Case{"", false}, Case{"Se cret ", false}}) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(CBankSystem::CheckBackupPassword(QString::fromUtf8(c.typed), info->GetPassword()),
                  c.accepted);
    }

    // A second backup without a password overwrites the protected one at the same target.
    ASSERT_EQ(system->BackupItemBank(Bank(biology), target, QString()), 1);
    const auto byOwner = BackupInfo();
    for (const char* owner : {"Pat", "PAT"}) {
        byOwner->SetPrimaryLoginName(QString::fromUtf8(owner));
        EXPECT_EQ(system->CheckItemBankBackupAccess(*byOwner), 1) << owner;
    }
    // Lee is not the owner and there is no password, so access is refused and a box explains why.
    byOwner->SetPrimaryLoginName(QStringLiteral("Lee"));
    fakes.prompt.ExpectOk();
    EXPECT_EQ(system->CheckItemBankBackupAccess(*byOwner), CBankSystem::kNoBackupAccess);
    EXPECT_TRUE(
        LastBox().startsWith(QStringLiteral("You have no access right to add the selected item bank.")));
    // The extension check ignores letter case but needs ".bkp" at the very end of the path.
    EXPECT_TRUE(CBankSystem::IsItemBankBackupPath(QStringLiteral("x.BkP")));
    EXPECT_FALSE(CBankSystem::IsItemBankBackupPath(QStringLiteral("x.bkp.txt")));
}

TEST_F(ItemBankBackupTest, ABackupAddedTwiceGivesTwoItemBanksOfEqualQuestions) {
    ASSERT_EQ(system->BackupItemBank(Bank(biology), target, QString()), 1);
    QStringList files;
    for (const char* name : {"Biology copy", "Biology again"}) {
        SCOPED_TRACE(name);
        const auto info = BackupInfo();
        // The record is built from the backup's header. Its new name and file path are set before
        // the file is copied in.
        auto record = system->NewItemBankFromBackup(*info);
        record->SetName(QString::fromUtf8(name));
        ASSERT_EQ(system->AssignNewItemBankFile(*record), 1);
        EXPECT_TRUE(record->GetPath().startsWith(UserFolderOf(pat))) << record->GetPath().toStdString();
        CItemBank* added = nullptr;
        // The record is moved in, so its ownership passes to the system, and the added item bank
        // comes back through the out pointer.
        ASSERT_EQ(system->AddItemBankFromBackupFile(target, std::move(record), &added), 1);
        ASSERT_NE(added, nullptr);
        EXPECT_NE(added->GetId(), biology);
        EXPECT_EQ(added->GetPrimaryUserId(), pat);
        const QString file = ItemBankFile(added->GetId());
        files << file;
        EXPECT_EQ(Questions(file), QStringLiteral("Membrane,Nucleus"));
        EXPECT_EQ(Scalar(file, QStringLiteral("select bank_name from IBINFO")).toString(),
                  QString::fromUtf8(name));
        // The added item bank carries no password, because the backup was made without one.
        EXPECT_TRUE(
            Scalar(file, QStringLiteral("select passwordprotected from IBINFO")).toString().isEmpty());
        EXPECT_FALSE(Scalar(target, QStringLiteral("select csDateLastAdded from IBINFO")).isNull())
            << "the backup records the addition";
    }
    // Adding the same backup twice gives two separate files, so the second addition did not
    // overwrite the first.
    EXPECT_NE(files[0], files[1]);
}

TEST_F(ItemBankBackupTest, ReplacingPutsTheBackupInPlaceOnlyWhenNoOneHasTheItemBankOpen) {
    ASSERT_EQ(system->BackupItemBank(Bank(biology), target, QString()), 1);
    ASSERT_EQ(system->CloseItemBank(Bank(biology)), 1);
    // Membrane is deleted after the item bank is closed, so a successful replace must bring it
    // back from the backup.
    Execute(ItemBankFile(biology), QStringLiteral("DELETE FROM QUESTIONLINK WHERE ques_name = 'Membrane'"));
    const QString file = ItemBankFile(biology);
    const QByteArray before = testing_support::ReadFileBytes(file);
    const auto info = BackupInfo();
    fakes.prompt.AllowOkBoxes();
    {
        // Another workstation has the item bank open.
        platform::FileOpenMark held(file);
        ASSERT_TRUE(held.IsHeld());
        // While another holder keeps the open mark, the replace is refused and the file's bytes
        // stay exactly as before.
        EXPECT_EQ(system->ReplaceItemBankFromBackupFile(target, *info), CBankSystem::kItemBankInUse);
        EXPECT_EQ(testing_support::ReadFileBytes(file), before);
        EXPECT_EQ(LastBox(), CBankSystem::kGenericFailureMessage);
    }
    // The listing is taken after the mark is released, so it matches the folder as the replace
    // finds it.
    const auto files = QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files);
    ASSERT_EQ(system->ReplaceItemBankFromBackupFile(target, *info), 1);
    EXPECT_EQ(Questions(file), QStringLiteral("Membrane,Nucleus"));
    EXPECT_EQ(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files), files) << "nothing left beside it";
    // The replaced file still carries Biology's id, so the item bank opens again under the same
    // record.
    EXPECT_EQ(Scalar(file, QStringLiteral("select bank_index from IBINFO")).toInt(), biology)
        << "the item bank keeps its id";
    EXPECT_EQ(system->OpenItemBank(Bank(biology), false), 1);
}

} // namespace
