// The path remap of a data folder whose databases store full paths: users' folders, item-bank paths
// (main database and each item bank's own record) and test paths lose the root from their front.
#include "platform/Paths.h"
#include "tests/support/datafolder/OldestLayout.h"
#include "tests/support/datafolder/SystemTestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

namespace system_testing {
namespace {

class PathRemapTest : public BankSystemTest {
protected:
    // Two teachers with an item bank and a test each; their paths as this program stores them.
    void AddTwoTeachers() {
        for (const QString& name : {QStringLiteral("Ann"), QStringLiteral("Bob")}) {
            const int user = AddUser(name);
            const int bank = AddItemBank(name + QStringLiteral(" Bank"), user);
            AddObjective(bank, QStringLiteral("Chapter"));
            const int test = AddTest(name + QStringLiteral(" Quiz"), user);
            users << user;
            banks << bank;
            bankFiles << ItemBankFile(bank);
            relativePaths << UserFolderOf(user) << ItemBankPath(bank) << ItemBankPath(bank) << TestPath(test);
        }
        relativePaths.prepend(data.AdministratorFolder());
    }

    // Every stored path: the Administrator's folder, then for each teacher his folder, his item
    // bank's path in the main database and in its own record, his test's path.
    QStringList StoredPaths() {
        QStringList paths{
            Scalar(AdminFile(data), QStringLiteral("select userpath from ADMIN where userid = 0"))
                .toString()};
        for (qsizetype i = 0; i < users.size(); ++i) {
            paths << Scalar(AdminFile(data), QStringLiteral("select userpath from ADMIN where userid = ?1"),
                            {users[i]})
                         .toString();
            paths << ItemBankPath(banks[i]);
            paths << Scalar(bankFiles[i], QStringLiteral("select bank_path from IBINFO")).toString();
            paths << Scalar(TestListFile(data),
                            QStringLiteral("select test_path from TESTLIST where primary_userid = ?1"),
                            {users[i]})
                         .toString();
        }
        return paths;
    }

    QList<int> users;
    QList<int> banks;
    QStringList bankFiles;
    QStringList relativePaths;
};

TEST_F(PathRemapTest, FullPathsBecomeRelativeAndASecondRunChangesNothing) {
    AddTwoTeachers();
    testing_support::MakeOldestLayout(data, data.Folder());
    for (const QString& path : StoredPaths())
        ASSERT_TRUE(path.startsWith(data.Folder())) << path.toStdString();
    ASSERT_EQ(system->OpenAdminDatabase(data.Folder()), 1);

    ASSERT_EQ(system->RemapUserPaths(data.Folder(), data.Folder()), 1);
    EXPECT_EQ(StoredPaths(), relativePaths);
    EXPECT_EQ(fakes.progress.texts,
              (QStringList{QStringLiteral("Remapping all users' paths in Admin Database..."),
                           QStringLiteral("Remapping all users' paths in Main Database..."),
                           QStringLiteral("Remapping the user's path in item bank '%1'...")
                               .arg(data.Folder() + relativePaths[3] + QStringLiteral(".MDB")),
                           QStringLiteral("Remapping the user's path in item bank '%1'...")
                               .arg(data.Folder() + relativePaths[7] + QStringLiteral(".MDB")),
                           QStringLiteral("Remapping all users' paths in the Test List Database...")}));
    EXPECT_EQ(system->GetAdminDatabase(), nullptr) << "the file is not held open";

    ASSERT_EQ(system->RemapUserPaths(data.Folder(), data.Folder()), 1);
    EXPECT_EQ(StoredPaths(), relativePaths);
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST_F(PathRemapTest, OnlyALeadingRootIsRemoved) {
    // Stored test paths, and what the remap with the root leaves of them.
    const QString root = data.Folder();
    const QFileInfo folder(platform::StripSeparator(root));
    const QString folderName = folder.fileName();
    const QString parent = folder.path();
    const struct Case {
        QString stored;
        QString remapped;
    } cases[] = {
        {root + QStringLiteral("U0000009\\T1"), QStringLiteral("U0000009\\T1")},
        {platform::ToStoredPath(root) + QStringLiteral("U0000009\\T2"), QStringLiteral("U0000009\\T2")},
        {root.toUpper() + QStringLiteral("U0000009\\T3"), QStringLiteral("U0000009\\T3")},
        {QStringLiteral("U0000009\\T4"), QStringLiteral("U0000009\\T4")},
        {QStringLiteral("Copy\\") + root + QStringLiteral("T5"),
         QStringLiteral("Copy\\") + root + QStringLiteral("T5")},
        {QStringLiteral("C:\\Exambry\\U0000009\\T6"), QStringLiteral("C:\\Exambry\\U0000009\\T6")},
        // The root is a whole folder: a sibling whose name begins like it stays.
        {platform::StripSeparator(root) + QStringLiteral("-old/T7"),
         platform::StripSeparator(root) + QStringLiteral("-old/T7")},
        // A path that climbs out of the folder again keeps its full form, with either separator,
        // also when it comes back in; one with a folder named only like ".." is made relative.
        {root + QStringLiteral("..\\Other\\T8"), root + QStringLiteral("..\\Other\\T8")},
        {root + QStringLiteral("U0000009/../../Other/T9"), root + QStringLiteral("U0000009/../../Other/T9")},
        {root + QStringLiteral("U0000009\\..\\T10"), root + QStringLiteral("U0000009\\..\\T10")},
        {root + QStringLiteral("../") + folderName + QStringLiteral("/T11"),
         root + QStringLiteral("../") + folderName + QStringLiteral("/T11")},
        {root + QStringLiteral("...\\U..\\..T12"), QStringLiteral("...\\U..\\..T12")},
        // A path that reaches the folder through ".." before it does not begin with it: it stays.
        {parent + QStringLiteral("/U0000009/../") + folderName + QStringLiteral("/T13"),
         parent + QStringLiteral("/U0000009/../") + folderName + QStringLiteral("/T13")},
    };
    int index = 100;
    for (const Case& c : cases)
        Execute(
            TestListFile(data),
            QStringLiteral("INSERT INTO TESTLIST (test_name, test_path, test_index) VALUES ('T', ?1, ?2)"),
            {c.stored, index++});

    for (int run = 1; run <= 2; ++run) {
        ASSERT_EQ(system->RemapTestListPaths(data.Folder(), root), 1);
        index = 100;
        for (const Case& c : cases)
            EXPECT_EQ(Scalar(TestListFile(data),
                             QStringLiteral("select test_path from TESTLIST where test_index = ?1"),
                             {index++})
                          .toString(),
                      c.remapped)
                << "run " << run << ": " << c.stored.toStdString();
    }
}

TEST_F(PathRemapTest, ARootReachedThroughALinkIsAlsoRemovedByItsRealPath) {
    // The settings name the data folder through a link; the older release stored its real path.
    QTemporaryDir links;
    const QString linked = links.filePath(QStringLiteral("exambry"));
    ASSERT_TRUE(QFile::link(platform::StripSeparator(data.Folder()), linked));
    const QString real = QFileInfo(data.Folder()).canonicalFilePath() + QStringLiteral("/");
    Execute(TestListFile(data),
            QStringLiteral(
                "INSERT INTO TESTLIST (test_name, test_path, test_index) VALUES ('T', ?1, 1), ('T', ?2, 2)"),
            {real + QStringLiteral("U0000009\\T1"), linked + QStringLiteral("/U0000009\\T2")});

    ASSERT_EQ(system->RemapTestListPaths(data.Folder(), linked + QStringLiteral("/")), 1);

    for (int index : {1, 2})
        EXPECT_EQ(Scalar(TestListFile(data),
                         QStringLiteral("select test_path from TESTLIST where test_index = ?1"), {index})
                      .toString(),
                  QStringLiteral("U0000009\\T%1").arg(index));
}

TEST_F(PathRemapTest, APathThroughALinkToTheFolderStaysFull) {
    // The settings name the data folder itself; a stored path reaches it through a link, so it
    // does not begin with the folder and is kept as it is.
    QTemporaryDir links;
    const QString linked = links.filePath(QStringLiteral("exambry"));
    ASSERT_TRUE(QFile::link(platform::StripSeparator(data.Folder()), linked));
    const QString stored = linked + QStringLiteral("/U0000009\\T1");
    Execute(TestListFile(data),
            QStringLiteral("INSERT INTO TESTLIST (test_name, test_path, test_index) VALUES ('T', ?1, 1)"),
            {stored});

    ASSERT_EQ(system->RemapTestListPaths(data.Folder(), data.Folder()), 1);

    EXPECT_EQ(
        Scalar(TestListFile(data), QStringLiteral("select test_path from TESTLIST where test_index = 1"))
            .toString(),
        stored);
}

TEST_F(PathRemapTest, AnItemBankThatCannotBeRemappedStopsTheRemapAndKeepsTheOnesBefore) {
    AddTwoTeachers();
    testing_support::MakeOldestLayout(data, data.Folder());
    ASSERT_TRUE(QFile::remove(bankFiles[1]));
    ASSERT_EQ(system->OpenAdminDatabase(data.Folder()), 1);
    fakes.prompt.AllowOkBoxes(); // the database layer names the file it could not open first

    EXPECT_NE(system->RemapUserPaths(data.Folder(), data.Folder()), 1);

    EXPECT_EQ(LastBox(),
              QStringLiteral("Error remapping the user's path in item bank 'Bob Bank'\n%1.\nPlease "
                             "verify and try again.")
                  .arg(data.Folder() + relativePaths[7] + QStringLiteral(".MDB")));
    EXPECT_EQ(Scalar(bankFiles[0], QStringLiteral("select bank_path from IBINFO")).toString(),
              relativePaths[3]);
    // The test list comes after the item banks and keeps its full paths.
    EXPECT_TRUE(Scalar(TestListFile(data),
                       QStringLiteral("select test_path from TESTLIST where primary_userid = ?1"), {users[0]})
                    .toString()
                    .startsWith(data.Folder()));
}

TEST_F(PathRemapTest, AMainDatabaseWithoutItemBanksIsRemappedWithoutOpeningAnyItemBank) {
    ASSERT_EQ(system->OpenAdminDatabase(data.Folder()), 1);
    EXPECT_EQ(system->RemapItemBankPaths(data.Folder(), data.Folder()), 1);
    EXPECT_TRUE(fakes.progress.texts.isEmpty());
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST_F(PathRemapTest, AMissingSystemDatabaseFailsItsStep) {
    const struct Case {
        const char* file;
        int (CBankSystem::*remap)(const QString&, const QString&);
        // The step's own message after the database layer's (the others have none of their own).
        QString message;
    } cases[] = {
        {"Admin.mdb", &CBankSystem::RemapAdminUserPaths, {}},
        {"Main.mdb", &CBankSystem::RemapMainBankPaths,
         QStringLiteral("Error remapping all users' paths in Main Database.")},
        {"TList.mdb", &CBankSystem::RemapTestListPaths, {}},
    };
    fakes.prompt.AllowOkBoxes();
    for (const Case& c : cases) {
        const QString file = data.FilePath(QString::fromLatin1(c.file));
        const QString saved = file + QStringLiteral(".saved");
        ASSERT_TRUE(QFile::rename(file, saved));
        EXPECT_NE(((*system).*c.remap)(data.Folder(), data.Folder()), 1) << c.file;
        if (!c.message.isEmpty()) {
            EXPECT_EQ(LastBox(), c.message) << c.file;
        }
        ASSERT_TRUE(QFile::rename(saved, file));
    }
}

} // namespace
} // namespace system_testing
