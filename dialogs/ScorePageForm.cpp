/*
 * Holds the Score page's state apart from any widgets. LoadFromQuestion copies the question's
 * numbers, mode, dates and levels and works out the notice and protection. The choose, check, step
 * and toggle methods change only this state, and SaveToQuestion is the one place that writes back.
 * Number texts and their float values are kept side by side, and TakeNumbers turns the texts into
 * values with the 0 to 100 range check.
 */
#include "dialogs/ScorePageForm.h"

#include "dialogs/DataExchange.h"
#include "dialogs/QuestionPage.h"
#include "dialogs/QuestionSheetForm.h"
#include "model/DifficultyDiscriminationLevels.h"
#include "model/NumericText.h"
#include "model/Question.h"
#include "platform/Services.h"

#include <QRegularExpression>

namespace {

// Goes through two-decimal text, so 2.346 becomes 2.35. The result is stored as a float again, so
// it is the nearest float to that value.
float RoundToHundredths(float value) {
    return QString::asprintf("%.2f", static_cast<double>(value)).toFloat();
}

} // namespace

// Only the last eight characters are read as hh:mm:ss. For example, a text ending "14:05:09" ends
// "02:05:09" after the call, while "12:30:00", shorter text or text that does not match come back
// unchanged.
QString CScorePageForm::TwelveHourDisplay(const QString& date) {
    static const QRegularExpression kTime(QStringLiteral("^(\\d+):(\\d+):(\\d+)"));
    if (date.size() < 8)
        return date;
    const QRegularExpressionMatch time = kTime.match(date.right(8));
    if (!time.hasMatch())
        return date;
    const int hours = time.captured(1).toInt();
    if (hours <= 12)
        return date;
    return date.left(date.size() - 8) + QString::asprintf("%02d:%02d:%02d", hours - 12,
                                                          time.captured(2).toInt(), time.captured(3).toInt());
}

void CScorePageForm::LoadFromQuestion() {
    if (!question_)
        return;
    points_ = question_->GetPoints();
    penalty_ = question_->GetPenalty();
    pointsText_ = data_exchange::FormatFloat(points_);
    penaltyText_ = data_exchange::FormatFloat(penalty_);
    scoreMode_ = question_->GetScoreMode();
    difficultyLevel_ = question_->GetDifficultyLevel();
    discriminationLevel_ = question_->GetDiscriminationLevel();
    dateCreated_ = question_->GetDateCreated();
    dateModified_ = TwelveHourDisplay(question_->GetDateModified());
    dateLastUsed_ = question_->GetDateLastUsed();
    typeName_ = CQuestionSheetForm::TypeName(question_->GetType());

    // A primary-access user gets no notice. Without secondary access the question is public read
    // only. Otherwise a locked item bank or a locked question gives its notice. Only the primary
    // branch and the last branch can start protected, and only when the question has been used.
    notice_ = Notice::None;
    if (question_->IsPrimaryAccess()) {
        protected_ = question_->HasBeenUsed() ? 1 : 0;
    } else if (!question_->IsSecondaryAccess()) {
        notice_ = Notice::PublicReadOnly;
        protected_ = 0;
    } else if (question_->IsItemBankLocked()) {
        notice_ = Notice::ItemBankLocked;
        protected_ = 0;
    } else if (question_->IsProtected()) {
        notice_ = Notice::QuestionLocked;
        protected_ = 0;
    } else {
        protected_ = question_->HasBeenUsed() ? 1 : 0;
    }
    // Not editable overrides any earlier notice with FromTest and hides the button; otherwise the
    // button shows only for a protected question.
    if (!editable_) {
        protectedButtonVisible_ = false;
        notice_ = Notice::FromTest;
    } else {
        protectedButtonVisible_ = protected_ != 0;
    }

    rows_.Load();
    if (rows_.IsVisible()) {
        ShowRowLevels();
    } else if (levels_) {
        difficultyName_ = levels_->GetDifficultyLabel(difficultyLevel_);
        discriminationName_ = levels_->GetDiscriminationLabel(discriminationLevel_);
    }
    // Choosing Pilot again forces a Pilot question's loaded points and penalty to zero.
    if (scoreMode_ == kScoreModePilot)
        ChooseScoreMode(kScoreModePilot);
}

void CScorePageForm::ShowRowLevels() {
    const CMatchingStatistics* matching = question_ ? question_->MatchingStatistics() : nullptr;
    const int row = rows_.GetRow();
    // Rows run from 1 to kLetterCount. Any other row, or missing statistics or levels, keeps the
    // names already held.
    if (row < 1 || row > kLetterCount || !matching || !levels_)
        return;
    difficultyName_ = levels_->GetDifficultyLabel(matching->difficulty[row - 1]);
    discriminationName_ = levels_->GetDiscriminationLabel(matching->discrimination[row - 1]);
}

QString CScorePageForm::GetProtectedButtonText() const {
    return protected_ != 0 ? QStringLiteral("Protected") : QStringLiteral("Unprotected");
}

void CScorePageForm::ChooseScoreMode(int mode) {
    scoreMode_ = mode;
    // Only an Active choice with zero points gets the default of 1 point; Auto Credit changes no
    // numbers.
    if (mode == kScoreModeActive && points_ == 0.0f) {
        points_ = 1.0f;
        pointsText_ = data_exchange::FormatFloat(points_);
    } else if (mode == kScoreModePilot) {
        points_ = 0.0f;
        penalty_ = 0.0f;
        pointsText_ = data_exchange::FormatFloat(points_);
        penaltyText_ = data_exchange::FormatFloat(penalty_);
    }
}

bool CScorePageForm::CheckNumberText(bool points, QString& text) {
    // A lone dot is taken as the start of a decimal and becomes "0.".
    if (text == QStringLiteral("."))
        text = QStringLiteral("0.");
    QString trimmed = text;
    if (!IsRealText(trimmed)) {
        platform::Prompt().Ok(kNotANumberMessage);
        return false;
    }
    (points ? pointsText_ : penaltyText_) = text;
    // Both texts are converted again, so the float values follow the edits as the user types.
    TakeNumbers();
    return true;
}

int CScorePageForm::TakeNumbers() {
    // Points are checked before penalty, and a refused points text returns before penalty is read.
    if (data_exchange::ReadFloat(pointsText_, kMinValue, kMaxValue, points_) != 1)
        return data_exchange::kRefused;
    if (data_exchange::ReadFloat(penaltyText_, kMinValue, kMaxValue, penalty_) != 1)
        return data_exchange::kRefused;
    return 1;
}

void CScorePageForm::StepRow(int delta) {
    rows_.Step(delta);
    ShowRowLevels();
}

void CScorePageForm::ToggleProtected() {
    // Unprotecting needs a Yes, with No as the default answer. Protecting again asks nothing.
    if (protected_ != 0 && platform::Prompt().YesNo(kUnprotectWarning, platform::IDNO) != platform::IDYES)
        return;
    // The old state is passed before the flip, so OK is enabled when the question is unprotected
    // and disabled when it is protected again.
    if (sheet_)
        sheet_->EnableOk(protected_ != 0);
    protected_ = protected_ != 0 ? 0 : 1;
}

int CScorePageForm::SaveToQuestion() {
    if (!question_)
        return 1;
    // A refused number leaves the question untouched.
    if (TakeNumbers() != 1)
        return data_exchange::kRefused;
    points_ = RoundToHundredths(points_);
    penalty_ = RoundToHundredths(penalty_);
    question_->SetPoints(points_);
    question_->SetPenalty(penalty_);
    question_->SetScoreMode(scoreMode_);
    return 1;
}
