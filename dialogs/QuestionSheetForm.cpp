/*
 * Implements the question editor's rules: static helpers map a question type to its tabs, answer
 * dialog id, name and caption, and a form object edits a working copy of the opener's question.
 * The pages handed to SetPages load from and save into that copy. ValidateAndSaveQuestion checks
 * the name and text, saves the pages in a fixed order, and copies the working copy back only when
 * every step succeeds.
 */
#include "dialogs/QuestionSheetForm.h"

#include "model/Question.h"
#include "model/RecordLists.h"
#include "model/Status.h"
#include "platform/Services.h"

namespace {

const QString kCaptionPrefix = QStringLiteral("Question Edit - ");

} // namespace

void CopyQuestionForEditing(const CQuestion& from, CQuestion& to) {
    // Copying a question onto itself is skipped, so the assignments below never read parts they
    // have just overwritten.
    if (&from == &to)
        return;
    to.Header() = from.Header();
    to.AnswerPart() = from.AnswerPart();
    to.Statistics() = from.Statistics();
    to.StimuliList() = from.StimuliList();
    to.AnswersList() = from.AnswersList();
    to.LetterFrequencies() = from.LetterFrequencies();
    // Matching tables are copied only when the source has both. The target creates its own first
    // and receives values only if it then has both. A source without them leaves the target's
    // tables unchanged.
    if (from.MatchingStatistics() && from.RowFrequencies()) {
        to.CreateMatchingTables();
        if (to.MatchingStatistics() && to.RowFrequencies()) {
            *to.MatchingStatistics() = *from.MatchingStatistics();
            *to.RowFrequencies() = *from.RowFrequencies();
        }
    }
    to.SetAccessState(from.GetAccessState());
    to.SetItemBankLocked(from.IsItemBankLocked() ? 1 : 0);
    // Only a source with a response-order map overwrites the target's; without one,
    // ResetResponseOrder is not called.
    if (const auto* order = from.GetResponseOrder())
        to.ResetResponseOrder() = *order;
    to.SetLinkValue(from.GetLinkValue());
    to.SetLinkObject(from.GetLinkObject());
}

QList<QuestionPageKind> CQuestionSheetForm::PagesForType(int type) {
    QList<QuestionPageKind> kinds;
    // Types from kTrueFalseType to kFillInType get an answer page, and types up to kMatchingType
    // also get the two statistics pages. A type outside the first range gets only Score and
    // Keyword.
    if (type >= kTrueFalseType && type <= kFillInType)
        kinds.append(QuestionPageKind::Answer);
    kinds.append(QuestionPageKind::Score);
    kinds.append(QuestionPageKind::Keyword);
    if (type >= kTrueFalseType && type <= kMatchingType) {
        kinds.append(QuestionPageKind::ItemAnalysis);
        kinds.append(QuestionPageKind::ResponseFrequency);
    }
    return kinds;
}

int CQuestionSheetForm::AnswerDialogId(int type) {
    switch (type) {
    case kTrueFalseType:
        return question_page::kTrueFalseDialog;
    case kMultipleChoiceType:
        return question_page::kMultipleChoiceDialog;
    case kMatchingType:
        return question_page::kMatchingDialog;
    case kEssayProblemType:
        return question_page::kEssayProblemDialog;
    case kFillInType:
        return question_page::kFillInDialog;
    default:
        return 0;
    }
}

QString CQuestionSheetForm::TypeName(int type) {
    switch (type) {
    case kTrueFalseType:
        return QStringLiteral("True False");
    case kMultipleChoiceType:
        return QStringLiteral("Multiple Choice");
    case kMatchingType:
        return QStringLiteral("Matching");
    case kEssayProblemType:
        return QStringLiteral("Essay - Problem");
    case kFillInType:
        return QStringLiteral("Fill In");
    default:
        return QString();
    }
}

QString CQuestionSheetForm::Caption(int type, bool itemBankLocked, bool questionLocked) {
    // The item-bank lock wins over the question lock: Caption(kMatchingType, true, true) gives
    // "Question Edit - Matching [Item Bank Locked]". An unknown type leaves only the prefix.
    QString caption = kCaptionPrefix + TypeName(type);
    if (itemBankLocked)
        caption += QStringLiteral(" [Item Bank Locked]");
    else if (questionLocked)
        caption += QStringLiteral(" [Locked]");
    return caption;
}

QString CQuestionSheetForm::TestCaption(bool questionLocked) {
    QString caption = QStringLiteral("Question Edit");
    if (questionLocked)
        caption += QStringLiteral(" [Locked]");
    return caption;
}

QString CQuestionSheetForm::NextQuestionHint(const QString& savedBefore) {
    if (savedBefore.isEmpty())
        return {};
    return QStringLiteral("Question \"%1\" was saved. Type the next question and press OK, or press "
                          "Close to stop adding questions.")
        .arg(savedBefore);
}

QString CQuestionSheetForm::CancelText(const QString& savedBefore) {
    return savedBefore.isEmpty() ? QStringLiteral("Cancel") : QStringLiteral("Close");
}

CQuestionSheetForm::CQuestionSheetForm(CQuestion& question, const CQuestionArray* questions, bool editable)
    : original_(question), working_(std::make_unique<CQuestion>(question.GetType())), questions_(questions),
      editable_(editable) {
    CopyQuestionForEditing(question, *working_);
}

CQuestionSheetForm::~CQuestionSheetForm() = default;

QString CQuestionSheetForm::InitialName() const {
    return working_->GetName();
}

QString CQuestionSheetForm::InitialText() const {
    // A Matching question with empty text opens with a minimal RTF document that holds the
    // instruction followed by a paragraph break.
    if (working_->GetType() == kMatchingType && working_->GetText().isEmpty())
        return QStringLiteral("{\\rtf1\\ansi ") + kMatchingInstruction + QStringLiteral(" \\par ") +
               QStringLiteral("\\pard }");
    return working_->GetText();
}

bool CQuestionSheetForm::IsOkAllowedAtStart() const {
    const CQuestion& q = *working_;
    // Access is checked before editable_: a reader without owner access, or a secondary user on a
    // protected question, is refused even when the question is editable.
    if (q.HasNoOwnerAccess())
        return false;
    if (q.IsSecondaryAccess() && q.IsProtected())
        return false;
    return editable_ && !q.HasBeenUsed() && !q.IsItemBankLocked();
}

bool CQuestionSheetForm::CanLockQuestion() const {
    return working_->IsPrimaryAccess();
}

bool CQuestionSheetForm::CanEditKeywordList() const {
    return working_->IsPrimaryAccess() && editable_;
}

void CQuestionSheetForm::SetQuestionLock(bool locked) {
    working_->SetProtected(locked ? 1 : 0);
}

IQuestionPage* CQuestionSheetForm::Page(QuestionPageKind kind) const {
    for (IQuestionPage* page : pages_) {
        if (page && page->Kind() == kind)
            return page;
    }
    return nullptr;
}

int CQuestionSheetForm::ValidateAndSaveQuestion(const QString& nameText, const EditorText& questionText) {
    platform::WaitCursorScope wait;
    // The trimmed name is checked for empty, then quote, then pipe, and the first failure wins, so
    // " a'|b " is refused as kNameHasQuote.
    const QString name = nameText.trimmed();
    if (name.isEmpty()) {
        platform::Prompt().Ok(kNameEmptyMessage);
        return kNameEmpty;
    }
    if (name.contains(u'\'')) {
        platform::Prompt().Ok(kNameHasQuoteMessage);
        return kNameHasQuote;
    }
    if (name.contains(u'|')) {
        platform::Prompt().Ok(kNameHasPipeMessage);
        return kNameHasPipe;
    }
    const QString oldName = working_->GetName();
    // The new name goes into the working copy before the duplicate search, since IsDuplicateName
    // compares that question. Only a duplicate restores the old name; later refusals leave the new
    // name in the working copy.
    working_->SetName(name);
    if (questions_ && questions_->IsDuplicateName(*working_)) {
        platform::Prompt().Ok(kNameUsedMessage);
        working_->SetName(oldName);
        return kNameUsed;
    }
    if (questionText.empty) {
        platform::Prompt().Ok(kQuestionEmptyMessage);
        return kQuestionEmpty;
    }
    working_->SetText(questionText.rtf);

    // Score and then Keyword are saved only if they were opened. A refusal returns at once, so the
    // answer page is not saved and the original stays untouched.
    for (const QuestionPageKind kind : {QuestionPageKind::Score, QuestionPageKind::Keyword}) {
        IQuestionPage* page = Page(kind);
        if (page && page->IsCreated()) {
            const int saved = page->SaveToQuestion();
            if (saved != status::kOk)
                return saved;
        }
    }
    if (IQuestionPage* analysis = Page(QuestionPageKind::ItemAnalysis); analysis && analysis->IsCreated())
        analysis->SaveToQuestion(); // takes its controls' values only; stores nothing
    if (IQuestionPage* answer = Page(QuestionPageKind::Answer)) {
        const int saved = answer->SaveToQuestion();
        if (saved != status::kOk)
            return saved;
    }
    const int type = working_->GetType();
    // Response Frequencies is saved for Multiple-Choice and Matching only, although True-False
    // questions also get that page.
    if (type == kMultipleChoiceType || type == kMatchingType) {
        IQuestionPage* frequencies = Page(QuestionPageKind::ResponseFrequency);
        if (frequencies && frequencies->IsCreated())
            frequencies->SaveToQuestion(); // takes its controls' values only; stores nothing
    }
    // This line is reached only when every check and page save has passed, and it is the only
    // point where the opener's question changes.
    CopyQuestionForEditing(*working_, original_);
    return status::kOk;
}
