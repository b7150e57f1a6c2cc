// File > Import > Item Bank... on a real tree and data folder: a text-format item bank becomes a
// new item bank shown in the tree (a PCX figure stored as a picture in its question's text) or is
// appended to the caret's objective, a file name the item-bank name rules refuse creates nothing,
// and a name the user already has is changed in the item-bank information dialog. The imported
// test's name clash goes through the same tree.
#include "database/MidItemBankEx.h"
#include "database/QuestionTables.h"
#include "dialogs/ImportDlg.h"
#include "dialogs/ItemBankInformationDlg.h"
#include "dialogs/TestInformationDlg.h"
#include "model/ItemBank.h"
#include "model/Question.h"
#include "model/RecordLists.h"
#include "model/Test.h"
#include "platform/Prompt.h"
#include "richtext/rtf/RtfDocument.h"
#include "richtext/rtf/RtfReader.h"
#include "shell/TreeImportViews.h"
#include "shell/ViewTreeItemBank.h"
#include "system/BankSystem.h"
#include "system/UserPreference.h"
#include "tests/shell/WorkbenchFixture.h"
#include "tests/support/PcxFiles.h"
#include "tests/support/PrintQString.h"
#include "tests/support/TestFiles.h"
#include "tests/support/widgets/ModalDialogs.h"

#include <QDialog>
#include <QDirIterator>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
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

    // The brief item-bank dialog and the test information dialog take the next names, each typed
    // and OK pressed, until one is accepted; with none left the dialog is cancelled.
    int RunItemBankBriefDialog(CItemBankInformationBriefDlg& dialog) override {
        return Answer(dialog, "edit1709");
    }
    int RunTestInformationDialog(CTestInformationDlg& dialog) override { return Answer(dialog, "edit1719"); }

    QString file;
    int choice = CImportForm::kNewItemBank;
    QStringList names;
    int nameDialogRuns = 0;

private:
    template <typename Dialog>
    int Answer(Dialog& dialog, const char* nameControl) {
        ++nameDialogRuns;
        dialog.Build();
        dialog.show();
        // A name the dialog refuses keeps it open for the next.
        auto* edit = testing_support::Control<QLineEdit>(&dialog, QString::fromLatin1(nameControl));
        while (edit && dialog.result() != QDialog::Accepted && !names.isEmpty()) {
            edit->selectAll();
            QTest::keyClicks(edit, names.takeFirst());
            dialog.Ok();
        }
        if (dialog.result() != QDialog::Accepted)
            dialog.reject();
        return dialog.result();
    }
};

// The item-bank files under a folder.
int ItemBankFileCount(const QString& folder) {
    int count = 0;
    for (QDirIterator it(folder, {QStringLiteral("*.MDB")}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext(); it.next())
        ++count;
    return count;
}

// A plain-layout question of a text item bank: type, answer, texts, figure, levels, categories,
// item analyses and date.
QStringList TextQuestion(const QString& type, const QString& answer,
                         const QString& figure = QStringLiteral("0")) {
    QStringList lines = {"\\\\",  type,        answer, "\\",  "Question " + type,
                         "\\",    "a",         "\\",   "b",   "\\",
                         "",      "\\",        "",     "\\",  "",
                         "\\",    "Explained", "\\",   "Ref", figure,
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
    // The new item bank opens in the tree on its one objective.
    const QTreeWidgetItem* bankItem = Child(view.GetItemBankFolder(), QStringLiteral("Biology"));
    ASSERT_NE(bankItem, nullptr);
    EXPECT_TRUE(bankItem->isExpanded());
    ASSERT_EQ(bank->GetObjectives().GetSize(), 1);
    ASSERT_EQ(bankItem->childCount(), 1);
    EXPECT_EQ(bankItem->child(0)->text(0), bank->GetObjectives().GetAt(0)->GetName());
}

// A name taken from a file or a quiz that the item-bank or test name rules refuse ("Unit 1.2.txt",
// a quiz "Ch. 3") names its first refused character and is changed in the item-bank information
// dialog (the test information dialog for a test), run until the name passes; Cancel imports
// nothing. The DOS item-bank import asks on its own; every other import goes through the views.
TEST_F(ImportItemBankCommandTest, AnImportedNameTheRulesRefuseIsChangedInItsDialog) {
    CTreeImportViews views(view, *system, nullptr);
    enum class Path { DosItemBank, ImportedItemBank, ImportedTest };
    const struct {
        const char* label;
        Path path;
        const char* name;  // the file's title or the quiz's name
        QStringList typed; // the names typed in the dialog's runs
        int result;
        const char* created; // null: nothing
        int dialogRuns;
        const char* refusal; // the first message
    } cases[] = {
        {"DOS item bank with a full stop",
         Path::DosItemBank,
         "Unit 1.2",
         {"Unit 1-2"},
         1,
         "Unit 1-2",
         1,
         "The character (.) is not allowed in the item bank name. Please try again."},
        {"DOS item bank, renaming cancelled",
         Path::DosItemBank,
         "Bad;Name",
         {},
         2000,
         nullptr,
         1,
         "The character (;) is not allowed in the item bank name. Please try again."},
        {"quiz name with a full stop",
         Path::ImportedItemBank,
         "Ch. 3",
         {"Ch 3"},
         1,
         "Ch 3",
         1,
         "The character (.) is not allowed in the item bank name. Please try again."},
        {"package name refused again in the dialog",
         Path::ImportedItemBank,
         "Bio{1}",
         {"Bio.1", "Bio 1"},
         1,
         "Bio 1",
         2,
         "The character ({) is not allowed in the item bank name. Please try again."},
        {"renaming an item bank cancelled",
         Path::ImportedItemBank,
         "A/B",
         {},
         2000,
         nullptr,
         1,
         "The character (/) is not allowed in the item bank name. Please try again."},
        {"test with a full stop",
         Path::ImportedTest,
         "Unit 1.2",
         {"Unit 1-2"},
         1,
         "Unit 1-2",
         1,
         "The character (.) is not allowed in the test name. Please try again."},
        {"renaming a test cancelled",
         Path::ImportedTest,
         "Unit 1.2",
         {},
         2000,
         nullptr,
         1,
         "The character (.) is not allowed in the test name. Please try again."},
        {"a name the rules allow", Path::ImportedItemBank, "Chapter 3", {}, 1, "Chapter 3", 0, nullptr},
    };
    const QString data = system->GetDataFolder();
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        const int banks = system->GetItemBankList()->GetSize();
        const int tests = system->GetTestList()->GetSize();
        const int files = ItemBankFileCount(data);
        const std::size_t shown = fakes.prompt.Records().size();
        view.names = c.typed;
        view.nameDialogRuns = 0;
        QString made;
        switch (c.path) {
        case Path::DosItemBank: {
            view.file = WriteTextBank(name + QStringLiteral(".txt"));
            EXPECT_EQ(view.OnImportItemBank(), c.result) << c.label;
            if (c.created) {
                const CItemBank* bank = system->GetItemBankList()->FindByName(QString::fromLatin1(c.created));
                ASSERT_NE(bank, nullptr) << c.label;
                // The questions came with it.
                EXPECT_EQ(
                    Scalar(ItemBankFile(bank->GetId()), QStringLiteral("SELECT count(*) FROM QUESTIONLINK"))
                        .toInt(),
                    2)
                    << c.label;
                made = bank->GetName();
            }
            break;
        }
        case Path::ImportedItemBank: {
            QString named = name;
            CItemBank* bank = nullptr;
            EXPECT_EQ(views.CreateImportedItemBank(named, name, bank), c.result) << c.label;
            if (bank) {
                EXPECT_EQ(bank->GetName(), named) << c.label;
                made = bank->GetName();
            }
            break;
        }
        case Path::ImportedTest: {
            QString named = name;
            CTest* test = nullptr;
            EXPECT_EQ(views.CreateImportedTest(named, test), c.result) << c.label;
            if (test) {
                EXPECT_EQ(test->GetName(), named) << c.label;
                EXPECT_EQ(system->GetTestList()->FindByName(named), test) << c.label;
                made = test->GetName();
            }
            break;
        }
        }
        EXPECT_EQ(view.nameDialogRuns, c.dialogRuns) << c.label;
        const QStringList texts = fakes.prompt.Texts().mid(static_cast<qsizetype>(shown));
        if (c.refusal) {
            ASSERT_FALSE(texts.isEmpty()) << c.label;
            EXPECT_EQ(texts.front(), QString::fromLatin1(c.refusal)) << c.label;
        } else {
            EXPECT_TRUE(texts.isEmpty()) << c.label << ": " << texts.join(u'|').toStdString();
        }
        const bool itemBank = c.path != Path::ImportedTest;
        const int created = c.created ? 1 : 0;
        EXPECT_EQ(made, c.created ? QString::fromLatin1(c.created) : QString()) << c.label;
        EXPECT_EQ(system->GetItemBankList()->GetSize(), banks + (itemBank ? created : 0)) << c.label;
        EXPECT_EQ(system->GetTestList()->GetSize(), tests + (itemBank ? 0 : created)) << c.label;
        // One file for what was made (item bank or test); none left behind by a cancelled rename,
        // nor reserved by the dialog.
        EXPECT_EQ(ItemBankFileCount(data), files + created) << c.label;
        if (itemBank)
            EXPECT_EQ(Child(view.GetItemBankFolder(), name) != nullptr, c.created && made == name) << c.label;
    }
}

// Append is offered for an item bank the user owns even when it has no objective; the questions
// need one, so the import says so and changes nothing.
TEST_F(ImportItemBankCommandTest, AppendingToAnItemBankWithoutObjectivesSaysSoAndChangesNothing) {
    CTreeImportViews views(view, *system, nullptr);
    QString name = QStringLiteral("Empty Bank");
    CItemBank* bank = nullptr;
    ASSERT_EQ(views.CreateImportedItemBank(name, name, bank), 1);
    ASSERT_NE(bank, nullptr);
    ASSERT_EQ(bank->GetObjectives().GetSize(), 0);
    QTreeWidgetItem* bankItem = Child(view.GetItemBankFolder(), name);
    ASSERT_NE(bankItem, nullptr);
    view.setCurrentItem(bankItem);
    view.file = WriteTextBank(QStringLiteral("More.txt"));
    view.choice = CImportForm::kAppend;
    const int banks = system->GetItemBankList()->GetSize();
    EXPECT_EQ(view.OnImportItemBank(), 0);
    EXPECT_EQ(fakes.prompt.Texts().back(),
              QStringLiteral("The item bank \"Empty Bank\" has no objective to append the questions to.\n"
                             "Please add an objective and try again."));
    EXPECT_EQ(system->GetItemBankList()->GetSize(), banks);
    EXPECT_EQ(
        Scalar(ItemBankFile(bank->GetId()), QStringLiteral("SELECT count(*) FROM QUESTIONLINK")).toInt(), 0);
}

// Plain DOS text arrives in the user's default font, not in the importer's own Courier New.
TEST_F(ImportItemBankCommandTest, ImportedTextTakesTheUsersDefaultFont) {
    CUserPreference* preferences = system->GetPreferences();
    ASSERT_NE(preferences, nullptr);
    preferences->SetDefaultFontType(QStringLiteral("Arial"));
    preferences->SetDefaultFontSize(14);
    view.file = WriteTextBank(QStringLiteral("Fonts.txt"));
    ASSERT_EQ(view.OnImportItemBank(), 1) << fakes.prompt.Texts().join(u'|').toStdString();
    CItemBank* bank = system->GetItemBankList()->FindByName(QStringLiteral("Fonts"));
    ASSERT_NE(bank, nullptr);
    CQuestion stored(2);
    stored.SetName(QStringLiteral("Question 0001"));
    stored.SetObjectiveIndex(bank->GetObjectives().GetAt(0)->GetObjectiveIndex());
    ASSERT_EQ(bank->GetDatabase()->GetQuestionByName(stored, CQuestionTables::kReadAll), 1);
    const rtf::Document document = rtf::ReadRtf(stored.GetText());
    ASSERT_FALSE(document.paragraphs.empty());
    const auto* run = std::get_if<rtf::Run>(&document.paragraphs.front().content.at(0));
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->format.font.face, QStringLiteral("Arial"));
    EXPECT_EQ(run->format.size, 28);
}

TEST_F(ImportItemBankCommandTest, ANameInUseIsChangedInTheItemBankDialogOrTheImportStops) {
    const struct {
        const char* label;
        int answer;
        QStringList names; // typed in the dialog's runs
        int result;
        const char* imported; // the new item bank; null: none
        int dialogRuns;
        const char* message; // shown besides the question; null: none
    } cases[] = {
        {"declined", platform::IDNO, {}, 2000, nullptr, 0, nullptr},
        {"cancelled", platform::IDYES, {}, 2000, nullptr, 1, nullptr},
        {"a refused character, then a free name",
         platform::IDYES,
         {"Bad;One", "Science 2"},
         1,
         "Science 2",
         2,
         "The character (;) is not allowed in the item bank name. Please try again."},
        {"a name in use, then a free name",
         platform::IDYES,
         {"Science", "Science 3"},
         1,
         "Science 3",
         1,
         "Item bank name has already been used. Please try a different name"},
    };
    view.file = WriteTextBank(QStringLiteral("Science.txt"));
    const QString data = system->GetDataFolder();
    for (const auto& c : cases) {
        const int banks = system->GetItemBankList()->GetSize();
        const int files = ItemBankFileCount(data);
        const std::size_t shown = fakes.prompt.Records().size();
        view.names = c.names;
        view.nameDialogRuns = 0;
        fakes.prompt.ExpectYesNo(c.answer);
        EXPECT_EQ(view.OnImportItemBank(), c.result) << c.label;
        EXPECT_EQ(view.nameDialogRuns, c.dialogRuns) << c.label;
        const QStringList texts = fakes.prompt.Texts().mid(static_cast<qsizetype>(shown));
        ASSERT_FALSE(texts.isEmpty()) << c.label;
        EXPECT_EQ(texts.front(),
                  QStringLiteral(
                      "The item bank name is already in use.\nDo you want to change the item bank name?"))
            << c.label;
        if (c.message) {
            EXPECT_TRUE(texts.contains(QString::fromLatin1(c.message)))
                << c.label << ": " << texts.join(u'|').toStdString();
        }
        if (!c.imported) {
            EXPECT_EQ(system->GetItemBankList()->GetSize(), banks) << c.label;
            // The dialog's reserved file is not left behind.
            EXPECT_EQ(ItemBankFileCount(data), files) << c.label;
            continue;
        }
        const CItemBank* bank = system->GetItemBankList()->FindByName(QString::fromLatin1(c.imported));
        ASSERT_NE(bank, nullptr) << c.label;
        EXPECT_EQ(
            Scalar(ItemBankFile(bank->GetId()), QStringLiteral("SELECT count(*) FROM QUESTIONLINK")).toInt(),
            2)
            << c.label;
        EXPECT_NE(Child(view.GetItemBankFolder(), QString::fromLatin1(c.imported)), nullptr) << c.label;
        EXPECT_EQ(system->GetItemBankList()->GetSize(), banks + 1) << c.label;
        // One file for the new item bank, none reserved by the dialog besides it.
        EXPECT_EQ(ItemBankFileCount(data), files + 1) << c.label;
    }
}

TEST_F(ImportItemBankCommandTest, AppendedQuestionsJoinTheCaretsObjective) {
    view.file = WriteTextBank(QStringLiteral("Biology.txt"));
    ASSERT_EQ(view.OnImportItemBank(), 1) << fakes.prompt.Texts().join(u'|').toStdString();
    CItemBank* bank = system->GetItemBankList()->FindByName(QStringLiteral("Biology"));
    ASSERT_NE(bank, nullptr);
    QTreeWidgetItem* bankItem = Child(view.GetItemBankFolder(), QStringLiteral("Biology"));
    ASSERT_NE(bankItem, nullptr);
    // The caret on the item bank: its first objective takes the questions.
    view.setCurrentItem(bankItem);
    ASSERT_EQ(bank->GetObjectives().GetSize(), 1);
    const CObjective* objective = bank->GetObjectives().GetAt(0);

    view.file = WriteTextBank(QStringLiteral("More.txt"));
    view.choice = CImportForm::kAppend;
    testing_support::AnswerNextModal(QStringLiteral("dlg180"), [](QDialog& dialog) {
        auto* edit = testing_support::Control<QLineEdit>(&dialog, QStringLiteral("edit1250"));
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("Extra"));
        testing_support::PressOk(&dialog);
    });
    EXPECT_EQ(view.OnImportItemBank(), 1) << fakes.prompt.Texts().join(u'|').toStdString();
    EXPECT_EQ(system->GetItemBankList()->FindByName(QStringLiteral("More")), nullptr);
    EXPECT_EQ(
        Scalar(ItemBankFile(bank->GetId()), QStringLiteral("SELECT count(*) FROM QUESTIONLINK")).toInt(), 4);
    // The objective's list is read again: two imported and two appended questions, the appended
    // ones named after the name given.
    EXPECT_EQ(objective->GetQuestions().GetSize(), 4);
    EXPECT_EQ(objective->GetQuestionCount(), 4);
    int named = 0;
    for (const CQuestion& question : objective->GetQuestions())
        named += question.GetName().startsWith(QStringLiteral("Extra")) ? 1 : 0;
    EXPECT_EQ(named, 2);
}

TEST_F(ImportItemBankCommandTest, AQuestionsPcxFigureIsStoredAsAPictureInItsText) {
    // A 3 x 2 picture of 256 colours, its palette after the lines.
    testing_support::PcxPicture pcx;
    pcx.width = 3;
    pcx.height = 2;
    pcx.lines = {1, 2, 3, 0, 3, 2, 1, 0};
    pcx.trailingPalette.assign(768, 0);
    for (std::size_t i = 0; i < 12; ++i)
        pcx.trailingPalette[i] = static_cast<std::uint8_t>(40 * i);
    ASSERT_TRUE(testing_support::WriteFileBytes(scratch.filePath(QStringLiteral("7.pcx")), MakePcx(pcx)));
    view.file = scratch.filePath(QStringLiteral("Figures.txt"));
    const QStringList lines = TextQuestion("MC", "A", QStringLiteral("7"));
    ASSERT_TRUE(
        testing_support::WriteFileBytes(view.file, lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n"));

    EXPECT_EQ(view.OnImportItemBank(), 1) << fakes.prompt.Texts().join(u'|').toStdString();
    CItemBank* bank = system->GetItemBankList()->FindByName(QStringLiteral("Figures"));
    ASSERT_NE(bank, nullptr);
    ASSERT_EQ(bank->GetObjectives().GetSize(), 1);
    CMidItemBankEx* database = bank->GetDatabase();
    ASSERT_NE(database, nullptr);
    CQuestion stored(2);
    stored.SetName(QStringLiteral("Question 0001"));
    stored.SetObjectiveIndex(bank->GetObjectives().GetAt(0)->GetObjectiveIndex());
    ASSERT_EQ(database->GetQuestionByName(stored, CQuestionTables::kReadAll), 1);
    std::vector<rtf::Picture> pictures;
    for (const rtf::Paragraph& paragraph : rtf::ReadRtf(stored.GetText()).paragraphs)
        for (const rtf::Inline& part : paragraph.content)
            if (const auto* picture = std::get_if<rtf::Picture>(&part))
                pictures.push_back(*picture);
    ASSERT_EQ(pictures.size(), 1u) << stored.GetText().left(400).toStdString();
    EXPECT_EQ(pictures[0].width, 3);
    EXPECT_EQ(pictures[0].height, 2);
    EXPECT_FALSE(pictures[0].data.isEmpty());
}

TEST_F(ImportItemBankCommandTest, AnImportedTestsNameInUseIsChangedInTheTestDialogOrTheImportStops) {
    CTreeImportViews views(view, *system, nullptr);
    QString first = QStringLiteral("Quiz");
    CTest* test = nullptr;
    ASSERT_EQ(views.CreateImportedTest(first, test), 1) << fakes.prompt.Texts().join(u'|').toStdString();
    const struct {
        const char* label;
        int answer;
        QStringList names;
        int result;
        const char* created; // null: none
    } cases[] = {
        {"declined", platform::IDNO, {}, 2000, nullptr},
        {"cancelled", platform::IDYES, {}, 2000, nullptr},
        {"renamed", platform::IDYES, {"Quiz 2"}, 1, "Quiz 2"},
    };
    for (const auto& c : cases) {
        const int tests = system->GetTestList()->GetSize();
        view.names = c.names;
        fakes.prompt.ExpectYesNo(c.answer);
        QString name = QStringLiteral("Quiz");
        test = nullptr;
        EXPECT_EQ(views.CreateImportedTest(name, test), c.result) << c.label;
        if (!c.created) {
            EXPECT_EQ(test, nullptr) << c.label;
            EXPECT_EQ(system->GetTestList()->GetSize(), tests) << c.label;
            continue;
        }
        ASSERT_NE(test, nullptr) << c.label;
        EXPECT_EQ(name, QString::fromLatin1(c.created)) << c.label;
        EXPECT_EQ(test->GetName(), QString::fromLatin1(c.created)) << c.label;
        EXPECT_EQ(system->GetTestList()->FindByName(QString::fromLatin1(c.created)), test) << c.label;
        EXPECT_EQ(system->GetTestList()->GetSize(), tests + 1) << c.label;
    }
    EXPECT_TRUE(fakes.prompt.Texts().contains(
        QStringLiteral("The test name is already in use.\nDo you want to change the test name?")));
}

} // namespace
