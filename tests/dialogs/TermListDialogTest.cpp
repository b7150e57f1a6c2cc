// The attribute and keyword dialogs as a user drives them: typing a term, adding through the list,
// walking the keyword labels with Enter.
#include "dialogs/TermListDlgs.h"
#include "tests/support/CategoryPacks.h"
#include "tests/support/FakeServices.h"
#include "tests/support/PrintQString.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Every category gets the label "Label N" for its own number and one entry, the "<None>" text at
// index 0, so each list opens with a single line.
template <typename Pack>
void FillPack(Pack& pack) {
    testing_support::FillCategories(pack, QStringLiteral("Label %1"), {{kNoneEntryText, 0}});
}

// Answers the term dialog that the list opens: types the text and presses OK.
void AnswerTermDialog(const QString& text) {
    // The zero-delay timer runs the answer from the event loop of the modal term dialog, which the
    // later button click opens and blocks on. A failed ASSERT here leaves only the lambda, not the
    // test.
    QTimer::singleShot(0, [text] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        auto* edit = modal->findChild<QLineEdit*>(QStringLiteral("edit903"));
        ASSERT_NE(edit, nullptr);
        // keyClicks types the padding spaces too, so the trimming is done by the dialog's own
        // code.
        QTest::keyClicks(edit, text);
        QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("btn1")), Qt::LeftButton);
    });
}

TEST(AttributeDialogTest, AddThroughTheListAndTypeTheTerm) {
    testing_support::FakeServices fakes;
    CAttributePack pack;
    FillPack(pack);
    CEditAttributeListDlg dialog;
    dialog.GetForm().SetAttributeSet(&pack);
    dialog.Build();
    dialog.show();
    auto* box = dialog.findChild<QComboBox*>(QStringLiteral("combo896"));
    ASSERT_NE(box, nullptr);
    // Combo row 3 shows pack category 4, as the GetItem(4, 1) checks below show: rows count from 0
    // and categories from 1.
    box->setCurrentIndex(3);
    AnswerTermDialog(QStringLiteral("  Lincoln High  "));
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btn1715")), Qt::LeftButton);
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("list3619"));
    // "<None>" stays at row 0. The typed term arrives trimmed at row 1, is selected, and becomes
    // entry 1 of category 4, marked as added.
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Lincoln High"));
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(pack.GetItem(4, 1)->text, QStringLiteral("Lincoln High"));
    EXPECT_EQ(pack.GetItem(4, 1)->added, 1);
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btn1")), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(pack.IsChanged());
}

TEST(KeywordDialogTest, ARefusedTermKeepsTheDialogOpen) {
    testing_support::FakeServices fakes;
    CKeywordPack pack;
    FillPack(pack);
    pack.SetCurrentCategory(1);
    CKeyword entry;
    entry.category = 1;
    entry.added = 1;
    entry.label = QStringLiteral("Topic");
    CEditKeywordDlg dialog(kKeywordDialogIds);
    dialog.GetForm().SetKeyword(&entry);
    dialog.GetForm().SetKeywordPack(&pack);
    dialog.Build();
    dialog.show();
    // The caption and the "Topic:" label come from the entry, whose added is 1 and whose label is
    // "Topic".
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Add Keyword"));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("static904"))->text(), QStringLiteral("Topic:"));
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("edit908"));
    EXPECT_EQ(edit->maxLength(), 50);
    QTest::keyClicks(edit, QStringLiteral("a|b"));
    // One OK answer is primed for the pipe refusal before the click that raises it.
    fakes.prompt.ExpectOk();
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btn1")), Qt::LeftButton);
    // The refusal leaves the dialog shown. Only the accepted second term reaches entry.text.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(fakes.prompt.Texts(), QStringList{"Pipe (|) is not allowed in the keyword. Please try again."});
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("Forces"));
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btn1")), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(entry.text, QStringLiteral("Forces"));
}

TEST(KeywordLabelsDialogTest, EnterWalksThroughTheLabelsToOk) {
    testing_support::FakeServices fakes;
    CKeywordPack pack;
    FillPack(pack);
    CEditKeywordLabelsDlg dialog;
    dialog.GetForm().SetKeywordPack(&pack);
    dialog.Build();
    dialog.show();
    // The dialog must be the active window, or QApplication::focusWidget() would not report its
    // edits and the Return presses would go elsewhere.
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("static974")), nullptr); // the default set
    auto* first = dialog.findChild<QLineEdit*>(QStringLiteral("edit5223"));
    first->setFocus();
    first->selectAll();
    QTest::keyClicks(first, QStringLiteral("Chapter"));
    // Eight Returns move focus from the first label edit on to btn1008, and none of them closes
    // the dialog.
    for (int i = 0; i < 8; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), dialog.findChild<QPushButton*>(QStringLiteral("btn1008")));
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btn1008")), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // selectAll before typing made "Chapter" replace "Label 1", and the click on btn1008 writes it
    // to label 1 of the pack.
    EXPECT_EQ(pack.GetLabel(1), QStringLiteral("Chapter"));
}

} // namespace
