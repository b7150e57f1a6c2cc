// The compound view dialog as a user drives it: checking a category enables its list, a bad date is
// refused, Cancel leaves the criteria as they were, OK stores the choices.
#include "dialogs/ViewCriteriaDlg.h"
#include "model/KeywordPack.h"
#include "tests/support/CategoryPacks.h"
#include "tests/support/FakeServices.h"
#include "tests/support/PrintQString.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

CKeywordPack Keywords() {
    CKeywordPack pack;
    // Two category entries; the test later picks index 2 of the enabled list and expects keyword
    // value 3.
    testing_support::FillCategories(pack, QStringLiteral("Cat %1"), {{"<None>", 0}, {"Alpha", 3}});
    return pack;
}

TEST(ViewCriteriaDialogTest, CancelAfterARefusalAndThenOk) {
    testing_support::FakeServices fakes;
    CKeywordPack pack = Keywords();
    CSelectionCriteria criteria;
    criteria.SetCode(CSelectionCriteria::kCodeCompound);
    // The same criteria object goes through a cancelled dialog and then an accepted one, so the
    // first pass also proves that Cancel stored nothing.
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancelled" : "accepted");
        CViewByCompoundCriteriaDlg dialog;
        dialog.GetForm().SetKeywordPack(&pack);
        dialog.GetForm().SetCriteria(&criteria);
        dialog.GetForm().SetItemBankName(QStringLiteral("Physics"));
        dialog.Build();
        dialog.show();
        auto* list = dialog.findChild<QComboBox*>(QStringLiteral("combo302"));
        // The category list stays disabled until its check box is clicked.
        EXPECT_FALSE(list->isEnabled());
        QTest::mouseClick(dialog.findChild<QCheckBox*>(QStringLiteral("check3611")), Qt::LeftButton);
        EXPECT_TRUE(list->isEnabled());
        list->setCurrentIndex(2);
        dialog.findChild<QComboBox*>(QStringLiteral("combo1041"))->setCurrentIndex(4); // Fill In
        dialog.findChild<QRadioButton*>(QStringLiteral("radio1751"))->setChecked(true);
        auto* date = dialog.findChild<QLineEdit*>(QStringLiteral("edit812"));
        // "2/30/01" is not a real date, so OK shows one prompt and the dialog stays open until
        // Cancel rejects it.
        QTest::keyClicks(date, cancel ? QStringLiteral("2/30/01") : QStringLiteral("1/5/01"));
        if (cancel) {
            fakes.prompt.ExpectOk();
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btn1")), Qt::LeftButton);
            EXPECT_TRUE(dialog.isVisible());
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btn2")), Qt::LeftButton);
            EXPECT_EQ(dialog.result(), QDialog::Rejected);
            EXPECT_FALSE(criteria.HasConditions());
        } else {
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btn1")), Qt::LeftButton);
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_TRUE(criteria.IsCategorySet(1));
            EXPECT_EQ(criteria.GetKeywordValue(1), 3);
            // Fill In, picked at index 4, is stored as question type 5.
            EXPECT_EQ(criteria.GetQuestionType(), 5);
            // Checking radio1751 leaves match-all off.
            EXPECT_FALSE(criteria.IsMatchAll());
            EXPECT_EQ(criteria.GetDateLimit(), QStringLiteral("1/5/01"));
        }
    }
    // Only the first pass's refusal was shown; the accepted pass raised no prompt.
    EXPECT_EQ(fakes.prompt.Texts(), QStringList{"Invalid date. Please try again."});
}

} // namespace
