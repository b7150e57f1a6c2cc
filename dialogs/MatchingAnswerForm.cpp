/*
 * Keeps a working copy of a Matching question's rows: LoadFromQuestion copies the two lists, the
 * edit methods change them, and SaveToQuestion writes them back. Paired rows stay ahead of odd
 * rows, because inserts and kind changes place a row at FirstOddRow or at the end. Responses are
 * addressed through Map, which confines the question's MapResponseIndex to existing rows.
 */
#include "dialogs/MatchingAnswerForm.h"

#include "dialogs/EditorText.h"
#include "model/Question.h"
#include "model/Status.h"
#include "platform/Services.h"
#include "richtext/rtf/RtfText.h"

void CMatchingAnswerForm::LoadFromQuestion(CQuestion* question) {
    question_ = question;
    if (!question_)
        return;
    explanation_ = question_->GetExplanation();
    stimuli_ = question_->StimuliList();
    responses_ = question_->AnswersList();
    // The two lists always have one entry per row.
    while (responses_.size() < stimuli_.size())
        responses_.append(QString());
    // E.g. 3 stimuli and 5 responses become 5 rows, the last two with empty stimuli, that is, odd
    // rows.
    while (stimuli_.size() < responses_.size())
        stimuli_.append(QString());
    keepQuestionOrder_ = question_->IsKeepQuestionOrder();
}

void CMatchingAnswerForm::ReplaceTexts(const QStringList& stimuli, const QStringList& responses) {
    // Each list is taken only when its count is unchanged, so a correction cannot make the two
    // lists differ in length.
    if (stimuli.size() == stimuli_.size())
        stimuli_ = stimuli;
    if (responses.size() == responses_.size())
        responses_ = responses;
}

int CMatchingAnswerForm::FirstOddRow() const {
    for (int i = 0; i < RowCount(); ++i) {
        if (stimuli_.at(i).isEmpty())
            return i;
    }
    return RowCount();
}

int CMatchingAnswerForm::Map(int row) const {
    const int mapped = question_ ? question_->MapResponseIndex(row) : row;
    // A mapping outside 0..RowCount-1, or no question, falls back to the row itself: with 5 rows,
    // row 4 mapped to 7 stays 4.
    return mapped >= 0 && mapped < RowCount() ? mapped : row;
}

QString CMatchingAnswerForm::ListText(const QString& rtf) const {
    if (rtf.isEmpty())
        return QString();
    QString plain = converter_ ? converter_(rtf) : rtf::RtfToPlainText(rtf);
    // Only \r\n pairs become two blanks; a lone line feed is kept.
    return plain.replace(QStringLiteral("\r\n"), QStringLiteral("  "));
}

QString CMatchingAnswerForm::StimulusItemText(int row) const {
    // Row 0 with stimulus "Cat" gives "1. Cat"; an odd row at index 2 gives "3. ".
    return QStringLiteral("%1. %2").arg(row + 1).arg(ListText(stimuli_.value(row)));
}

QString CMatchingAnswerForm::ResponseItemText(int position) const {
    return ListText(responses_.value(position));
}

QString CMatchingAnswerForm::AnswerLetter(int row) const {
    // Row 1 mapped to position 2 gives "C".
    return QString(QChar(u'A' + Map(row)));
}

int CMatchingAnswerForm::InsertRows(const ItemEditor& editor) {
    int added = 0;
    // AddMatchingItem reports cancelled both for a cancelled editor and for a full page, so the
    // loop ends either way.
    while (CanInsert() && AddMatchingItem(editor) != status::kCancelled)
        ++added;
    return added;
}

int CMatchingAnswerForm::AddMatchingItem(const ItemEditor& editor) {
    if (!CanInsert())
        return status::kCancelled;
    QString stimulus;
    QString response;
    if (editor(stimulus, response, true) != platform::IDOK)
        return status::kCancelled;
    if (!stimulus.isEmpty()) {
        // E.g. rows S1, S2, odd, odd: FirstOddRow is 2, so the new pair becomes row 2 and the odd
        // rows move to 3 and 4.
        const int at = FirstOddRow();
        stimuli_.insert(at, stimulus);
        responses_.insert(at, response);
    } else {
        stimuli_.append(stimulus);
        responses_.append(response);
    }
    return status::kOk;
}

int CMatchingAnswerForm::EditRow(int row, const ItemEditor& editor, int* newRow) {
    if (newRow)
        *newRow = row;
    if (row < 0 || row >= RowCount())
        return status::kCancelled;
    // The response is edited at the row's mapped position, while the stimulus uses the row index
    // itself.
    const int mapped = Map(row);
    QString stimulus = stimuli_.at(row);
    QString response = responses_.at(mapped);
    if (editor(stimulus, response, false) != platform::IDOK)
        return status::kCancelled;
    const bool wasPaired = !stimuli_.at(row).isEmpty();
    const bool isPaired = !stimulus.isEmpty();
    stimuli_[row] = stimulus;
    responses_[mapped] = response;
    if (wasPaired == isPaired)
        return status::kOk;

    // The row changes kind: it moves behind the paired rows or before the odd ones.
    stimuli_.removeAt(row);
    responses_.removeAt(row);
    // The index is taken after the removal. If paired rows 0..2 stay and odd row 3 gets a
    // stimulus, FirstOddRow is 3, so the row stays at 3. If paired row 0 of four is emptied, it
    // goes to index 3, the end.
    const int at = isPaired ? FirstOddRow() : RowCount();
    stimuli_.insert(at, stimulus);
    responses_.insert(at, response);
    if (newRow)
        *newRow = at;
    return status::kOk;
}

int CMatchingAnswerForm::DeleteRow(int row, int* selectAfter) {
    if (selectAfter)
        *selectAfter = row;
    if (row < 0 || row >= RowCount())
        return status::kCancelled;
    if (platform::Prompt().YesNo(kDeleteQuestion, platform::IDNO) != platform::IDYES)
        return status::kCancelled;
    stimuli_.removeAt(row);
    responses_.removeAt(row);
    // Deleting row 2 of three leaves two rows, so min(2, 1) selects row 1.
    if (selectAfter)
        *selectAfter = RowCount() == 0 ? -1 : std::min(row, RowCount() - 1);
    return status::kOk;
}

int CMatchingAnswerForm::SaveToQuestion() {
    if (!question_)
        return status::kInternalLogicError;
    question_->SetExplanation(GetStorableRtf(explanation_));
    QStringList& stimuli = question_->StimuliList();
    QStringList& responses = question_->AnswersList();
    stimuli.clear();
    responses.clear();
    int pairs = 0;
    for (int row = 0; row < RowCount(); ++row) {
        stimuli.append(stimuli_.at(row));
        responses.append(responses_.at(row));
        if (!stimuli_.at(row).isEmpty()) {
            ++pairs;
        } else {
            question_->SetRowDifficultyLevel(row, -1);
            question_->SetRowDiscriminationLevel(row, -1);
        }
    }
    question_->SetChoiceCount(RowCount());
    question_->SetPairCount(pairs);
    // The lists and counts are already written when this refusal returns, but Keep Question Order
    // is not.
    if (pairs < 2) {
        platform::Prompt().Ok(kTooFewPairsMessage);
        return kTooFewPairs;
    }
    question_->SetKeepQuestionOrder(keepQuestionOrder_);
    return status::kOk;
}
