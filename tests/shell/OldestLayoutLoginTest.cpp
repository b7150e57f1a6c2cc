// The login on a data folder of the oldest layout, whose databases store full paths: the
// Administrator's login compacts, remaps the paths and gives the databases the 4.X layout, the next
// start the 6.5 layout, and then the teacher works on his item bank and test again.
#include "dialogs/LoginForm.h"
#include "model/ItemBank.h"
#include "model/RecordLists.h"
#include "model/Test.h"
#include "model/UserInfo.h"
#include "system/BankSystem.h"
#include "tests/shell/ScriptedApp.h"
#include "tests/support/datafolder/OldestLayout.h"
#include "tests/support/datafolder/SystemTestSupport.h"

#include <QFileInfo>

namespace system_testing {
namespace {

using shell_testing::ScriptedApp;
using shell_testing::ScriptedAppTest;

class OldestLayoutLoginTest : public ScriptedAppTest {
protected:
    // The messages of one start on which the Administrator logs in after a teacher was refused.
    QStringList UpgradeStart(const QString& teacher, const QString& password) {
        const qsizetype before = fakes.prompt.Texts().size();
        auto app = MakeApp();
        app->runs.push_back(
            {{teacher, password}, {QStringLiteral("Administrator"), data.AdministratorPassword()}});
        EXPECT_FALSE(app->InitInstance(QString())) << "the program ends after an upgrade";
        EXPECT_EQ(app->GetFontResources(), nullptr);
        return fakes.prompt.Texts().mid(before);
    }
    QString UserPath(int userId) {
        return Scalar(AdminFile(data), QStringLiteral("select userpath from ADMIN where userid = ?1"),
                      {userId})
            .toString();
    }
};

TEST_F(OldestLayoutLoginTest, TheAdministratorsLoginsUpgradeTheFolderAndTheTeacherWorksOnAfterwards) {
    const int ann = AddUser(QStringLiteral("Ann"), QStringLiteral("pw-ann"));
    const int bank = AddItemBank(QStringLiteral("Ann Bank"), ann);
    AddObjective(bank, QStringLiteral("Chapter"));
    const int test = AddTest(QStringLiteral("Ann Quiz"), ann);
    const QString folder = UserPath(ann);
    const QString bankPath = ItemBankPath(bank);
    const QString bankFile = ItemBankFile(bank);
    const QString testPath = TestPath(test);
    testing_support::MakeOldestLayout(data, data.Folder());
    ASSERT_TRUE(UserPath(ann).startsWith(data.Folder()));
    fakes.prompt.AllowOkBoxes();

    // Compaction, path remap and the 4.X layout.
    EXPECT_EQ(
        UpgradeStart(QStringLiteral("Ann"), QStringLiteral("pw-ann")),
        (QStringList{CLoginForm::kUpgradeMessage, CLoginForm::kUpgradeMessage,
                     QStringLiteral("Exambry database upgrade is complete.\nPlease restart ExambryWIN.")}));
    EXPECT_EQ(UserPath(ann), folder);
    EXPECT_EQ(ItemBankPath(bank), bankPath);
    EXPECT_EQ(Scalar(bankFile, QStringLiteral("select bank_path from IBINFO")).toString(), bankPath);
    EXPECT_EQ(TestPath(test), testPath);
    EXPECT_FALSE(QFileInfo::exists(data.Folder() + QStringLiteral("KVTEMP")));

    // The next start finds the 4.X layout and upgrades to the 6.5 one.
    EXPECT_EQ(UpgradeStart(QStringLiteral("Ann"), QStringLiteral("pw-ann")),
              (QStringList{
                  CLoginForm::kUpgradeMessage, CLoginForm::kUpgradeMessage,
                  QStringLiteral("Exambry test database upgrade is complete.\nPlease restart ExambryWIN.")}));

    // Then the teacher logs in and finds her item bank and test.
    const qsizetype before = fakes.prompt.Texts().size();
    auto app = StartAs(QStringLiteral("Ann"), QStringLiteral("pw-ann"));
    EXPECT_EQ(fakes.prompt.Texts().mid(before), QStringList{});
    const CBankSystem& system = *app->GetBankSystem();
    ASSERT_NE(system.GetCurrentUser(), nullptr);
    EXPECT_EQ(system.GetCurrentUser()->GetUserId(), ann);
    const CItemBank* itemBank = system.GetItemBankList()->FindByBankIndex(bank);
    ASSERT_NE(itemBank, nullptr);
    EXPECT_EQ(itemBank->GetPath(), bankPath);
    const CTest* quiz = system.GetTestList()->FindByIndex(test);
    ASSERT_NE(quiz, nullptr);
    EXPECT_EQ(quiz->GetPath(), testPath);
}

} // namespace
} // namespace system_testing
