/*
 * Lays out the Score tab's widgets and mirrors a CScorePageForm into them. User actions (mode
 * radio buttons, the Protected button, the row arrows) go to the form first, and then ShowValues
 * repaints every widget from the form's state. The form is loaded on Activate. SaveToQuestion
 * hands the edits' current texts to the form before the form writes the question.
 */
#include "dialogs/ScorePage.h"

#include "dialogs/RowSelector.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The radio buttons of score modes 1, 2 and 3.
constexpr std::array<int, 3> kModeControls{3607, 3606, 3605};
constexpr std::array<const char*, 3> kModeTexts{"Active - Normal Point Assignment",
                                                "Auto Credit - Everyone Gets Point(s)", "Pilot - Zero Point"};
// kNotices and kNoticeTexts are parallel: entry i of one is the text of entry i of the other, and
// the enum's number also names the label widget.
constexpr std::array<CScorePageForm::Notice, 4> kNotices{
    CScorePageForm::Notice::ItemBankLocked, CScorePageForm::Notice::QuestionLocked,
    CScorePageForm::Notice::PublicReadOnly, CScorePageForm::Notice::FromTest};
constexpr std::array<const char*, 4> kNoticeTexts{"Item Bank is locked", "Question is locked",
                                                  "Public Access Read Only",
                                                  "Test question can be edited in item bank only."};

// Used for the level names, which the page only displays.
QLineEdit* ReadOnlyEdit(int id, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("edit%1").arg(id));
    edit->setReadOnly(true);
    return edit;
}

} // namespace

CScorePage::CScorePage(const QuestionPageContext& context, bool editable, QWidget* parent)
    : CQuestionPageWidget(QuestionPageKind::Score, question_page::kScoreDialog, QStringLiteral("Score"),
                          context, parent) {
    // The form needs the question, levels and sheet before Activate calls its LoadFromQuestion;
    // SetQuestion also hands the question to the form's row selector.
    form_.SetQuestion(context.question);
    form_.SetLevels(context.levels);
    form_.SetSheet(context.sheet);
    // A question opened from a test is changed in its item bank, but its protection is not lifted
    // here: the page says so and offers no Protected button.
    form_.SetEditable(editable && !context.shownFromTest);
    setObjectName(QStringLiteral("dlg408"));

    typeName_ = new QLabel(this);
    typeName_->setObjectName(QStringLiteral("static852"));
    points_ = new QLineEdit(this);
    points_->setObjectName(QStringLiteral("edit1710"));
    penalty_ = new QLineEdit(this);
    penalty_->setObjectName(QStringLiteral("edit1713"));
    dateCreated_ = new QLabel(this);
    dateCreated_->setObjectName(QStringLiteral("static233"));
    dateModified_ = new QLabel(this);
    dateModified_->setObjectName(QStringLiteral("static230"));
    dateLastUsed_ = new QLabel(this);
    dateLastUsed_->setObjectName(QStringLiteral("static231"));
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Question Type:"), typeName_);
    fields->addRow(QStringLiteral("Point(s):"), points_);
    fields->addRow(QStringLiteral("Penalty:"), penalty_);
    fields->addRow(QStringLiteral("Date Created:"), dateCreated_);
    fields->addRow(QStringLiteral("Date Last Modified:"), dateModified_);
    fields->addRow(QStringLiteral("Date Last Used:"), dateLastUsed_);

    auto* level = new QGroupBox(QStringLiteral("Level"), this);
    level->setObjectName(QStringLiteral("group2055"));
    difficulty_ = ReadOnlyEdit(811, level);
    discrimination_ = ReadOnlyEdit(817, level);
    // Hidden until ShowValues finds the form's row selector visible.
    rows_ = new CRowSelector(QStringLiteral("Question/\n     Stimulus:"), level);
    rows_->hide();
    auto* levelFields = new QFormLayout(level);
    levelFields->addRow(rows_);
    levelFields->addRow(QStringLiteral("Difficulty:"), difficulty_);
    levelFields->addRow(QStringLiteral("Discrimination:"), discrimination_);

    auto* modes = new QGroupBox(QStringLiteral("Score Mode"), this);
    auto* modeLayout = new QVBoxLayout(modes);
    // Button i stands for score mode i + 1. The form applies the mode's side effects before the
    // widgets are refreshed: Active with 0 points becomes 1 point, and Pilot zeroes both numbers.
    for (int i = 0; i < 3; ++i) {
        modes_[i] = new QRadioButton(QString::fromLatin1(kModeTexts[i]), modes);
        modes_[i]->setObjectName(QStringLiteral("radio%1").arg(kModeControls[i]));
        modeLayout->addWidget(modes_[i]);
        QObject::connect(modes_[i], &QRadioButton::clicked, this, [this, i] {
            form_.ChooseScoreMode(i + 1);
            ShowValues();
        });
    }
    protectedButton_ = new QPushButton(QStringLiteral("Protected"), this);
    protectedButton_->setObjectName(QStringLiteral("btn1037"));
    // The form may ask for confirmation and leave the state unchanged; ShowValues repaints the
    // button either way.
    QObject::connect(protectedButton_, &QPushButton::clicked, this, [this] {
        form_.ToggleProtected();
        ShowValues();
    });
    auto* noticeLayout = new QVBoxLayout;
    for (int i = 0; i < 4; ++i) {
        notices_[i] = new QLabel(QString::fromLatin1(kNoticeTexts[i]), this);
        // The object name is "static" followed by the enum's number, for example static1265 for
        // ItemBankLocked.
        notices_[i]->setObjectName(QStringLiteral("static%1").arg(static_cast<int>(kNotices[i])));
        notices_[i]->hide();
        noticeLayout->addWidget(notices_[i]);
    }
    // textEdited fires only on user edits and not on the setText calls in ShowValues, so
    // refreshing the page does not run the number check again.
    QObject::connect(points_, &QLineEdit::textEdited, this, [this] { NumberEdited(true); });
    QObject::connect(penalty_, &QLineEdit::textEdited, this, [this] { NumberEdited(false); });
    QObject::connect(rows_, &CRowSelector::Stepped, this, [this](int delta) {
        form_.StepRow(delta);
        ShowValues();
    });

    auto* top = new QHBoxLayout;
    top->addLayout(fields);
    top->addWidget(level);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(modes);
    auto* side = new QVBoxLayout;
    side->addWidget(protectedButton_);
    side->addLayout(noticeLayout);
    side->addStretch();
    bottom->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom);
    layout->addStretch();
}

void CScorePage::Activate() {
    // Returns early once IsCreated is true, so the form is reloaded and repainted only by an
    // activation before that.
    if (IsCreated())
        return;
    CQuestionPageWidget::Activate();
    form_.LoadFromQuestion();
    ShowValues();
}

void CScorePage::ShowValues() {
    typeName_->setText(form_.GetTypeName());
    points_->setText(form_.GetPointsText());
    penalty_->setText(form_.GetPenaltyText());
    points_->setEnabled(form_.AreNumbersEnabled());
    penalty_->setEnabled(form_.AreNumbersEnabled());
    dateCreated_->setText(form_.GetDateCreated());
    dateModified_->setText(form_.GetDateModified());
    dateLastUsed_->setText(form_.GetDateLastUsed());
    difficulty_->setText(form_.GetDifficultyName());
    discrimination_->setText(form_.GetDiscriminationName());
    rows_->setVisible(form_.IsRowSelectorVisible());
    rows_->ShowRow(form_.GetRow());
    // A mode outside 1 to 3, such as the form's initial 0, leaves the radio buttons as they are.
    const int mode = form_.GetScoreMode();
    if (mode >= 1 && mode <= 3)
        modes_[mode - 1]->setChecked(true);
    protectedButton_->setVisible(form_.IsProtectedButtonVisible());
    protectedButton_->setText(form_.GetProtectedButtonText());
    // At most one label shows: the one whose enum equals the form's notice. Notice::None hides all
    // four.
    for (int i = 0; i < 4; ++i)
        notices_[i]->setVisible(form_.GetNotice() == kNotices[i]);
}

// Runs on each keystroke. CheckNumberText may rewrite the text in place. On refusal it has already
// shown its message, so the caret is put back and the edit keeps the focus with the refused text
// still in it.
void CScorePage::NumberEdited(bool points) {
    QLineEdit* edit = points ? points_ : penalty_;
    QString text = edit->text();
    const int cursor = edit->cursorPosition();
    if (!form_.CheckNumberText(points, text)) {
        edit->setCursorPosition(cursor);
        edit->setFocus();
        return;
    }
    // Only when the form rewrote the text. For example, a lone "." becomes "0.", and the caret
    // moves to the end, after the dot.
    if (text != edit->text()) {
        edit->setText(text);
        edit->setCursorPosition(text.size());
    }
}

int CScorePage::SaveToQuestion() {
    // A page never activated has not loaded the form, so writing would store the form's default
    // zeros; it reports success instead.
    if (!IsCreated())
        return 1;
    // The texts are taken as they stand, so a value typed but never accepted by CheckNumberText
    // still gets the range check inside the form's save.
    form_.SetNumberTexts(points_->text(), penalty_->text());
    const int status = form_.SaveToQuestion();
    // On refusal the page is not repainted, so the edits keep the user's text for correction.
    if (status == 1)
        ShowValues();
    return status;
}
