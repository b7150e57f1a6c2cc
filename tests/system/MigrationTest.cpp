// The merge of a previous installation into the current one: users (a clashing name renamed, ids
// renumbered after the current ones), instructions, item banks and tests with their files, the
// attribute and system keyword lists and the users' settings files; and a merge that fails or is
// aborted at any point, which leaves both installations as they were, byte for byte.
#include "database/AdoHelper.h"
#include "database/DatabasePassword.h"
#include "model/RecordLists.h"
#include "model/ShellServices.h"
#include "model/UserInfo.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "system/BankSystem.h"
#include "system/InstallationMerge.h"
#include "system/StartupRecovery.h"
#include "tests/support/Interruption.h"
#include "tests/support/datafolder/DataFolderFixture.h"
#include "tests/support/datafolder/SystemTestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <map>

namespace system_testing {
namespace {

// Every file under a folder with its bytes, by path relative to the folder.
std::map<QString, QByteArray> FolderContents(const QString& folder) {
    // Keyed by relative path in a sorted map, so two listings of the same folder taken at
    // different times can be compared entry by entry. Hidden and system files are included, so no
    // file the merge writes escapes the comparison.
    std::map<QString, QByteArray> contents;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // A file that cannot be opened is reported but still listed, with whatever readAll returns
        // for it, so the listing stays complete.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        contents[QDir(folder).relativeFilePath(path)] = file.readAll();
    }
    return contents;
}

// The files that differ between two listings: changed, added or gone.
QStringList Differences(const std::map<QString, QByteArray>& before,
                        const std::map<QString, QByteArray>& after) {
    // Paths missing from the second listing are reported first, then changed ones, each group in
    // path order, then added ones. For example, before {a: x, b: y} and after {a: z, c: w} yield
    // "changed: a", "gone: b", "added: c". An empty list means the two listings are
    // byte-identical.
    QStringList changed;
    for (const auto& [path, bytes] : before) {
        const auto found = after.find(path);
        if (found == after.end())
            changed << QStringLiteral("gone: ") + path;
        else if (found->second != bytes)
            changed << QStringLiteral("changed: ") + path;
    }
    // A second pass is needed because the first loop only visits paths of the first listing and so
    // cannot see new files.
    for (const auto& [path, bytes] : after)
        if (before.find(path) == before.end())
            changed << QStringLiteral("added: ") + path;
    return changed;
}

// Every folder under a folder, relative to it.
QStringList Subfolders(const QString& folder) {
    // FolderContents lists only files, so an empty folder created and left behind would go
    // unnoticed without this listing. Sorting makes two listings comparable regardless of
    // iteration order.
    QStringList folders;
    QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        folders << QDir(folder).relativeFilePath(it.next());
    folders.sort();
    return folders;
}

// The name the rename callback gives the clashing previous user; later checks look the merged
// account up by it.
const QString kRenamed = QStringLiteral("Ann Previous");

// The previous installation is the fixture's data folder; the current one a second data folder.
// The two clash: the current installation has a user of the previous Ann's name and users, an
// item bank, an instruction, a test and an attribute under the ids the previous records have.
class MigrationTest : public BankSystemTest {
protected:
    // The base setup provides the fixture's data folder, which is the previous installation. The
    // previous one is filled before the current one, and both before any test body runs.
    void SetUp() override {
        BankSystemTest::SetUp();
        // An ASSERT in SetUp stops the test before anything is built on an unusable second folder.
        ASSERT_TRUE(current.IsValid());
        BuildPrevious();
        BuildCurrent();
    }

    // Ann is added before Bob, and that order is the order in which the merge gives them new ids
    // (3 and 4 in the checks below).
    void BuildPrevious() {
        ann = AddUser(QStringLiteral("Ann"));
        bob = AddUser(QStringLiteral("Bob"));
        // Attributes: a shared value the current installation has too, and one of Ann's own.
        Execute(MainFile(data),
                QStringLiteral("INSERT INTO ATTRIB1 (\"index\", data1, primary_userid) VALUES "
                               "(1, 'Grade 9', 0), (2, 'Ann''s Course', ?1)"),
                {ann});
        // 'Algebra' also exists in the current list as 'algebra' and must be matched despite the
        // case. 'Geometry' has no counterpart and is the one keyword expected to be added.
        Execute(MainFile(data),
                QStringLiteral("INSERT INTO SYSKEYW1 (\"index\", data1, primary_userid) VALUES "
                               "(1, 'Algebra', 0), (2, 'Geometry', 0)"));
        // The secondary list names Bob and 77, which matches no user. The merge therefore keeps
        // Bob as secondary and drops the second entry with a warning, which the first test checks
        // word for word.
        instruction = AddInstruction(QStringLiteral("Read carefully"), ann, {bob, 77, -1, -1, -1});
        // Non-empty contents let the merge be checked for copying the instruction body and not
        // only its row.
        Execute(MainFile(data),
                QStringLiteral("UPDATE INSTRUCTION SET instruct_contents = ?1 WHERE instruct_index = ?2"),
                {QStringLiteral("{\\rtf1 Answer every question.\\par}"), instruction});
        // Owned by 55, which has no account, so the merge reports the instruction as ownerless and
        // leaves it out; this keeps the merged instruction count at 2.
        orphanInstruction = AddInstruction(QStringLiteral("Orphan"), 55);

        annBank = AddItemBank(QStringLiteral("Ann Bank"), ann, {bob, -1, -1, -1, -1});
        // Ann Bank points at attribute 2, Ann's own value, which must be renumbered. Bob Bank
        // points at 1, the shared 'Grade 9', which maps onto the current 'grade 9' and keeps index
        // 1.
        Execute(MainFile(data), QStringLiteral("UPDATE MAIN SET attrib_1 = 2 WHERE bank_index = ?1"),
                {annBank});
        // Two questions and a keyword give the bank file real contents, which are later compared
        // with the merged copy query by query.
        const int chapter = AddObjective(annBank, QStringLiteral("Chapter 1"));
        firstQuestion = AddQuestion(annBank, chapter, 1, QStringLiteral("Sum"));
        AddQuestion(annBank, chapter, 2, QStringLiteral("Product"));
        AddKeyword(annBank, 1, 1, QStringLiteral("Numbers"));
        bobBank = AddItemBank(QStringLiteral("Bob Bank"), bob);
        Execute(MainFile(data), QStringLiteral("UPDATE MAIN SET attrib_1 = 1 WHERE bank_index = ?1"),
                {bobBank});
        AddObjective(bobBank, QStringLiteral("Shapes"));

        // The test holds one instruction entry and one question entry, so the copied test file
        // must get both the instruction's new index and Ann Bank's new index.
        quiz = AddTest(QStringLiteral("Ann Quiz"), ann,
                       {InstructionEntry(instruction, QStringLiteral("Read carefully")),
                        QuestionEntry(annBank, chapter, firstQuestion, QStringLiteral("Sum"))},
                       {bob, -1, -1, -1, -1});
        // The previous user's settings: the last test he loaded.
        platform::IniFile(UserSettingsFile(ann))
            .WriteString(QStringLiteral("Preference"), QStringLiteral("LastLoadedTest"), TestPath(quiz));
    }

    // The lowercase "ann" clashes with the previous "Ann", so the clash check must ignore letter
    // case. Carl, with owner id 2 in the rows below, pushes the previous users' new ids to 3 and
    // 4.
    void BuildCurrent() {
        current.AddUser(QStringLiteral("ann"), QStringLiteral("pw"));
        current.AddUser(QStringLiteral("Carl"), QStringLiteral("pw"));
        const QString main = MainFile(current);
        // Carl Bank takes bank index 1, and MAIN's MAXID is set to match, so the merged banks must
        // become 2 and 3 rather than keep their own numbers.
        Execute(main, QStringLiteral(
                          "INSERT INTO MAIN (bank_name, bank_path, bank_index, primary_userid, "
                          "public_use, uReserved, uMaskMode) VALUES ('Carl Bank', 'U9\\I1', 1, 2, 0, 6, 0)"));
        Execute(main, QStringLiteral("UPDATE MAXID SET lastMaxID = 1"));
        // Index 1 is taken, so the merged "Read carefully" instruction is expected at index 2.
        Execute(main,
                QStringLiteral("INSERT INTO INSTRUCTION (instruct_name, instruct_contents, instruct_index, "
                               "primary_userid, public_use) VALUES ('Carl Notes', '', 1, 2, 0)"));
        // Only the case differs from the previous 'Grade 9', so the merge must reuse this row and
        // not add a duplicate.
        Execute(main, QStringLiteral(
                          "INSERT INTO ATTRIB1 (\"index\", data1, primary_userid) VALUES (1, 'grade 9', 0)"));
        Execute(main,
                QStringLiteral(
                    "INSERT INTO SYSKEYW1 (\"index\", data1, primary_userid) VALUES (1, 'algebra', 0)"));
        // Occupies test index 1, so the merged quiz becomes 2.
        Execute(
            TestListFile(current),
            QStringLiteral("INSERT INTO TESTLIST (test_name, test_path, test_index, primary_userid) VALUES "
                           "('Carl Quiz', 'U9\\T1', 1, 2)"));
    }

    // The Edit User dialog: gives the clashing user a new name, or is cancelled.
    CInstallationMerge::AskNewUserName Rename(bool cancel = false) {
        // Called once per clashing user, with the user being merged and the combined list.
        // askedFor records every call, so a repeated dialog shows up as a second entry. Both
        // EXPECTs check that the list holds current and previous accounts alike. On OK the user
        // carries the new name and typed password back to the merge.
        return [this, cancel](CUserInfo& user, const CUserArray& everyone) {
            askedFor << user.GetName();
            EXPECT_NE(everyone.FindByName(QStringLiteral("Carl")), nullptr);
            EXPECT_NE(everyone.FindByName(QStringLiteral("Bob")), nullptr);
            if (cancel)
                return platform::IDCANCEL;
            user.SetName(kRenamed);
            user.SetTypedPassword(QStringLiteral("new-pw"));
            return platform::IDOK;
        };
    }

    // The current folder is the target and the previous folder the source. The optional step check
    // lets a test inject a failure code at a chosen step. The result is whatever Run returns: 1 on
    // success in these tests, otherwise one of the named error codes or the injected code.
    int Merge(const CInstallationMerge::StepCheck& check = {}, bool cancelRename = false) {
        CInstallationMerge merge(current.Folder(), data.Folder(), Rename(cancelRename));
        merge.SetStepCheck(check);
        return merge.Run();
    }

    QString IntegrityOf(const QString& file) {
        return Scalar(file, QStringLiteral("PRAGMA integrity_check")).toString();
    }

    // Every database file of a folder passes the engine's integrity check.
    void ExpectIntact(const QString& folder) {
        for (const auto& [path, bytes] : FolderContents(folder)) {
            // Only database files are checked, with the extension compared regardless of case
            // because names such as Main.MDB use capitals.
            if (!path.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive))
                continue;
            EXPECT_EQ(IntegrityOf(folder + path), QStringLiteral("ok")) << path.toStdString();
        }
    }

    // A name missing from ADMIN yields a null value, which toInt turns into 0.
    int CurrentId(const QString& name) {
        return Scalar(AdminFile(current), QStringLiteral("select userid from ADMIN where name = ?1"), {name})
            .toInt();
    }

    // The merge killed just after it replaced the first system database (the current ADMIN): the
    // old users are in ADMIN, their item banks not yet in MAIN.
    void KillDuringTheSwap() {
        // RunKilledAt must report that the merge reached the named point. The two checks then pin
        // that point: Bob already has his new id in ADMIN while MAIN still lacks Ann Bank, so the
        // stop lies between replacing the two system databases.
        fakes.prompt.AllowOkBoxes();
        ASSERT_TRUE(testing_support::RunKilledAt("migration-file-replaced", [&] { Merge(); }));
        ASSERT_EQ(CurrentId(QStringLiteral("Bob")), 4);
        ASSERT_EQ(Scalar(MainFile(current),
                         QStringLiteral("select count(*) from MAIN where bank_name = 'Ann Bank'"))
                      .toInt(),
                  0);
    }

    // The target installation; the int fields hold the previous records' ids as BuildPrevious
    // created them, zero before SetUp.
    testing_support::DataFolderFixture current;
    QStringList askedFor;
    int ann = 0;
    int bob = 0;
    int instruction = 0;
    int orphanInstruction = 0;
    int annBank = 0;
    int bobBank = 0;
    int firstQuestion = 0;
    int quiz = 0;
};

TEST_F(MigrationTest, MergedRecordsReadBackEqualWithNewIdsAndBothInstallationsStayIntact) {
    fakes.prompt.AllowOkBoxes();
    // A snapshot of the previous installation, later compared after the three backups are set
    // aside, to prove nothing else in it changed.
    const auto previousBefore = FolderContents(data.Folder());

    ASSERT_EQ(Merge(), 1);

    // Users: the clashing name was renamed; ids follow the current installation's highest.
    EXPECT_EQ(askedFor, QStringList{QStringLiteral("Ann")});
    // The current highest user id is 2 (Carl), so Ann becomes 3 and Bob 4, and ADMIN's MAXID ends
    // at 4.
    EXPECT_EQ(CurrentId(kRenamed), 3);
    EXPECT_EQ(CurrentId(QStringLiteral("Bob")), 4);
    EXPECT_EQ(CurrentId(QStringLiteral("ann")), 1) << "the current user keeps his account";
    EXPECT_EQ(Scalar(AdminFile(current), QStringLiteral("select lastMaxID from MAXID")).toInt(), 4);
    const QString annFolder =
        Scalar(AdminFile(current), QStringLiteral("select userpath from ADMIN where userid = 3")).toString();
    const QString bobFolder =
        Scalar(AdminFile(current), QStringLiteral("select userpath from ADMIN where userid = 4")).toString();
    ASSERT_TRUE(QFileInfo(current.FilePath(annFolder)).isDir());
    // The settings file copied into the new user folder must point at the current installation.
    // Its last loaded test must be re-rooted: the last backslash-separated part of the old path,
    // for example "name" from "a\b\name", is appended to the new user folder.
    const platform::IniFile settings(current.FilePath(annFolder + kSettingsFileName));
    EXPECT_EQ(settings.GetString(QStringLiteral("Exambry for Windows"), QStringLiteral("DataBasePath")),
              current.Folder());
    EXPECT_EQ(settings.GetString(QStringLiteral("Preference"), QStringLiteral("LastLoadedTest")),
              annFolder + TestPath(quiz).section(u'\\', -1));

    // Instructions: the owned one with its contents and mapped users; the orphan stays behind.
    const QString main = MainFile(current);
    // Two rows: Carl Notes plus the merged instruction; the orphan was not migrated.
    EXPECT_EQ(Scalar(main, QStringLiteral("select count(*) from INSTRUCTION")).toInt(), 2);
    EXPECT_EQ(
        Scalar(main, QStringLiteral("select instruct_contents from INSTRUCTION where instruct_index = 2")),
        QStringLiteral("{\\rtf1 Answer every question.\\par}"));
    // Owners are remapped to new ids: primary Ann to 3, secondary Bob to 4. The unknown 77 becomes
    // -1 rather than being kept.
    EXPECT_EQ(Scalar(main, QStringLiteral("select primary_userid from INSTRUCTION where instruct_index = 2")),
              3);
    EXPECT_EQ(
        Scalar(main, QStringLiteral("select secondary_userid from INSTRUCTION where instruct_index = 2")), 4);
    EXPECT_EQ(
        Scalar(main, QStringLiteral("select secondary2_userid from INSTRUCTION where instruct_index = 2")),
        -1);
    // The messages are compared verbatim, so any change to their wording, including line breaks
    // and grammar, fails these checks.
    const QStringList texts = fakes.prompt.Texts();
    EXPECT_TRUE(texts.contains(QStringLiteral(
        "The instruction \"Orphan\" do not have a primary owner.\nPlease keep a record of this error.\nThis "
        "incidence occurs when its owner get deleted improperly.\nThis instruction will not be migrated.")));
    EXPECT_TRUE(texts.contains(QStringLiteral("The secondary user #2 of the instruction \"Read carefully\" "
                                              "may have\nbeen improperly deleted and was "
                                              "not found in the user list.\nThe instruction will be migrated "
                                              "without the secondary\nuser #2 setting.")));

    // Item banks: numbered after the current one, owned by the new accounts, in their folders, with
    // the attribute values carried over (a shared value of the same name is not duplicated).
    EXPECT_EQ(Scalar(main, QStringLiteral("select lastMaxID from MAXID")).toInt(), 3);
    struct BankCase {
        const char* name;
        int index;
        int owner;
        QString folder;
        int attribute;
        int secondary;
    };
    // Expected rows. Ann Bank is index 2 after Carl Bank, owned by 3, with its attribute
    // renumbered to 2 and Bob as secondary 4. Bob Bank is index 3, owned by 4, with attribute 1
    // because 'Grade 9' merged into the existing 'grade 9'.
    const BankCase banks[] = {{"Ann Bank", 2, 3, annFolder, 2, 4}, {"Bob Bank", 3, 4, bobFolder, 1, -1}};
    for (const BankCase& bank : banks) {
        SCOPED_TRACE(bank.name);
        // The bank name is bound as a parameter for each query of this case.
        const QVariantList key{QString::fromLatin1(bank.name)};
        EXPECT_EQ(Scalar(main, QStringLiteral("select bank_index from MAIN where bank_name = ?1"), key),
                  bank.index);
        EXPECT_EQ(Scalar(main, QStringLiteral("select primary_userid from MAIN where bank_name = ?1"), key),
                  bank.owner);
        EXPECT_EQ(Scalar(main, QStringLiteral("select secondary_userid from MAIN where bank_name = ?1"), key),
                  bank.secondary);
        EXPECT_EQ(Scalar(main, QStringLiteral("select attrib_1 from MAIN where bank_name = ?1"), key),
                  bank.attribute);
        const QString path =
            Scalar(main, QStringLiteral("select bank_path from MAIN where bank_name = ?1"), key).toString();
        // The stored path must lie under the owner's new user folder, not the previous
        // installation's layout.
        EXPECT_TRUE(path.startsWith(bank.folder)) << path.toStdString();
        // The bank file's own IBINFO row must agree with its MAIN row, so the file is checked as
        // well as the list.
        const QString file = current.FilePath(path) + QStringLiteral(".MDB");
        EXPECT_EQ(Scalar(file, QStringLiteral("select bank_index from IBINFO")), bank.index);
        EXPECT_EQ(Scalar(file, QStringLiteral("select primary_userid from IBINFO")), bank.owner);
    }
    const QString annBankFile =
        current.FilePath(
            Scalar(main, QStringLiteral("select bank_path from MAIN where bank_index = 2")).toString()) +
        QStringLiteral(".MDB");
    // Each query runs against both the merged copy and the previous original; equal results show
    // the question order, keywords and objectives were carried over unchanged.
    for (const char* sql :
         {"select group_concat(ques_name, '|') from (select ques_name from QUESTIONLINK order by ques_index)",
          "select group_concat(data1, '|') from KEYW1", "select count(*) from OBJECTIVE"})
        EXPECT_EQ(Scalar(annBankFile, QString::fromLatin1(sql)),
                  Scalar(ItemBankFile(annBank), QString::fromLatin1(sql)))
            << sql;

    // Attributes and system keywords: the new value numbered after the current ones, owned by the
    // new account; a keyword the current list has (letter case ignored) is not added again.
    EXPECT_EQ(
        Scalar(main, QStringLiteral("select primary_userid from ATTRIB1 where data1 = 'Ann''s Course'")), 3);
    // Ann's Course is the one new attribute, numbered after the current list's existing values and
    // owned by Ann's new id 3. The total count shows 'Grade 9' was not added again.
    EXPECT_EQ(Scalar(main, QStringLiteral("select \"index\" from ATTRIB1 where data1 = 'Ann''s Course'")), 2);
    EXPECT_EQ(Scalar(main, QStringLiteral("select count(*) from ATTRIB1")), 3);
    // 'Algebra' was matched to the current 'algebra', which keeps its own spelling, and only
    // 'Geometry' was appended.
    EXPECT_EQ(Scalar(main, QStringLiteral("select group_concat(data1, '|') from SYSKEYW1")),
              QStringLiteral("<None>|algebra|Geometry"));

    // Tests: numbered after the current one, the file's users and entries renumbered.
    const QString list = TestListFile(current);
    EXPECT_EQ(Scalar(list, QStringLiteral("select test_index from TESTLIST where test_name = 'Ann Quiz'")),
              2);
    EXPECT_EQ(
        Scalar(list, QStringLiteral("select primary_userid from TESTLIST where test_name = 'Ann Quiz'")), 3);
    EXPECT_EQ(
        Scalar(list, QStringLiteral("select secondary_userid from TESTLIST where test_name = 'Ann Quiz'")),
        4);
    // The test file is found through the merged TESTLIST row; its path plus ".MDB" names the copy
    // in the current folder.
    const QString testFile =
        current.FilePath(
            Scalar(list, QStringLiteral("select test_path from TESTLIST where test_index = 2")).toString()) +
        QStringLiteral(".MDB");
    EXPECT_EQ(Scalar(testFile, QStringLiteral("select primary_userid from INFO")), 3);
    // Rows are picked by ques_type. The expected 2s are the instruction's new index and Ann Bank's
    // new index, showing that entries inside the file were renumbered, not just the list rows.
    EXPECT_EQ(Scalar(testFile, QStringLiteral("select ques_index from QUESTIONS where ques_type = 0")), 2);
    EXPECT_EQ(Scalar(testFile, QStringLiteral("select bank_index from QUESTIONS where ques_type = 1")), 2);
    EXPECT_EQ(Scalar(testFile, QStringLiteral("select ques_name from QUESTIONS where ques_type = 1")),
              QStringLiteral("Sum"));

    ExpectIntact(current.Folder());
    ExpectIntact(data.Folder());

    // The previous installation changed only by its backups; both keep copies of their databases.
    auto previousAfter = FolderContents(data.Folder());
    for (const QString& name : {QStringLiteral("KVTEMP/Admin.MDB"), QStringLiteral("KVTEMP/Main.MDB"),
                                QStringLiteral("KVTEMP/TList.MDB")}) {
        EXPECT_EQ(previousAfter.erase(name), 1u) << name.toStdString();
        EXPECT_TRUE(QFileInfo::exists(current.Folder() + name)) << name.toStdString();
    }
    EXPECT_EQ(Differences(previousBefore, previousAfter), QStringList());
    // The merge's working folder must be gone from both installations after success; a leftover
    // one blocks the next merge, as a later test shows.
    EXPECT_FALSE(QFileInfo::exists(current.Folder() + QStringLiteral("KVMIGRATE")));
    EXPECT_FALSE(QFileInfo::exists(data.Folder() + QStringLiteral("KVMIGRATE")));
    // The current installation's ADMIN backup still holds the three accounts from before the
    // merge.
    EXPECT_EQ(Scalar(current.Folder() + QStringLiteral("KVTEMP/Admin.MDB"),
                     QStringLiteral("select count(*) from ADMIN")),
              3)
        << "the backup holds the accounts before the merge";
}

TEST_F(MigrationTest, AMergeThatFailsAtAnyStepLeavesBothInstallationsByteIdentical) {
    fakes.prompt.AllowOkBoxes();
    const auto currentBefore = FolderContents(current.Folder());
    const auto previousBefore = FolderContents(data.Folder());
    const QStringList currentFoldersBefore = Subfolders(current.Folder());
    const QStringList previousFoldersBefore = Subfolders(data.Folder());
    // An arbitrary code that Run can only return if it passed through the injected result
    // unchanged.
    constexpr int kInjected = 4242;

    // Every failing run must leave both folders as they were. The snapshots taken once therefore
    // stay valid for every step, and a leak at one step would also show at the following steps.
    for (int failingStep = 1; failingStep <= 9; ++failingStep) {
        SCOPED_TRACE(failingStep);
        // The check fails only the chosen step and lets all others succeed.
        EXPECT_EQ(Merge([failingStep](int step) { return step == failingStep ? kInjected : 1; }), kInjected);
        EXPECT_EQ(Differences(currentBefore, FolderContents(current.Folder())), QStringList());
        EXPECT_EQ(Differences(previousBefore, FolderContents(data.Folder())), QStringList());
        // Folder listings are compared too, because a user folder created and emptied again would
        // not show in the file listings.
        EXPECT_EQ(Subfolders(current.Folder()), currentFoldersBefore);
        EXPECT_EQ(Subfolders(data.Folder()), previousFoldersBefore);
    }
}

TEST_F(MigrationTest, CancellingTheRenameAndAbortingChangesNothing) {
    fakes.prompt.AllowOkBoxes();
    // A No answer means the user is not done yet, so the dialog is shown again and cancelled
    // again; the Yes then aborts. This gives the two entries in askedFor.
    fakes.prompt.ExpectYesNo(platform::IDNO);  // not yet: the dialog again
    fakes.prompt.ExpectYesNo(platform::IDYES); // abort
    const auto currentBefore = FolderContents(current.Folder());
    const auto previousBefore = FolderContents(data.Folder());

    EXPECT_EQ(Merge({}, true), CInstallationMerge::kAborted);
    EXPECT_EQ(askedFor.size(), 2);
    EXPECT_EQ(Differences(currentBefore, FolderContents(current.Folder())), QStringList());
    EXPECT_EQ(Differences(previousBefore, FolderContents(data.Folder())), QStringList());
}

TEST_F(MigrationTest, AMissingItemBankIsRemovedFromThePreviousInstallationOnlyWhenTheMergeGoesOn) {
    // With Bob Bank's file gone, validation of the previous installation finds one missing bank
    // and asks before going on.
    ASSERT_TRUE(QFile::remove(ItemBankFile(bobBank)));
    const QString question =
        QStringLiteral("The following 1 item banks are found missing during validation for migration:\n\n"
                       "Bob Bank, %1\n\nTo continue the migration, the missing item bank information must be "
                       "removed\nfrom the migrating Main database.\n\nDo you want to remove the missing item "
                       "banks and continue the migration?")
            .arg(data.Folder() + ItemBankPath(bobBank) + QStringLiteral(".MDB"));
    struct Case {
        int answer;
        int result;
        int previousBanks;
    };
    // The No case runs first so the Yes case starts from the same untouched previous installation.
    // Only Yes lets the merge remove the bank's row from the previous MAIN, 2 rows down to 1, so
    // the no-change check applies to the aborted case alone.
    for (const Case& c :
         {Case{platform::IDNO, CInstallationMerge::kAborted, 2}, Case{platform::IDYES, 1, 1}}) {
        SCOPED_TRACE(c.answer);
        fakes.prompt.AllowOkBoxes();
        fakes.prompt.ExpectYesNo(c.answer);
        const auto previousBefore = FolderContents(data.Folder());
        EXPECT_EQ(Merge(), c.result);
        EXPECT_TRUE(fakes.prompt.Texts().contains(question))
            << fakes.prompt.Texts().join("\n---\n").toStdString();
        EXPECT_EQ(Scalar(MainFile(data), QStringLiteral("select count(*) from MAIN")), c.previousBanks);
        if (c.result != 1) {
            EXPECT_EQ(Differences(previousBefore, FolderContents(data.Folder())), QStringList());
        }
    }
    // After the Yes run, the missing bank was left out of the merge while Ann Bank was merged
    // exactly once.
    EXPECT_EQ(
        Scalar(MainFile(current), QStringLiteral("select count(*) from MAIN where bank_name = 'Bob Bank'")),
        0);
    EXPECT_EQ(
        Scalar(MainFile(current), QStringLiteral("select count(*) from MAIN where bank_name = 'Ann Bank'")),
        1);
}

TEST_F(MigrationTest, ElevenMissingTestsAreShownTenAtATimeWithTheWholeListOfferedInALogFile) {
    QStringList lines;
    // Eleven tests for Bob, each listed as "name, full file path" and then deprived of its file.
    // The previous TESTLIST thus holds 12 rows: the quiz plus the eleven lost ones.
    for (int i = 1; i <= 11; ++i) {
        const QString name = QStringLiteral("Lost %1").arg(i);
        const int test = AddTest(name, bob);
        lines << QStringLiteral("%1, %2").arg(name, data.Folder() + TestPath(test) + QStringLiteral(".MDB"));
        ASSERT_TRUE(QFile::remove(TestFile(test)));
    }
    const QString log = data.Folder() + QStringLiteral("TestMissing.txt");
    // Only the first ten lines appear in the question; the log, if accepted, must hold all eleven.
    const QString offer =
        QStringLiteral("There is a total of 11 tests missing and only 10 test names \nare shown in "
                       "the following list:\n\n%1\n\nDo you want to save the missing test file "
                       "names to\na log file (TestMissing.txt) for verification?")
            .arg(lines.mid(0, 10).join(u'\n'));
    const QString removal =
        QStringLiteral("To continue the migration, the missing tests must be removed\nfrom the "
                       "migrating Main database.\n\nDo you want to remove the missing tests and "
                       "continue the migration?");
    struct Case {
        int saveLog;
        int remove;
        int result;
        int previousTests;
    };
    // First pass: both answers No, so there is no log, the merge aborts and the previous list
    // keeps all 12 rows. Second pass: both Yes, so the log is written, the lost tests are removed
    // from the previous list leaving only the quiz, and the merge succeeds.
    for (const Case& c : {Case{platform::IDNO, platform::IDNO, CInstallationMerge::kAborted, 12},
                          Case{platform::IDYES, platform::IDYES, 1, 1}}) {
        SCOPED_TRACE(c.saveLog);
        fakes.prompt.AllowOkBoxes();
        fakes.prompt.ExpectYesNo(c.saveLog);
        fakes.prompt.ExpectYesNo(c.remove);
        EXPECT_EQ(Merge(), c.result);
        const QStringList texts = fakes.prompt.Texts();
        EXPECT_TRUE(texts.contains(offer)) << texts.join("\n---\n").toStdString();
        EXPECT_TRUE(texts.contains(removal));
        EXPECT_EQ(QFileInfo::exists(log), c.saveLog == platform::IDYES);
        EXPECT_EQ(Scalar(TestListFile(data), QStringLiteral("select count(*) from TESTLIST")),
                  c.previousTests);
    }
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The log uses CRLF line ends and lists all eleven tests, not the ten shown on screen.
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
              QStringLiteral("The following list shows a total of 11 tests missing \r\nduring validation for "
                             "migration:\r\n\r\n%1\r\n\r\n")
                  .arg(lines.join(QStringLiteral("\r\n"))));
    // The lost tests are not merged; the current list holds its own quiz and the merged one, in
    // that order.
    EXPECT_EQ(
        Scalar(TestListFile(current), QStringLiteral("select group_concat(test_name, '|') from TESTLIST")),
        QStringLiteral("Carl Quiz|Ann Quiz"));
}

TEST_F(MigrationTest, AWorkingFolderLeftByAnUnfinishedMergeIsKeptAndStopsTheNextOne) {
    const QString leftover = current.Folder() + QStringLiteral("KVMIGRATE");
    // A working folder with a file inside stands for a merge that stopped before cleaning up.
    ASSERT_TRUE(QDir().mkdir(leftover));
    QFile kept(leftover + QStringLiteral("/Admin.MDB.ORIG"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.close();
    const auto currentBefore = FolderContents(current.Folder());
    const auto previousBefore = FolderContents(data.Folder());
    // Exactly one OK box is expected: the notice about the leftover folder.
    fakes.prompt.ExpectOk();

    // The merge refuses to start. Because the leftover file is part of the snapshot, the empty
    // difference also proves the folder and its contents were kept.
    EXPECT_EQ(Merge(), CInstallationMerge::kBackupFolderNotMade);
    EXPECT_TRUE(fakes.prompt.Texts().front().startsWith(
        QStringLiteral("The folder %1 is left from a migration that did not end.").arg(leftover)));
    EXPECT_EQ(Differences(currentBefore, FolderContents(current.Folder())), QStringList());
    EXPECT_EQ(Differences(previousBefore, FolderContents(data.Folder())), QStringList());
}

// The backups hold every password hash: a link in place of either installation's backup folder is
// refused, nothing is written through it, and the merge changes nothing.
TEST_F(MigrationTest, ABackupFolderThatIsALinkIsRefusedAndNothingChanges) {
    // Each pass replaces one installation's backup folder with a link to a temporary folder
    // outside both installations.
    for (const QString installation : {current.Folder(), data.Folder()}) {
        SCOPED_TRACE(installation.toStdString());
        QTemporaryDir outside;
        const QString link = installation + QStringLiteral("KVTEMP");
        // The backup folder may already exist, and a link cannot be created over it.
        QDir(link).removeRecursively();
        ASSERT_TRUE(QFile::link(outside.path(), link));
        const auto currentBefore = FolderContents(current.Folder());
        const auto previousBefore = FolderContents(data.Folder());
        fakes.prompt.AllowOkBoxes();

        EXPECT_EQ(Merge(), CInstallationMerge::kBackupFolderNotMade);
        EXPECT_TRUE(fakes.prompt.Texts().contains(platform::LinkedFolderMessage(link)))
            << fakes.prompt.Texts().join(" | ").toStdString();
        // The outside folder must stay empty, including hidden entries, so nothing was written
        // through the link.
        EXPECT_TRUE(QDir(outside.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
        EXPECT_EQ(Differences(currentBefore, FolderContents(current.Folder())), QStringList());
        EXPECT_EQ(Differences(previousBefore, FolderContents(data.Folder())), QStringList());
        // Removing the link leaves that installation without a backup folder, and the next pass
        // starts with the link on the other installation only.
        ASSERT_TRUE(QFile::remove(link));
    }
}

TEST_F(MigrationTest, ASwapKilledMidwayIsFinishedAtTheNextStart) {
    const auto previousBefore = FolderContents(data.Folder());
    // Stops the merge between the two system database replacements, leaving the current
    // installation half merged.
    KillDuringTheSwap();

    // With no change made since the stop, recovery finishes the merge rather than undoing it.
    EXPECT_EQ(CStartupRecovery(current.Folder()).Run(), 1);

    EXPECT_TRUE(LastBox().endsWith(QStringLiteral("It has now been completed."))) << LastBox().toStdString();
    EXPECT_EQ(CurrentId(kRenamed), 3);
    EXPECT_EQ(CurrentId(QStringLiteral("Bob")), 4);
    // Banks ordered by index show Carl's first and the merged ones after, as in an uninterrupted
    // merge.
    EXPECT_EQ(Scalar(MainFile(current), QStringLiteral("select group_concat(bank_name, '|') from (select "
                                                       "bank_name from MAIN order by bank_index)")),
              QStringLiteral("Carl Bank|Ann Bank|Bob Bank"));
    EXPECT_EQ(Scalar(TestListFile(current), QStringLiteral("select count(*) from TESTLIST")).toInt(), 2);
    ExpectIntact(current.Folder());
    ExpectIntact(data.Folder());
    for (const QString& folder : {current.Folder(), data.Folder()}) {
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("KVMIGRATE")));
        EXPECT_EQ(
            Scalar(folder + QStringLiteral("KVTEMP/Admin.MDB"), QStringLiteral("PRAGMA integrity_check")),
            QStringLiteral("ok"));
    }
    auto previousAfter = FolderContents(data.Folder());
    // Only the three backups may differ from the previous installation's earlier snapshot.
    for (const char* name : {"KVTEMP/Admin.MDB", "KVTEMP/Main.MDB", "KVTEMP/TList.MDB"})
        previousAfter.erase(QString::fromLatin1(name));
    EXPECT_EQ(Differences(previousBefore, previousAfter), QStringList());
    // The finished installation must open, including the renamed user's data under id 3.
    ASSERT_EQ(system->OpenAdminDatabase(current.Folder()), 1);
    EXPECT_EQ(system->OpenUserData(current.Folder(), system->GetUserList()->FindById(3)), 1);
}

TEST_F(MigrationTest, ASwapKilledMidwayIsUndoneWhenADatabaseChangedSince) {
    const auto currentBefore = FolderContents(current.Folder());
    const auto previousBefore = FolderContents(data.Folder());
    const QStringList foldersBefore = Subfolders(current.Folder());
    KillDuringTheSwap();
    // Another workstation adds a test before the next start.
    Execute(TestListFile(current),
            QStringLiteral("INSERT INTO TESTLIST (test_name, test_path, test_index, primary_userid) VALUES "
                           "('Dana Quiz', 'U9\\T2', 2, 2)"));

    EXPECT_EQ(CStartupRecovery(current.Folder()).Run(), 1);

    // Recovery rolls back instead of completing.
    EXPECT_TRUE(LastBox().contains(QStringLiteral("It has been undone"))) << LastBox().toStdString();
    // Every file except the test list is back to its bytes from before the merge, and the test
    // list differs only by the row written since the stop.
    EXPECT_EQ(Differences(currentBefore, FolderContents(current.Folder())),
              QStringList{QStringLiteral("changed: ") +
                          QDir(current.Folder()).relativeFilePath(TestListFile(current))});
    // Folders created for the merged users are removed again.
    EXPECT_EQ(Subfolders(current.Folder()), foldersBefore);
    EXPECT_EQ(Differences(previousBefore, FolderContents(data.Folder())), QStringList());
    // The rollback keeps the change made after the stop rather than restoring the old test list.
    EXPECT_EQ(Scalar(TestListFile(current), QStringLiteral("select count(*) from TESTLIST where test_name = "
                                                           "'Dana Quiz'"))
                  .toInt(),
              1);
    ExpectIntact(current.Folder());
    ASSERT_EQ(system->OpenAdminDatabase(current.Folder()), 1);
    EXPECT_EQ(system->OpenUserData(current.Folder(), system->GetUserList()->FindById(0)), 1);
}

TEST_F(MigrationTest, ASystemDatabaseHeldOpenIsNotReplacedAndNothingChanges) {
    fakes.prompt.AllowOkBoxes();
    const auto currentBefore = FolderContents(current.Folder());
    const auto previousBefore = FolderContents(data.Folder());
    // Another workstation has the current test list open.
    AdoConnectionPtr other;
    // A second connection to the current test list stands for another workstation holding it, so
    // the merge cannot replace that file.
    CAdoHelper ado;
    ASSERT_EQ(ado.OpenConnection(other, TestListFile(current), QString(), database::DatabasePassword(),
                                 CAdoHelper::kFileTypeMdb),
              1);

    EXPECT_EQ(Merge(), CInstallationMerge::kSystemDatabaseNotReplaced);
    // The connection is closed before the listings are taken, so the comparison covers what the
    // merge left once no one holds the file.
    other.reset();
    EXPECT_EQ(Differences(currentBefore, FolderContents(current.Folder())), QStringList());
    EXPECT_EQ(Differences(previousBefore, FolderContents(data.Folder())), QStringList());
}

TEST(MigrationPaths, OnlyALeadingPreviousFolderIsRemovedFromAStoredPath) {
    // A stored path loses the previous folder only when it begins with it. Backslashes and slashes
    // both match the folder's separators, letter case is ignored, and the separators of the rest
    // are kept. A match in the middle is not stripped. "\old\database\" is not stripped either,
    // because after "\old\data" the next character must be a separator.
    const struct {
        const char* stored;
        const char* relative;
    } cases[] = {
        {"U0000001\\I0000001", "U0000001\\I0000001"},
        {"\\old\\data\\U0000001\\I0000001", "U0000001\\I0000001"},
        {"\\OLD\\Data\\U0000001\\I0000001", "U0000001\\I0000001"},
        {"/old/data/U0000001/I0000001", "U0000001/I0000001"},
        {"U0000001\\old\\data\\I0000001", "U0000001\\old\\data\\I0000001"},
        {"\\old\\database\\I0000001", "\\old\\database\\I0000001"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            CInstallationMerge::RelativeToFolder(QString::fromLatin1(c.stored), QStringLiteral("/old/data/")),
            QString::fromLatin1(c.relative))
            << c.stored;
}

// Goes through the system object, which must reopen its databases after the merge and keep the
// logged-in user, id 0.
TEST_F(MigrationTest, TheSystemObjectReopensItsDatabasesAndKeepsTheCurrentUser) {
    fakes.prompt.AllowOkBoxes();
    ASSERT_EQ(system->OpenAdminDatabase(current.Folder()), 1);
    ASSERT_EQ(system->OpenUserData(current.Folder(), system->GetUserList()->FindById(0)), 1);
    // A previous installation is recognised by its system databases. The data folder has them,
    // while a folder of the administrator's name under the current installation does not.
    EXPECT_EQ(CBankSystem::SystemDatabasesPresent(data.Folder()), 1);
    EXPECT_EQ(CBankSystem::SystemDatabasesPresent(current.FilePath(data.AdministratorFolder())), 0);
    CUserInfo administrator;
    // Reads the previous installation's administrator record from its ADMIN file.
    ASSERT_EQ(CBankSystem::ReadPreviousAdministrator(AdminFile(data), administrator), 1);
    EXPECT_EQ(administrator.GetName(), QStringLiteral("Administrator"));

    // Success, with the renamed account present in the reopened user list.
    EXPECT_EQ(system->MergePreviousInstallation(data.Folder(), Rename()), 1);
    ASSERT_NE(system->GetCurrentUser(), nullptr);
    EXPECT_EQ(system->GetCurrentUser()->GetUserId(), 0);
    EXPECT_NE(system->GetAdminDatabase(), nullptr);
    EXPECT_NE(system->GetMainDatabase(), nullptr);
    EXPECT_NE(system->GetUserList()->FindByName(kRenamed), nullptr);
}

} // namespace
} // namespace system_testing
