/*
 * Renders a small two-version test, single versions and an item-bank listing through
 * CDocumentRenderer. The RTF is read back to check the text's order, numbering, answer keys, fonts
 * and indents, together with the unit records that CPageTempFile keeps for each entry. Questions
 * come from FakeItemBanks, which records every fetch and can fail one id; the instruction comes
 * through sources.readInstruction from the fixture's own copy, and messages go to the fake prompt.
 * Each render writes into page, so a test must call page.Open() before rendering again, and
 * FileText() closes the page before reading the file.
 */
#include "richtext/rtf/DocumentRenderer.h"

#include "model/BankSystemServices.h"
#include "model/Instruction.h"
#include "model/ItemBank.h"
#include "model/KeywordPack.h"
#include "model/RecordLists.h"
#include "model/SelectionCriteria.h"
#include "model/Status.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "model/TestQuestionList.h"
#include "richtext/rtf/PageTempFile.h"
#include "richtext/rtf/RtfReader.h"
#include "tests/support/FakeServices.h"
#include "tests/support/TestFiles.h"
#include "tests/support/rtf/ComposerTestSupport.h"
#include "tests/support/rtf/RtfTestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

using namespace composer_testing;
using C = CRTFComposer;

namespace {

// The item banks: questions by question id, handed out whole.
class FakeItemBanks final : public IBankSystem {
public:
    // Gives each question item bank 1, objective 10 unless it already has one, and the given id,
    // so the test entries and the fetch lookup agree on the key.
    void Store(std::unique_ptr<CQuestion> question, int id) {
        question->SetItemBankIndex(1);
        question->SetObjectiveIndex(question->GetObjectiveIndex() == 0 ? 10 : question->GetObjectiveIndex());
        question->SetQuestionIndex(id);
        stored[id] = std::move(question);
    }

    // Records every fetch in order and checks that the renderer asks with no entry, readFlag 1 and
    // openFlag 0. Then it copies the stored question into the caller's; failFor gives
    // kQuestionNotRead and an unknown id gives kNotFound.
    int FetchItemBankQuestion(CTestQuestion* entry, CQuestion& question, int readFlag,
                              int openFlag) override {
        fetched.push_back(question.GetQuestionIndex());
        EXPECT_EQ(entry, nullptr);
        EXPECT_EQ(readFlag, 1);
        EXPECT_EQ(openFlag, 0);
        if (question.GetQuestionIndex() == failFor)
            return IBankSystem::kQuestionNotRead;
        const auto found = stored.find(question.GetQuestionIndex());
        if (found == stored.end())
            return status::kNotFound;
        question.CopyFrom(*found->second, CQuestion::kCopyAll);
        return 1;
    }
    CTest* GetCurrentTest() override { return nullptr; }
    CSelectionCriteria& GetItemBankViewCriteria() override { return criteria; }
    CSelectionCriteria& GetQuestionViewCriteria() override { return criteria; }

    std::map<int, std::unique_ptr<CQuestion>> stored;
    std::vector<int> fetched;
    int failFor = -1;
    CSelectionCriteria criteria;
};

constexpr int kInstructionId = 50;

// A generated test of all five question types after an instruction, in two versions:
//   A: instruction, True-False, Multiple-Choice, Matching (3 pairs), Essay, Fill-In
//   B: instruction, Fill-In, Matching, True-False, Essay, Multiple-Choice
// with the Multiple-Choice choices shown D, C, A, B and the matching responses C, A, B in B.
class RendererTest : public ::testing::Test {
protected:
    // Each AddQuestion call gives the question id and then the entry's positions in versions A and
    // B, making the orders described above.
    void SetUp() override {
        banks.Store(TrueFalse("Capitals", "Paris is the capital of France.", true), 1);
        banks.Store(MultipleChoice("Planets", "Which planet is largest?", 4, 0b100), 2);
        banks.Store(Matching("Rivers", "Match each river with its country.", 3), 3);
        banks.Store(Essay("Essay", "Describe the water cycle."), 4);
        banks.Store(FillIn("Blank", "The Nile flows into the ___ Sea."), 5);

        test.SetName("Quiz");
        test.SetVersionCount(2);
        AddInstruction(1, 1);
        AddQuestion(1, 2, 4);
        CTestQuestion& mc = AddQuestion(2, 3, 6);
        // "ABCD;DCAB;" shows version B the choices D, C, A, B. The answer masks mark the correct
        // choice as shown in each version: 0b100 is C in A, and 0b010 is B in B, where the
        // original C appears second.
        mc.AppendVersionOrder("ABCD;DCAB;", true);
        mc.SetVersionAnswer(0, 0b100);
        mc.SetVersionAnswer(1, 0b010);
        CTestQuestion& matching = AddQuestion(3, 4, 3);
        matching.AppendVersionOrder("ABC;CAB;", true);
        // Version B's answers for items 1 to 3 are B, C and A, the expected key "2:B   3:C   4:A".
        matching.Rows().rowAnswers[0][1] = 0b010;
        matching.Rows().rowAnswers[1][1] = 0b100;
        matching.Rows().rowAnswers[2][1] = 0b001;
        AddQuestion(4, 5, 5);
        AddQuestion(5, 6, 2);

        instruction.SetName("Directions");
        instruction.SetId(kInstructionId);
        instruction.SetContents(Stored("Read all directions."));
        // Answers only kInstructionId and returns 0 when failInstruction is set, so a case can
        // make the instruction unreadable.
        sources.readInstruction = [this](int id, CInstruction& out) {
            if (id != kInstructionId || failInstruction)
                return 0;
            out.CopyFrom(instruction);
            return 1;
        };
        settings.numberFontFace = "Courier New";
        settings.numberFontSize = 11;
        settings.testSectionMask = C::kQuestionText | C::kChoices | C::kCorrectAnswer | C::kVersionHeader;
        page.SetPath(folder.filePath("test.rtf"));
        // Open returns 1 on success; every test begins with the page open on a file in the
        // temporary folder.
        ASSERT_EQ(page.Open(), 1);
    }

    CTestQuestion& AddQuestion(int id, int positionA, int positionB) {
        auto entry = std::make_unique<CTestQuestion>();
        entry->InitFromQuestion(*banks.stored.at(id), true);
        entry->SetVersionPosition(0, positionA);
        entry->SetVersionPosition(1, positionB);
        entry->SetItemBankName("Geography");
        entry->SetObjectiveName("World");
        // The reference is taken before the unique_ptr is moved into the test; moving the pointer
        // does not move the entry, so the reference stays valid.
        CTestQuestion& added = *entry;
        test.AddTestQuestion(std::move(entry), -1);
        return added;
    }

    void AddInstruction(int positionA, int positionB) {
        CInstruction directions;
        directions.SetName("Directions");
        directions.SetId(kInstructionId);
        auto entry = std::make_unique<CTestQuestion>();
        entry->InitFromInstruction(directions);
        entry->SetVersionPosition(0, positionA);
        entry->SetVersionPosition(1, positionB);
        test.AddTestQuestion(std::move(entry), -1);
    }

    CDocumentRenderer Renderer() { return CDocumentRenderer(banks, settings, sources); }

    QString FileText() {
        // Closing first makes sure everything written has reached the file before it is read.
        page.Close();
        return QString::fromUtf8(testing_support::ReadFileBytes(page.GetPath()));
    }

    testing_support::FakeServices fakes;
    FakeItemBanks banks;
    CTest test;
    CInstruction instruction;
    bool failInstruction = false;
    CCompositionSettings settings;
    CDocumentSources sources;
    QTemporaryDir folder;
    CPageTempFile page;
};

// The lines of one version: from its heading to the next one.
QStringList VersionLines(const QStringList& lines, QChar letter) {
    // Takes the lines from "Version: X " up to the next letter's heading or the end; for A it
    // stops before "Version: B ". A missing heading gives an empty list.
    const qsizetype from = lines.indexOf(QStringLiteral("Version: %1 ").arg(letter));
    if (from < 0)
        return {};
    qsizetype to = lines.indexOf(QStringLiteral("Version: %1 ").arg(QChar(letter.unicode() + 1)));
    return lines.mid(from, to < 0 ? -1 : to - from);
}

// Each wanted line (a whole line, or the start of one) comes after the one before it.
void ExpectInOrder(const QStringList& lines, const QStringList& wanted) {
    qsizetype from = 0;
    for (const QString& line : wanted) {
        qsizetype at = from;
        // Each match must come after the previous one. A missing line adds a failure and leaves
        // the search start where it was, so the lines after it are still checked.
        while (at < lines.size() && !lines[at].startsWith(line))
            ++at;
        if (at == lines.size()) {
            ADD_FAILURE() << "missing or out of order: " << line.toStdString();
            continue;
        }
        from = at + 1;
    }
}

TEST_F(RendererTest, RendersEveryVersionWithItsOrderNumbersAndKey) {
    EXPECT_EQ(Renderer().RenderAllTestVersions(test, page), 1);
    const QString text = FileText();
    ASSERT_TRUE(text.startsWith("{" + C::kDocumentHeader));
    ASSERT_TRUE(text.endsWith("}"));
    const rtf::Document doc = rtf::ReadRtf(text);
    const QStringList lines = Lines(doc);

    // Version A numbers its entries 1 to 7. The matching question takes 3 to 5, one number per
    // item, which is why the essay is 6.
    ExpectInOrder(VersionLines(lines, u'A'),
                  {"Version: A ", "Read all directions.", "1. \tParis is the capital of France.",
                   " \tA.\tTrue", " \tB.\tFalse", "Correct Answer:\tA", "2. \tWhich planet is largest?",
                   " \tA.\tPlanets choice A", " \tD.\tPlanets choice D", "Correct Answer:\tC",
                   "Match each river with its country.", "A.\tRivers response A", "3.\tRivers item 1",
                   "5.\tRivers item 3", "Correct Answer:\t3:A   4:B   5:C   ",
                   "6. \tDescribe the water cycle.", "7. \tThe Nile flows into the ___ Sea."});
    ExpectInOrder(VersionLines(lines, u'B'),
                  {"Version: B ", "Read all directions.", "1. \tThe Nile flows into the ___ Sea.",
                   "Match each river with its country.", "A.\tRivers response C", "B.\tRivers response A",
                   "C.\tRivers response B", "2.\tRivers item 1", "Correct Answer:\t2:B   3:C   4:A   ",
                   "5. \tParis is the capital of France.", "6. \tDescribe the water cycle.",
                   "7. \tWhich planet is largest?", " \tA.\tPlanets choice D", " \tB.\tPlanets choice C",
                   " \tC.\tPlanets choice A", "Correct Answer:\tB"});

    // Numbers at the margin, the text at the tab, in the numbering font.
    const rtf::Paragraph* numbered = FindParagraph(doc, "6. \tDescribe");
    ASSERT_NE(numbered, nullptr);
    // Both values are in twips: a left indent of 540 with a first-line indent of -540 starts the
    // number at the margin and the text at 540.
    EXPECT_EQ(numbered->format.leftIndent, 540);
    EXPECT_EQ(numbered->format.firstIndent, -540);
    EXPECT_EQ(FaceOf(*numbered, "6. "), "Courier New");
    EXPECT_EQ(FaceOf(*numbered, "Describe"), "Arial");

    // One unit per entry; version B starts on a new page with its own page numbering.
    const CPageRecordArray& units = page.GetUnitRecords();
    // Six entries in each of two versions make twelve units. Unit 6, version B's instruction, is
    // the only one that starts a page.
    ASSERT_EQ(units.GetSize(), 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(units.GetPageBreak(i), i == 6 ? 1 : 0) << i;
        EXPECT_EQ(units.GetSameVersion(i), 0) << i;
        if (i > 0) {
            EXPECT_LT(units.GetEndOffset(i - 1), units.GetEndOffset(i));
        }
    }
    // The end offsets are positions in the file text; the last one sits just before the closing
    // brace.
    EXPECT_EQ(units.GetEndOffset(11), text.size() - 1); // only the closing brace follows
    ASSERT_EQ(page.ReopenForReading(), 1);
    QString unit;
    // A unit's text lies between the previous unit's end offset and one before its own.
    ASSERT_EQ(page.ReadRange(units.GetEndOffset(0), units.GetEndOffset(1) - 1, unit), 1);
    EXPECT_TRUE(unit.contains("Paris is the capital"));
    EXPECT_FALSE(unit.contains("Which planet"));
    ASSERT_EQ(page.ReadRange(units.GetEndOffset(5), units.GetEndOffset(6) - 1, unit), 1);
    EXPECT_TRUE(unit.contains("Version: B"));

    // Each question is fetched once for both versions.
    EXPECT_EQ(banks.fetched, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(RendererTest, SpacesQuestionsOfThePrintedTest) {
    // Renders version A with the given print mode and line spacing, reopening the page each time,
    // and counts the empty lines.
    auto emptyLines = [this](int printMode, int spacing) {
        settings.testPrintMode = printMode;
        settings.lineSpacing = spacing;
        page.Open();
        EXPECT_EQ(Renderer().CheckAndRenderTestVersion(test, 0, page, true), 1);
        return Lines(rtf::ReadRtf(FileText())).count(QString());
    };
    const auto single = emptyLines(1, 1);
    // Two more blank lines after each of the four questions that are not last.
    EXPECT_EQ(emptyLines(1, 3), single + 8);
    // Print mode 2 adds no spacing whatever the line spacing.
    EXPECT_EQ(emptyLines(2, 3), single);
}

TEST_F(RendererTest, HeaderLinesNameEachQuestionsItemBankAndObjective) {
    settings.testSectionMask = C::kQuestionText | C::kHeaderLines;
    EXPECT_EQ(Renderer().CheckAndRenderTestVersion(test, 1, page, true), 1);
    const QStringList lines = Lines(rtf::ReadRtf(FileText()));
    EXPECT_TRUE(lines.contains("Instruction Name: Directions "));
    // The matching question's header gives its number range, 2 - 4 in version B.
    EXPECT_TRUE(lines.contains("2 - 4. Question Name: Rivers      Type: MT      Objective: World      Item "
                               "Bank: Geography"));
    EXPECT_TRUE(lines.contains(
        "7. Question Name: Planets      Type: MC      Objective: World      Item Bank: Geography"));
    // The version header is not in this section mask, so no version heading appears.
    EXPECT_EQ(lines.count("Version: B "), 0);
}

TEST_F(RendererTest, BreaksPagesBeforeInstructionsThatAskForIt) {
    // instruction is the copy readInstruction hands out, so the flag reaches the renderer through
    // the fetched instruction.
    instruction.SetBeginOnNewPage(true);
    ASSERT_EQ(Renderer().CheckAndRenderTestVersion(test, 0, page, true), 1);
    // The instruction opens the version: the question after it starts the next page.
    const CPageRecordArray& units = page.GetUnitRecords();
    ASSERT_EQ(units.GetSize(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(units.GetPageBreak(i), i == 1 ? 1 : 0) << i;
        // The break here carries same-version 1, while version B's start in the full render
        // carried 0.
        EXPECT_EQ(units.GetSameVersion(i), i == 1 ? 1 : 0) << i;
    }

    // Further down the version the instruction itself starts the page.
    test.GetTestQuestion(0)->SetVersionPosition(1, 3);
    test.GetTestQuestion(3)->SetVersionPosition(1, 1);
    page.Open();
    ASSERT_EQ(Renderer().CheckAndRenderTestVersion(test, 1, page, true), 1);
    EXPECT_EQ(page.GetUnitRecords().GetPageBreak(2), 1);
    EXPECT_EQ(page.GetUnitRecords().GetSameVersion(2), 1);
    EXPECT_EQ(page.GetUnitRecords().GetPageBreak(1), 0);
}

TEST_F(RendererTest, RefusesAVersionTheTestDoesNotHave) {
    // Version 2 is out of range for a two-version test: one OK box shows the error, and nothing is
    // written or fetched.
    fakes.prompt.ExpectOk();
    EXPECT_EQ(Renderer().CheckAndRenderTestVersion(test, 2, page, true), CDocumentRenderer::kInvalidVersion);
    EXPECT_EQ(fakes.prompt.Texts(), QStringList{"Invalid test version number. (Internal Logic Error)"});
    EXPECT_TRUE(page.GetTextBuffer().isEmpty());
    EXPECT_TRUE(FileText().isEmpty());
    EXPECT_TRUE(banks.fetched.empty());
}

const QString kFetchFailed = "Error retrieving question from item bank.\nIt may have been deleted by another "
                             "user.\nPlease press F5 to refresh your screen(2).";

struct FailureCase {
    const char* name;
    std::function<void(CTest&, FakeItemBanks&, bool& failInstruction)> spoil;
    int status;
    QStringList messages;
};

// Lets gtest print a case by its name instead of by its raw bytes.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class RendererFailureTest : public RendererTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RendererFailureTest, StopsAtTheFirstEntryThatCannotBeRead) {
    const FailureCase& c = GetParam();
    fakes.prompt.AllowOkBoxes();
    c.spoil(test, banks, failInstruction);
    EXPECT_EQ(Renderer().RenderAllTestVersions(test, page), c.status);
    EXPECT_EQ(fakes.prompt.Texts(), c.messages);
    // A document without its closing brace shows the render stopped before finishing.
    EXPECT_FALSE(FileText().endsWith("}"));
}

INSTANTIATE_TEST_SUITE_P(
    Entries, RendererFailureTest,
    ::testing::Values(
        FailureCase{"QuestionGone", [](CTest&, FakeItemBanks& banks, bool&) { banks.failFor = 4; },
                    IBankSystem::kQuestionNotRead, QStringList{kFetchFailed}},
        // Reported as a failure even though questions were prepared before it.
        FailureCase{
            "InstructionGone",
            [](CTest& test, FakeItemBanks&, bool& failInstruction) {
                failInstruction = true;
                // Swaps the instruction with the Multiple-Choice entry in version A, so two
                // questions are prepared before the instruction read fails.
                test.GetTestQuestion(0)->SetVersionPosition(0, 3);
                test.GetTestQuestion(2)->SetVersionPosition(0, 1);
            },
            0,
            QStringList{"Error retrieving instruction from main database.\nIt may have been deleted by "
                        "another user.\nPlease press F5 to refresh your screen."}},
        FailureCase{"ChoicesChanged",
                    [](CTest&, FakeItemBanks& banks, bool&) {
                        // A fifth choice on the stored question no longer agrees with the entry's
                        // four-choice version order, giving the order error and then the fetch
                        // message.
                        banks.stored.at(2)->AnswersList() << Stored("Pluto");
                        banks.stored.at(2)->SetChoiceCount(5);
                    },
                    CTestQuestion::kChoicesChanged,
                    QStringList{CTestQuestion::OrderErrorText(CTestQuestion::kChoicesChanged), kFetchFailed}},
        FailureCase{
            "PositionMissing",
            [](CTest& test, FakeItemBanks&, bool&) { test.GetTestQuestion(5)->SetVersionPosition(0, 9); },
            status::kInternalLogicError,
            QStringList{"Error locating test question 6 of version A. (Internal Logic Error)"}}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(RendererTest, ListsAnItemBankObjectiveByObjective) {
    CItemBank bank;
    bank.SetName("Geo");
    auto addObjective = [&](const QString& name, int id, const std::vector<int>& questionIds) {
        auto objective = std::make_unique<CObjective>();
        objective->SetName(name);
        objective->SetObjectiveIndex(id);
        for (const int qid : questionIds) {
            // The listing's entries carry only a type and the ids; the text comes from the fetch.
            auto listed = std::make_unique<CQuestion>(banks.stored.at(qid)->GetType());
            listed->SetItemBankIndex(1);
            listed->SetObjectiveIndex(id);
            listed->SetQuestionIndex(qid);
            objective->GetQuestions().Add(std::move(listed));
        }
        bank.GetObjectives().Add(std::move(objective));
    };
    addObjective("Maps", 10, {1, 2});
    addObjective("Empty", 11, {});
    addObjective("Rivers", 12, {3});
    CKeywordPack pack;
    // The first label names category 1, and question 1 gets keyword index 2 in that category,
    // giving "Region: Europe".
    pack.GetLabels() = QStringList{"Region", "", "", "", "", "", "", ""};
    auto keyword = std::make_unique<CKeyword>();
    keyword->text = "Europe";
    keyword->index = 2;
    pack.GetCategoryList(1)->Add(std::move(keyword));
    banks.stored.at(1)->SetKeywordIndex(1, 2);
    sources.keywords = &pack;
    settings.itemBankSectionMask = C::kQuestionText | C::kKeywords | C::kHeaderLines | C::kSingleNumberHeader;

    EXPECT_EQ(Renderer().RenderItemBankListing(bank, page, true), 1);
    const QStringList lines = Lines(rtf::ReadRtf(FileText()));
    // Numbering restarts at 1 for each objective, and the objective without questions is left out.
    ExpectInOrder(lines, {"Item Bank:\tGeo", "Objective:\tMaps",
                          "1. Question Name: Capitals      Type: TF      Objective: Maps      Item Bank: Geo",
                          "Region: Europe \t ", "2. Question Name: Planets      Type: MC", "Item Bank:\tGeo",
                          "Objective:\tRivers", "1. Question Name: Rivers      Type: MT"});
    EXPECT_EQ(lines.count("Objective:\tEmpty"), 0);
    const CPageRecordArray& units = page.GetUnitRecords();
    // One unit per listed question; the first question of the second objective that is listed
    // starts a new page.
    ASSERT_EQ(units.GetSize(), 3);
    EXPECT_EQ(units.GetPageBreak(0), 0);
    EXPECT_EQ(units.GetPageBreak(1), 0);
    EXPECT_EQ(units.GetPageBreak(2), 1);
    EXPECT_EQ(units.GetSameVersion(2), 0);

    // An item bank without questions gives the document header alone.
    CItemBank empty;
    page.Open();
    EXPECT_EQ(Renderer().RenderItemBankListing(empty, page, true), 1);
    EXPECT_EQ(FileText(), "{" + C::kDocumentHeader + "}");
    EXPECT_EQ(page.GetUnitRecords().GetSize(), 0);

    // A question that cannot be fetched ends the listing with its status.
    banks.failFor = 2;
    page.Open();
    EXPECT_EQ(Renderer().RenderItemBankListing(bank, page, true), IBankSystem::kQuestionNotRead);
    EXPECT_EQ(page.GetUnitRecords().GetSize(), 1);
}

TEST_F(RendererTest, KeepsTheDocumentInTheBufferWithoutAFile) {
    page.Close();
    CPageTempFile memory;
    // A page with no path keeps the whole document in its text buffer, with the same unit records
    // as a file-backed page.
    EXPECT_EQ(Renderer().CheckAndRenderTestVersion(test, 0, memory, true), 1);
    EXPECT_TRUE(memory.GetTextBuffer().startsWith("{" + C::kDocumentHeader));
    EXPECT_TRUE(memory.GetTextBuffer().endsWith("}"));
    EXPECT_EQ(memory.GetUnitRecords().GetSize(), 6);
    EXPECT_EQ(memory.GetUnitRecords().GetEndOffset(5), memory.GetTextBuffer().size() - 1);
}

} // namespace
