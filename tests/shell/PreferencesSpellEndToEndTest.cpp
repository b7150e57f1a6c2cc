// Options > Preferences and the Tools menu's spell commands in the running program: the sheet
// driven through its tabs writes what its shown pages hold, and Spell Check Item Bank corrects a
// question through the checker's own dialog and saves it with its picture.
#include "model/Question.h"
#include "platform/IniFile.h"
#include "richtext/rtf/RtfReader.h"
#include "shell/MainFrame.h"
#include "shell/ViewTreeItemBank.h"
#include "system/BankSystem.h"
#include "system/UserPreference.h"
#include "tests/shell/ScriptedApp.h"
#include "tests/shell/WorkbenchSteps.h"
#include "tests/support/widgets/ModalDialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

namespace {

using shell_testing::ScriptedAppTest;
using testing_support::AnswerNextModal;

// Command id of Tools > Spell Check Item Bank, run through shell_testing::Choose.
constexpr int kSpellCheckItemBank = 32882;

// RTF whose one misspelled word, "recieve", is what the checker flags. It also holds a picture
// block whose hex data the spell test compares after saving, to show that the correction keeps the
// picture.
const QString kPictureText =
    QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\f0\\fs24 Roots recieve water "
                   "{\\pict\\pngblip\\picw2\\pich3\\picwgoal30\\pichgoal45 0102030405}\\par}");

class PreferencesSpellEndToEndTest : public ScriptedAppTest {
protected:
    void SetUp() override {
        ScriptedAppTest::SetUp();
        teacher = AddUser(QStringLiteral("Teacher"));
        botany = AddItemBank(QStringLiteral("Botany"), teacher);
        roots = AddObjective(botany, QStringLiteral("Roots"));
        // Added through the fixture as question type 4. The spell test later reads it back from
        // the ESSAY table by its ques_index.
        question = AddQuestion(botany, roots, 4, QStringLiteral("Water"),
                               [](CQuestion& q) { q.SetText(kPictureText); });
    }

    // Reads the key from the teacher's settings file each time it is called, so it sees what the
    // sheet has just written. The const_cast is needed because UserSettingsFile is not callable on
    // a const fixture.
    QString Preference(const QString& key) const {
        return platform::IniFile(const_cast<PreferencesSpellEndToEndTest*>(this)->UserSettingsFile(teacher))
            .GetString(QStringLiteral("Preference"), key);
    }

    int teacher = 0, botany = 0, roots = 0, question = 0;
};

TEST_F(PreferencesSpellEndToEndTest, ThePreferencesSheetWritesThePagesThatWereShown) {
    auto app = StartAs(QStringLiteral("Teacher"), QStringLiteral("pw"));
    const QString fontBefore = Preference(QStringLiteral("FontTypeForHeaderFooter"));
    bool ran = false;
    // Switches to tab 1, presses btn1084 there, ticks check1050 and presses OK. `ran` shows that
    // the sheet actually opened.
    AnswerNextModal(QStringLiteral("dlgPreferences"), [&ran](QDialog& sheet) {
        ran = true;
        auto* tabs = sheet.findChild<QTabWidget*>(QStringLiteral("tabPreferences"));
        tabs->setCurrentIndex(1);
        sheet.findChild<QPushButton*>(QStringLiteral("btn1084"))->click();
        sheet.findChild<QCheckBox*>(QStringLiteral("check1050"))->setChecked(true);
        sheet.findChild<QPushButton*>(QStringLiteral("btn1"))->click();
    });
    ASSERT_TRUE(shell_testing::Choose(*app->GetMainFrame(), command_id::kPreferences));
    EXPECT_TRUE(ran);
    // The change on the shown page is stored both in the file and in the in-memory preferences, as
    // the mask 1u << 5.
    EXPECT_EQ(Preference(QStringLiteral("MaskSelectionForQuickPreview")), QString::number(1u << 5));
    EXPECT_EQ(app->GetBankSystem()->GetPreferences()->GetQuickPreviewMask(), 1u << 5);
    // The font key keeps its old value because its page was never shown, so the sheet does not
    // write it.
    EXPECT_EQ(Preference(QStringLiteral("FontTypeForHeaderFooter")), fontBefore)
        << "Font Options was never shown";

    // The sheet opens again on the page it was left on.
    int shownPage = -1;
    // Only reads which tab is current and then presses btn2.
    AnswerNextModal(QStringLiteral("dlgPreferences"), [&shownPage](QDialog& sheet) {
        shownPage = sheet.findChild<QTabWidget*>(QStringLiteral("tabPreferences"))->currentIndex();
        sheet.findChild<QPushButton*>(QStringLiteral("btn2"))->click();
    });
    ASSERT_TRUE(shell_testing::Choose(*app->GetMainFrame(), command_id::kPreferences));
    EXPECT_EQ(shownPage, 1);
}

TEST_F(PreferencesSpellEndToEndTest, SpellCheckItemBankCorrectsAndSavesTheQuestion) {
    auto app = StartAs(QStringLiteral("Teacher"), QStringLiteral("pw"));
    CViewTreeItemBank& tree = *app->GetTreeView();
    QTreeWidgetItem* bankItem =
        shell_testing::ChildEndingWith(tree.GetItemBankFolder(), QStringLiteral("Botany"));
    ASSERT_NE(bankItem, nullptr);
    // Selecting the bank in the tree is what makes the command check that bank.
    tree.setCurrentItem(bankItem);

    QStringList asked;
    // The SpellFinding answer is queued inside the dlg416 handler, so it is armed only after the
    // outer dialog is open and before btn1 starts the run. An ASSERT failing inside the inner
    // lambda returns from that lambda only.
    AnswerNextModal(QStringLiteral("dlg416"), [&asked](QDialog& dialog) {
        AnswerNextModal(QStringLiteral("SpellFinding"), [&asked](QDialog& finding) {
            asked << finding.findChild<QLineEdit*>(QStringLiteral("editNotInDictionary"))->text();
            auto* suggestions = finding.findChild<QListWidget*>(QStringLiteral("listSuggestions"));
            // "receive" has to be offered as an exact suggestion; Change then replaces the flagged
            // word in the text.
            const auto matches = suggestions->findItems(QStringLiteral("receive"), Qt::MatchExactly);
            ASSERT_FALSE(matches.isEmpty());
            suggestions->setCurrentItem(matches.first());
            finding.findChild<QPushButton*>(QStringLiteral("btnChange"))->click();
        });
        // The dialog stays open after a run, so btn2 is needed to close it and let Choose return.
        dialog.findChild<QPushButton*>(QStringLiteral("btn1"))->click();
        EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open after a run";
        dialog.findChild<QPushButton*>(QStringLiteral("btn2"))->click();
    });
    // The box at the end of the run is expected and answered with OK.
    fakes.prompt.ExpectOk(); // "Finished spell checking."
    ASSERT_TRUE(shell_testing::Choose(*app->GetMainFrame(), kSpellCheckItemBank));
    EXPECT_EQ(asked, QStringList{QStringLiteral("recieve")});
    EXPECT_EQ(LastBox(), QStringLiteral("Finished spell checking."));

    const QString stored =
        Scalar(ItemBankFile(botany), QStringLiteral("select question from ESSAY where ques_index = ?1"),
               {question})
            .toString();
    // The stored text must contain the correction itself, with the following word unchanged next
    // to it.
    EXPECT_TRUE(stored.contains(QStringLiteral("receive water"))) << stored.toStdString();
    int pictures = 0;
    // Parses the saved RTF and counts its pictures: exactly one must remain, with the same bytes
    // as in kPictureText.
    for (const rtf::Paragraph& paragraph : rtf::ReadRtf(stored).paragraphs)
        for (const rtf::Inline& item : paragraph.content)
            if (const auto* picture = std::get_if<rtf::Picture>(&item)) {
                ++pictures;
                EXPECT_EQ(picture->data, QByteArray::fromHex("0102030405"));
            }
    EXPECT_EQ(pictures, 1);
}

} // namespace
