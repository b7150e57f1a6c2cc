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
#include "richtext/rtf/PageTempFile.h"

#include <memory>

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

constexpr int kTestFlags = CRTFComposer::kNumberInFront | CRTFComposer::kTestNumbering;
constexpr int kNoStamp = 0;

QChar VersionLetter(int version) {
    return QChar(u'A' + version);
}

} // namespace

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

bool CDocumentRenderer::AddUnit(CPageTempFile& page, int pageBreak, int sameVersion) const {
    if (page.AddUnitRecord(pageBreak, sameVersion) >= 0)
        return true;
    platform::Prompt().Ok(kWriteFailedMessage.arg(page.GetPath()));
    return false;
}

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
    if (!test)
        return 1;
    return entry.PrepareForVersion(system_, *test, question, version, false, true);
}

int CDocumentRenderer::RenderAllTestVersions(CTest& test, CPageTempFile& page) {
    page.GetTextBuffer() += u'{';
    int status = 0;
    for (int version = 0; version < test.GetVersionCount(); ++version) {
        status = RenderTestVersion(test, version, page, false);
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
    if (version < 0 || version >= test.GetVersionCount()) {
        platform::Prompt().Ok(kInvalidVersionMessage);
        return kInvalidVersion;
    }
    return RenderTestVersion(test, version, page, braces);
}

int CDocumentRenderer::RenderTestVersion(CTest& test, int version, CPageTempFile& page, bool braces) {
    if (braces)
        page.GetTextBuffer() = QStringLiteral("{");
    const int mask = settings_.testSectionMask | kTestFlags;
    CRTFComposer composer;
    SetUpComposer(composer, mask, page);
    composer.SetVersion(version);
    composer.AppendDocumentHeader();
    if ((mask & kVersionHeader) != 0) {
        composer.AppendVersionHeader(version);
        composer.AppendSeparatorLine();
        composer.AppendBlankLine(0);
    } else if ((mask & CRTFComposer::kHeaderLines) != 0) {
        composer.AppendSeparatorLine();
        composer.AppendBlankLine(0);
    }

    platform::ProgressScope progress(QString{});
    const int firstRecord = page.GetUnitRecords().GetSize();
    int number = 1;
    int processed = 0;
    int status = 0;
    bool breakNext = false; // the version opens with an instruction that begins a new page
    const int count = test.GetTestQuestions().GetSize();
    for (int k = 1; k <= count; ++k) {
        CTestQuestion* entry = test.FindByVersionPosition(version, k);
        if (!entry) {
            platform::Prompt().Ok(kMissingPositionMessage.arg(k).arg(VersionLetter(version)));
            return status::kInternalLogicError;
        }
        int pageBreak = 0;
        int sameVersion = 0;
        if (breakNext) {
            pageBreak = sameVersion = 1;
            breakNext = false;
        }
        if (!entry->IsInstruction()) {
            progress.SetText(
                QStringLiteral("Processing Version %1 - Question %2\n\"%3\"...\n\nQuestions with graphics "
                               "require\nextra processing time...please wait.")
                    .arg(VersionLetter(version))
                    .arg(processed + 1)
                    .arg(entry->GetName()));
            CQuestion question(entry->GetType());
            status = PrepareQuestionForVersion(*entry, &test, question, version);
            if (status != 1) {
                platform::Prompt().Ok(kQuestionFetchFailed);
                return status;
            }
            ++processed;
            composer.SetQuestion(&question);
            composer.SetTestQuestion(entry);
            composer.SetNumber(number);
            if ((mask & CRTFComposer::kHeaderLines) != 0) {
                composer.SetItemBankName(entry->GetItemBankName());
                composer.SetObjectiveName(entry->GetObjectiveName());
            }
            composer.SetKeywords(CRTFComposer::KeywordsOf(test, *entry));
            number += entry->GetNumberCount();
            composer.ComposeQuestion();
            composer.SetQuestion(nullptr);
            if (settings_.testPrintMode == 1 && k != count)
                for (int line = 1; line < settings_.lineSpacing; ++line)
                    composer.AppendBlankLine(0);
        } else {
            CInstruction instruction;
            const int read = sources_.readInstruction
                                 ? sources_.readInstruction(entry->GetQuestionIndex(), instruction)
                                 : 0;
            if (read != 1) {
                platform::Prompt().Ok(kInstructionReadFailed);
                return read;
            }
            composer.ComposeInstruction(instruction);
            instruction.ReleaseContents();
            if (instruction.IsBeginOnNewPage()) {
                if (k == 1)
                    breakNext = true;
                else
                    pageBreak = sameVersion = 1;
            }
        }
        if (!AddUnit(page, pageBreak, sameVersion))
            return 0;
    }
    if ((mask & kVersionHeader) != 0)
        composer.AppendBlankLine(0);
    if (!FinishUnits(page, firstRecord))
        return 0;
    CPageRecordArray& records = page.GetUnitRecords();
    if (firstRecord > 0 && records.GetSize() > firstRecord)
        records.GetAt(firstRecord)->pageBreak = 1;
    if (braces && page.WriteText(QStringLiteral("}")) != 1) {
        platform::Prompt().Ok(kWriteFailedMessage.arg(page.GetPath()));
        return 0;
    }
    return status;
}

int CDocumentRenderer::RenderItemBankListing(const CItemBank& itemBank, CPageTempFile& page, bool braces) {
    if (braces)
        page.GetTextBuffer() = QStringLiteral("{");
    CRTFComposer composer;
    SetUpComposer(composer, settings_.itemBankSectionMask | CRTFComposer::kNumberInFront, page);
    composer.SetItemBankName(itemBank.GetName());
    composer.AppendDocumentHeader();
    platform::ProgressScope progress(QString{});

    const int firstRecord = page.GetUnitRecords().GetSize();
    int status = 1;
    int running = 0;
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
            composer.SetQuestion(nullptr);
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
    return status;
}
