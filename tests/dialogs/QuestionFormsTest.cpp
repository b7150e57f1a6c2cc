// The rules of the question editor without a window: the sheet's OK checks and the order in which
// it saves its pages, the answer pages' checks and the choice and matching item editors.
#include "dialogs/AnswerPageForms.h"
#include "dialogs/ChoiceEditorForms.h"
#include "dialogs/EditorText.h"
#include "dialogs/MatchingAnswerForm.h"
#include "dialogs/MultipleChoiceAnswerForm.h"
#include "dialogs/QuestionSheetForm.h"
#include "model/Question.h"
#include "model/RecordLists.h"
#include "tests/support/FakeServices.h"
#include "tests/support/PrintQString.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using platform::IDCANCEL;
using platform::IDNO;
using platform::IDOK;
using platform::IDYES;

// Wraps a non-empty plain text in a minimal RTF header and marks it as not empty. An empty input
// gives a null RTF and the empty flag set. For example, "x" becomes {"{\rtf1\ansi x}", false}, and
// "" becomes {QString(), true}.
EditorText Text(const QString& plain) {
    return EditorText{plain.isEmpty() ? QString()
                                      : QStringLiteral("{\\rtf1\\ansi ") + plain + QStringLiteral("}"),
                      plain.isEmpty()};
}

// --- Storing an editor's text --------------------------------------------------------------------

TEST(StorableRtfTest, InsertsAFontSelectionBeforeTheFirstSizeOnlyWhenNoneIsNear) {
    // Each case pairs an editor's RTF with what GetStorableRtf must return. A \f0 is added in
    // front of the first \fs only when no font selection stands close before it. Text with no \fs,
    // or an empty string, comes back unchanged. Only the first size counts: in the third case the
    // later \fs20 gets nothing.
    struct Case {
        const char* rtf;
        const char* stored;
    } cases[] = {
        {R"({\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}\pard\plain\fs20 Hi\par})",
         R"({\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}\pard\plain\f0\fs20 Hi\par})"},
        {R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\pard\f1\fs20 Hi\par})",
         R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\pard\f1\fs20 Hi\par})"},
        {R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\pard\f12\fs24 Hi\fs20 x})",
         R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\pard\f12\fs24 Hi\fs20 x})"},
        {R"({\rtf1\ansi Hi\par})", R"({\rtf1\ansi Hi\par})"},
        {"", ""},
        {R"({\rtf1 plain})", R"({\rtf1 plain})"},
        {R"({\rtf1 \pard\fs20 x})", R"({\rtf1 \pard\f0\fs20 x})"},
        {R"({\rtf1 \pard\f1\fs20 x})", R"({\rtf1 \pard\f1\fs20 x})"},
        // A font selection more than five characters in front of the size does not count.
        {R"({\rtf1 \f1 \b\fs20 x})", R"({\rtf1 \f1 \b\f0\fs20 x})"},
        // A size at the very start is looked at from there.
        {R"(\fs20)", R"(\f0\fs20)"},
    };
    // Streaming the input RTF after the check names the failing case in the test output.
    for (const Case& c : cases)
        EXPECT_EQ(GetStorableRtf(QString::fromLatin1(c.rtf)), QString::fromLatin1(c.stored)) << c.rtf;
}

// --- The sheet's OK ------------------------------------------------------------------------------

// A page that records its saves and answers with a given status.
class FakePage final : public IQuestionPage {
public:
    // Every page of one sheet shares the same log, so the order of saves across pages can be
    // compared with one vector. The question pointer is optional and is used only by an Answer
    // page.
    FakePage(QuestionPageKind kind, int result, std::vector<QuestionPageKind>* log,
             CQuestion* question = nullptr)
        : kind_(kind), result_(result), log_(log), question_(question) {}
    QuestionPageKind Kind() const override { return kind_; }
    QString Caption() const override { return QStringLiteral("Fake"); }
    int DialogId() const override { return 0; }
    QWidget* Widget() override { return nullptr; }
    void LoadFromQuestion() override {}
    // IsCreated reports true only after Activate. The cases below use this to stand for a page the
    // user has opened.
    void Activate() override { created_ = true; }
    bool IsCreated() const override { return created_; }
    // The kind is logged before the result is returned, so a page that refuses still appears in
    // the log. An Answer page given a question writes an explanation into it, which lets a test
    // see whether that page's edits reach the edited question.
    int SaveToQuestion() override {
        log_->push_back(kind_);
        if (question_ && kind_ == QuestionPageKind::Answer)
            question_->SetExplanation(QStringLiteral("saved by the page"));
        return result_;
    }

private:
    QuestionPageKind kind_;
    int result_;
    std::vector<QuestionPageKind>* log_;
    CQuestion* question_;
    // Starts false, so a page counts as unopened until Activate is called.
    bool created_ = false;
};

// The list holds "Photosynthesis" at index 7, which serves as the duplicate-name target. The
// edited question "Osmosis" at index 3 has stored text, so the tests can check that a refusal
// leaves both its name and text alone.
class QuestionSheetFormTest : public ::testing::Test {
protected:
    QuestionSheetFormTest() {
        auto other = std::make_unique<CQuestion>(kTrueFalseType);
        other->SetName(QStringLiteral("Photosynthesis"));
        other->SetQuestionIndex(7);
        list.Add(std::move(other));
        question.SetName(QStringLiteral("Osmosis"));
        question.SetQuestionIndex(3);
        question.SetText(QStringLiteral("{\\rtf1 stored}"));
    }

    // The tests queue the answers for message boxes on fakes.prompt and read back the texts it was
    // shown.
    testing_support::FakeServices fakes;
    CQuestionArray list;
    CQuestion question{kTrueFalseType};
};

// The cases follow the order of the checks. A blank name is refused first, then a quote, then a
// pipe, then a name already in the list, and last an empty text. "a|b'" reports the quote rather
// than the pipe. "Cell's wall" with an empty text reports the name, not the text. " PHOTOSYNTHESIS
// " matches the list case-insensitively after trimming. Only the last case, whose name passes,
// leaves the new name in the working copy.
TEST_F(QuestionSheetFormTest, NameAndTextRefusalsInTheirOrderWriteNothingIntoTheQuestion) {
    struct Case {
        QString name;
        QString text;
        int status;
        QString message;
        QString workingName; // the working copy's name afterwards
    } cases[] = {
        {QStringLiteral("   "), QStringLiteral("x"), CQuestionSheetForm::kNameEmpty,
         CQuestionSheetForm::kNameEmptyMessage, QStringLiteral("Osmosis")},
        {QStringLiteral(""), QStringLiteral(""), CQuestionSheetForm::kNameEmpty,
         CQuestionSheetForm::kNameEmptyMessage, QStringLiteral("Osmosis")},
        {QStringLiteral("Cell's wall"), QStringLiteral(""), CQuestionSheetForm::kNameHasQuote,
         CQuestionSheetForm::kNameHasQuoteMessage, QStringLiteral("Osmosis")},
        {QStringLiteral("a|b'"), QStringLiteral("x"), CQuestionSheetForm::kNameHasQuote,
         CQuestionSheetForm::kNameHasQuoteMessage, QStringLiteral("Osmosis")},
        {QStringLiteral("a|b"), QStringLiteral("x"), CQuestionSheetForm::kNameHasPipe,
         CQuestionSheetForm::kNameHasPipeMessage, QStringLiteral("Osmosis")},
        {QStringLiteral(" PHOTOSYNTHESIS "), QStringLiteral(""), CQuestionSheetForm::kNameUsed,
         CQuestionSheetForm::kNameUsedMessage, QStringLiteral("Osmosis")},
        {QStringLiteral("Diffusion"), QStringLiteral(""), CQuestionSheetForm::kQuestionEmpty,
         CQuestionSheetForm::kQuestionEmptyMessage, QStringLiteral("Diffusion")},
    };
    // A fresh form is built for each case, so one case's working copy cannot carry over into the
    // next.
    for (const Case& c : cases) {
        CQuestionSheetForm form(question, &list, true);
        std::vector<QuestionPageKind> saves;
        // This Answer page would succeed with 1. The check that saves stays empty shows that no
        // page is saved once the name or text is refused.
        FakePage answer(QuestionPageKind::Answer, 1, &saves);
        form.SetPages({&answer});
        // Each refusal shows exactly one message box. The queued OK answers it, and constLast
        // reads the newest text.
        fakes.prompt.ExpectOk();
        EXPECT_EQ(form.ValidateAndSaveQuestion(c.name, Text(c.text)), c.status) << c.name.toStdString();
        EXPECT_EQ(fakes.prompt.Texts().constLast(), c.message) << c.name.toStdString();
        EXPECT_EQ(form.Working().GetName(), c.workingName) << c.name.toStdString();
        EXPECT_TRUE(saves.empty()) << c.name.toStdString();
        // After every refusal, the edited question keeps its original name and text.
        EXPECT_EQ(question.GetName(), QStringLiteral("Osmosis"));
        EXPECT_EQ(question.GetText(), QStringLiteral("{\\rtf1 stored}"));
    }
}

// This list entry has the same name and index 3 as the question being edited. The expected status
// 1 shows it is not taken as a duplicate, whereas the Photosynthesis entry at index 7 was.
TEST_F(QuestionSheetFormTest, ATrimmedNameIsStoredAndTheEditedQuestionIsNoDuplicateOfItself) {
    auto self = std::make_unique<CQuestion>(kTrueFalseType);
    self->SetName(QStringLiteral("Osmosis"));
    self->SetQuestionIndex(3);
    list.Add(std::move(self));
    CQuestionSheetForm form(question, &list, true);
    std::vector<QuestionPageKind> saves;
    // The page writes into the working copy. Its explanation can therefore reach the question only
    // if a successful OK copies the working copy back.
    FakePage answer(QuestionPageKind::Answer, 1, &saves, &form.Working());
    form.SetPages({&answer});
    // "  osmosis  " is trimmed to "osmosis". The lower case is stored as typed, even though it
    // matches the existing entry's name apart from case.
    EXPECT_EQ(form.ValidateAndSaveQuestion(QStringLiteral("  osmosis  "), Text(QStringLiteral("Why?"))), 1);
    EXPECT_EQ(question.GetName(), QStringLiteral("osmosis"));
    EXPECT_EQ(question.GetText(), Text(QStringLiteral("Why?")).rtf);
    EXPECT_EQ(question.GetExplanation(), QStringLiteral("saved by the page"));
    // A successful OK shows no message at all.
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

// The Answer page is always saved, and the other pages only when opened. Saves run in the order
// Score, Keyword, ItemAnalysis, Answer, ResponseFrequency. Frequencies are skipped for True-False
// even when opened. A Score or Answer refusal stops the sequence and becomes the status. The
// analysis result never decides the status.
TEST_F(QuestionSheetFormTest, PagesAreSavedInOrderOnlyWhenOpenedAndTheirRefusalEndsOk) {
    using K = QuestionPageKind;
    struct Case {
        const char* what;
        int scoreResult;
        int answerResult;
        // These flags say which pages were activated before OK, standing for the pages the user
        // visited.
        bool openScore, openKeyword, openAnalysis, openFrequencies;
        int type;
        int status;
        std::vector<K> saves;
    } cases[] = {
        {"nothing opened", 1, 1, false, false, false, false, kMultipleChoiceType, 1, {K::Answer}},
        {"all opened",
         1,
         1,
         true,
         true,
         true,
         true,
         kMultipleChoiceType,
         1,
         {K::Score, K::Keyword, K::ItemAnalysis, K::Answer, K::ResponseFrequency}},
        {"True-False frequencies are not taken",
         1,
         1,
         false,
         false,
         false,
         true,
         kTrueFalseType,
         1,
         {K::Answer}},
        {"score refuses", 7100, 1, true, true, true, true, kMultipleChoiceType, 7100, {K::Score}},
        {"analysis result is ignored",
         1,
         1,
         false,
         false,
         true,
         false,
         kMatchingType,
         1,
         {K::ItemAnalysis, K::Answer}},
        {"answer refuses",
         1,
         8001,
         true,
         false,
         false,
         true,
         kMultipleChoiceType,
         8001,
         {K::Score, K::Answer}},
    };
    for (const Case& c : cases) {
        // Each case uses a fresh question named "Q" at index 3. No entry in the list has that
        // name, so the duplicate check always passes.
        CQuestion q(c.type);
        q.SetName(QStringLiteral("Q"));
        q.SetQuestionIndex(3);
        CQuestionSheetForm form(q, &list, true);
        std::vector<K> saves;
        FakePage answer(K::Answer, c.answerResult, &saves);
        FakePage score(K::Score, c.scoreResult, &saves);
        FakePage keyword(K::Keyword, 1, &saves);
        // Analysis and frequencies return 42 and 43, not 1. The "all opened" case still expects 1,
        // so neither of their results is taken as the status.
        FakePage analysis(K::ItemAnalysis, 42, &saves);
        FakePage frequencies(K::ResponseFrequency, 43, &saves);
        if (c.openScore)
            score.Activate();
        if (c.openKeyword)
            keyword.Activate();
        if (c.openAnalysis)
            analysis.Activate();
        if (c.openFrequencies)
            frequencies.Activate();
        // The pages are handed over in a different order from the expected log. This shows that
        // the form, not SetPages, decides the save order.
        form.SetPages({&answer, &score, &keyword, &analysis, &frequencies});
        EXPECT_EQ(form.ValidateAndSaveQuestion(QStringLiteral("Q"), Text(QStringLiteral("t"))), c.status)
            << c.what;
        EXPECT_EQ(saves, c.saves) << c.what;
        // q starts with no text. A non-empty text afterwards therefore means the working copy was
        // written back, and that happens only when the status is 1.
        EXPECT_EQ(q.GetText().isEmpty(), c.status != 1) << c.what << ": only a full OK reaches the question";
    }
}

// True-False and Matching get five pages, and Essay and Fill In get three. Type 0 gets only Score
// and Keyword, with no Answer page. When both flags are set, only the item bank label appears in
// the caption.
TEST(QuestionSheetRulesTest, PagesCaptionsAndTheMatchingDefaultText) {
    using K = QuestionPageKind;
    EXPECT_EQ(CQuestionSheetForm::PagesForType(kTrueFalseType),
              (QList<K>{K::Answer, K::Score, K::Keyword, K::ItemAnalysis, K::ResponseFrequency}));
    EXPECT_EQ(CQuestionSheetForm::PagesForType(kMatchingType).size(), 5);
    EXPECT_EQ(CQuestionSheetForm::PagesForType(kEssayProblemType),
              (QList<K>{K::Answer, K::Score, K::Keyword}));
    EXPECT_EQ(CQuestionSheetForm::PagesForType(kFillInType), (QList<K>{K::Answer, K::Score, K::Keyword}));
    EXPECT_EQ(CQuestionSheetForm::PagesForType(0), (QList<K>{K::Score, K::Keyword}));

    EXPECT_EQ(CQuestionSheetForm::Caption(kEssayProblemType, false, false),
              QStringLiteral("Question Edit - Essay - Problem"));
    EXPECT_EQ(CQuestionSheetForm::Caption(kFillInType, true, true),
              QStringLiteral("Question Edit - Fill In [Item Bank Locked]"));
    EXPECT_EQ(CQuestionSheetForm::Caption(kTrueFalseType, false, true),
              QStringLiteral("Question Edit - True False [Locked]"));
    EXPECT_EQ(CQuestionSheetForm::TestCaption(true), QStringLiteral("Question Edit [Locked]"));

    // A Matching question with no text opens on a default instruction, while one with its own text
    // keeps that text. A null list is accepted here.
    CQuestion matching(kMatchingType);
    CQuestionSheetForm form(matching, nullptr, true);
    EXPECT_EQ(form.InitialText(),
              QStringLiteral("{\\rtf1\\ansi Match the items in the alphabetic list to the "
                             "numbered items. \\par \\pard }"));
    matching.SetText(QStringLiteral("{\\rtf1 own}"));
    CQuestionSheetForm withText(matching, nullptr, true);
    EXPECT_EQ(withText.InitialText(), QStringLiteral("{\\rtf1 own}"));
}

// OK starts enabled for the owner even on a locked question, and for a secondary user only on an
// unlocked one. It never starts enabled for a public reader. A sheet opened from a test, a
// question with a last-used date, or an item-bank lock turns it off. Locking needs primary access.
// Editing the keyword list needs both that and an editable sheet.
TEST(QuestionSheetRulesTest, OkStartsEnabledOnlyForAWritableQuestion) {
    struct Case {
        const char* what;
        int access;
        bool locked;
        bool editable;
        bool used;
        bool bankLocked;
        bool ok;
        bool canLock;
    } cases[] = {
        {"owner", kPrimaryAccess, false, true, false, false, true, true},
        {"owner of a locked question", kPrimaryAccess, true, true, false, false, true, true},
        {"secondary user", kSecondaryAccess, false, true, false, false, true, false},
        {"secondary user of a locked question", kSecondaryAccess, true, true, false, false, false, false},
        {"public reader", kPublicAccess, false, true, false, false, false, false},
        {"opened from a test", kPrimaryAccess, false, false, false, false, false, true},
        {"used in a test", kPrimaryAccess, false, true, true, false, false, true},
        {"item bank locked", kPrimaryAccess, false, true, false, true, false, true},
    };
    for (const Case& c : cases) {
        CQuestion q(kTrueFalseType);
        q.SetAccessState(c.access);
        q.SetProtected(c.locked);
        // Any non-empty last-used date marks the question as used. The text of the date plays no
        // part here.
        q.SetDateLastUsed(c.used ? QStringLiteral("01/02/03 04:05:06") : QString());
        q.SetItemBankLocked(c.bankLocked);
        CQuestionSheetForm form(q, nullptr, c.editable);
        EXPECT_EQ(form.IsOkAllowedAtStart(), c.ok) << c.what;
        EXPECT_EQ(form.CanLockQuestion(), c.canLock) << c.what;
        EXPECT_EQ(form.CanEditKeywordList(), c.canLock && c.editable) << c.what;
    }
}

TEST(QuestionSheetRulesTest, LockQuestionChangesOnlyTheWorkingCopy) {
    CQuestion q(kTrueFalseType);
    CQuestionSheetForm form(q, nullptr, true);
    // Only the working copy gets the protection. The question itself changes only when OK writes
    // the copy back.
    form.SetQuestionLock(true);
    EXPECT_TRUE(form.Working().IsProtected());
    EXPECT_FALSE(q.IsProtected()) << "until OK succeeds";
}

TEST(QuestionCopyTest, EveryEditedPartSurvivesTheWorkingCopy) {
    CQuestion q(kMatchingType);
    q.SetName(QStringLiteral("Rivers"));
    q.SetQuestionIndex(12);
    // Extra field 3 and keyword slot 8 are given values that differ from their slot numbers, so a
    // copy that mixed up slots would fail the checks below.
    q.SetExtraField(3, 99);
    q.SetKeywordIndex(8, 5);
    q.StimuliList() = {QStringLiteral("Nile"), QString()};
    q.AnswersList() = {QStringLiteral("Egypt"), QStringLiteral("Peru")};
    q.SetPoints(2.5f);
    // A difficulty set for row 1 must appear in the copy as MatchingStatistics()->difficulty[1].
    q.SetRowDifficultyLevel(1, 2);
    q.RowFrequencies()->overall[0][3] = 17;
    q.SetAccessState(kSecondaryAccess);
    q.SetItemBankLocked(1);
    // A response order of {1, 0} maps response 0 to 1, which the last check reads through
    // MapResponseIndex.
    q.ResetResponseOrder() = {1, 0};
    CQuestion copy(kMatchingType);
    CopyQuestionForEditing(q, copy);
    EXPECT_EQ(copy.GetName(), QStringLiteral("Rivers"));
    EXPECT_EQ(copy.GetQuestionIndex(), 12);
    EXPECT_EQ(copy.GetExtraField(3), 99);
    EXPECT_EQ(copy.GetKeywordIndex(8), 5);
    EXPECT_EQ(copy.StimuliList(), q.StimuliList());
    EXPECT_EQ(copy.AnswersList(), q.AnswersList()) << "lists are replaced, not appended to";
    // Copying a second time into the same target must still leave two answers, not four. This is
    // the check the message at the earlier line refers to.
    CopyQuestionForEditing(q, copy);
    EXPECT_EQ(copy.AnswersList().size(), 2);
    EXPECT_EQ(copy.GetPoints(), 2.5f);
    EXPECT_EQ(copy.MatchingStatistics()->difficulty[1], 2);
    EXPECT_EQ(copy.RowFrequencies()->overall[0][3], 17);
    EXPECT_EQ(copy.GetAccessState(), kSecondaryAccess);
    EXPECT_TRUE(copy.IsItemBankLocked());
    EXPECT_EQ(copy.MapResponseIndex(0), 1);
}

// --- Multiple-Choice page -----------------------------------------------------------------------

struct ChoiceCase {
    // ChoiceCase describes one Multiple-Choice save. A status of 1 means success, and any other
    // value is the refusal code with its message. The answer holds one bit per letter, plus the Or
    // flag.
    const char* what;
    std::vector<QString> editors; // the five editors' plain texts
    std::vector<bool> correct;    // the five marks
    int op;
    int choicesBefore; // the question's choices when loaded
    int status;
    QString message;
    AnswerLetterSet answer; // stored answer when saved
    int choiceCount;
};

TEST(MultipleChoiceFormTest, ChecksAndStoresTheChoicesAndAnswer) {
    using F = CMultipleChoiceAnswerForm;
    // Letters map to bits, A to 1 up to D to 8. The Or flag is added to the set when the operator
    // is Or.
    const AnswerLetterSet A = 1, B = 2, C = 4, D = 8, Or = F::kOrFlag;
    // Filled choices must run from A without a gap, and there must be at least two. A marked empty
    // choice is refused, and Or needs a mark. With seven existing choices, all five editors must
    // be filled: an empty E is a gap before F and G.
    const ChoiceCase cases[] = {
        {"A and B, A correct",
         {"a", "b", "", "", ""},
         {true, false, false, false, false},
         F::kOperatorAnd,
         4,
         1,
         {},
         A,
         2},
        {"gap",
         {"a", "", "c", "", ""},
         {true, false, false, false, false},
         F::kOperatorAnd,
         4,
         F::kChoicesNotUsable,
         F::kNotConsecutiveMessage,
         0,
         0},
        {"only A",
         {"a", "", "", "", ""},
         {true, false, false, false, false},
         F::kOperatorAnd,
         4,
         F::kChoicesNotUsable,
         F::kTooFewChoicesMessage,
         0,
         0},
        {"nothing",
         {"", "", "", "", ""},
         {false, false, false, false, false},
         F::kOperatorAnd,
         0,
         F::kChoicesNotUsable,
         F::kTooFewChoicesMessage,
         0,
         0},
        {"D marked but empty",
         {"a", "b", "c", "", ""},
         {false, false, false, true, false},
         F::kOperatorAnd,
         4,
         F::kCorrectAnswerEmpty,
         F::kCorrectAnswerEmptyMessage,
         0,
         0},
        {"Or without a mark",
         {"a", "b", "c", "", ""},
         {false, false, false, false, false},
         F::kOperatorOr,
         4,
         F::kNoCorrectAnswer,
         F::kNoCorrectAnswerMessage,
         0,
         0},
        {"Or with A and C",
         {"a", "b", "c", "", ""},
         {true, false, true, false, false},
         F::kOperatorOr,
         4,
         1,
         {},
         A | C | Or,
         3},
        {"all five, B and D",
         {"a", "b", "c", "d", "e"},
         {false, true, false, true, false},
         F::kOperatorAnd,
         3,
         1,
         {},
         B | D,
         5},
        {"seven choices, all five used",
         {"a", "b", "c", "d", "e"},
         {true, false, false, false, false},
         F::kOperatorAnd,
         7,
         1,
         {},
         A,
         7},
        {"seven choices, one emptied",
         {"a", "b", "c", "d", ""},
         {true, false, false, false, false},
         F::kOperatorAnd,
         7,
         F::kChoicesNotUsable,
         F::kNotConsecutiveMessage,
         0,
         0},
    };
    for (const ChoiceCase& c : cases) {
        testing_support::FakeServices fakes;
        CQuestion q(kMultipleChoiceType);
        // Existing choices are named "old n" so a later check can tell choices F onward from the
        // ones the editors wrote.
        for (int i = 0; i < c.choicesBefore; ++i)
            q.AnswersList().append(QStringLiteral("old %1").arg(i));
        q.SetChoiceCount(c.choicesBefore);
        // The answer starts as A (1), so the checks can see that a refusal leaves it unchanged.
        q.SetAnswer(1);
        CMultipleChoiceAnswerForm form;
        form.LoadFromQuestion(&q);
        form.ShowChoices(true);
        // All five editors and marks are set after loading, so only the case's texts and marks
        // decide the result.
        for (int i = 0; i < 5; ++i) {
            form.SetEditor(i, Text(c.editors[i]));
            form.SetCorrect(i, c.correct[i]);
        }
        form.SetOperator(c.op);
        // Only a refusal shows a message, and the queued OK answers it.
        if (c.status != 1)
            fakes.prompt.ExpectOk();
        // Passing true runs the answer checks that OK needs.
        EXPECT_EQ(form.SaveToQuestion(true), c.status) << c.what;
        if (c.status != 1) {
            EXPECT_EQ(fakes.prompt.Texts(), QStringList{c.message}) << c.what;
            EXPECT_EQ(q.GetChoiceCount(), c.choicesBefore) << c.what << ": nothing written";
            EXPECT_EQ(q.GetAnswer(), 1) << c.what;
            continue;
        }
        EXPECT_EQ(static_cast<AnswerLetterSet>(q.GetAnswer()), c.answer) << c.what;
        EXPECT_EQ(q.GetChoiceCount(), c.choiceCount) << c.what;
        EXPECT_EQ(q.AnswersList().size(), c.choiceCount) << c.what;
        EXPECT_EQ(q.GetOption(), c.op) << c.what;
        // With more than five choices, only A to E come from the editors. F stays "old 5", while A
        // now holds the RTF of "a".
        if (c.choicesBefore > 5) {
            EXPECT_EQ(q.AnswersList().at(5), QStringLiteral("old 5"))
                << c.what << ": choices beyond E unchanged";
            EXPECT_EQ(q.AnswersList().at(0), Text(QStringLiteral("a")).rtf) << c.what;
        }
    }
}

TEST(MultipleChoiceFormTest, ShowingTakesTheOperatorFromTheOrBitAndAMoreSaveKeepsTheAnswerChecksForOk) {
    testing_support::FakeServices fakes;
    CQuestion q(kMultipleChoiceType);
    q.AnswersList() = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                       QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("f")};
    // The stored answer is B (0x2) and F (0x20) with the Or flag, while the stored option says
    // And. The form shows Or, so the operator comes from the answer's flag rather than from the
    // option. A user scramble of 0 shows as keeping the answer order.
    q.SetAnswer(static_cast<int>(0x20u | 0x2u | CMultipleChoiceAnswerForm::kOrFlag)); // B and F, Or
    q.SetOption(CMultipleChoiceAnswerForm::kOperatorAnd);
    q.SetUserScramble(0);
    CMultipleChoiceAnswerForm form;
    form.LoadFromQuestion(&q);
    form.ShowChoices(true);
    EXPECT_EQ(form.GetOperator(), CMultipleChoiceAnswerForm::kOperatorOr);
    EXPECT_TRUE(form.IsCorrect(1));
    EXPECT_FALSE(form.IsCorrect(0));
    EXPECT_TRUE(form.IsKeepAnswerOrder());
    EXPECT_EQ(form.ShownChoice(4), QStringLiteral("e"));

    // Collecting keeps the letter beyond E and follows the boxes and the operator.
    form.SetCorrect(1, false);
    // Unmarking B, marking A and choosing And gives 0x21. That is A (0x1) plus F (0x20), which is
    // kept from the loaded answer, with no Or flag.
    form.SetCorrect(0, true);
    form.SetOperator(CMultipleChoiceAnswerForm::kOperatorAnd);
    EXPECT_EQ(form.CollectAnswerSet(), 0x21u);

    // A save without the answer checks (More...) writes only the order flags into the question.
    form.SetKeepAnswerOrder(false);
    form.SetKeepQuestionOrder(true);
    // The question's answer stays 0x22 with Or while the form holds 0x21. Turning off
    // keep-answer-order shows up as a set user scramble.
    EXPECT_EQ(form.SaveToQuestion(false), 1);
    EXPECT_TRUE(q.GetUserScramble());
    EXPECT_TRUE(q.IsKeepQuestionOrder());
    EXPECT_EQ(q.GetAnswer(), static_cast<int>(0x22u | CMultipleChoiceAnswerForm::kOrFlag));
    EXPECT_EQ(form.AnswerSet(), 0x21u);
}

// --- More Multiple Choices ------------------------------------------------------------------------

TEST(MultipleChoiceMoreFormTest, AddStopsAtTwentySixAndCancelKeepsWhatWasAdded) {
    QStringList choices{QStringLiteral("a"), QStringLiteral("b")};
    // Bit 0x10000000 lies beyond bit 25 of the 26th letter. The test checks that this bit survives
    // the round trip.
    AnswerLetterSet mask = 0x1u | 0x10000000u; // A, and a bit the dialog does not handle
    CMultipleChoiceMoreForm form;
    form.SetChoices(&choices, &mask);
    EXPECT_EQ(form.Selected(), 0);
    // SetChoices selects row 0, which is not the last choice, so nothing can be deleted yet.
    EXPECT_FALSE(form.CanDelete()) << "only the last choice can be deleted";

    // Three new choices, the second marked correct; the third starts as the second was confirmed.
    std::vector<bool> startMarks;
    int calls = 0;
    // Add calls the editor once per new choice with its letter and stops at IDCANCEL. Each call
    // starts with the previous confirmed mark: the second call confirms true, so the third starts
    // true. The three accepted calls add C, D and E. D is the marked one, so bit 0x8 is set, and
    // the new last row, 4, is selected.
    const int added = form.Add([&](QChar letter, QString& text, bool& correct) {
        startMarks.push_back(correct);
        if (++calls == 4)
            return IDCANCEL;
        text = QStringLiteral("new ") + letter;
        correct = calls == 2;
        return IDOK;
    });
    EXPECT_EQ(added, 3);
    EXPECT_EQ(startMarks, (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(form.Choices().last(), QStringLiteral("new E"));
    EXPECT_EQ(form.Mask(), 0x1u | 0x8u | 0x10000000u);
    EXPECT_EQ(form.Selected(), 4);
    EXPECT_TRUE(form.CanDelete());
    // The form works on its own copy of the choices. The caller's list changes only on Accept.
    EXPECT_EQ(choices.size(), 2) << "nothing reaches the caller before OK";

    // This editor never cancels, so Add stops by itself when the list reaches 26 choices: 5
    // existing plus 21 new.
    const int more = form.Add([](QChar, QString& text, bool&) {
        text = QStringLiteral("x");
        return IDOK;
    });
    EXPECT_EQ(more, 21);
    EXPECT_EQ(form.Count(), 26);
    EXPECT_FALSE(form.CanAdd());

    form.Select(25, true);
    // Deleting Z, the last row, returns 1, moves the selection to 24 and clears Z's mark. Deleting
    // row 0 afterwards returns 2, because only the last choice may go.
    EXPECT_EQ(form.Delete(), 1);
    EXPECT_EQ(form.Count(), 25);
    EXPECT_EQ(form.Selected(), 24);
    EXPECT_FALSE(form.IsCorrect(25));
    EXPECT_TRUE(form.CanAdd());
    form.Select(0, true);
    EXPECT_EQ(form.Delete(), 2);

    // Accept writes the 25 choices back to the caller, and the unhandled high bit in the mask is
    // still there.
    form.Accept();
    EXPECT_EQ(choices.size(), 25);
    EXPECT_EQ(mask & 0x10000000u, 0x10000000u);
}

TEST(MultipleChoiceMoreFormTest, EditRewritesTheSelectedChoiceOnlyOnOk) {
    QStringList choices{QStringLiteral("a"), QStringLiteral("b")};
    AnswerLetterSet mask = 0x1u;
    CMultipleChoiceMoreForm form;
    form.SetChoices(&choices, &mask);
    form.Select(1, false);
    // A cancelled edit returns 2 and leaves "b" as it was, even though the callback changed its
    // arguments.
    EXPECT_EQ(form.Edit([](QChar, QString& text, bool& correct) {
        text = QStringLiteral("changed");
        correct = true;
        return IDCANCEL;
    }),
              2);
    EXPECT_EQ(form.SelectedText(), QStringLiteral("b"));
    QChar seen;
    // On OK the editor is given the selected choice's letter, B. Its text and mark replace the
    // choice, giving mask 0x3, while the caller's mask stays 0x1 until Accept.
    EXPECT_EQ(form.Edit([&](QChar letter, QString& text, bool& correct) {
        seen = letter;
        text = QStringLiteral("changed");
        correct = true;
        return IDOK;
    }),
              1);
    EXPECT_EQ(seen, QChar(u'B'));
    EXPECT_EQ(form.Choices(), (QStringList{QStringLiteral("a"), QStringLiteral("changed")}));
    EXPECT_EQ(form.Mask(), 0x3u);
    EXPECT_EQ(mask, 0x1u);
}

TEST(ChoiceAndItemEditorsTest, EmptyTextsAreRefusedWithTheirMessages) {
    testing_support::FakeServices fakes;
    EXPECT_EQ(CMultipleChoiceEditForm::Label(u'C'), QStringLiteral("Choice C:"));
    // One OK is queued for the empty choice's message. The non-empty text that follows is accepted
    // without a prompt.
    fakes.prompt.ExpectOk();
    EXPECT_FALSE(CMultipleChoiceEditForm::Accept(Text({})));
    EXPECT_TRUE(CMultipleChoiceEditForm::Accept(Text(QStringLiteral("x"))));

    QString stimulus = QStringLiteral("untouched");
    QString response = QStringLiteral("untouched");
    fakes.prompt.ExpectOk();
    // An empty response is refused with kResponseMissing and leaves the stimulus as it was.
    EXPECT_EQ(CMatchingItemForm::Accept(Text(QStringLiteral("s")), Text({}), stimulus, response),
              CMatchingItemForm::kResponseMissing);
    EXPECT_EQ(stimulus, QStringLiteral("untouched"));
    // The empty flag decides the result, not the RTF. A stimulus of "{\rtf1 }" flagged empty is
    // stored as an empty text, while the response gets its full RTF.
    EXPECT_EQ(CMatchingItemForm::Accept(EditorText{QStringLiteral("{\\rtf1 }"), true},
                                        Text(QStringLiteral("r")), stimulus, response),
              1);
    EXPECT_TRUE(stimulus.isEmpty()) << "an empty stimulus comes back as an empty text";
    EXPECT_EQ(response, Text(QStringLiteral("r")).rtf);
    // Exactly these two messages, in this order, show that the accepted calls prompted nothing.
    EXPECT_EQ(fakes.prompt.Texts(), (QStringList{CMultipleChoiceEditForm::kEmptyChoiceMessage,
                                                 CMatchingItemForm::kResponseMissingMessage}));
}

// --- Matching page --------------------------------------------------------------------------------

// An item editor that answers with queued pairs; an empty queue cancels.
struct ScriptedItems {
    std::vector<std::pair<QString, QString>> pairs;
    std::vector<bool> multimedia;
    std::vector<std::pair<QString, QString>> shown;
    // The returned editor captures this, so the ScriptedItems must outlive every use of it. Each
    // call records the pair it was shown and the multimedia flag before taking the front pair.
    // When the queue is empty, it cancels.
    CMatchingAnswerForm::ItemEditor Editor() {
        return [this](QString& stimulus, QString& response, bool withMultimedia) {
            shown.emplace_back(stimulus, response);
            multimedia.push_back(withMultimedia);
            if (pairs.empty())
                return IDCANCEL;
            stimulus = pairs.front().first;
            response = pairs.front().second;
            pairs.erase(pairs.begin());
            return IDOK;
        };
    }
};

class MatchingFormTest : public ::testing::Test {
protected:
    MatchingFormTest() {
        // An identity converter makes the list texts equal to the stored strings. The form then
        // loads the empty Matching question.
        form.SetPlainTextConverter([](const QString& rtf) { return rtf; });
        form.LoadFromQuestion(&question);
    }
    QStringList Stimuli() const { return form.WorkingStimuli(); }
    QStringList Responses() const { return form.WorkingResponses(); }

    testing_support::FakeServices fakes;
    CQuestion question{kMatchingType};
    CMatchingAnswerForm form;
};

TEST_F(MatchingFormTest, PairedRowsGoBeforeOddRowsAndInsStopsAtTwentySix) {
    ScriptedItems items;
    items.pairs = {{QStringLiteral("s1"), QStringLiteral("r1")},
                   {QString(), QStringLiteral("odd1")},
                   {QStringLiteral("s2"), QStringLiteral("r2")}};
    // InsertRows keeps calling the editor until it cancels and returns the number of rows added.
    // The row with an empty stimulus is placed after the paired rows, so odd1 ends up in row 2.
    // The four multimedia entries are the three accepted calls plus the cancelling one.
    EXPECT_EQ(form.InsertRows(items.Editor()), 3);
    EXPECT_EQ(Stimuli(), (QStringList{QStringLiteral("s1"), QStringLiteral("s2"), QString()}));
    EXPECT_EQ(Responses(), (QStringList{QStringLiteral("r1"), QStringLiteral("r2"), QStringLiteral("odd1")}));
    EXPECT_EQ(form.FirstOddRow(), 2);
    EXPECT_EQ(items.multimedia, (std::vector<bool>{true, true, true, true}));
    // Row 2 is labelled "3. " on the stimulus side and "C" on the answer side.
    EXPECT_EQ(form.StimulusItemText(2), QStringLiteral("3. "));
    EXPECT_EQ(form.AnswerLetter(2), QStringLiteral("C"));

    for (int i = 0; i < 30; ++i)
        items.pairs.emplace_back(QStringLiteral("s"), QStringLiteral("r"));
    // Only 23 of the 30 queued pairs fit, because 3 plus 23 reaches the limit of 26 rows. The
    // pairs left in the queue stay unused.
    EXPECT_EQ(form.InsertRows(items.Editor()), 23);
    EXPECT_EQ(form.RowCount(), 26);
    EXPECT_FALSE(form.CanInsert());
    EXPECT_EQ(form.AddMatchingItem(items.Editor()), 2) << "no 27th row";

    // The delete asks a Yes/No question. On Yes, row 25 goes and the selection moves to the new
    // last row.
    fakes.prompt.ExpectYesNo(IDYES);
    int select = -1;
    EXPECT_EQ(form.DeleteRow(25, &select), 1);
    EXPECT_EQ(select, 24) << "the new last row";
    EXPECT_TRUE(form.CanInsert());
}

TEST_F(MatchingFormTest, EditMovesARowThatChangesKind) {
    question.StimuliList() = {QStringLiteral("s1"), QStringLiteral("s2"), QString()};
    question.AnswersList() = {QStringLiteral("r1"), QStringLiteral("r2"), QStringLiteral("odd")};
    form.LoadFromQuestion(&question);

    ScriptedItems items;
    items.pairs = {{QString(), QStringLiteral("r1")}};
    int newRow = -1;
    // Row 0 loses its stimulus, so it becomes an odd row and moves to the end, row 2, after the
    // existing odd row.
    EXPECT_EQ(form.EditRow(0, items.Editor(), &newRow), 1);
    EXPECT_EQ(items.shown.front(), std::make_pair(QStringLiteral("s1"), QStringLiteral("r1")));
    EXPECT_EQ(items.multimedia.front(), false) << "Edit hands over no multimedia folder";
    EXPECT_EQ(newRow, 2);
    EXPECT_EQ(Stimuli(), (QStringList{QStringLiteral("s2"), QString(), QString()}));
    EXPECT_EQ(Responses(), (QStringList{QStringLiteral("r2"), QStringLiteral("odd"), QStringLiteral("r1")}));

    items.pairs = {{QStringLiteral("new"), QStringLiteral("r1!")}};
    // The odd row gains a stimulus and becomes paired again. It lands in row 1, directly before
    // the first odd row, and not back at row 0.
    EXPECT_EQ(form.EditRow(2, items.Editor(), &newRow), 1);
    EXPECT_EQ(newRow, 1) << "before the first odd row";
    EXPECT_EQ(Stimuli(), (QStringList{QStringLiteral("s2"), QStringLiteral("new"), QString()}));
    EXPECT_EQ(Responses(), (QStringList{QStringLiteral("r2"), QStringLiteral("r1!"), QStringLiteral("odd")}));

    // A cancelled edit and a row past the end both return 2 and leave the three rows unchanged.
    EXPECT_EQ(form.EditRow(0, items.Editor()), 2) << "cancelled";
    EXPECT_EQ(form.EditRow(5, items.Editor()), 2) << "no such row";
    EXPECT_EQ(Stimuli().size(), 3);
}

TEST_F(MatchingFormTest, DeleteAsksWithNoAsDefault) {
    question.StimuliList() = {QStringLiteral("s1"), QStringLiteral("s2")};
    question.AnswersList() = {QStringLiteral("r1"), QStringLiteral("r2")};
    form.LoadFromQuestion(&question);
    // Answering No returns 2 and keeps both rows. The single recorded prompt shows that No was the
    // default button.
    fakes.prompt.ExpectYesNo(IDNO);
    EXPECT_EQ(form.DeleteRow(0), 2);
    EXPECT_EQ(form.RowCount(), 2);
    ASSERT_EQ(fakes.prompt.Records().size(), 1u);
    EXPECT_EQ(fakes.prompt.Records()[0].text, CMatchingAnswerForm::kDeleteQuestion);
    EXPECT_EQ(fakes.prompt.Records()[0].defaultButton, IDNO);
    fakes.prompt.ExpectYesNo(IDYES);
    fakes.prompt.ExpectYesNo(IDYES);
    int select = 0;
    // Deleting row 0 of two leaves the selection on row 0. Deleting the only remaining row sets it
    // to -1, and nothing is left to edit or delete.
    EXPECT_EQ(form.DeleteRow(0, &select), 1);
    EXPECT_EQ(select, 0);
    EXPECT_EQ(form.DeleteRow(0, &select), 1);
    EXPECT_EQ(select, -1);
    EXPECT_FALSE(form.CanEditOrDelete());
}

TEST_F(MatchingFormTest, SaveNeedsTwoPairsAndMarksOddRowLevels) {
    // A pair is a row with a stimulus, and at least two pairs are needed. The expected pair and
    // choice counts hold for the refused case too. The keep-order flag is written only on success.
    // In both three-row cases, the odd row 2 gets difficulty -1 in place of the 1 set beforehand.
    struct Case {
        QStringList stimuli;
        int status;
        int pairs;
    } cases[] = {
        {{QStringLiteral("a"), QString(), QString()}, CMatchingAnswerForm::kTooFewPairs, 1},
        {{QStringLiteral("a"), QStringLiteral("b")}, 1, 2},
        {{QStringLiteral("a"), QStringLiteral("b"), QString()}, 1, 2},
    };
    for (const Case& c : cases) {
        CQuestion q(kMatchingType);
        q.StimuliList() = c.stimuli;
        for (int i = 0; i < c.stimuli.size(); ++i)
            q.AnswersList().append(QStringLiteral("r%1").arg(i));
        q.SetRowDifficultyLevel(2, 1);
        CMatchingAnswerForm matching;
        matching.LoadFromQuestion(&q);
        matching.SetKeepQuestionOrder(true);
        if (c.status != 1)
            fakes.prompt.ExpectOk();
        EXPECT_EQ(matching.SaveToQuestion(), c.status);
        EXPECT_EQ(q.GetPairCount(), c.pairs);
        EXPECT_EQ(q.GetChoiceCount(), c.stimuli.size());
        EXPECT_EQ(q.IsKeepQuestionOrder(), c.status == 1);
        if (c.stimuli.size() == 3) {
            EXPECT_EQ(q.MatchingStatistics()->difficulty[2], -1);
        }
    }
    // The whole loop showed only one message, for the single refused case.
    EXPECT_EQ(fakes.prompt.Texts(), QStringList{CMatchingAnswerForm::kTooFewPairsMessage});
}

TEST(MatchingListTextTest, LineBreaksBecomeTwoBlanks) {
    CMatchingAnswerForm form;
    // The two \par marks give one double blank between the words, and nothing follows "two". A
    // null input comes back null.
    EXPECT_EQ(form.ListText(QStringLiteral("{\\rtf1\\ansi one\\par two\\par}")), QStringLiteral("one  two"));
    EXPECT_EQ(form.ListText(QString()), QString());
}

// --- True-False and Fill-In/Essay ---------------------------------------------------------------

TEST(TrueFalseFormTest, ANewQuestionOpensOnTrueFalseWithAAndSavesTheChosenAnswer) {
    // A stored answer of 1 loads as kAnswerA, and the default A and B texts contain the words True
    // and False.
    CQuestion q(kTrueFalseType);
    q.SetAnswer(1);
    CTrueFalseAnswerForm form;
    form.LoadFromQuestion(&q);
    EXPECT_EQ(form.GetAnswer(), CTrueFalseAnswerForm::kAnswerA);
    EXPECT_TRUE(form.GetTrueText().contains(QStringLiteral("True")));
    EXPECT_TRUE(form.GetFalseText().contains(QStringLiteral("False")));
    form.SetAnswer(CTrueFalseAnswerForm::kAnswerB);
    form.SetTrueText(QString());
    q.SetChoiceCount(0);
    // Choosing B stores 2, the choice count is written as 2 even after being zeroed, and an empty
    // A text is saved without a refusal.
    EXPECT_EQ(form.SaveToQuestion(), 1);
    EXPECT_EQ(q.GetAnswer(), 2);
    EXPECT_EQ(q.GetChoiceCount(), 2);
    EXPECT_TRUE(q.GetTrueText().isEmpty()) << "an empty A text is accepted";

    CQuestion essay(kEssayProblemType);
    CFillInEssayAnswerForm fillIn;
    fillIn.LoadFromQuestion(&essay);
    // The explanation is stored under the same font rule as GetStorableRtf, so \f0 is added before
    // the first \fs20.
    fillIn.SetExplanation(QStringLiteral("{\\rtf1\\ansi\\pard\\fs20 answer}"));
    fillIn.SetKeepQuestionOrder(true);
    EXPECT_EQ(fillIn.SaveToQuestion(), 1);
    EXPECT_EQ(essay.GetExplanation(), QStringLiteral("{\\rtf1\\ansi\\pard\\f0\\fs20 answer}"));
    EXPECT_TRUE(essay.IsKeepQuestionOrder());
}

} // namespace
