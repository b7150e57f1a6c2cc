/*
 * Renders tests and item-bank listings as RTF into a page temp file, one unit record per question
 * or instruction. For a test, ReadEntries reads each question and instruction once into a
 * TestEntries. PlanVersion then builds each version's arranged copies from it. Only after every
 * version is planned does a CVersionComposer compose them, and WriteVersion appends each result to
 * the page in order. The item-bank listing instead composes question by question with one
 * CRTFComposer writing straight into the page's text buffer. Failures are shown through a prompt
 * and returned as the failing step's status, or 0 for a failed write.
 */
#include "richtext/rtf/DocumentRenderer.h"

#include "model/BankSystemServices.h"
#include "model/Instruction.h"
#include "model/ItemBank.h"
#include "model/Question.h"
#include "model/RecordLists.h"
#include "model/Status.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "model/TestQuestionList.h"
#include "platform/Services.h"
#include "richtext/rtf/FragmentCache.h"
#include "richtext/rtf/PageTempFile.h"
#include "richtext/rtf/VersionComposer.h"

#include <algorithm>
#include <map>
#include <memory>
#include <numeric>
#include <unordered_map>

namespace {

const QString kQuestionFetchFailed =
    QStringLiteral("Error retrieving question from item bank.\nIt may have been deleted by another user.\n"
                   "Please press F5 to refresh your screen(2).");
const QString kInstructionReadFailed =
    QStringLiteral("Error retrieving instruction from main database.\nIt may have been deleted by another "
                   "user.\nPlease press F5 to refresh your screen.");
const QString kInvalidVersionMessage = QStringLiteral("Invalid test version number. (Internal Logic Error)");
const QString kMissingPositionMessage =
    QStringLiteral("Error locating test question %1 of version %2. (Internal Logic Error)");
const QString kWriteFailedMessage = QStringLiteral("Error writing file \"%1\".");

// Passed as the stamp to every item-bank fetch of the listing.
constexpr int kNoStamp = 0;

// Maps a 0-based version to its letter: 0 gives A, 2 gives C.
QChar VersionLetter(int version) {
    return QChar(u'A' + version);
}

} // namespace

// What a rendering reads of a test's entries, each read once.
class CDocumentRenderer::TestEntries {
public:
    // Keyed by the list entry itself; PlanVersion looks entries up with at(), so every entry it
    // meets by position must have been read here.
    std::unordered_map<const CTestQuestion*, std::unique_ptr<CQuestion>> questions; // read whole
    std::unordered_map<const CTestQuestion*, std::unique_ptr<CInstruction>> instructions;
    // The plans keep pointers into this map, so a TestEntries must outlive the plans built from
    // it.
    std::map<int, CLevelLabels> levels; // by item-bank id, when the sections show levels
};

CDocumentRenderer::CDocumentRenderer(IBankSystem& system, CCompositionSettings settings,
                                     CDocumentSources sources)
    : system_(system), settings_(std::move(settings)), sources_(std::move(sources)) {}

void CDocumentRenderer::SetUpComposer(CRTFComposer& composer, int flags, CPageTempFile& page) const {
    composer.SetOutput(&page.GetTextBuffer());
    composer.SetFlags(flags);
    composer.SetFont(settings_.numberFontFace, settings_.numberFontSize);
    composer.SetForcedFont(settings_.forcedFont);
    composer.SetLevelLabelReader(sources_.readLevelLabels);
}

// AddUnitRecord signals failure with a negative result; the prompt names the page file that could
// not be written.
bool CDocumentRenderer::AddUnit(CPageTempFile& page, int pageBreak, int sameVersion) const {
    if (page.AddUnitRecord(pageBreak, sameVersion) >= 0)
        return true;
    platform::Prompt().Ok(kWriteFailedMessage.arg(page.GetPath()));
    return false;
}

// The end offset from the flush closes only a record made since firstRecord; when this run added
// none, earlier records keep their ends.
bool CDocumentRenderer::FinishUnits(CPageTempFile& page, int firstRecord) const {
    const qint64 end = page.FlushTextBuffer();
    if (end < 0) {
        platform::Prompt().Ok(kWriteFailedMessage.arg(page.GetPath()));
        return false;
    }
    CPageRecordArray& records = page.GetUnitRecords();
    if (records.GetSize() > firstRecord)
        records.GetAt(records.GetSize() - 1)->endOffset = static_cast<std::int32_t>(end);
    return true;
}

int CDocumentRenderer::PrepareQuestionForVersion(CTestQuestion& entry, const CTest* test, CQuestion& question,
                                                 int version) {
    // Without a test nothing is fetched or arranged, and the call counts as a success.
    if (!test)
        return 1;
    return entry.PrepareForVersion(system_, *test, question, version, false, true);
}

int CDocumentRenderer::RenderAllTestVersions(CTest& test, CPageTempFile& page) {
    // The opening brace is appended to what the buffer holds, and the versions are rendered
    // without braces of their own, so one group holds them all.
    page.GetTextBuffer() += u'{';
    // A negative version count is treated as none; with three versions the list is 0, 1, 2.
    std::vector<int> versions(static_cast<std::size_t>(std::max(test.GetVersionCount(), 0)));
    std::iota(versions.begin(), versions.end(), 0);
    int status = 0;
    // With no versions the status stays 0 while both braces are still written; a failing version
    // returns at once and leaves the group unclosed.
    if (!versions.empty()) {
        status = RenderVersions(test, versions, page, false);
        if (status != 1)
            return status;
    }
    if (page.WriteText(QStringLiteral("}")) != 1) {
        platform::Prompt().Ok(kWriteFailedMessage.arg(page.GetPath()));
        return 0;
    }
    return status;
}

int CDocumentRenderer::CheckAndRenderTestVersion(CTest& test, int version, CPageTempFile& page, bool braces) {
    // Versions are 0-based, so a test of two versions accepts only 0 and 1.
    if (version < 0 || version >= test.GetVersionCount()) {
        platform::Prompt().Ok(kInvalidVersionMessage);
        return kInvalidVersion;
    }
    return RenderTestVersion(test, version, page, braces);
}

int CDocumentRenderer::RenderTestVersion(CTest& test, int version, CPageTempFile& page, bool braces) {
    return RenderVersions(test, {version}, page, braces);
}

int CDocumentRenderer::ReadEntries(const CTest& test, TestEntries& read) {
    const CTestQuestionList& list = test.GetTestQuestions();
    // The questions in list order, those of the first item bank met first.
    std::vector<CTestQuestion*> questions;
    // Item banks in the order their first question appears; a bank's position here is its sort
    // key.
    std::vector<int> banks;
    for (int i = 0; i < list.GetSize(); ++i) {
        CTestQuestion* entry = list.GetAt(i);
        if (entry->IsInstruction())
            continue;
        questions.push_back(entry);
        if (std::find(banks.begin(), banks.end(), entry->GetItemBankId()) == banks.end())
            banks.push_back(entry->GetItemBankId());
    }
    // The stable sort groups questions by bank and keeps list order inside each bank: banks 5, 7,
    // 5 in the list give 5, 5, 7, so each bank's questions are fetched in one run.
    std::stable_sort(questions.begin(), questions.end(),
                     [&banks](const CTestQuestion* a, const CTestQuestion* b) {
                         return std::find(banks.begin(), banks.end(), a->GetItemBankId()) <
                                std::find(banks.begin(), banks.end(), b->GetItemBankId());
                     });
    // Level names are read only when the section mask asks for them and a reader is set.
    const bool readLevels =
        (settings_.testSectionMask & CRTFComposer::kLevels) != 0 && sources_.readLevelLabels;
    for (std::size_t i = 0; i < questions.size(); ++i) {
        CTestQuestion& entry = *questions[i];
        auto question = std::make_unique<CQuestion>(entry.GetType());
        // Each question is fetched once, however many versions use it; the first failure stops the
        // read before any instruction is read.
        const int status = entry.FetchWhole(system_, *question, false);
        if (status != 1) {
            platform::Prompt().Ok(kQuestionFetchFailed);
            return status;
        }
        read.questions.emplace(&entry, std::move(question));
        // The level names of an item bank are read while it is open, after its last question.
        const bool lastOfBank =
            i + 1 == questions.size() || questions[i + 1]->GetItemBankId() != entry.GetItemBankId();
        // Because the sort made each bank one contiguous run, each bank's labels are read once;
        // their status is stored with them rather than ending the read.
        if (readLevels && lastOfBank) {
            CLevelLabels& labels = read.levels[entry.GetItemBankId()];
            labels.status = sources_.readLevelLabels(labels.levels);
        }
    }
    for (int i = 0; i < list.GetSize(); ++i) {
        const CTestQuestion* entry = list.GetAt(i);
        if (!entry->IsInstruction())
            continue;
        auto instruction = std::make_unique<CInstruction>();
        // Without a reader the status is 0, so a test holding an instruction fails here with the
        // read-failure message.
        const int status =
            sources_.readInstruction ? sources_.readInstruction(entry->GetQuestionIndex(), *instruction) : 0;
        if (status != 1) {
            platform::Prompt().Ok(kInstructionReadFailed);
            return status;
        }
        read.instructions.emplace(entry, std::move(instruction));
    }
    return 1;
}

int CDocumentRenderer::PlanVersion(CTest& test, int version, const TestEntries& read,
                                   CVersionPlan& plan) const {
    plan.version = version;
    int processed = 0;
    // Positions run from 1 to the size of the whole list, instructions included, so each entry
    // must hold one position in every version.
    const int count = test.GetTestQuestions().GetSize();
    for (int k = 1; k <= count; ++k) {
        CTestQuestion* entry = test.FindByVersionPosition(version, k);
        // A position with no entry ends the planning; the message names it with the version
        // letter, e.g. position 4 of version 1 reads as 4 of version B.
        if (!entry) {
            platform::Prompt().Ok(kMissingPositionMessage.arg(k).arg(VersionLetter(version)));
            return status::kInternalLogicError;
        }
        CVersionEntry& at = plan.entries.emplace_back();
        at.entry = entry;
        if (entry->IsInstruction()) {
            at.instruction = read.instructions.at(entry).get();
            continue;
        }
        // The progress counter numbers questions only, so instructions do not advance it.
        platform::Progress().SetText(
            QStringLiteral("Processing Version %1 - Question %2\n\"%3\"...\n\nQuestions with graphics "
                           "require\nextra processing time...please wait.")
                .arg(VersionLetter(version))
                .arg(++processed)
                .arg(entry->GetName()));
        const CQuestion& fetched = *read.questions.at(entry);
        // Each version arranges its own full copy, access state included, so the question read
        // once stays unchanged for the other versions.
        at.question = std::make_unique<CQuestion>(fetched.GetType());
        at.question->CopyFrom(fetched, CQuestion::kCopyAll);
        at.question->SetAccessState(fetched.GetAccessState());
        const int arranged = entry->ArrangeForVersion(test, *at.question, version, true);
        if (arranged != 1) {
            platform::Prompt().Ok(kQuestionFetchFailed);
            return arranged;
        }
        // Banks whose labels were not read leave the pointer unset.
        const auto levels = read.levels.find(entry->GetItemBankId());
        if (levels != read.levels.end())
            at.levels = &levels->second;
    }
    return 1;
}

int CDocumentRenderer::WriteVersion(const CComposedVersion& composed, CPageTempFile& page,
                                    bool braces) const {
    // Messages gathered while composing are shown before anything of the version is written.
    for (const QString& message : composed.messages)
        platform::Prompt().Ok(message);
    // Assignment, not append: any text left in the buffer is replaced by the version's opening
    // brace.
    if (braces)
        page.GetTextBuffer() = QStringLiteral("{");
    const int firstRecord = page.GetUnitRecords().GetSize();
    for (const CComposedUnit& unit : composed.units) {
        // Each unit's text goes into the buffer and AddUnit turns it into one record, so records
        // and units match one to one.
        page.GetTextBuffer() += unit.text;
        if (!AddUnit(page, unit.pageBreak, unit.sameVersion))
            return 0;
    }
    // The tail belongs to no unit; FinishUnits writes it and stretches the last record to cover
    // it.
    page.GetTextBuffer() += composed.tail;
    if (!FinishUnits(page, firstRecord))
        return 0;
    CPageRecordArray& records = page.GetUnitRecords();
    // A version that follows records already in the page starts on a new page; the page's first
    // version keeps the break its first unit asked for.
    if (firstRecord > 0 && records.GetSize() > firstRecord)
        records.GetAt(firstRecord)->pageBreak = 1;
    if (braces && page.WriteText(QStringLiteral("}")) != 1) {
        platform::Prompt().Ok(kWriteFailedMessage.arg(page.GetPath()));
        return 0;
    }
    // A successful write returns the status the composition produced, not a fixed 1.
    return composed.status;
}

int CDocumentRenderer::RenderVersions(CTest& test, const std::vector<int>& versions, CPageTempFile& page,
                                      bool braces) {
    platform::ProgressScope progress(QString{});
    TestEntries read;
    const int readStatus = ReadEntries(test, read);
    if (readStatus != 1)
        return readStatus;
    // Every version is planned before composing starts, so a failed fetch or a missing position
    // writes nothing of any version.
    std::vector<CVersionPlan> plans(versions.size());
    for (std::size_t i = 0; i < versions.size(); ++i) {
        const int planned = PlanVersion(test, versions[i], read, plans[i]);
        if (planned != 1)
            return planned;
    }
    // One fragment cache serves all versions, set up with the same number font the composers use.
    CFragmentCache fragments(
        CRTFComposer::ReadOptionsFor(settings_.numberFontFace, settings_.numberFontSize));
    const CVersionComposer composer(test, settings_, fragments);
    int status = 0;
    // Returning false after a failed write stops the composition; status keeps that result, and
    // stays 0 when no version is handed over.
    composer.ComposeInOrder(plans, [&](CComposedVersion& composed) {
        status = WriteVersion(composed, page, braces);
        return status == 1;
    });
    return status;
}

int CDocumentRenderer::RenderItemBankListing(const CItemBank& itemBank, CPageTempFile& page, bool braces) {
    // As in WriteVersion, the buffer is replaced, not appended to.
    if (braces)
        page.GetTextBuffer() = QStringLiteral("{");
    CRTFComposer composer;
    // The listing always puts the number in front, whatever the item-bank mask holds.
    SetUpComposer(composer, settings_.itemBankSectionMask | CRTFComposer::kNumberInFront, page);
    composer.SetItemBankName(itemBank.GetName());
    composer.AppendDocumentHeader();
    platform::ProgressScope progress(QString{});

    const int firstRecord = page.GetUnitRecords().GetSize();
    int status = 1;
    // running counts questions across all objectives for the progress text, while SetNumber
    // restarts at 1 in each objective.
    int running = 0;
    // Set only after an objective with questions, so empty objectives get no header and cause no
    // page break.
    bool objectiveListed = false;
    for (const CObjective& objective : itemBank.GetObjectives()) {
        const CQuestionArray& questions = objective.GetQuestions();
        if (questions.IsEmpty())
            continue;
        composer.SetObjectiveName(objective.GetName());
        composer.AppendItemBankObjectiveHeader(itemBank.GetName(), objective.GetName());
        composer.AppendBlankLine(0);
        composer.AppendSeparatorLine();
        composer.AppendBlankLine(0);
        for (int i = 0; i < questions.GetSize(); ++i) {
            const CQuestion& listed = *questions.GetAt(i);
            // A fresh question carrying only the three indices is filled by the whole-question
            // fetch; a failure returns at once, with the units unfinished and no closing brace.
            CQuestion question(listed.GetType());
            question.SetItemBankIndex(listed.GetItemBankIndex());
            question.SetObjectiveIndex(listed.GetObjectiveIndex());
            question.SetQuestionIndex(listed.GetQuestionIndex());
            status = system_.FetchItemBankQuestion(nullptr, question, IBankSystem::kReadWhole, kNoStamp);
            if (status != 1)
                return status;
            progress.SetText(
                QStringLiteral("Processing...Question %1\n %2\n\nQuestions with graphics require\n"
                               "extra processing time...please wait.")
                    .arg(++running)
                    .arg(question.GetName()));
            composer.SetQuestion(&question);
            composer.SetNumber(i + 1);
            composer.SetKeywords(sources_.keywords ? CRTFComposer::KeywordsOf(*sources_.keywords, question)
                                                   : QList<CComposerKeyword>());
            composer.ComposeQuestion();
            // The question is local to this iteration, so the composer's pointer is cleared before
            // the question goes out of scope.
            composer.SetQuestion(nullptr);
            // Every listed objective after the first starts its first question on a new page:
            // objectives of 2, 0 and 1 questions give a break only before the third objective's
            // question, whose unit also holds that objective's header.
            const int pageBreak = i == 0 && objectiveListed ? 1 : 0;
            if (!AddUnit(page, pageBreak, 0))
                return 0;
        }
        objectiveListed = true;
    }
    if (!FinishUnits(page, firstRecord))
        return 0;
    if (braces && page.WriteText(QStringLiteral("}")) != 1) {
        platform::Prompt().Ok(kWriteFailedMessage.arg(page.GetPath()));
        return 0;
    }
    // 1 when the bank has no questions at all, otherwise the status of the last fetch, which is 1
    // by the time this line is reached.
    return status;
}
