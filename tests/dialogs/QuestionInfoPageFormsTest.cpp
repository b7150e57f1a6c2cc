// The rules of the question editor's Keyword, Score, Item Analysis and Response Frequencies pages
// and of the More Response Frequencies list, without a display.
#include "dialogs/AnalysisPageForms.h"
#include "dialogs/KeywordPageForm.h"
#include "dialogs/QuestionPage.h"
#include "dialogs/ScorePageForm.h"
#include "model/DifficultyDiscriminationLevels.h"
#include "model/KeywordPack.h"
#include "model/Question.h"
#include "tests/dialogs/RecordingSheet.h"
#include "tests/support/FakeServices.h"
#include "tests/support/PrintQString.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using testing_support::FakeServices;

// Builds one keyword and hands its ownership to the pack under its category. The index is the
// value a question stores, which differs from the keyword's position in the list; for example,
// Blue has index 5 but is the third entry.
void AddKeyword(CKeywordPack& pack, int category, int index, const char* text) {
    auto keyword = std::make_unique<CKeyword>();
    keyword->text = QString::fromLatin1(text);
    keyword->index = index;
    keyword->category = category;
    pack.Add(category, std::move(keyword));
}

// Category 1 "Color": <None>, Red (3), Blue (5); category 2: <None> only; category 3: no entries.
class KeywordPageFormTest : public ::testing::Test {
protected:
    // The question and the pack are wired in before any test calls LoadFromQuestion. Only category
    // 1 gets a label, so the other categories show a bare colon.
    KeywordPageFormTest() {
        AddKeyword(pack, 1, 0, "<None>");
        AddKeyword(pack, 1, 3, "Red");
        AddKeyword(pack, 1, 5, "Blue");
        AddKeyword(pack, 2, 0, "<None>");
        pack.SetLabel(1, QStringLiteral("Color"));
        form.SetQuestion(&question);
        form.SetKeywordPack(&pack);
    }
    // The form holds pointers to this pack and the question. Declaring both before the form means
    // they are destroyed after it.
    CKeywordPack pack;
    CQuestion question{kMultipleChoiceType};
    CKeywordPageForm form;
};

// Each box chooses its selection by looking up the question's stored keyword index in that
// category's list. If the index is not there, the box falls back to the first entry; if the list
// is empty, there is no selection.
TEST_F(KeywordPageFormTest, EachBoxSelectsTheQuestionsKeywordOrElseItsFirstEntry) {
    question.SetKeywordIndex(1, 5);
    question.SetKeywordIndex(2, 9); // no longer in the list
    question.SetKeywordIndex(3, 7); // the category has no keywords
    form.LoadFromQuestion();
    EXPECT_EQ(form.GetEntries(1),
              (QStringList{QStringLiteral("<None>"), QStringLiteral("Red"), QStringLiteral("Blue")}));
    // The selection is a list position, not a keyword index: index 5 (Blue) is the third entry, so
    // its position is 2.
    EXPECT_EQ(form.GetSelection(1), 2);
    // Index 9 is not in category 2's list, so the box falls back to position 0.
    EXPECT_EQ(form.GetSelection(2), 0);
    // Category 3 has no entries, so its box reports -1.
    EXPECT_EQ(form.GetSelection(3), -1);
    // The form appends a colon to each category label.
    EXPECT_EQ(form.GetLabel(1), QStringLiteral("Color:"));
    // Category 4 has no label, so only the colon is shown.
    EXPECT_EQ(form.GetLabel(4), QStringLiteral(":"));

    // Collects the position every box shows, as a user who left them all alone would hand them
    // back on OK.
    std::array<int, CKeywordPageForm::kCategoryCount> positions;
    positions.fill(-1);
    for (int n = 1; n <= CKeywordPageForm::kCategoryCount; ++n)
        positions[n - 1] = form.GetSelection(n);
    form.ReadSelections(positions);
    // A return of 1 means the save went through. The empty string is the reference text to store.
    EXPECT_EQ(form.SaveToQuestion(QString()), 1);
    EXPECT_EQ(question.GetKeywordIndex(1), 5);
    EXPECT_EQ(question.GetKeywordIndex(2), 0) << "the first entry shown is stored";
    EXPECT_EQ(question.GetKeywordIndex(3), 7) << "an empty box keeps the question's keyword";
}

// The form keeps the chosen keyword index rather than the list position, so a choice still holds
// when the pack is swapped under it.
TEST_F(KeywordPageFormTest, TheKeptIndexesSurviveANewKeywordPack) {
    question.SetKeywordIndex(1, 3);
    form.LoadFromQuestion();
    std::array<int, CKeywordPageForm::kCategoryCount> positions;
    positions.fill(-1);
    // Slot 0 of the array is category 1, and position 2 there is Blue (index 5).
    positions[0] = 2; // Blue chosen
    form.ReadSelections(positions);
    EXPECT_EQ(question.GetKeywordIndex(1), 3) << "nothing is written before OK";

    // In the new pack Red (3) is gone and Green (6) is added before Blue.
    CKeywordPack edited;
    AddKeyword(edited, 1, 0, "<None>");
    AddKeyword(edited, 1, 6, "Green");
    AddKeyword(edited, 1, 5, "Blue");
    form.SetKeywordPack(&edited);
    // The entries follow the order the keywords were added, not their indexes: Green (6) comes
    // before Blue (5).
    EXPECT_EQ(form.GetEntries(1).at(1), QStringLiteral("Green"));
    // The kept index 5 is looked up in the new list, where Blue sits at position 2.
    EXPECT_EQ(form.GetSelection(1), 2);
    // Position 1 in the new list is Green, so index 6 is what gets saved.
    positions[0] = 1;
    form.ReadSelections(positions);
    form.SaveToQuestion(QString());
    EXPECT_EQ(question.GetKeywordIndex(1), 6) << "a keyword added meanwhile can be chosen";
}

// For each question type, checks where the reference is read from and where the saved reference
// goes.
TEST(KeywordPageReferenceTest, AMatchingQuestionKeepsItsReferenceInItsMatchingBlock) {
    for (const int type :
         {kTrueFalseType, kMultipleChoiceType, kMatchingType, kEssayProblemType, kFillInType}) {
        CQuestion question(type);
        const bool matching = type == kMatchingType;
        question.SetReference(QStringLiteral("statistics part"));
        if (matching) {
            // The matching tables are created before MatchingStatistics() is written through.
            question.CreateMatchingTables();
            question.MatchingStatistics()->reference = QStringLiteral("matching block");
        }
        CKeywordPageForm form;
        form.SetQuestion(&question);
        form.LoadFromQuestion();
        // A Matching question shows the reference from its matching block; every other type shows
        // the question's own reference.
        EXPECT_EQ(form.GetReference(),
                  matching ? QStringLiteral("matching block") : QStringLiteral("statistics part"))
            << type;
        // The text passed to SaveToQuestion becomes the new reference.
        form.SaveToQuestion(QStringLiteral("{\\rtf1 new}"));
        // A Matching question leaves its own reference as it was, because the new text goes into
        // its matching block.
        EXPECT_EQ(question.GetReference(),
                  matching ? QStringLiteral("statistics part") : QStringLiteral("{\\rtf1 new}"))
            << type;
        if (matching) {
            EXPECT_EQ(question.MatchingStatistics()->reference, QStringLiteral("{\\rtf1 new}"));
        }
    }
}

// DropDownWidth depends only on the number of entries.
TEST(KeywordPageReferenceTest, AnOpenedListIsWideUnlessItHoldsOneEntry) {
    struct Case {
        int entries;
        int width;
    };
    // Only a list with exactly one entry gets 129; lists of 0, 2 and 30 entries all get 320.
    for (const Case c : {Case{0, 320}, Case{1, 129}, Case{2, 320}, Case{30, 320}})
        EXPECT_EQ(CKeywordPageForm::DropDownWidth(c.entries), c.width) << c.entries;
}

using dialogs_testing::RecordingSheet;

// Every level is given its own label, so a test can tell from the displayed name which level index
// the form picked.
class ScorePageFormTest : public ::testing::Test {
protected:
    // Traced from the tests, difficulty 0, 1 and 2 read Easy, Medium and Hard, and discrimination
    // 0, 1 and 2 read Low, Fair and High.
    ScorePageFormTest() {
        levels.SetEasyLabel(QStringLiteral("Easy"));
        levels.SetMediumDifficultyLabel(QStringLiteral("Medium"));
        levels.SetDifficultLabel(QStringLiteral("Hard"));
        levels.SetLowDiscriminationLabel(QStringLiteral("Low"));
        levels.SetMediumDiscriminationLabel(QStringLiteral("Fair"));
        levels.SetHighDiscriminationLabel(QStringLiteral("High"));
    }
    // Wires the question, levels, sheet and editability into the form, and only then loads it, so
    // that loading already sees all of them.
    CScorePageForm Load(CQuestion& question, bool editable = true) {
        CScorePageForm form;
        form.SetQuestion(&question);
        form.SetLevels(&levels);
        form.SetSheet(&sheet);
        form.SetEditable(editable);
        form.LoadFromQuestion();
        return form;
    }
    // Tests that need their own prompt record make a local FakeServices, and their expectations
    // read that local record.
    FakeServices fakes;
    CDifficultyDiscriminationLevels levels;
    // Records the OK-button calls, attached editors and active editor the form reports, so tests
    // can check them.
    RecordingSheet sheet;
};

TEST_F(ScorePageFormTest, ShowsTypeDatesAndLevelNames) {
    CQuestion question(kFillInType);
    question.SetDateCreated(QStringLiteral("01/02/03 04:05:06"));
    question.SetDateModified(QStringLiteral("02/03/04 15:04:05"));
    // Difficulty 2 shows the third label (Hard), and discrimination 1 shows the second (Fair).
    question.SetDifficultyLevel(2);
    question.SetDiscriminationLevel(1);
    question.SetPoints(2.5f);
    const CScorePageForm form = Load(question);
    EXPECT_EQ(form.GetTypeName(), QStringLiteral("Fill In"));
    EXPECT_EQ(form.GetDateCreated(), QStringLiteral("01/02/03 04:05:06"));
    // The created date is shown exactly as stored. The modified date's hour 15 is shown as 03.
    EXPECT_EQ(form.GetDateModified(), QStringLiteral("02/03/04 03:04:05"));
    EXPECT_EQ(form.GetDifficultyName(), QStringLiteral("Hard"));
    EXPECT_EQ(form.GetDiscriminationName(), QStringLiteral("Fair"));
    EXPECT_EQ(form.GetPointsText(), QStringLiteral("2.5"));
    // A question type other than Matching has no row to choose, so the row selector is hidden.
    EXPECT_FALSE(form.IsRowSelectorVisible());
}

// Hours above 12 lose 12 (15 becomes 03, 23 becomes 11), while 12 and 00 stay as they are. No AM
// or PM marker is added. Empty or unparseable text comes back unchanged.
TEST_F(ScorePageFormTest, TheModifiedTimeIsShownOnATwelveHourClock) {
    const std::pair<const char*, const char*> cases[] = {
        {"02/03/04 15:04:05", "02/03/04 03:04:05"},
        {"02/03/04 12:30:00", "02/03/04 12:30:00"},
        {"02/03/04 00:10:00", "02/03/04 00:10:00"},
        {"02/03/04 23:59:59", "02/03/04 11:59:59"},
        {"", ""},
        {"garbage!", "garbage!"},
    };
    for (const auto& [stored, shown] : cases)
        EXPECT_EQ(CScorePageForm::TwelveHourDisplay(QString::fromLatin1(stored)), QString::fromLatin1(shown))
            << stored;
}

// CheckNumberText may rewrite the text it is given: a lone "." becomes "0.". Empty, blank,
// non-numeric or half-numeric text is refused with the not-a-number message and left as typed. A
// number outside 0 to 100 is still accepted while typing, but it prompts the range message.
TEST_F(ScorePageFormTest, TypedNumbersAreCheckedAsTheyAreTyped) {
    struct Case {
        const char* typed;
        bool valid;
        const char* text; // the text afterwards
        QString message;
    };
    const QString range = QStringLiteral("Please enter a number between 0 and 100.");
    const Case cases[] = {
        {".", true, "0.", {}},
        {"", false, "", CScorePageForm::kNotANumberMessage},
        {"  ", false, "  ", CScorePageForm::kNotANumberMessage},
        {"abc", false, "abc", CScorePageForm::kNotANumberMessage},
        {"4x", false, "4x", CScorePageForm::kNotANumberMessage},
        {"150", true, "150", range},
        {"-1", true, "-1", range},
        {"12.5", true, "12.5", {}},
    };
    for (const Case& c : cases) {
        // A fresh prompt record for each case. AllowOkBoxes lets the message boxes be answered, so
        // each case sees only its own message.
        FakeServices local;
        local.prompt.AllowOkBoxes();
        CQuestion question(kTrueFalseType);
        CScorePageForm form = Load(question);
        QString text = QString::fromLatin1(c.typed);
        // The first argument selects the points field here; the penalty field is checked with
        // false.
        EXPECT_EQ(form.CheckNumberText(true, text), c.valid) << c.typed;
        EXPECT_EQ(text, QString::fromLatin1(c.text)) << c.typed;
        EXPECT_EQ(local.prompt.Texts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message})
            << c.typed;
    }
}

// On OK both numbers are rounded to hundredths (2.345 becomes 2.35 and 0.125 becomes 0.13), and
// 100 is accepted. If either number is beyond the range, the status is 0 and the question still
// reads 1 point and 0 penalty, as it was built.
TEST_F(ScorePageFormTest, OkRoundsToHundredthsAndRefusesValuesBeyondTheRange) {
    struct Case {
        const char* points;
        const char* penalty;
        int status;
        float storedPoints;
        float storedPenalty;
    };
    const Case cases[] = {
        {"2.345", "0.125", 1, 2.35f, 0.13f},
        {"100", "0", 1, 100.0f, 0.0f},
        {"150", "0", 0, 1.0f, 0.0f},
        {"3", "101", 0, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        FakeServices local;
        local.prompt.AllowOkBoxes();
        CQuestion question(kMultipleChoiceType);
        CScorePageForm form = Load(question);
        QString points = QString::fromLatin1(c.points);
        QString penalty = QString::fromLatin1(c.penalty);
        form.CheckNumberText(true, points);
        form.CheckNumberText(false, penalty);
        EXPECT_EQ(form.SaveToQuestion(), c.status) << c.points;
        EXPECT_FLOAT_EQ(question.GetPoints(), c.storedPoints) << c.points;
        EXPECT_FLOAT_EQ(question.GetPenalty(), c.storedPenalty) << c.points;
    }
}

// Pilot shows 0 in both fields and disables them. AutoCredit keeps the 0 but enables the fields
// again. Active sets the points to 1. The question changes only when SaveToQuestion runs.
TEST_F(ScorePageFormTest, PilotZeroesAndDisablesTheNumbersAndActiveGivesOnePoint) {
    CQuestion question(kMultipleChoiceType);
    question.SetPoints(4.0f);
    question.SetPenalty(1.0f);
    CScorePageForm form = Load(question);
    form.ChooseScoreMode(kScoreModePilot);
    EXPECT_EQ(form.GetPointsText(), QStringLiteral("0"));
    EXPECT_EQ(form.GetPenaltyText(), QStringLiteral("0"));
    EXPECT_FALSE(form.AreNumbersEnabled());
    EXPECT_FLOAT_EQ(question.GetPoints(), 4.0f) << "written only on OK";
    form.ChooseScoreMode(kScoreModeAutoCredit);
    EXPECT_EQ(form.GetPointsText(), QStringLiteral("0"));
    EXPECT_TRUE(form.AreNumbersEnabled());
    form.ChooseScoreMode(kScoreModeActive);
    EXPECT_EQ(form.GetPointsText(), QStringLiteral("1"));
    ASSERT_EQ(form.SaveToQuestion(), 1);
    EXPECT_FLOAT_EQ(question.GetPoints(), 1.0f);
    EXPECT_FLOAT_EQ(question.GetPenalty(), 0.0f);
    EXPECT_EQ(question.GetScoreMode(), kScoreModeActive);

    // A Pilot question opens with zeros.
    CQuestion pilot(kTrueFalseType);
    pilot.SetScoreMode(kScoreModePilot);
    pilot.SetPoints(3.0f);
    // A question stored as Pilot opens with 0 shown and the fields disabled, even though 3 points
    // are stored.
    const CScorePageForm opened = Load(pilot);
    EXPECT_EQ(opened.GetPointsText(), QStringLiteral("0"));
    EXPECT_FALSE(opened.AreNumbersEnabled());
}

// Walks every combination of access, use, locks and editability through the form and checks the
// notice, the button and the protection each one produces.
TEST_F(ScorePageFormTest, TheNoticeAndTheProtectedButtonFollowAccessUseAndLocks) {
    using Notice = CScorePageForm::Notice;
    struct Case {
        const char* what;
        int access;
        bool used;
        bool questionLocked;
        bool bankLocked;
        bool editable;
        Notice notice;
        bool button;
        bool isProtected;
    };
    // Traced from the rows: the owner sees no lock notice even with both locks set. A public
    // reader always gets the read-only notice. For secondary access the item-bank lock outranks
    // the question lock. The Protected button appears only for a used question with no notice. A
    // page that is not editable shows the from-test notice, yet still counts the used question as
    // protected.
    const Case cases[] = {
        {"owner, unused", kPrimaryAccess, false, false, false, true, Notice::None, false, false},
        {"owner, used", kPrimaryAccess, true, true, true, true, Notice::None, true, true},
        {"public reader", kPublicAccess, true, false, false, true, Notice::PublicReadOnly, false, false},
        {"secondary, bank locked", kSecondaryAccess, true, true, true, true, Notice::ItemBankLocked, false,
         false},
        {"secondary, question locked", kSecondaryAccess, true, true, false, true, Notice::QuestionLocked,
         false, false},
        {"secondary, used", kSecondaryAccess, true, false, false, true, Notice::None, true, true},
        {"secondary, unused", kSecondaryAccess, false, false, false, true, Notice::None, false, false},
        {"from a test", kPrimaryAccess, true, false, false, false, Notice::FromTest, false, true},
    };
    for (const Case& c : cases) {
        CQuestion question(kTrueFalseType);
        question.SetAccessState(c.access);
        // An empty last-used date means the question was never used.
        question.SetDateLastUsed(c.used ? QStringLiteral("01/01/20 10:00:00") : QString());
        question.SetProtected(c.questionLocked ? 1 : 0);
        question.SetItemBankLocked(c.bankLocked ? 1 : 0);
        const CScorePageForm form = Load(question, c.editable);
        EXPECT_EQ(form.GetNotice(), c.notice) << c.what;
        EXPECT_EQ(form.IsProtectedButtonVisible(), c.button) << c.what;
        EXPECT_EQ(form.IsProtected(), c.isProtected) << c.what;
    }
}

// Unprotecting a used question asks for confirmation, and the answer decides whether the sheet's
// OK is enabled. Protecting it again asks nothing and disables OK.
TEST_F(ScorePageFormTest, UnprotectingAUsedQuestionAsksFirstAndGatesOk) {
    CQuestion question(kTrueFalseType);
    question.SetDateLastUsed(QStringLiteral("01/01/20 10:00:00"));
    CScorePageForm form = Load(question);
    EXPECT_EQ(form.GetProtectedButtonText(), QStringLiteral("Protected"));

    // Queues No as the answer to the next yes/no prompt.
    fakes.prompt.ExpectYesNo(platform::IDNO);
    form.ToggleProtected();
    EXPECT_TRUE(form.IsProtected());
    // Answering No leaves the question protected and makes no call to the sheet.
    EXPECT_TRUE(sheet.okCalls.empty());
    EXPECT_EQ(fakes.prompt.Records().back().text, CScorePageForm::kUnprotectWarning);
    // The warning's default button is No, so pressing Enter keeps the protection.
    EXPECT_EQ(fakes.prompt.Records().back().defaultButton, platform::IDNO);

    fakes.prompt.ExpectYesNo(platform::IDYES);
    form.ToggleProtected();
    EXPECT_FALSE(form.IsProtected());
    EXPECT_EQ(form.GetProtectedButtonText(), QStringLiteral("Unprotected"));
    // Answering Yes unprotects the question, changes the button text and enables the sheet's OK
    // with true.
    EXPECT_EQ(sheet.okCalls, std::vector<bool>{true});

    form.ToggleProtected(); // protecting again asks nothing
    EXPECT_TRUE(form.IsProtected());
    EXPECT_EQ(sheet.okCalls, (std::vector<bool>{true, false}));
    // Only the two unprotect attempts raised a prompt.
    EXPECT_EQ(fakes.prompt.Records().size(), 2u);
    EXPECT_FALSE(question.IsProtected()) << "the question's own lock is not touched";
}

// The level names come from the chosen row's entries in the matching statistics. Row 1 is slot 0:
// difficulty 0 (Easy) and discrimination 2 (High).
TEST_F(ScorePageFormTest, AMatchingQuestionShowsTheLevelsOfItsChosenRow) {
    CQuestion question(kMatchingType);
    question.CreateMatchingTables();
    question.SetPairCount(3);
    question.MatchingStatistics()->difficulty = {0, 1, 2};
    question.MatchingStatistics()->discrimination = {2, 0, 1};
    CScorePageForm form = Load(question);
    EXPECT_TRUE(form.IsRowSelectorVisible());
    EXPECT_EQ(form.GetRow(), 1);
    EXPECT_EQ(form.GetDifficultyName(), QStringLiteral("Easy"));
    EXPECT_EQ(form.GetDiscriminationName(), QStringLiteral("High"));
    // A step of -1 moves the row up by one, here from 1 to 2, which shows difficulty 1 (Medium).
    form.StepRow(-1);
    EXPECT_EQ(form.GetRow(), 2);
    EXPECT_EQ(form.GetDifficultyName(), QStringLiteral("Medium"));
    // Stepping by +1 from row 2 goes to 1, then wraps to the last row, 3, whose discrimination is
    // 1 (Fair).
    form.StepRow(1);
    form.StepRow(1);
    EXPECT_EQ(form.GetRow(), 3);
    EXPECT_EQ(form.GetDiscriminationName(), QStringLiteral("Fair"));

    // Without matching tables or pairs, the row is 0 and both level names are empty.
    CQuestion unpaired(kMatchingType);
    const CScorePageForm empty = Load(unpaired);
    EXPECT_EQ(empty.GetRow(), 0);
    EXPECT_EQ(empty.GetDifficultyName(), QString());
    EXPECT_EQ(empty.GetDiscriminationName(), QString());
}

// The wrap-around stops at kLetterCount, not at the 30 pairs, because the statistics hold only
// kLetterCount rows. The last slot's value 1 shows Medium and Fair.
TEST_F(ScorePageFormTest, TheRowGoesNoFurtherThanTheRowsTheStatisticsHold) {
    CQuestion question(kMatchingType);
    question.CreateMatchingTables();
    question.SetPairCount(30);
    question.MatchingStatistics()->difficulty[kLetterCount - 1] = 1;
    question.MatchingStatistics()->discrimination[kLetterCount - 1] = 1;
    CScorePageForm form = Load(question);
    form.StepRow(1);
    EXPECT_EQ(form.GetRow(), kLetterCount) << "before the first row comes the last one counted";
    EXPECT_EQ(form.GetDifficultyName(), QStringLiteral("Medium"));
    EXPECT_EQ(form.GetDiscriminationName(), QStringLiteral("Fair"));
}

// The selector works without matching tables, using only the pair count. A step of -1 counts up
// and wraps from 3 to 1; a step of +1 counts down and wraps from 1 to 3.
TEST(AnalysisRowSelectorTest, ThreePairsStepUpAndDownAround) {
    CQuestion question(kMatchingType);
    question.SetPairCount(3);
    CAnalysisRowSelector rows;
    rows.SetQuestion(&question);
    rows.Load();
    std::vector<int> up{rows.GetRow()};
    for (int i = 0; i < 3; ++i) {
        rows.Step(-1);
        up.push_back(rows.GetRow());
    }
    EXPECT_EQ(up, (std::vector<int>{1, 2, 3, 1}));
    std::vector<int> down{rows.GetRow()};
    for (int i = 0; i < 2; ++i) {
        rows.Step(1);
        down.push_back(rows.GetRow());
    }
    EXPECT_EQ(down, (std::vector<int>{1, 3, 2}));
    // From row 2, a step of 0 moves to 3, the same as a step of -1.
    rows.Step(0);
    EXPECT_EQ(rows.GetRow(), 3) << "a change of 0 counts as the up arrow";
}

TEST(ItemAnalysisPageFormTest, ShowsTheLastAndCumulativeAnalysis) {
    CQuestion question(kMultipleChoiceType);
    CItemAnalysisPageForm form;
    form.SetQuestion(&question);
    form.LoadFromQuestion();
    // With no students recorded, every figure is 0 rather than the result of a division.
    EXPECT_EQ(form.GetLast().students, 0);
    EXPECT_EQ(form.GetLast().difficulty, 0.0f);
    EXPECT_EQ(form.GetCumulative().upper, 0.0f);
    EXPECT_EQ(form.GetCumulative().pointBiserial, 0.0f);
    // A question type other than Matching hides the row selector.
    EXPECT_FALSE(form.Rows().IsVisible());

    CQuestionStatistics& statistics = question.Statistics();
    statistics.lastStudents = 12;
    statistics.lastCorrect = 9;
    statistics.last27Range = 4;
    statistics.lastUpper27Correct = 3;
    statistics.lastLower27Correct = 1;
    statistics.allStudents = 40;
    statistics.allCorrect = 10;
    statistics.all27Range = 10;
    statistics.allUpper27Correct = 6;
    statistics.allLower27Correct = 2;
    form.LoadFromQuestion();
    EXPECT_EQ(form.GetLast().students, 12);
    // Each figure is a percentage. Difficulty is correct over students (9/12 = 75). Upper and
    // lower are the upper- and lower-27% correct counts over the 27% range (3/4 = 75 and 1/4 =
    // 25).
    EXPECT_FLOAT_EQ(form.GetLast().difficulty, 75.0f);
    EXPECT_FLOAT_EQ(form.GetLast().upper, 75.0f);
    EXPECT_FLOAT_EQ(form.GetLast().lower, 25.0f);
    EXPECT_EQ(form.GetCumulative().students, 40);
    // The cumulative figures follow the same rule on the all-time counts: 10/40 = 25, 6/10 = 60
    // and 2/10 = 20.
    EXPECT_FLOAT_EQ(form.GetCumulative().difficulty, 25.0f);
    EXPECT_FLOAT_EQ(form.GetCumulative().upper, 60.0f);
    EXPECT_FLOAT_EQ(form.GetCumulative().lower, 20.0f);
}

TEST(ItemAnalysisPageFormTest, AMatchingQuestionShowsOneRowAtATime) {
    CQuestion question(kMatchingType);
    question.CreateMatchingTables();
    question.SetPairCount(2);
    CMatchingStatistics& rows = *question.MatchingStatistics();
    rows.lastStudents = {10, 20};
    rows.lastCorrect = {5, 15};
    rows.allStudents = {30, 40};
    rows.allCorrect = {3, 10};
    CItemAnalysisPageForm form;
    form.SetQuestion(&question);
    form.LoadFromQuestion();
    EXPECT_TRUE(form.Rows().IsVisible());
    EXPECT_EQ(form.GetLast().students, 10);
    // Row 1 reads slot 0 of the arrays: 5/10 = 50 for the last analysis and 3/30 = 10 cumulative.
    EXPECT_FLOAT_EQ(form.GetLast().difficulty, 50.0f);
    EXPECT_FLOAT_EQ(form.GetCumulative().difficulty, 10.0f);
    // Moves to row 2 (slot 1): 15/20 = 75 and 10/40 = 25.
    form.StepRow(-1);
    EXPECT_EQ(form.GetLast().students, 20);
    EXPECT_FLOAT_EQ(form.GetLast().difficulty, 75.0f);
    EXPECT_FLOAT_EQ(form.GetCumulative().difficulty, 25.0f);

    CQuestion unpaired(kMatchingType);
    unpaired.CreateMatchingTables();
    unpaired.MatchingStatistics()->lastStudents[0] = 8;
    form.SetQuestion(&unpaired);
    form.LoadFromQuestion();
    // With no pairs the row is 0, so the 8 students stored in slot 0 are never read.
    EXPECT_EQ(form.Rows().GetRow(), 0);
    EXPECT_EQ(form.GetLast().students, 0) << "row 0 shows 0 everywhere";
}

TEST(ResponseFrequencyPageFormTest, ShowsEachChoicesShareOfTheStudents) {
    CQuestion trueFalse(kTrueFalseType);
    CResponseFrequencyPageForm form;
    form.SetQuestion(&trueFalse);
    form.LoadFromQuestion();
    // A True/False question shows two choices and hides the More button.
    EXPECT_EQ(form.GetShownChoiceCount(), 2);
    EXPECT_FALSE(form.IsMoreVisible());

    CQuestion question(kMultipleChoiceType);
    question.Statistics().lastStudents = 20;
    question.Statistics().allStudents = 50;
    question.LetterFrequencies().current = {5, 10, 0, 0, 5};
    question.LetterFrequencies().overall = {25, 10, 5, 5, 5};
    form.SetQuestion(&question);
    form.LoadFromQuestion();
    EXPECT_EQ(form.GetShownChoiceCount(), 5);
    EXPECT_TRUE(form.IsMoreVisible());
    // Each share is the choice's count over the students: the last figures use 20 students (5/20 =
    // 25, 10/20 = 50), and the cumulative ones use 50 (25/50 = 50, 10/50 = 20, 5/50 = 10).
    const std::array<float, 5> last{25, 50, 0, 0, 25};
    const std::array<float, 5> cumulative{50, 20, 10, 10, 10};
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(form.GetLast(i), last[i]) << i;
        EXPECT_FLOAT_EQ(form.GetCumulative(i), cumulative[i]) << i;
    }
}

// A Matching question with two rows and three responses, row 2 answered by 10 students last time.
std::unique_ptr<CQuestion> MatchingWithAnswers() {
    auto question = std::make_unique<CQuestion>(kMatchingType);
    question->CreateMatchingTables();
    question->SetPairCount(2);
    question->SetChoiceCount(3);
    // Slot 1 of each array is row 2 on the page. Row 1 keeps zero students.
    question->MatchingStatistics()->lastStudents[1] = 10;
    question->MatchingStatistics()->allStudents[1] = 20;
    // The current and overall counts of responses A, B and C for row 2.
    question->RowFrequencies()->current[1] = {1, 7, 2};
    question->RowFrequencies()->overall[1] = {4, 14, 2};
    return question;
}

TEST(ResponseFrequencyPageFormTest, AMatchingRowShowsItsResponses) {
    const std::unique_ptr<CQuestion> question = MatchingWithAnswers();
    CResponseFrequencyPageForm form;
    form.SetQuestion(question.get());
    form.LoadFromQuestion();
    // The page opens on row 1, which had no students, so every share is 0.
    EXPECT_EQ(form.GetLast(1), 0.0f) << "nobody answered row 1";
    form.StepRow(-1);
    EXPECT_EQ(form.Rows().GetRow(), 2);
    // On row 2 the shares are 7/10 = 70 for the last analysis and 4/20 = 20 cumulative for A.
    EXPECT_FLOAT_EQ(form.GetLast(1), 70.0f);
    EXPECT_FLOAT_EQ(form.GetCumulative(0), 20.0f);
    // Choice 3 lies beyond the three responses, so it reads 0.
    EXPECT_EQ(form.GetLast(3), 0.0f);
}

// The list has one row per choice of the question, lettered from A, with shares formatted to two
// decimals.
TEST(ResponseFrequencyMoreFormTest, ListsEveryChoiceOfTheQuestion) {
    CQuestion unanswered(kMultipleChoiceType);
    unanswered.SetChoiceCount(7);
    CResponseFrequencyMoreForm form;
    // The second argument is the row; the multiple choice cases here pass 0.
    form.SetQuestion(&unanswered, 0);
    std::vector<CResponseFrequencyMoreForm::Row> rows = form.BuildRows();
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[6].choice, QStringLiteral("G"));
    for (const auto& row : rows) {
        // With no students, every share is formatted as "0.00".
        EXPECT_EQ(row.last, QStringLiteral("0.00"));
        EXPECT_EQ(row.cumulative, QStringLiteral("0.00"));
    }

    CQuestion answered(kMultipleChoiceType);
    answered.SetChoiceCount(2);
    answered.Statistics().lastStudents = 3;
    answered.Statistics().allStudents = 3;
    answered.LetterFrequencies().current = {1, 2};
    answered.LetterFrequencies().overall = {2, 1};
    form.SetQuestion(&answered, 0);
    rows = form.BuildRows();
    ASSERT_EQ(rows.size(), 2u);
    // The shares are 1/3 and 2/3 of the 3 last students, and the cumulative share of A is 2/3 of
    // the 3 students overall.
    EXPECT_EQ(rows[0].last, QStringLiteral("33.33"));
    EXPECT_EQ(rows[1].last, QStringLiteral("66.67"));
    EXPECT_EQ(rows[0].cumulative, QStringLiteral("66.67"));

    // More choices than the tables count letters for are not read past Z.
    CQuestion overfull(kMultipleChoiceType);
    overfull.SetChoiceCount(40);
    form.SetQuestion(&overfull, 0);
    // The 40 choices are capped at 26 rows, one for each letter.
    EXPECT_EQ(form.BuildRows().size(), 26u);
}

// For a Matching question the list reads the response counts of the row given, with that row
// numbered from 1.
TEST(ResponseFrequencyMoreFormTest, AMatchingQuestionListsTheResponsesOfThePagesRow) {
    const std::unique_ptr<CQuestion> question = MatchingWithAnswers();
    CResponseFrequencyMoreForm form;
    form.SetQuestion(question.get(), 0);
    // Row 0 picks no row, so the list is empty.
    EXPECT_TRUE(form.BuildRows().empty());
    form.SetQuestion(question.get(), 2);
    const std::vector<CResponseFrequencyMoreForm::Row> rows = form.BuildRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].choice, QStringLiteral("B"));
    // Row 2 reads slot 1: B is 7/10 for the last analysis and 14/20 cumulative, both 70.00.
    EXPECT_EQ(rows[1].last, QStringLiteral("70.00"));
    EXPECT_EQ(rows[1].cumulative, QStringLiteral("70.00"));
    EXPECT_EQ(rows[2].last, QStringLiteral("20.00"));
}

} // namespace
