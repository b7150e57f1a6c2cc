// File > Import > Item Bank... on a real tree and data folder: a text-format item bank becomes a
// new item bank shown in the tree, and a file name the item-bank name rules refuse creates nothing.
#include "dialogs/ImportDlg.h"
#include "model/ItemBank.h"
#include "model/RecordLists.h"
#include "shell/ViewTreeItemBank.h"
#include "system/BankSystem.h"
#include "tests/shell/WorkbenchFixture.h"
#include "tests/support/PrintQString.h"
#include "tests/support/TestFiles.h"

#include <QDialog>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The tree with the file and the Import dialog answered.
class AnsweredTree final : public CViewTreeItemBank {
public:
    QString ChooseItemBankImportFile() override { return file; }
    int RunImportDialog(CImportDlg& dialog) override {
        dialog.Form().SetChoice(choice);
        dialog.Form().Accept();
        return QDialog::Accepted;
    }

    QString file;
    int choice = CImportForm::kNewItemBank;
};

// A plain-layout question of a text item bank: type, answer, texts, figure, levels, categories,
// item analyses and date.
QStringList TextQuestion(const QString& type, const QString& answer) {
    QStringList lines = {"\\\\",  type,        answer, "\\",  "Question " + type,
                         "\\",    "a",         "\\",   "b",   "\\",
                         "",      "\\",        "",     "\\",  "",
                         "\\",    "Explained", "\\",   "Ref", "0",
                         "2",     "1",         "3",    "m",   "H",
                         "Cells", "",          "",     "",    "",
                         ""};
    lines << "40 75 80 30 25 10 20 30 40 0"
          << "300 60 70 20 -31 11 21 31 41 1"
          << "3843";
    return lines;
}

class ImportItemBankCommandTest : public shell_testing::TreeTest {
protected:
    void SetUp() override {
        TreeTest::SetUp();
        ASSERT_EQ(LogIn(teacher), 1);
        ShowTree(view);
        fakes.prompt.AllowOkBoxes();
    }

    QString WriteTextBank(const QString& name) {
        const QString path = scratch.filePath(name);
        const QStringList lines = TextQuestion("MC", "A") + TextQuestion("TF", "T");
        EXPECT_TRUE(
            testing_support::WriteFileBytes(path, lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n"));
        return path;
    }

    AnsweredTree view;
    QTemporaryDir scratch;
};

TEST_F(ImportItemBankCommandTest, ATextItemBankBecomesANewItemBankInTheTree) {
    view.file = WriteTextBank(QStringLiteral("Biology.txt"));
    EXPECT_EQ(view.OnImportItemBank(), 1) << fakes.prompt.Texts().join(u'|').toStdString();
    const CItemBank* bank = system->GetItemBankList()->FindByName(QStringLiteral("Biology"));
    ASSERT_NE(bank, nullptr);
    EXPECT_EQ(
        Scalar(ItemBankFile(bank->GetId()), QStringLiteral("SELECT count(*) FROM QUESTIONLINK")).toInt(), 2);
    EXPECT_NE(Child(view.GetItemBankFolder(), QStringLiteral("Biology")), nullptr);
}

TEST_F(ImportItemBankCommandTest, ARefusedNameCreatesNothing) {
    const int before = system->GetItemBankList()->GetSize();
    view.file = WriteTextBank(QStringLiteral("Bad;Name.txt"));
    EXPECT_NE(view.OnImportItemBank(), 1);
    EXPECT_TRUE(fakes.prompt.Texts().contains(
        QStringLiteral("The character (;) is not allowed in the item bank name. Please try again.")))
        << fakes.prompt.Texts().join(u'|').toStdString();
    EXPECT_EQ(system->GetItemBankList()->GetSize(), before);
    EXPECT_EQ(Child(view.GetItemBankFolder(), QStringLiteral("Bad;Name")), nullptr);
}

} // namespace
