// Objective Information: the rules of its OK, what it shows, and the writes of its openers into the
// item-bank file and the item bank's rows.
#include "database/MidItemBankEx.h"
#include "dialogs/ObjectiveInformationDlg.h"
#include "model/ItemBank.h"
#include "model/RecordLists.h"
#include "system/ObjectiveStore.h"
#include "tests/support/FakeServices.h"
#include "tests/support/PrintQString.h"
#include "tests/support/datafolder/SystemTestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

using testing_support::FakeServices;

// An item bank with the objectives "Algebra" (id 1) and "Geometry" (id 2).
class ObjectiveFormTest : public ::testing::Test {
protected:
    // Both objectives get the same description, mastery, count and date, so the tests can see
    // which fields the form changes and which it carries through.
    ObjectiveFormTest() {
        for (const auto& [index, name] : {std::pair{1, "Algebra"}, std::pair{2, "Geometry"}}) {
            auto objective = std::make_unique<CObjective>();
            objective->SetObjectiveIndex(index);
            objective->SetName(QString::fromLatin1(name));
            objective->SetDescription(QStringLiteral("Old description"));
            objective->SetMastery(80);
            objective->SetQuestionCount(12);
            objective->SetDateCreated(QStringLiteral("03/04/05 06:07:08"));
            itemBank.GetObjectives().Add(std::move(objective));
        }
    }
    // Algebra is looked up again on every call, so each check reads the objective as the list
    // holds it at that moment.
    CObjective& Algebra() { return *itemBank.GetObjectives().FindByIndex(1); }
    // Init reads the objective, list and item bank, so it has to come after the three setters; an
    // earlier-format notice therefore appears inside this helper.
    CObjectiveInformationForm Form(CObjective& objective) {
        CObjectiveInformationForm form;
        form.SetObjective(&objective);
        form.SetObjectiveList(&itemBank.GetObjectives());
        form.SetItemBank(&itemBank);
        form.Init();
        return form;
    }
    FakeServices fakes;
    CItemBank itemBank;
};

TEST_F(ObjectiveFormTest, TheFirstBrokenRuleIsShownAndTheObjectiveStaysAsItWas) {
    struct Case {
        const char* typed;
        QString message;
    };
    // The cases show the order of the checks: an empty or all-blank name first, then the single
    // quote before the pipe (as "|'" shows), and finally a duplicate, matched without regard to
    // case and after trimming.
    const Case cases[] = {
        {"", CObjectiveInformationForm::kEmptyNameMessage},
        {"    ", CObjectiveInformationForm::kEmptyNameMessage},
        {"Rock's", CObjectiveInformationForm::kSingleQuoteMessage},
        {"A|B", CObjectiveInformationForm::kPipeMessage},
        {"|'", CObjectiveInformationForm::kSingleQuoteMessage},
        {"geometry", CObjectiveInformationForm::kDuplicateNameMessage},
        {"  GEOMETRY ", CObjectiveInformationForm::kDuplicateNameMessage},
    };
    for (const Case& c : cases) {
        // Each refusal shows one box, so one OK is armed per case.
        fakes.prompt.ExpectOk();
        CObjectiveInformationForm form = Form(Algebra());
        form.SetName(QString::fromLatin1(c.typed));
        form.SetDescription(QStringLiteral("New description"));
        EXPECT_EQ(form.Accept(), CObjectiveInformationForm::kRefused) << c.typed;
        EXPECT_EQ(fakes.prompt.Records().back().text, c.message) << c.typed;
        // A refused Accept writes nothing back, not even the description that was set.
        EXPECT_EQ(Algebra().GetName(), QStringLiteral("Algebra")) << c.typed;
        EXPECT_EQ(Algebra().GetDescription(), QStringLiteral("Old description")) << c.typed;
    }
}

TEST_F(ObjectiveFormTest, AnAcceptedNameIsTrimmedAndMayChangeItsOwnLetterCase) {
    struct Case {
        const char* typed;
        const char* stored;
    };
    // Surrounding blanks are trimmed; "ALGEBRA" matches only Algebra's own name, so it is not
    // treated as a duplicate and its new letter case is stored.
    for (const Case c : {Case{"  Linear Algebra  ", "Linear Algebra"}, Case{"ALGEBRA", "ALGEBRA"}}) {
        CObjectiveInformationForm form = Form(Algebra());
        form.SetName(QString::fromLatin1(c.typed));
        form.SetDescription(QStringLiteral("Equations"));
        EXPECT_EQ(form.Accept(), 1) << c.typed;
        EXPECT_EQ(Algebra().GetName(), QString::fromLatin1(c.stored));
        EXPECT_EQ(Algebra().GetDescription(), QStringLiteral("Equations"));
        // Mastery is not a field of the form, so Accept leaves it as it was.
        EXPECT_EQ(Algebra().GetMastery(), 80) << "carried through unchanged";
    }
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

// A fresh objective is not in the list, so every entry in it counts, and "algebra" collides with
// the existing Algebra.
TEST_F(ObjectiveFormTest, ANewObjectiveIsCheckedAgainstEveryObjectiveOfTheList) {
    CObjective fresh;
    CObjectiveInformationForm form = Form(fresh);
    form.SetName(QStringLiteral("algebra"));
    fakes.prompt.ExpectOk();
    EXPECT_EQ(form.Accept(), CObjectiveInformationForm::kRefused);
    form.SetName(QStringLiteral("Trigonometry"));
    // The same form accepts once the conflict is gone, and only then writes the name into the
    // objective.
    EXPECT_EQ(form.Accept(), 1);
    EXPECT_EQ(fresh.GetName(), QStringLiteral("Trigonometry"));

    // Without a list nothing is searched.
    CObjective other;
    // With no list and no item bank set, "Geometry" is accepted without any search.
    CObjectiveInformationForm unlisted;
    unlisted.SetObjective(&other);
    unlisted.Init();
    unlisted.SetName(QStringLiteral("Geometry"));
    EXPECT_EQ(unlisted.Accept(), 1);
}

TEST_F(ObjectiveFormTest, ShowsTheObjectivesValues) {
    const CObjectiveInformationForm form = Form(Algebra());
    EXPECT_EQ(form.GetName(), QStringLiteral("Algebra"));
    EXPECT_EQ(form.GetDescription(), QStringLiteral("Old description"));
    EXPECT_EQ(form.GetDateCreated(), QStringLiteral("03/04/05 06:07:08"));
    // The question count is shown as text.
    EXPECT_EQ(form.GetTotalQuestions(), QStringLiteral("12"));
    EXPECT_EQ(form.GetNameLimit(), CObjectiveInformationForm::kMaxNameLength);
}

TEST_F(ObjectiveFormTest, OkIsDisabledForAnObjectiveThatMayNotBeEditedOrInALockedItemBank) {
    struct Case {
        int state;
        bool locked;
        bool enabled;
    };
    // Only state 1 in an unlocked bank enables OK; states 0 and 2, or a locked bank, disable it.
    for (const Case c :
         {Case{1, false, true}, Case{2, false, false}, Case{0, false, false}, Case{1, true, false}}) {
        Algebra().SetState(c.state);
        itemBank.SetLocked(c.locked);
        EXPECT_EQ(Form(Algebra()).IsOkEnabled(), c.enabled) << c.state << c.locked;
    }
}

TEST_F(ObjectiveFormTest, AnItemBankOfAnEarlierFormatTakesTwentyCharacters) {
    // With the reserved value set to 5, Init shows kEarlierFormatMessage once and lowers the name
    // limit to kEarlierFormatNameLength.
    itemBank.SetReserved(5);
    fakes.prompt.ExpectOk();
    CObjectiveInformationForm form = Form(Algebra());
    EXPECT_EQ(fakes.prompt.Texts(), QStringList{CObjectiveInformationForm::kEarlierFormatMessage});
    EXPECT_EQ(form.GetNameLimit(), CObjectiveInformationForm::kEarlierFormatNameLength);
    // Twenty-one characters are refused with the same message and nothing is written; twenty are
    // accepted, so the limit is inclusive.
    form.SetName(QString(21, u'x'));
    fakes.prompt.ExpectOk();
    EXPECT_EQ(form.Accept(), CObjectiveInformationForm::kRefused);
    EXPECT_EQ(fakes.prompt.Records().back().text, CObjectiveInformationForm::kEarlierFormatMessage);
    EXPECT_EQ(Algebra().GetName(), QStringLiteral("Algebra"));
    form.SetName(QString(20, u'x'));
    EXPECT_EQ(form.Accept(), 1);
}

TEST_F(ObjectiveFormTest, TheNameOfAnObjectiveWithUsedQuestionsIsReadOnlyWithoutTheNotice) {
    // With the runtime word set, the name becomes read-only and the earlier-format notice is not
    // shown, while the description can still be accepted.
    itemBank.SetReserved(5);
    Algebra().SetRuntimeWord(1);
    CObjectiveInformationForm form = Form(Algebra());
    EXPECT_TRUE(form.IsNameReadOnly());
    EXPECT_TRUE(fakes.prompt.Records().empty());
    form.SetDescription(QStringLiteral("Still editable"));
    EXPECT_EQ(form.Accept(), 1);
    EXPECT_EQ(Algebra().GetDescription(), QStringLiteral("Still editable"));
}

TEST_F(ObjectiveFormTest, TheDialogTakesTheTypedValuesAndCancelChangesNothing) {
    CObjectiveInformationDlg dialog;
    dialog.SetObjective(&Algebra());
    dialog.SetObjectiveList(&itemBank.GetObjectives());
    dialog.SetItemBank(&itemBank);
    // ShowValues fills the widgets from the objective before the dialog is shown.
    dialog.ShowValues();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("edit837"));
    auto* description = dialog.findChild<QLineEdit*>(QStringLiteral("edit838"));
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("btn1"));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("static232"))->text(), QStringLiteral("12"));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("static233"))->text(),
              QStringLiteral("03/04/05 06:07:08"));
    EXPECT_EQ(name->text(), QStringLiteral("Algebra"));
    EXPECT_TRUE(ok->isEnabled());

    name->selectAll();
    // Typing another objective's name in capitals and clicking OK brings a refusal: the dialog
    // stays open and the objective keeps its name.
    QTest::keyClicks(name, QStringLiteral("GEOMETRY"));
    fakes.prompt.ExpectOk();
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Algebra().GetName(), QStringLiteral("Algebra"));

    name->selectAll();
    // The field cuts typing off at kMaxNameLength.
    QTest::keyClicks(name, QString(60, u'n'));
    EXPECT_EQ(name->text().size(), CObjectiveInformationForm::kMaxNameLength);
    description->selectAll();
    QTest::keyClicks(description, QStringLiteral("Lines and angles"));
    // Cancel drops the typed name and description, so the objective changes only through an
    // accepted OK.
    dialog.findChild<QPushButton*>(QStringLiteral("btn2"))->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(Algebra().GetName(), QStringLiteral("Algebra"));
    EXPECT_EQ(Algebra().GetDescription(), QStringLiteral("Old description"));
}

TEST_F(ObjectiveFormTest, TheDialogShowsALongerNameOfAnEarlierFormatWholeForOkToRefuse) {
    itemBank.SetReserved(5);
    // The stored name is longer than the earlier-format limit; AllowOkBoxes lets both the notice
    // and the refusal through.
    Algebra().SetName(QStringLiteral("A name of twenty-five ch"));
    fakes.prompt.AllowOkBoxes();
    CObjectiveInformationDlg dialog;
    dialog.SetObjective(&Algebra());
    dialog.SetItemBank(&itemBank);
    dialog.ShowValues();
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("edit837"));
    // The field shows the whole name instead of cutting it to the limit, so Ok() refuses it and
    // the objective stays as it was.
    EXPECT_EQ(name->text(), QStringLiteral("A name of twenty-five ch"));
    EXPECT_EQ(dialog.Ok(), CObjectiveInformationForm::kRefused);
    EXPECT_EQ(Algebra().GetName(), QStringLiteral("A name of twenty-five ch"));
}

TEST_F(ObjectiveFormTest, TheDialogOfAnObjectiveWithUsedQuestionsFocusesTheDescription) {
    // With questions in use and a locked bank, the name is read-only, the focus goes to the
    // description, and OK is disabled.
    Algebra().SetRuntimeWord(1);
    itemBank.SetLocked(true);
    CObjectiveInformationDlg dialog;
    dialog.SetObjective(&Algebra());
    dialog.SetItemBank(&itemBank);
    dialog.ShowValues();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_TRUE(dialog.findChild<QLineEdit*>(QStringLiteral("edit837"))->isReadOnly());
    EXPECT_TRUE(dialog.findChild<QLineEdit*>(QStringLiteral("edit838"))->hasFocus());
    EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("btn1"))->isEnabled());
}

// The openers' writes into a data folder: Pat owns "Mathematics" with "Algebra" and "Geometry".
class ObjectiveStoreTest : public system_testing::BankSystemTest {
protected:
    // SetUp creates Pat, the item bank and its two objectives in the data folder, then logs Pat in
    // so that Bank(bank) returns the open item bank.
    void SetUp() override {
        BankSystemTest::SetUp();
        pat = AddUser(QStringLiteral("Pat"));
        bank = AddItemBank(QStringLiteral("Mathematics"), pat);
        algebra = AddObjective(bank, QStringLiteral("Algebra"));
        geometry = AddObjective(bank, QStringLiteral("Geometry"));
        ASSERT_EQ(LogIn(pat), 1);
        itemBank = Bank(bank);
        ASSERT_NE(itemBank, nullptr);
    }
    // The query reads one column of the OBJECTIVE row whose name is bound to ?1, from the item
    // bank's own file.
    QVariant ObjectiveColumn(const QString& column, const QString& name) {
        return Scalar(ItemBankFile(bank),
                      QStringLiteral("SELECT %1 FROM OBJECTIVE WHERE obj_name = ?1").arg(column), {name});
    }
    int pat = 0;
    int bank = 0;
    int algebra = 0;
    int geometry = 0;
    CItemBank* itemBank = nullptr;
};

TEST_F(ObjectiveStoreTest, ANewObjectiveIsWrittenWithTheItemBanksRows) {
    CObjectiveStore store(*system);
    // Prepare loads the objective list, which holds the two rows from SetUp.
    ASSERT_EQ(store.Prepare(*itemBank, true), 1);
    ASSERT_EQ(itemBank->GetObjectives().GetSize(), 2);
    const int objectivesBefore = itemBank->GetObjectiveCount();

    auto fresh = std::make_unique<CObjective>();
    // The new objective takes the item bank's access state, so the dialog treats it as editable.
    fresh->SetState(itemBank->GetAccessState());
    CObjectiveInformationDlg dialog;
    dialog.SetObjective(fresh.get());
    dialog.SetObjectiveList(&itemBank->GetObjectives());
    dialog.SetItemBank(itemBank);
    dialog.ShowValues();
    dialog.findChild<QLineEdit*>(QStringLiteral("edit837"))->setText(QStringLiteral(" Calculus "));
    dialog.findChild<QLineEdit*>(QStringLiteral("edit838"))->setText(QStringLiteral("Limits"));
    // Ok() writes the trimmed name and the description only into the in-memory objective; AddNew
    // writes them to the file.
    ASSERT_EQ(dialog.Ok(), 1);

    CObjective* added = nullptr;
    // AddNew takes ownership of the objective and reports through added where it now lives.
    ASSERT_EQ(store.AddNew(*itemBank, std::move(fresh), &added), 1);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(ObjectiveColumn(QStringLiteral("obj_desc"), QStringLiteral("Calculus")).toString(),
              QStringLiteral("Limits"));
    // The in-memory index matches the obj_index of the new row.
    EXPECT_EQ(added->GetObjectiveIndex(),
              ObjectiveColumn(QStringLiteral("obj_index"), QStringLiteral("Calculus")).toInt());
    // The objective count goes up by one in three places: in memory, in the MAIN row of the main
    // file, and in IBINFO of the item bank's file.
    EXPECT_EQ(itemBank->GetObjectiveCount(), objectivesBefore + 1);
    EXPECT_EQ(Scalar(system_testing::MainFile(data),
                     QStringLiteral("SELECT bank_num_objs FROM MAIN WHERE bank_index = ?1"), {bank})
                  .toInt(),
              objectivesBefore + 1);
    EXPECT_EQ(Scalar(ItemBankFile(bank), QStringLiteral("SELECT bank_num_objs FROM IBINFO")).toInt(),
              objectivesBefore + 1);

    // The list is not extended by AddNew; RefreshList reloads it and then finds three rows.
    ASSERT_EQ(store.RefreshList(*itemBank), 1);
    EXPECT_EQ(itemBank->GetObjectives().GetSize(), 3);
    // LastBox is printed on failure to show any unexpected message.
    EXPECT_TRUE(fakes.prompt.Records().empty()) << LastBox().toStdString();
}

TEST_F(ObjectiveStoreTest, ANameTakenMeanwhileIsRefusedAndNothingIsWritten) {
    CObjectiveStore store(*system);
    ASSERT_EQ(store.Prepare(*itemBank, true), 1);
    auto fresh = std::make_unique<CObjective>();
    // "GEOMETRY" collides with the stored Geometry, so AddNew refuses it, shows kNameUsedMessage,
    // and neither the file nor the list changes.
    fresh->SetName(QStringLiteral("GEOMETRY"));
    fakes.prompt.ExpectOk();
    EXPECT_EQ(store.AddNew(*itemBank, std::move(fresh), nullptr), CObjectiveStore::kNameAlreadyUsed);
    EXPECT_EQ(LastBox(), CObjectiveStore::kNameUsedMessage);
    EXPECT_EQ(Scalar(ItemBankFile(bank), QStringLiteral("SELECT COUNT(*) FROM OBJECTIVE")).toInt(), 2);
    EXPECT_EQ(itemBank->GetObjectives().GetSize(), 2);
}

TEST_F(ObjectiveStoreTest, AChangedObjectiveUpdatesItsOwnRowWhenAnotherWorkstationAddedOneBeforeIt) {
    CObjectiveStore store(*system);
    ASSERT_EQ(store.Prepare(*itemBank, true), 1);
    CObjective* objective = itemBank->GetObjectives().FindByIndex(geometry);
    ASSERT_NE(objective, nullptr);
    // Another workstation adds an objective that sorts first: the rows by name move down by one.
    AddObjective(bank, QStringLiteral("Arithmetic"));
    ASSERT_EQ(itemBank->GetDatabase()->RequeryObjectives(), 1);

    CObjectiveInformationDlg dialog;
    dialog.SetObjective(objective);
    dialog.SetObjectiveList(&itemBank->GetObjectives());
    dialog.SetItemBank(itemBank);
    dialog.ShowValues();
    dialog.findChild<QLineEdit*>(QStringLiteral("edit838"))->setText(QStringLiteral("Shapes"));
    ASSERT_EQ(dialog.Ok(), 1);
    ASSERT_EQ(store.Update(*itemBank, *objective), 1);
    EXPECT_EQ(ObjectiveColumn(QStringLiteral("obj_desc"), QStringLiteral("Geometry")).toString(),
              QStringLiteral("Shapes"));
    // Algebra's description stays empty, which shows the update did not reach the row now in
    // Geometry's old place.
    EXPECT_EQ(ObjectiveColumn(QStringLiteral("obj_desc"), QStringLiteral("Algebra")).toString(), QString());

    ASSERT_EQ(store.RefreshList(*itemBank), 1);
    EXPECT_EQ(itemBank->GetObjectives().GetSize(), 3);
    // After the refresh Algebra is still found under its own index.
    EXPECT_NE(itemBank->GetObjectives().FindByIndex(algebra), nullptr);
}

TEST_F(ObjectiveStoreTest, WithoutTheOpenItemBankTheWritesAreAnInternalLogicError) {
    CObjectiveStore store(*system);
    ASSERT_EQ(store.Prepare(*itemBank, true), 1);
    // With the item bank closed, Update returns 1000 and shows kNotOpenMessage.
    ASSERT_EQ(system->CloseItemBank(itemBank), 1);
    fakes.prompt.ExpectOk();
    EXPECT_EQ(store.Update(*itemBank, *itemBank->GetObjectives().GetAt(0)), 1000);
    EXPECT_EQ(LastBox(), CObjectiveStore::kNotOpenMessage);
}

} // namespace
