/*
 * Shows one question or instruction in the quick-preview pane: the item is read again from its
 * database, composed by the rich-text composer into a one-item document, and handed to the pane. A
 * tree question is read by FetchItemBankQuestion, a test entry by PrepareTestQuestionForDisplay,
 * and an instruction from the main database. A QuestionLayout then gathers the mask, number,
 * version, keywords and names that ComposeQuestion passes to the composer. The pane's preview key
 * is the only state kept: the IsShowing methods compare against it, and only a composition that
 * succeeds replaces it through Show.
 */
#include "shell/QuickPreview.h"

#include "database/KeywordTables.h"
#include "database/MidItemBankEx.h"
#include "database/MidMainBankEx.h"
#include "model/DifficultyDiscriminationLevels.h"
#include "model/Instruction.h"
#include "model/ItemBank.h"
#include "model/Question.h"
#include "model/RecordLists.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "platform/Services.h"
#include "richtext/ViewRichEditEx.h"
#include "richtext/rtf/RtfComposer.h"
#include "system/BankSystem.h"
#include "system/UserPreference.h"

namespace {

// Passed as the fetch's last argument, which stamps the question as used when it is read for the
// tree's preview.
constexpr int kStampAccessed = 1;
// The test list's preview leaves the entry as it is and shows a refused arrangement's message.
constexpr bool kRefreshEntry = false;
constexpr bool kShowMessages = true;

// The keywords the fetch hung on the question.
QList<CComposerKeyword> KeywordsOf(const CQuestion& question) {
    // Stays empty when the question has no attachment or one of another type, so the composer then
    // gets no keywords.
    QList<CComposerKeyword> keywords;
    if (const auto* list = dynamic_cast<const CQuestionKeywordList*>(question.GetAttachment())) {
        for (int i = 0; i < list->Keywords().GetSize(); ++i) {
            const CKeyword& keyword = *list->Keywords().GetAt(i);
            // Only each keyword's label and text are passed on to the composer.
            keywords.append({keyword.label, keyword.text});
        }
    }
    return keywords;
}

} // namespace

CQuickPreview::CQuickPreview(CBankSystem& system, CViewRichEditEx& pane) : system_(system), pane_(pane) {}

// A tree question matches only a key set with kFromTree, so the same question shown from the test
// list counts as not shown and is composed again.
bool CQuickPreview::IsShowingQuestion(const CQuestion& question) const {
    return pane_.IsPreviewKey(question.GetItemBankIndex(), question.GetObjectiveIndex(),
                              question.GetQuestionIndex(), question.GetType(), kFromTree);
}

bool CQuickPreview::IsShowingInstruction(int instructionId) const {
    // An instruction's key uses item bank 0, objective 0 and type 0, so only its id tells two
    // instructions apart.
    return pane_.IsPreviewKey(0, 0, instructionId, 0, kFromTree);
}

bool CQuickPreview::IsShowingTestEntry(const CTestQuestion& entry) const {
    return pane_.IsPreviewKey(entry.GetItemBankId(), entry.GetObjectiveId(), entry.GetQuestionIndex(),
                              entry.GetType(), kFromTestList);
}

void CQuickPreview::Clear() {
    pane_.ClearPreview();
}

void CQuickPreview::ForgetKey() {
    pane_.ForgetPreviewKey();
}

int CQuickPreview::PreviewMask() const {
    const CUserPreference* preferences = system_.GetPreferences();
    // Without preferences, for instance when nobody is logged in, the default mask applies.
    return static_cast<int>(preferences ? preferences->GetQuickPreviewMask()
                                        : CUserPreference::kDefaultQuickPreviewMask);
}

int CQuickPreview::ShowQuestion(const CQuestion& question) {
    // The working question starts from the given one's identity, and the fetch then reads the
    // whole record into it, so the caller's question is never written.
    CQuestion working(question.GetType());
    working.CopyFrom(question, CQuestion::kCopyIdentity);
    const int status =
        system_.FetchItemBankQuestion(nullptr, working, CBankSystem::kReadWhole, kStampAccessed);
    // Any status but 1 shows the not-read message and is returned, and the pane keeps its key and
    // text.
    if (status != 1) {
        platform::Prompt().Ok(kQuestionNotReadMessage);
        return status;
    }
    QuestionLayout layout;
    layout.flags = PreviewMask();
    layout.keywords = KeywordsOf(working);
    // The names stay empty when the item bank or the objective is not found.
    if (const CItemBank* itemBank = system_.FindItemBankByIndex(working.GetItemBankIndex())) {
        layout.itemBankName = itemBank->GetName();
        if (const CObjective* objective = itemBank->GetObjectives().FindByIndex(working.GetObjectiveIndex()))
            layout.objectiveName = objective->GetName();
    }
    QString document;
    // ComposeQuestion has already shown its message, and Show is skipped, so the pane is
    // unchanged.
    if (!ComposeQuestion(working, layout, document))
        return kCompositionFailed;
    Show(working.GetItemBankIndex(), working.GetObjectiveIndex(), working.GetQuestionIndex(),
         working.GetType(), kFromTree, document);
    return 1;
}

int CQuickPreview::ShowInstruction(const CInstruction& instruction) {
    CInstruction working;
    const int status = ReadInstruction(instruction.GetId(), working);
    if (status != 1) {
        platform::Prompt().Ok(kInstructionNotReadMessage);
        return status;
    }
    Show(0, 0, working.GetId(), 0, kFromTree, ComposeInstruction(working));
    return 1;
}

int CQuickPreview::ShowTestEntry(CTestQuestion& entry, const CTest& test) {
    // A row the pane already shows is neither read nor composed again.
    if (IsShowingTestEntry(entry))
        return 1;
    // For an instruction entry, the question index holds the instruction id.
    if (entry.IsInstruction()) {
        CInstruction instruction;
        const int status = ReadInstruction(entry.GetQuestionIndex(), instruction);
        if (status != 1) {
            // Unlike a tree failure, a test-list row that cannot be read empties the pane.
            pane_.ClearPreview();
            return status;
        }
        Show(entry.GetItemBankId(), entry.GetObjectiveId(), entry.GetQuestionIndex(), entry.GetType(),
             kFromTestList, ComposeInstruction(instruction));
        return 1;
    }
    CQuestion question(entry.GetType());
    const int status =
        system_.PrepareTestQuestionForDisplay(entry, &test, question, kRefreshEntry, kShowMessages);
    if (status != 1) {
        pane_.ClearPreview();
        return status;
    }
    QuestionLayout layout;
    layout.flags = PreviewMask() | kTestEntryFlags;
    layout.number = entry.GetNumber();
    // A negative current version is passed as 0; for example, -1 becomes 0.
    layout.version = std::max(test.GetCurrentVersion(), 0);
    layout.entry = &entry;
    // Here the keywords come from the test and its entry, not from the question's attachment.
    layout.keywords = CRTFComposer::KeywordsOf(test, entry);
    layout.itemBankName = entry.GetItemBankName();
    layout.objectiveName = entry.GetObjectiveName();
    // Only the test list sets this test; the tree's layout leaves it null.
    layout.forcedFontTest = &test;
    QString document;
    if (!ComposeQuestion(question, layout, document))
        return kCompositionFailed;
    Show(entry.GetItemBankId(), entry.GetObjectiveId(), entry.GetQuestionIndex(), entry.GetType(),
         kFromTestList, document);
    return 1;
}

bool CQuickPreview::ComposeQuestion(CQuestion& question, const QuestionLayout& layout,
                                    QString& document) const {
    CRTFComposer composer;
    composer.SetOutput(&document);
    composer.SetQuestion(&question);
    composer.SetTestQuestion(layout.entry);
    composer.SetFlags(layout.flags);
    composer.SetNumber(layout.number);
    composer.SetVersion(layout.version);
    composer.SetKeywords(layout.keywords);
    composer.SetItemBankName(layout.itemBankName);
    composer.SetObjectiveName(layout.objectiveName);
    if (const CUserPreference* preferences = system_.GetPreferences())
        composer.SetFont(preferences->GetNumberAndAnswerLabelFont());
    // The test's own print font stands for the fragments' fonts in the test list (not in the tree).
    composer.SetForcedFont(
        CRTFComposer::ChooseForcedFont(layout.forcedFontTest, false, false, true, QString()));
    // The fetch left the question's item bank open: its level names are read there.
    composer.SetLevelLabelReader([this](CDifficultyDiscriminationLevels& levels) {
        CMidItemBankEx* itemBank = system_.GetItemBankDatabase();
        // Without an open item-bank database, the reader returns 0 and leaves the levels
        // untouched.
        return itemBank ? itemBank->LoadDifficultyDiscriminationSettings(levels) : 0;
    });
    // Even a status of 1 counts as a failure when the text is empty.
    if (composer.ComposeSingleQuestionDocument() != 1 || document.isEmpty()) {
        platform::Prompt().Ok(kCompositionFailedMessage);
        return false;
    }
    return true;
}

QString CQuickPreview::ComposeInstruction(const CInstruction& instruction) const {
    QString text;
    CRTFComposer composer;
    composer.SetOutput(&text);
    if (const CUserPreference* preferences = system_.GetPreferences())
        composer.SetFont(preferences->GetNumberAndAnswerLabelFont());
    composer.ComposeInstruction(instruction);
    // The braces enclose the composed instruction as one RTF group, which is the form the pane's
    // SetRTF receives.
    return QStringLiteral("{") + text + QStringLiteral("}");
}

int CQuickPreview::ReadInstruction(int instructionId, CInstruction& instruction) const {
    CMidMainBankEx* mainDatabase = system_.GetMainDatabase();
    // A missing main database and a failed read both give kInstructionNotRead.
    if (!mainDatabase || mainDatabase->GetInstructionRecordByIndex(instructionId, instruction) != 1)
        return CBankSystem::kInstructionNotRead;
    return 1;
}

void CQuickPreview::Show(int itemBankId, int objectiveId, int itemId, int type, int fromTestList,
                         const QString& document) {
    // The key and the text are set together, so the IsShowing checks and ShowTestEntry's early
    // return describe what the pane holds now.
    pane_.SetPreviewKey(itemBankId, objectiveId, itemId, type, fromTestList);
    pane_.SetRTF(document);
}
