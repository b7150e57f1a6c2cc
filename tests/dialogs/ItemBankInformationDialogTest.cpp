// The two "Item Bank Information" dialogs as a user drives them: the owner renames, clears a
// secondary user and picks an attribute, declining the question once; a non-owner finds everything
// read-only; a new item bank from an import is refused a pipe and then gets its file name.
#include "dialogs/ItemBankInformationDlg.h"
#include "model/AttributePack.h"
#include "model/ItemBank.h"
#include "model/RecordLists.h"
#include "tests/support/CategoryPacks.h"
#include "tests/support/FakeServices.h"
#include "tests/support/PrintQString.h"
#include "tests/support/UserAccounts.h"
#include "tests/support/widgets/LayoutChecks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using platform::IDNO;
using platform::IDYES;

// Drives the full and brief item bank information dialogs through real widgets, finding each
// control by its object name and clicking or typing into it with QTest. Each test builds a Fixture
// with a user list, one owned item bank and an attribute pack, hands them to the dialog's form,
// builds and shows the dialog, and after OK checks what was written back into the bank. Answers to
// yes/no and OK boxes are queued on FakeServices before the click that raises them, and the box
// texts are read back afterwards. kOwner is the account id passed as the current user whenever the
// owner is meant to edit.
constexpr int kOwner = 3;

struct Fixture {
    // Ann has id 3 to match kOwner, and Bo (4) and Cy (5) fill secondary slots 1 and 2. This
    // leaves the owner and the Administrator as the two accounts the secondary-user boxes leave
    // out.
    Fixture() {
        testing_support::AddAccounts(users, {{0, "Administrator"}, {3, "Ann"}, {4, "Bo"}, {5, "Cy"}});
        auto owned = std::make_unique<CItemBank>();
        owned->SetId(1);
        owned->SetName(QStringLiteral("Algebra"));
        owned->SetPrimaryUserId(kOwner);
        owned->SetPath(QStringLiteral("U0000003\\I1234567"));
        owned->SetObjectiveCount(4);
        owned->SetDateCreated(QStringLiteral("01/02/03 04:05:06"));
        owned->SetSecondaryUserId(1, 4);
        owned->SetSecondaryUserId(2, 5);
        banks.Add(std::move(owned));
        // banks now holds the record, and bank points at it, so the tests see every write the form
        // makes through this pointer.
        bank = banks.GetAt(0);
        // Labels follow the pattern, so category 8 is shown as "Region 8:". The entries <None>,
        // Ohio and Texas carry the values 0, 5 and 9, so choosing Texas stores 9.
        testing_support::FillCategories(attributes, QStringLiteral("Region %1"),
                                        {{"<None>", 0}, {"Ohio", 5}, {"Texas", 9}});
    }
    // Every input is handed to the form before Build. The dialog is then shown, so the isVisible
    // checks reflect only the dialog's own choices.
    void Prepare(CItemBankInformationDlg& dialog, int userId) {
        dialog.GetForm().SetItemBank(bank);
        dialog.GetForm().SetUserList(&users);
        dialog.GetForm().SetItemBankList(&banks);
        dialog.GetForm().SetAttributeSet(&attributes);
        dialog.GetForm().SetDataFolder(QStringLiteral("/data/"));
        dialog.GetForm().SetCurrentUserId(userId);
        dialog.Build();
        dialog.show();
    }
    CUserArray users;
    CItemBankArray banks;
    CAttributePack attributes;
    CItemBank* bank = nullptr;
};

// EXPECT_NE records a failure carrying the control name but does not stop the test, so a missing
// control still comes back as a null pointer.
template <typename T>
T* Control(const QDialog& dialog, const char* name) {
    T* control = dialog.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// Replaces the whole field the way a user would: select all, Delete, then type key by key. Because
// the text is typed, the line edit's own length limit applies to it.
void Retype(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

TEST(ItemBankInformationDialogTest, OwnerRenamesClearsAUserAndPicksAnAttribute) {
    testing_support::FakeServices fakes;
    Fixture f;
    CItemBankInformationDlg dialog;
    f.Prepare(dialog, kOwner);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("dlg104"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Item Bank Information"));
    // An empty list from CutOffControls means the layout check passed for every control.
    EXPECT_EQ(testing_support::CutOffControls(dialog), QStringList{});
    EXPECT_EQ(Control<QLineEdit>(dialog, "edit1707")->text(), QStringLiteral("/data/U0000003/I1234567"));
    EXPECT_EQ(Control<QLineEdit>(dialog, "edit836")->text(), QStringLiteral("Ann"));
    EXPECT_EQ(Control<QLabel>(dialog, "static232")->text(), QStringLiteral("4"));
    EXPECT_EQ(Control<QLabel>(dialog, "static233")->text(), QStringLiteral("01/02/03 04:05:06"));
    EXPECT_EQ(Control<QLabel>(dialog, "static235")->text(), QStringLiteral("1234567"));
    EXPECT_EQ(Control<QLabel>(dialog, "static208")->text(), QStringLiteral("Region 8:"));
    // The earlier-format notice stays hidden for this bank, unlike the bank given reserved value 5
    // in a later test.
    EXPECT_FALSE(Control<QLabel>(dialog, "static1264")->isVisible());
    auto* secondUser = Control<QComboBox>(dialog, "combo1260");
    // The comment's reading is borne out by the fixture: of the five accounts, only Bo and Cy are
    // offered, after <None>.
    ASSERT_EQ(secondUser->count(), 3); // <None>, Bo, Cy: neither the owner nor the Administrator
    // This box reflects slot 2, which holds Cy's id 5. Setting it to <None> below empties slot 2
    // and leaves slot 1 alone.
    EXPECT_EQ(secondUser->currentText(), QStringLiteral("Cy"));

    // The spaces are typed on purpose; the stored name comes out trimmed as "Algebra II".
    Retype(Control<QLineEdit>(dialog, "edit1709"), QStringLiteral("  Algebra II  "));
    secondUser->setCurrentIndex(0);
    // Position 2 is the third entry, Texas, so attribute category 3 is stored as 9.
    Control<QComboBox>(dialog, "combo311")->setCurrentIndex(2); // category 3: Texas
    auto* ok = Control<QPushButton>(dialog, "btn1");
    // The question names Cy because slot 2 held id 5 before it was reset.
    const QString question = "Resetting this secondary user will invalidate\nany test using this item bank.  "
                             "Secondary user:\nCy\nDo you want to continue?";
    // Answering No keeps the dialog open and writes nothing, not even the new name or the
    // attribute.
    fakes.prompt.ExpectYesNo(IDNO);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(f.bank->GetName(), QStringLiteral("Algebra"));
    EXPECT_EQ(f.bank->GetSecondaryUserId(2), 5);

    // The same question comes again on the second OK because the reset is still pending. Yes lets
    // every edit be stored at once.
    fakes.prompt.ExpectYesNo(IDYES);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(fakes.prompt.Texts(), (QStringList{question, question}));
    EXPECT_EQ(f.bank->GetName(), QStringLiteral("Algebra II"));
    EXPECT_EQ(f.bank->GetSecondaryUserId(1), 4);
    // -1 is how an emptied secondary slot is stored.
    EXPECT_EQ(f.bank->GetSecondaryUserId(2), -1);
    EXPECT_EQ(f.bank->GetAttributeIndex(3), 9);
}

TEST(ItemBankInformationDialogTest, ANonOwnerSeesItReadOnly) {
    testing_support::FakeServices fakes;
    Fixture f;
    CItemBankInformationDlg dialog;
    // Account 4 is Bo, a secondary user of this bank but not its owner.
    f.Prepare(dialog, 4);
    EXPECT_TRUE(Control<QLineEdit>(dialog, "edit1709")->isReadOnly());
    EXPECT_FALSE(Control<QPushButton>(dialog, "btn1")->isEnabled());
    // Every owner-only checkbox and combo box listed here is disabled for Bo, and so is OK.
    for (const char* name : {"check801", "check802"})
        EXPECT_FALSE(Control<QCheckBox>(dialog, name)->isEnabled()) << name;
    for (const char* name : {"combo844", "combo1260", "combo1261", "combo1262", "combo1263"})
        EXPECT_FALSE(Control<QComboBox>(dialog, name)->isEnabled()) << name;
}

TEST(ItemBankInformationDialogTest, AnEarlierFormatShowsTheNoticeAndTakesTwentyCharacters) {
    testing_support::FakeServices fakes;
    Fixture f;
    // Reserved value 5 marks an earlier format. That shows the notice and limits the name to 20
    // characters.
    f.bank->SetReserved(5);
    CItemBankInformationDlg dialog;
    f.Prepare(dialog, kOwner);
    EXPECT_TRUE(Control<QLabel>(dialog, "static1264")->isVisible());
    auto* name = Control<QLineEdit>(dialog, "edit1709");
    // The field cuts the 24 typed characters to the first 20 as the keys arrive.
    Retype(name, QStringLiteral("A name of twenty-five ch"));
    EXPECT_EQ(name->text(), QStringLiteral("A name of twenty-fiv"));
    EXPECT_EQ(testing_support::CutOffControls(dialog), QStringList{});
}

TEST(ItemBankInformationDialogTest, BriefDialogRefusesAPipeThenNamesTheNewFile) {
    testing_support::FakeServices fakes;
    QTemporaryDir data;
    // The owner's folder must already exist, because OK creates the new item bank's .MDB file
    // inside it.
    ASSERT_TRUE(QDir(data.path()).mkdir(QStringLiteral("U0000003")));
    // The trailing slash lets the relative path be appended directly after the data folder.
    const QString dataFolder = data.path() + u'/';
    Fixture f;
    CItemBank imported;
    imported.SetPrimaryUserId(kOwner);
    imported.SetName(QStringLiteral("Algebra"));
    // The path stops at the owner's folder with no file part; OK adds an I-prefixed file name.
    imported.SetPath(QStringLiteral("U0000003\\"));
    CItemBankInformationBriefDlg dialog;
    dialog.GetForm().SetItemBank(&imported);
    dialog.GetForm().SetUserList(&f.users);
    dialog.GetForm().SetItemBankList(&f.banks);
    dialog.GetForm().SetCurrentUserId(kOwner);
    // Flag 1 marks the bank as new, which makes OK create the file and complete the path.
    dialog.GetForm().SetNewItemBank(1);
    dialog.GetForm().SetDataFolder(dataFolder);
    dialog.Build();
    dialog.show();
    EXPECT_EQ(dialog.objectName(), QStringLiteral("dlg421"));
    // The brief dialog has no control named combo309.
    EXPECT_EQ(dialog.findChild<QComboBox*>(QStringLiteral("combo309")), nullptr);
    EXPECT_EQ(testing_support::CutOffControls(dialog), QStringList{});

    auto* name = Control<QLineEdit>(dialog, "edit1709");
    auto* ok = Control<QPushButton>(dialog, "btn1");
    const struct {
        QString typed;
        QString message;
    } refusals[] = {
        {"Algebra|2", "Pip (|) is not allowed in the item bank name. Please try again."},
        {"ALGEBRA", "Item bank name has already been used. Please try a different name"},
    };
    // ALGEBRA is refused even though its case differs, because the fixture's bank Algebra belongs
    // to the same owner. Each refusal must leave the imported bank's name and path untouched.
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.typed.toStdString());
        Retype(name, refusal.typed);
        fakes.prompt.ExpectOk();
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(fakes.prompt.Texts().constLast(), refusal.message);
        EXPECT_EQ(imported.GetName(), QStringLiteral("Algebra"));
        EXPECT_EQ(imported.GetPath(), QStringLiteral("U0000003\\"));
    }

    Retype(name, QStringLiteral("Algebra from DOS"));
    Control<QLineEdit>(dialog, "edit1708")->setText(QStringLiteral("Chapter tests"));
    // Clicking check802 turns on the lock, which the bank reports through IsLocked after OK.
    QTest::mouseClick(Control<QCheckBox>(dialog, "check802"), Qt::LeftButton);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(imported.GetName(), QStringLiteral("Algebra from DOS"));
    EXPECT_EQ(imported.GetDescription(), QStringLiteral("Chapter tests"));
    EXPECT_TRUE(imported.IsLocked());
    // The new path keeps the owner's folder and adds a file name that starts with I.
    EXPECT_TRUE(imported.GetPath().startsWith(QStringLiteral("U0000003\\I")))
        << imported.GetPath().toStdString();
    EXPECT_TRUE(QFileInfo::exists(dataFolder + QStringLiteral("U0000003/I") + imported.GetBaseName() +
                                  QStringLiteral(".MDB")));
}

} // namespace
