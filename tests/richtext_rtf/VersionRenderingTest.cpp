// Rendering every version of a test from questions read once: the document must be the one the
// question-by-question path gives (kept here as the reference), whatever the sections, and composing
// the versions at once must not change it.
#include "model/BankSystemServices.h"
#include "model/DifficultyDiscriminationLevels.h"
#include "model/Instruction.h"
#include "model/SelectionCriteria.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "model/TestQuestionList.h"
#include "richtext/rtf/DocumentRenderer.h"
#include "richtext/rtf/FragmentCache.h"
#include "richtext/rtf/PageTempFile.h"
#include "richtext/rtf/RtfWriter.h"
#include "richtext/rtf/VersionComposer.h"
#include "tests/support/FakeServices.h"
#include "tests/support/TestFiles.h"
#include "tests/support/rtf/ComposerTestSupport.h"
#include "tests/support/rtf/RtfTestSupport.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <utility>

using namespace composer_testing;
using C = CRTFComposer;

namespace {

// Four versions: SetUp gives the test this version count, and Arrange, ReferenceAll and the
// per-version loops all iterate over it. The wanted table in ArrangesEachVersionsAnswers has one
// row per version, so that table must change if this does.
constexpr int kVersions = 4;

// Two item banks; one is open at a time, as in the data system: a fetch from the other one
// switches.
class TwoItemBanks final : public IBankSystem {
public:
    // Stamps the question with its bank, an objective index of ten times the bank and its id, then
    // files it under the (bank, id) key. Storing the same pair again replaces the earlier
    // question.
    void Store(std::unique_ptr<CQuestion> question, int bank, int id) {
        question->SetItemBankIndex(bank);
        question->SetObjectiveIndex(10 * bank);
        question->SetQuestionIndex(id);
        stored[{bank, id}] = std::move(question);
    }

    // Looks the question up by the bank and question index already set on it. A fetch from a bank
    // other than the open one counts as one opening. Every fetch is logged, found or not. A
    // missing pair returns status::kNotFound and leaves the question as it was.
    int FetchItemBankQuestion(CTestQuestion*, CQuestion& question, int, int) override {
        const int bank = question.GetItemBankIndex();
        if (bank != openBank) {
            ++opens;
            openBank = bank;
        }
        fetched.emplace_back(bank, question.GetQuestionIndex());
        const auto found = stored.find({bank, question.GetQuestionIndex()});
        if (found == stored.end())
            return status::kNotFound;
        question.CopyFrom(*found->second, CQuestion::kCopyAll);
        return 1;
    }
    CTest* GetCurrentTest() override { return nullptr; }
    // Both view criteria are the one shared member.
    CSelectionCriteria& GetItemBankViewCriteria() override { return criteria; }
    CSelectionCriteria& GetQuestionViewCriteria() override { return criteria; }

    // The level names are the open item bank's.
    int ReadLevels(CDifficultyDiscriminationLevels& levels) const {
        // The labels carry the number of the bank opened by the latest fetch, so the order of
        // fetches shows in the document. Bank 2 still gets its labels set but reports 0, the
        // failure the InformationWithHeaderLines case relies on.
        levels.SetEasyLabel(QStringLiteral("Easy in bank %1").arg(openBank));
        levels.SetHighDiscriminationLabel(QStringLiteral("High in bank %1").arg(openBank));
        return openBank == 2 ? 0 : 1; // the second bank's names cannot be read
    }

    // Keyed by (bank, question id). At most one question is kept per pair.
    std::map<std::pair<int, int>, std::unique_ptr<CQuestion>> stored;
    // Every fetch in call order, including fetches that found nothing. Tests clear it between
    // renderings.
    std::vector<std::pair<int, int>> fetched;
    // Starts at 0, a bank no question uses, so the very first fetch always counts as an opening.
    int openBank = 0;
    int opens = 0;
    CSelectionCriteria criteria;
};

// Turns the text into stored RTF in Verdana and appends a small PNG to its first paragraph.
// front() needs the read document to have at least one paragraph.
QString WithPicture(const QString& text) {
    rtf::Document document = rtf::ReadRtf(Stored(text, QStringLiteral("Verdana")));
    document.paragraphs.front().content.emplace_back(rtf_testing::SmallPng(QByteArray(300, '\x7f')));
    return rtf::WriteRtf(document);
}

// The arrangement of n answers a version shows: a rotation by the version.
QString Rotation(int n, int version) {
    // Position i shows stored answer (i + version) mod n. For n = 4 and version 1 that is BCDA.
    // Version 0 keeps the stored order, and version n repeats it: for a three-answer Matching
    // question, version 3 gives ABC again.
    QString order;
    for (int i = 0; i < n; ++i)
        order += QChar(u'A' + (i + version) % n);
    return order;
}

// Where each answer of the stored order stands in the arrangement, as a letter set.
int MovedAnswer(const QString& order, int original) {
    // original is a bit set over stored letters (bit 0 = A). Bit i of the result is set when the
    // answer standing at position i was in it. For Q0, 0b0010 (B) under BCDA lands at position 0,
    // giving 0b0001, shown as A.
    int moved = 0;
    for (int i = 0; i < order.size(); ++i)
        if ((original & (1 << (order[i].unicode() - u'A'))) != 0)
            moved |= 1 << i;
    return moved;
}

struct Document {
    QString text;
    // One triple per unit record: end offset, page break and same-version flag, as Rendered reads
    // them.
    std::vector<std::array<std::int32_t, 3>> units;
    QStringList messages;
};

// A generated test of 13 entries in four versions, each version in its own order: instructions
// (one beginning a new page), questions of every type alternating between two item banks,
// pictures in some texts, Multiple-Choice and Matching answers arranged for each version.
class VersionRenderingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Lets OK message boxes through, so what the renderer shows can be compared from
        // fakes.prompt.Texts().
        fakes.prompt.AllowOkBoxes();
        int id = 0;
        for (int n = 0; n < 11; ++n) {
            // Even n goes to bank 1 and odd n to bank 2. Since ids count from 1, bank 1 gets ids
            // 1, 3, …, 11 and bank 2 the even ids, the split FetchesEachQuestion expects.
            const int bank = 1 + n % 2;
            const QString name = QStringLiteral("Q%1").arg(n);
            const QString text = QStringLiteral("Question %1 of bank %2.").arg(n).arg(bank);
            std::unique_ptr<CQuestion> question;
            // n mod 5 cycles the five types. Over n = 0..10 that makes Multiple-Choice three times
            // (Q0, Q5, Q10) and every other type twice.
            switch (n % 5) {
            case 0:
                question = MultipleChoice(name, text, 4, 0b0010);
                break;
            case 1:
                question = Matching(name, text, 3);
                break;
            case 2:
                question = TrueFalse(name, text, n % 2 == 0);
                break;
            case 3:
                question = Essay(name, text);
                break;
            default:
                question = FillIn(name, text);
                break;
            }
            // Q0, Q3, Q6 and Q9 carry a picture.
            if (n % 3 == 0)
                question->SetText(WithPicture(text));
            question->Statistics().difficulty = 0;
            // The question must be stored before AddQuestion, whose stored.at throws for a missing
            // pair.
            banks.Store(std::move(question), bank, ++id);
            AddQuestion(bank, id);
        }
        // Added after the eleven questions, the two instructions are the last two entries in list
        // order, making 13 in all.
        AddInstruction(71, "Read each question.", false);
        AddInstruction(72, "Part two.", true);
        test.SetName("Final");
        test.SetVersionCount(kVersions);
        // Arrange has to run after every entry is added, since each position formula takes the
        // final entry count.
        Arrange();

        // Copies the instruction kept under that id. An unknown id returns 0, which makes
        // ReferenceVersion give up.
        sources.readInstruction = [this](int instructionId, CInstruction& out) {
            const auto found = instructions.find(instructionId);
            if (found == instructions.end())
                return 0;
            out.CopyFrom(found->second);
            return 1;
        };
        // Forwards to the banks, so the labels depend on whichever bank the last fetch opened.
        sources.readLevelLabels = [this](CDifficultyDiscriminationLevels& levels) {
            return banks.ReadLevels(levels);
        };
        settings.numberFontFace = "Courier New";
        settings.numberFontSize = 11;
    }

    void AddQuestion(int bank, int id) {
        auto entry = std::make_unique<CTestQuestion>();
        // Builds the test entry from the stored question, so the entry starts with the same type,
        // choices and answer as the bank copy.
        entry->InitFromQuestion(*banks.stored.at({bank, id}), true);
        entry->SetItemBankName(QStringLiteral("Bank %1").arg(bank));
        entry->SetObjectiveName(QStringLiteral("Objective %1").arg(bank));
        test.AddTestQuestion(std::move(entry), -1);
    }

    void AddInstruction(int id, const QString& text, bool newPage) {
        // operator[] creates the map entry or reuses the one for this id. readInstruction later
        // copies from it.
        CInstruction& instruction = instructions[id];
        instruction.SetName(QStringLiteral("Instruction %1").arg(id));
        instruction.SetId(id);
        instruction.SetContents(Stored(text));
        instruction.SetBeginOnNewPage(newPage);
        auto entry = std::make_unique<CTestQuestion>();
        entry->InitFromInstruction(instruction);
        test.AddTestQuestion(std::move(entry), -1);
    }

    // Version v walks the entries with stride 1, 3, 5, 7 from entry v (13 entries: every stride
    // visits each once); answers rotate by the version.
    void Arrange() {
        // Position of entry i in version v is (i·(2v+1) + v) mod count + 1. For v = 1 and count =
        // 13, entry 0 goes to 2, entry 1 to 5 and entry 12 to (36+1) mod 13 + 1 = 12. Version 0
        // keeps list order.
        CTestQuestionList& list = test.GetTestQuestions();
        const int count = list.GetSize();
        for (int i = 0; i < count; ++i) {
            CTestQuestion& entry = *list.GetAt(i);
            for (int v = 0; v < kVersions; ++v)
                entry.SetVersionPosition(v, ((i * (2 * v + 1)) + v) % count + 1);
            const int type = entry.GetType();
            // Only Multiple-Choice and Matching entries get per-version answers and orders.
            if (type != kMultipleChoiceType && type != kMatchingType)
                continue;
            const int n = entry.GetChoiceCount();
            QString orders;
            for (int v = 0; v < kVersions; ++v) {
                const QString order = Rotation(n, v);
                // For three answers the string becomes "ABC;BCA;CAB;ABC;", one order per version,
                // each ended by a semicolon.
                orders += order + u';';
                if (type == kMultipleChoiceType) {
                    // Each version's key is the base answer moved with the choices.
                    entry.SetVersionAnswer(v, MovedAnswer(order, entry.GetBaseAnswer()));
                } else {
                    // Matching row r answers stored letter r. Its version answer is the position
                    // that letter moved to: under BCA, row 0 (A) becomes 0b100.
                    for (int r = 0; r < n; ++r)
                        entry.Rows().rowAnswers[r][v] = MovedAnswer(order, 1 << r);
                }
            }
            entry.AppendVersionOrder(orders, true);
        }
    }

    // What the renderer writes, read back with its records and the messages it showed.
    template <typename Render>
    Document Rendered(Render render) {
        QTemporaryDir folder;
        CPageTempFile page;
        page.SetPath(folder.filePath("page.rtf"));
        EXPECT_EQ(page.Open(), 1);
        // Messages shown before this rendering are left out, so the document holds only this
        // rendering's messages.
        const qsizetype shown = fakes.prompt.Texts().size();
        EXPECT_EQ(render(page), 1);
        // The file is read after Close, so the text compared is what the page left on disk.
        page.Close();
        Document document;
        document.text = QString::fromUtf8(testing_support::ReadFileBytes(page.GetPath()));
        const CPageRecordArray& units = page.GetUnitRecords();
        for (int i = 0; i < units.GetSize(); ++i)
            document.units.push_back({units.GetEndOffset(i), units.GetPageBreak(i), units.GetSameVersion(i)});
        document.messages = fakes.prompt.Texts().mid(shown);
        return document;
    }

    Document RenderAll() {
        // A fresh renderer each call, but the same banks object, so fetched and opens keep
        // accumulating across calls.
        CDocumentRenderer renderer(banks, settings, sources);
        return Rendered([&](CPageTempFile& page) { return renderer.RenderAllTestVersions(test, page); });
    }

    Document RenderOne(int version) {
        CDocumentRenderer renderer(banks, settings, sources);
        return Rendered([&](CPageTempFile& page) {
            return renderer.CheckAndRenderTestVersion(test, version, page, true);
        });
    }

    // The reference: each version composed entry by entry, each question fetched for the
    // position it stands at and arranged on the spot, each instruction read where it stands.
    int ReferenceVersion(int version, CPageTempFile& page, bool braces) {
        // A version rendered alone is wrapped in its own braces. Here the buffer is replaced,
        // whereas ReferenceAll appends one brace for all versions.
        if (braces)
            page.GetTextBuffer() = QStringLiteral("{");
        // Numbering in front and test numbering are always added to the sections the case chose.
        const int mask = settings.testSectionMask | C::kNumberInFront | C::kTestNumbering;
        C composer;
        composer.SetOutput(&page.GetTextBuffer());
        composer.SetFlags(mask);
        composer.SetFont(settings.numberFontFace, settings.numberFontSize);
        composer.SetForcedFont(settings.forcedFont);
        composer.SetLevelLabelReader(sources.readLevelLabels);
        composer.SetVersion(version);
        composer.AppendDocumentHeader();
        if ((mask & C::kVersionHeader) != 0) {
            composer.AppendVersionHeader(version);
            composer.AppendSeparatorLine();
            composer.AppendBlankLine(0);
        } else if ((mask & C::kHeaderLines) != 0) {
            composer.AppendSeparatorLine();
            composer.AppendBlankLine(0);
        }
        // Records already on the page belong to earlier versions. Only records from this index on
        // are patched below.
        const int firstRecord = page.GetUnitRecords().GetSize();
        const int count = test.GetTestQuestions().GetSize();
        int number = 1;
        bool breakNext = false;
        for (int k = 1; k <= count; ++k) {
            CTestQuestion* entry = test.FindByVersionPosition(version, k);
            int pageBreak = 0;
            // A page break set by a new-page instruction at position 1 is carried to the next
            // entry's record, then cleared.
            if (std::exchange(breakNext, false))
                pageBreak = 1;
            if (!entry->IsInstruction()) {
                CQuestion question(entry->GetType());
                // Any failed preparation ends the version with 0, leaving its text unflushed.
                if (entry->PrepareForVersion(banks, test, question, version, false, true) != 1)
                    return 0;
                composer.SetQuestion(&question);
                composer.SetTestQuestion(entry);
                composer.SetNumber(number);
                // Item-bank and objective names are passed only when header lines are chosen.
                if ((mask & C::kHeaderLines) != 0) {
                    composer.SetItemBankName(entry->GetItemBankName());
                    composer.SetObjectiveName(entry->GetObjectiveName());
                }
                composer.SetKeywords(C::KeywordsOf(test, *entry));
                // The number advances by however many numbers this entry takes, before the
                // question is composed.
                number += entry->GetNumberCount();
                composer.ComposeQuestion();
                // The pointer is cleared before the local question goes out of scope.
                composer.SetQuestion(nullptr);
                // In print mode 1, lineSpacing − 1 blank lines follow each question except the
                // last: lineSpacing 3 gives two.
                if (settings.testPrintMode == 1 && k != count)
                    for (int line = 1; line < settings.lineSpacing; ++line)
                        composer.AppendBlankLine(0);
            } else {
                CInstruction instruction;
                if (sources.readInstruction(entry->GetQuestionIndex(), instruction) != 1)
                    return 0;
                composer.ComposeInstruction(instruction);
                // A new-page instruction breaks at its own record, except at position 1, where the
                // break moves to the next entry.
                if (instruction.IsBeginOnNewPage()) {
                    if (k == 1)
                        breakNext = true;
                    else
                        pageBreak = 1;
                }
            }
            page.AddUnitRecord(pageBreak, pageBreak);
        }
        if ((mask & C::kVersionHeader) != 0)
            composer.AppendBlankLine(0);
        // The flush gives the page's end offset, and only the last record of this version is
        // stamped with it.
        const qint64 end = page.FlushTextBuffer();
        CPageRecordArray& records = page.GetUnitRecords();
        if (records.GetSize() > firstRecord)
            records.GetAt(records.GetSize() - 1)->endOffset = static_cast<std::int32_t>(end);
        // In a page holding several versions, each version after the first starts its first record
        // with a page break. A version rendered alone has no earlier records and gets none.
        if (firstRecord > 0 && records.GetSize() > firstRecord)
            records.GetAt(firstRecord)->pageBreak = 1;
        if (braces)
            page.WriteText(QStringLiteral("}"));
        return 1;
    }

    // One opening brace, the versions back to back in order, one closing brace. Any version
    // failing makes the whole rendering return 0.
    Document ReferenceAll() {
        return Rendered([&](CPageTempFile& page) {
            page.GetTextBuffer() += u'{';
            for (int version = 0; version < kVersions; ++version)
                if (ReferenceVersion(version, page, false) != 1)
                    return 0;
            page.WriteText(QStringLiteral("}"));
            return 1;
        });
    }

    testing_support::FakeServices fakes;
    TwoItemBanks banks;
    std::map<int, CInstruction> instructions;
    CTest test;
    CCompositionSettings settings;
    CDocumentSources sources;
};

// Text, unit records and shown messages all have to match for the documents to count as the same.
void ExpectSame(const Document& rendered, const Document& reference) {
    EXPECT_EQ(rendered.text, reference.text);
    EXPECT_EQ(rendered.units, reference.units);
    EXPECT_EQ(rendered.messages, reference.messages);
}

struct SectionCase {
    const char* name;
    std::function<void(CCompositionSettings&)> choose;
};

// Lets gtest print a case by its name in failure output.
void PrintTo(const SectionCase& c, std::ostream* os) {
    *os << c.name;
}

class VersionRenderingSectionsTest : public VersionRenderingTest,
                                     public ::testing::WithParamInterface<SectionCase> {};

TEST_P(VersionRenderingSectionsTest, GivesTheDocumentOfTheEntryByEntryPath) {
    // Settings are chosen before the reference is built, since both paths read them.
    GetParam().choose(settings);
    const Document reference = ReferenceAll();
    // A reference that came out empty would make the comparisons below prove nothing.
    ASSERT_FALSE(reference.text.isEmpty());
    ExpectSame(RenderAll(), reference);
    // Composed at once again (other threads, other timing): the same document.
    ExpectSame(RenderAll(), reference);

    // Each version rendered alone must equal the braced reference for that version.
    for (int version = 0; version < kVersions; ++version) {
        SCOPED_TRACE(version);
        const Document one =
            Rendered([&](CPageTempFile& page) { return ReferenceVersion(version, page, true); });
        ExpectSame(RenderOne(version), one);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sections, VersionRenderingSectionsTest,
    ::testing::Values(SectionCase{"TestWithVersionHeader",
                                  [](CCompositionSettings& s) {
                                      s.testSectionMask = C::kQuestionText | C::kChoices | C::kVersionHeader;
                                  }},
                      SectionCase{"KeyWithSpacing",
                                  [](CCompositionSettings& s) {
                                      s.testSectionMask = C::kQuestionText | C::kChoices | C::kCorrectAnswer |
                                                          C::kMarkCorrect | C::kVersionAnswers |
                                                          C::kVersionHeader;
                                      s.lineSpacing = 3;
                                  }},
                      // The level names come from each question's own item bank; the second one's cannot be
                      // read, and the message for each of its questions shows in order.
                      SectionCase{"InformationWithHeaderLines",
                                  [](CCompositionSettings& s) {
                                      s.testSectionMask = C::kQuestionText | C::kChoices | C::kExplanation |
                                                          C::kNotes | C::kKeywords | C::kPoints | C::kLevels |
                                                          C::kItemAnalysis | C::kFrequencies |
                                                          C::kHeaderLines;
                                      // With print mode 2, the reference's spacing loop never
                                      // runs, whatever lineSpacing is.
                                      s.testPrintMode = 2;
                                      s.lineSpacing = 2;
                                  }},
                      SectionCase{"TestsOwnPrintFont",
                                  [](CCompositionSettings& s) {
                                      s.testSectionMask = C::kQuestionText | C::kChoices | C::kVersionHeader;
                                      // The forced font reaches the reference composer through
                                      // SetForcedFont.
                                      s.forcedFont = CFontMerge::ForcedFont{"Georgia", "0", 28};
                                  }}),
    [](const ::testing::TestParamInfo<SectionCase>& info) { return std::string(info.param.name); });

TEST_F(VersionRenderingTest, FetchesEachQuestionOnceOpeningEachItemBankOnce) {
    // With levels shown, label reads depend on which bank is open, so fetch order matters here.
    settings.testSectionMask = C::kQuestionText | C::kChoices | C::kLevels | C::kVersionHeader;
    RenderAll();
    // Eleven questions, the six of bank 1 first, each in list order.
    EXPECT_EQ(banks.fetched,
              (std::vector<std::pair<int, int>>{
                  {1, 1}, {1, 3}, {1, 5}, {1, 7}, {1, 9}, {1, 11}, {2, 2}, {2, 4}, {2, 6}, {2, 8}, {2, 10}}));
    // The first fetch opens bank 1, and the single switch to bank 2 opens it: two openings.
    EXPECT_EQ(banks.opens, 2);

    // One version alone reads no less and no more.
    banks.fetched.clear();
    // opens is not reset, so only the fetch count is checked for a single version.
    RenderOne(2);
    EXPECT_EQ(banks.fetched.size(), 11U);
}

TEST_F(VersionRenderingTest, ArrangesEachVersionsAnswers) {
    settings.testSectionMask = C::kQuestionText | C::kChoices | C::kCorrectAnswer | C::kVersionHeader;
    const QStringList lines = Lines(rtf::ReadRtf(RenderAll().text));
    // The Multiple-Choice question Q0 (answer B) shows its choices rotated by the version.
    const QStringList wanted[kVersions] = {{" \tA.\tQ0 choice A", "Correct Answer:\tB"},
                                           {" \tA.\tQ0 choice B", "Correct Answer:\tA"},
                                           {" \tA.\tQ0 choice C", "Correct Answer:\tD"},
                                           {" \tA.\tQ0 choice D", "Correct Answer:\tC"}};
    qsizetype from = 0;
    for (int v = 0; v < kVersions; ++v) {
        SCOPED_TRACE(v);
        // Each search starts at the previous version's header, so the choice and key are found
        // inside that version's section. This assumes versions appear in order A to D.
        from = lines.indexOf(QStringLiteral("Version: %1 ").arg(QChar(u'A' + v)), from);
        ASSERT_GE(from, 0);
        const qsizetype choice = lines.indexOf(wanted[v][0], from);
        ASSERT_GE(choice, 0);
        // The first key line after the choice belongs to Q0. Under CDAB, B stands fourth, hence D
        // for version C.
        const qsizetype key = lines.indexOf(QRegularExpression("Correct Answer:.*"), choice);
        ASSERT_GE(key, 0);
        EXPECT_EQ(lines[key], wanted[v][1]);
    }
}

TEST_F(VersionRenderingTest, ReadFailuresEndTheRenderingBeforeAnyVersionIsWritten) {
    const QString fetchFailed =
        "Error retrieving question from item bank.\nIt may have been deleted by another "
        "user.\nPlease press F5 to refresh your screen(2).";
    // Question id 6 of bank 2 (Q5) goes, so its fetch returns kNotFound.
    banks.stored.erase({2, 6});
    CDocumentRenderer renderer(banks, settings, sources);
    CPageTempFile page;
    const qsizetype shown = fakes.prompt.Texts().size();
    EXPECT_EQ(renderer.RenderAllTestVersions(test, page), status::kNotFound);
    EXPECT_EQ(fakes.prompt.Texts().mid(shown), QStringList{fetchFailed});
    // Only the opening brace was buffered: the failure came before any version was written.
    EXPECT_EQ(page.GetTextBuffer(), "{");
    EXPECT_EQ(page.GetUnitRecords().GetSize(), 0);
}

TEST_F(VersionRenderingTest, ATestWithoutVersionsGivesAnEmptyDocumentWithoutReadingQuestions) {
    // With no versions, the renderer returns 0 and leaves just the two braces.
    test.SetVersionCount(0);
    CDocumentRenderer renderer(banks, settings, sources);
    CPageTempFile page;
    EXPECT_EQ(renderer.RenderAllTestVersions(test, page), 0);
    EXPECT_EQ(page.GetTextBuffer(), "{}");
    EXPECT_TRUE(banks.fetched.empty());
}

// Composing hands the versions over in order, and stops composing once the taker refuses one.
TEST(VersionComposerTest, HandsVersionsOverInOrderUntilRefused) {
    testing_support::FakeServices fakes;
    CTest test;
    CInstruction instruction;
    instruction.SetContents(Stored("Answer every question."));
    CTestQuestion entry;
    entry.InitFromInstruction(instruction);
    // Twelve plans, more than the four versions elsewhere, so the letters run from A to L.
    constexpr int kPlans = 12;
    // Every plan holds the same single instruction entry; only the version number differs between
    // plans.
    std::vector<CVersionPlan> plans(kPlans);
    for (int v = 0; v < kPlans; ++v) {
        plans[v].version = v;
        CVersionEntry& at = plans[v].entries.emplace_back();
        at.entry = &entry;
        at.instruction = &instruction;
    }
    CCompositionSettings settings;
    settings.testSectionMask = C::kVersionHeader;
    CFragmentCache cache(C::ReadOptionsFor(settings.numberFontFace, settings.numberFontSize));
    const CVersionComposer composer(test, settings, cache);

    QStringList letters;
    // Reads the first unit's text plus the tail and returns the first "Version: " line, or an
    // empty string if there is none.
    const auto letterOf = [](const CComposedVersion& composed) {
        const QStringList lines = Lines(ReadComposed(composed.units.front().text + composed.tail));
        return lines.filter("Version: ").value(0);
    };
    EXPECT_TRUE(composer.ComposeInOrder(plans, [&](CComposedVersion& composed) {
        letters << letterOf(composed);
        return true;
    }));
    QStringList wanted;
    for (int v = 0; v < kPlans; ++v)
        wanted << QStringLiteral("Version: %1 ").arg(QChar(u'A' + v));
    EXPECT_EQ(letters, wanted);

    letters.clear();
    EXPECT_FALSE(composer.ComposeInOrder(plans, [&](CComposedVersion& composed) {
        letters << letterOf(composed);
        // The taker accepts the first two versions and refuses the third (3 < 3 is false).
        // Composing stops there, and ComposeInOrder returns false.
        return letters.size() < 3;
    }));
    EXPECT_EQ(letters, wanted.mid(0, 3));
}

} // namespace
