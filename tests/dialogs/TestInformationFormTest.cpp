// The test information rules: name refusals with nothing written, duplicates per owner, the new
// test's file name and its free-name choice, the owner-only controls, the secondary-user checks
// and the font choices.
#include "dialogs/TestInformationForm.h"

#include "model/RecordLists.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "model/UserInfo.h"
#include "tests/support/FakeServices.h"
#include "tests/support/PrintQString.h"
#include "tests/support/UserAccounts.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

constexpr int kOwner = 3;
// Ann's folder: a new test starts with this path, and the refusal rows check it stays unchanged.
const QString kFolder = QStringLiteral("U0000003\\");

// Administrator, the owner Ann (3) and the accounts Bo (4), Cy (5), Di (6).
void AddUsers(CUserArray& users) {
    testing_support::AddAccounts(users, {{0, "Administrator"}, {3, "Ann"}, {4, "Bo"}, {5, "Cy"}, {6, "Di"}});
}

// Index and list number get the same value; access is computed for Ann, so Bo's Final is seen from
// Ann's side.
std::unique_ptr<CTest> MakeTest(int index, const QString& name, int owner, const QString& path) {
    auto test = std::make_unique<CTest>();
    test->SetIndex(index);
    test->SetListNumber(index);
    test->SetName(name);
    test->SetPrimaryUserId(owner);
    test->SetPath(path);
    test->ComputeAccessState(kOwner);
    return test;
}

// Ann's "Midterm" and Bo's "Final" are listed; the test under edit is Ann's "Quiz" or a new test
// of hers whose path is her folder.
struct Fixture {
    // Quiz is added, as the third entry after Midterm and Final, only for an existing test; a new
    // test is held in owned, outside the list.
    explicit Fixture(bool isNew) {
        AddUsers(users);
        tests.Add(
            MakeTest(1, QStringLiteral("Midterm"), kOwner, kFolder + QStringLiteral("T0000003_MIDTERM")));
        tests.Add(MakeTest(2, QStringLiteral("Final"), 4, QStringLiteral("U0000004\\T0000004_FINAL")));
        if (isNew) {
            owned = MakeTest(0, QString(), kOwner, kFolder);
            test = owned.get();
        } else {
            tests.Add(MakeTest(3, QStringLiteral("Quiz"), kOwner, kFolder + QStringLiteral("T0000003_QUIZ")));
            test = tests.GetAt(2);
            // Bo in slot 1 and a description give the existing-test cases values to read back.
            test->SetSecondaryUserId(1, 4);
            test->SetDescription(QStringLiteral("weekly"));
        }
        form.SetTest(test);
        form.SetNewTestFlag(isNew ? 1 : 0);
        form.SetTestList(&tests);
        form.SetUserList(&users);
        form.SetDataFolder(QStringLiteral("/data/"));
        // A path counts as an existing file only if the test put it in files, so no disk is
        // probed.
        form.SetFileProbe([this](const QString& path) { return files.contains(path); });
    }
    CUserArray users;
    CTestArray tests;
    std::unique_ptr<CTest> owned;
    CTest* test = nullptr;
    QSet<QString> files;
    // The probe lambda captures this and reads files, so the Fixture must outlive every Submit.
    CTestInformationForm form;
};

TEST(TestInformationFormTest, NameRefusalsShowTheirMessageAndWriteNothing) {
    struct Case {
        const char* what;
        QString typed;
        int status;
        QString message;
    };
    // Builds the refusal text for one disallowed character.
    const auto character = [](const char* c) {
        return QStringLiteral("The character (%1) is not allowed in the test name. Please try again.")
            .arg(QString::fromLatin1(c));
    };
    // Statuses are compared as given. Only the first disallowed character is named: "a;b/c"
    // reports ";". MIDTERM clashes with Ann's own Midterm despite the different letters.
    const Case cases[] = {
        {"blanks only", "   ", 5104, "Test name is empty. Please enter a test name."},
        {"full stop", "Unit 1.2", 5105, character(".")},
        {"double quote", "The \"best\" test", 5105, character("\"")},
        {"first of several", "a;b/c", 5105, character(";")},
        {"braces", "set {x}", 5105, character("{")},
        {"own name in other letters", "MIDTERM", 2,
         "Test name has already been used. Please try a different name"},
        {"too long", QString(51, u'n'), 0, "Please enter no more than 50 characters."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::FakeServices fakes;
        Fixture f(true);
        f.form.Init();
        f.form.SetName(c.typed);
        // A description is set as well, so each row also checks it is not written when the name is
        // refused.
        f.form.SetDescription(QStringLiteral("not stored"));
        // Every row expects exactly one OK box.
        fakes.prompt.ExpectOk();
        EXPECT_EQ(f.form.Submit(), c.status);
        EXPECT_EQ(fakes.prompt.Texts(), QStringList{c.message});
        // Name, description and path all stay as they were before Submit.
        EXPECT_TRUE(f.test->GetName().isEmpty());
        EXPECT_TRUE(f.test->GetDescription().isEmpty());
        EXPECT_EQ(f.test->GetPath(), kFolder);
    }
}

TEST(TestInformationFormTest, AcceptedNamesAreTrimmedAndMayHoldASingleQuote) {
    struct Case {
        const char* what;
        QString typed;
        QString stored;
    };
    // "final" is accepted because Final is Bo's, while MIDTERM above is refused as Ann's own.
    const Case cases[] = {
        {"blanks at both ends", "  Unit Test  ", "Unit Test"},
        {"single quote", "Ann's Quiz", "Ann's Quiz"},
        {"another owner's name", "final", "final"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::FakeServices fakes;
        Fixture f(true);
        f.form.Init();
        f.form.SetName(c.typed);
        EXPECT_EQ(f.form.Submit(), 1);
        EXPECT_TRUE(fakes.prompt.Texts().isEmpty());
        EXPECT_EQ(f.test->GetName(), c.stored);
    }
}

TEST(TestInformationFormTest, ANewTestsFileIsNamedFromItsNameAndNeverSharesAFile) {
    struct Case {
        const char* what;
        QString name;
        QStringList existingFiles;
        QString path;
    };
    // "Unit_Test" gives the same stem as "Unit Test", so with _UNIT_TEST and _UNIT_TEST_2 taken,
    // _3 is the first free suffix.
    const Case cases[] = {
        {"two words", "Unit Test", {}, "U0000003\\T0000003_UNIT_TEST"},
        {"single quote kept", "Ann's", {}, "U0000003\\T0000003_ANN'S"},
        {"a file of the same name is there",
         "Unit Test",
         {"U0000003\\T0000003_UNIT_TEST"},
         "U0000003\\T0000003_UNIT_TEST_2"},
        {"the first free suffix",
         "Unit_Test",
         {"U0000003\\T0000003_UNIT_TEST", "U0000003\\T0000003_UNIT_TEST_2"},
         "U0000003\\T0000003_UNIT_TEST_3"},
        // Listed under a path that differs only in blanks and underscores, without a file yet.
        {"another test's path", "Mid term", {}, "U0000003\\T0000003_MID_TERM"},
        {"another test's path in other letters", "midterm", {}, "U0000003\\T0000003_MIDTERM_2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::FakeServices fakes;
        Fixture f(true);
        for (const QString& file : c.existingFiles)
            f.files.insert(file);
        // Midterm is renamed Mid-term but keeps path T0000003_MIDTERM: "Mid term" gives _MID_TERM,
        // which no test uses, while "midterm" gives _MIDTERM, a listed path, so _2 is added with
        // no file present.
        f.tests.GetAt(0)->SetName(QStringLiteral("Mid-term"));
        f.form.Init();
        f.form.SetName(c.name);
        EXPECT_EQ(f.form.Submit(), 1);
        EXPECT_EQ(f.test->GetPath(), c.path);
    }
}

TEST(TestInformationFormTest, AFolderWithoutDigitsGivesNoFileName) {
    testing_support::FakeServices fakes;
    Fixture f(true);
    f.test->SetPath(QStringLiteral("U\\"));
    f.form.Init();
    f.form.SetName(QStringLiteral("Quiz"));
    fakes.prompt.ExpectOk();
    EXPECT_EQ(f.form.Submit(), CTestInformationForm::kNoUniqueFileName);
    EXPECT_EQ(fakes.prompt.Texts(), QStringList{CTestInformationForm::kNoUniqueFileNameMessage});
    EXPECT_TRUE(f.test->GetName().isEmpty());
}

TEST(TestInformationFormTest, AnExistingTestKeepsItsNameReadOnlyAndItsPath) {
    testing_support::FakeServices fakes;
    Fixture f(false);
    f.form.Init();
    EXPECT_TRUE(f.form.IsNameReadOnly());
    EXPECT_EQ(f.form.GetName(), QStringLiteral("Quiz"));
    EXPECT_EQ(f.form.GetDescription(), QStringLiteral("weekly"));
    EXPECT_EQ(f.form.GetCaption(), QStringLiteral("Test Information"));
    // The reference number is the last part of the path without its leading T: T0000003_QUIZ gives
    // 0000003_QUIZ.
    EXPECT_EQ(f.form.GetReferenceNumber(), QStringLiteral("0000003_QUIZ"));
    f.form.SetDescription(QStringLiteral("monthly"));
    EXPECT_EQ(f.form.Submit(), 1);
    EXPECT_EQ(f.test->GetDescription(), QStringLiteral("monthly"));
    // An existing test's path is not rebuilt from its name.
    EXPECT_EQ(f.test->GetPath(), kFolder + QStringLiteral("T0000003_QUIZ"));
}

TEST(TestInformationFormTest, ASecondaryUserSeesEverythingReadOnly) {
    testing_support::FakeServices fakes;
    Fixture f(false);
    // The roles are swapped, Bo owning Quiz and Ann as secondary 1, and access is recomputed for
    // Ann before Init.
    f.test->SetPrimaryUserId(4);
    f.test->SetSecondaryUserId(1, kOwner);
    f.test->ComputeAccessState(kOwner);
    f.form.Init();
    EXPECT_FALSE(f.form.AreOwnerControlsEnabled());
    EXPECT_TRUE(f.form.IsNameReadOnly());
    EXPECT_EQ(f.form.GetCaption(), QStringLiteral("Test Information (read only for secondary users)"));
    EXPECT_EQ(f.form.GetOwnerName(), QStringLiteral("Bo"));
}

TEST(TestInformationFormTest, InformationValuesComeFromTheTest) {
    testing_support::FakeServices fakes;
    Fixture f(false);
    // The text "Invalid DateTime" is shown as an empty date.
    f.test->SetDatePrinted(QStringLiteral("Invalid DateTime"));
    f.test->SetItemCount(12);
    f.test->SetVersionCount(3);
    f.test->SetAnswersScrambled(1);
    f.form.Init();
    EXPECT_TRUE(f.form.GetDatePrinted().isEmpty());
    EXPECT_EQ(f.form.GetTotalQuestions(), QStringLiteral("12"));
    EXPECT_EQ(f.form.GetTotalVersions(), QStringLiteral("3"));
    // Flags show as Yes or No; only answer scrambling is set.
    EXPECT_EQ(f.form.GetScrambleAnswers(), QStringLiteral("Yes"));
    EXPECT_EQ(f.form.GetScrambleQuestions(), QStringLiteral("No"));
    EXPECT_EQ(f.form.GetOwnerName(), QStringLiteral("Ann"));
}

TEST(TestInformationFormTest, SecondaryUsersOfAClosedTestChangeOnlyOnceItIsOpen) {
    struct Case {
        const char* what;
        bool isNew;
        bool open;
        int slot;
        int position; // 0 "<None>", 1 Bo, 2 Cy, 3 Di
        int status;
        QString message;
        int selection; // afterwards
    };
    // Slot 1's message has no number, and slot 3's carries #3 twice.
    const QString first =
        "Changing the secondary user will require the validation of the\nuser access right for all test "
        "questions.\nPlease open the test before changing secondary user.";
    const QString third =
        "Changing the secondary user #3 will require the validation of the\nuser access right for all test "
        "questions.\nPlease open the test before changing secondary user #3.";
    // On refusal the selection returns to the stored user: Bo (1) in slot 1, <None> (0) in slot 3.
    // Choosing the stored user again is no change, and an open or a new test takes the choice.
    const Case cases[] = {
        {"closed, box 1 back to Bo", false, false, 1, 2, 5119, first, 1},
        {"closed, box 3 back to <None>", false, false, 3, 3, 5119, third, 0},
        {"closed, the stored user again", false, false, 1, 1, 1, {}, 1},
        {"open", false, true, 1, 0, 1, {}, 0},
        {"new", true, false, 3, 2, 1, {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::FakeServices fakes;
        Fixture f(c.isNew);
        if (c.open)
            f.test->SetOpen(true, nullptr);
        f.form.Init();
        if (!c.message.isEmpty())
            fakes.prompt.ExpectOk();
        EXPECT_EQ(f.form.ChooseSecondaryUser(c.slot, c.position), c.status);
        EXPECT_EQ(fakes.prompt.Texts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
        EXPECT_EQ(f.form.SecondaryUsers().GetSelection(c.slot), c.selection);
        // The test is closed again before the Fixture goes away.
        if (c.open)
            f.test->SetOpen(false, nullptr);
    }
}

TEST(TestInformationFormTest, ChosenSecondaryUsersMustReachEveryEntry) {
    testing_support::FakeServices fakes;
    Fixture f(true);
    // An entry only Cy may use.
    auto entry = std::make_unique<CTestQuestion>();
    entry->SetType(1);
    entry->SetName(QStringLiteral("Nucleus"));
    entry->SetObjectiveName(QStringLiteral("Cells"));
    entry->SetItemBankName(QStringLiteral("Biology"));
    entry->SetPrimaryUserId(kOwner);
    entry->SetSecondaryUserId(1, 5);
    // Adding with position -1 is expected to return 1.
    ASSERT_EQ(f.test->AddTestQuestion(std::move(entry), -1), 1);
    f.form.Init();
    f.form.SetName(QStringLiteral("Quiz"));
    // Each choice is accepted here because the test is new; access to entries is checked at
    // Submit.
    EXPECT_EQ(f.form.ChooseSecondaryUser(1, 1), 1); // Bo
    EXPECT_EQ(f.form.ChooseSecondaryUser(2, 2), 1); // Cy
    EXPECT_EQ(f.form.ChooseSecondaryUser(3, 3), 1); // Di
    // Several OK boxes are let through: one per chosen user without access, Bo then Di, while Cy
    // passes as slot 1 of the entry.
    fakes.prompt.AllowOkBoxes();
    EXPECT_EQ(f.form.Submit(), CTestInformationForm::kSecondaryUserWithoutAccess);
    ASSERT_EQ(fakes.prompt.Texts().size(), 2);
    EXPECT_TRUE(fakes.prompt.Texts()[0].startsWith(QStringLiteral("Secondary User \"Bo\" does not have")));
    EXPECT_TRUE(fakes.prompt.Texts()[1].startsWith(QStringLiteral("Secondary User \"Di\" does not have")));
    // The refused Submit writes nothing: name, slot 1 and path stay as before.
    EXPECT_TRUE(f.test->GetName().isEmpty());
    EXPECT_EQ(f.test->GetSecondaryUserId(1), -1);
    EXPECT_EQ(f.test->GetPath(), kFolder);

    fakes.prompt.AllowOkBoxes(false);
    // With slots 1 and 3 set back to <None> only Cy remains, so Submit succeeds and stores -1 in
    // slot 1 and Cy (5) in slot 2.
    EXPECT_EQ(f.form.ChooseSecondaryUser(1, 0), 1);
    EXPECT_EQ(f.form.ChooseSecondaryUser(3, 0), 1);
    EXPECT_EQ(f.form.Submit(), 1);
    EXPECT_EQ(f.test->GetSecondaryUserId(1), -1);
    EXPECT_EQ(f.test->GetSecondaryUserId(2), 5);
}

TEST(TestInformationFormTest, FontChoicesAreSortedLimitedAndFollowTheTestsFlag) {
    struct Case {
        const char* what;
        bool sameFont;
        QString face;
        QString size;
        int faceSelection;
        int sizeSelection;
    };
    // Selections index the sorted faces Arial, mono, Serif: "serif" matches Serif at 2 in other
    // letters, and "12" is at 1 in 8, 12, 72; an unknown face and size give -1.
    const Case cases[] = {
        {"flag off: first entries", false, "Serif", "12", 0, 0},
        {"flag on: the test's face in other letters", true, "serif", "12", 2, 1},
        {"flag on: a face not installed", true, "Gothic", "99", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::FakeServices fakes;
        Fixture f(false);
        f.test->SetSameFont(c.sameFont ? 1 : 0);
        f.test->SetFontType(c.face);
        f.test->SetFontSize(c.size);
        // Faces are sorted ignoring case and sizes numerically, and 96 is not offered.
        f.form.SetFontChoices({"Serif", "Arial", "mono"}, {72, 96, 12, 8});
        f.form.Init();
        EXPECT_EQ(f.form.GetFontFaces(), (QStringList{"Arial", "mono", "Serif"}));
        EXPECT_EQ(f.form.GetFontSizes(), (QStringList{"8", "12", "72"}));
        EXPECT_EQ(f.form.GetFontFaceSelection(), c.faceSelection);
        EXPECT_EQ(f.form.GetFontSizeSelection(), c.sizeSelection);
    }
    // After the table, a fresh Fixture checks what Submit stores from the font controls.
    testing_support::FakeServices fakes;
    Fixture f(false);
    f.form.SetFontChoices({"Serif", "Arial"}, {12, 8});
    f.form.Init();
    f.form.SetSetFontForEntireTest(true);
    // Index 1 of the sorted Arial, Serif is Serif; size selection -1 stores an empty size.
    f.form.SetFontFaceSelection(1);
    f.form.SetFontSizeSelection(-1);
    EXPECT_EQ(f.form.Submit(), 1);
    EXPECT_TRUE(f.test->IsSameFont());
    EXPECT_EQ(f.test->GetFontType(), QStringLiteral("Serif"));
    EXPECT_TRUE(f.test->GetFontSize().isEmpty());
}

} // namespace
