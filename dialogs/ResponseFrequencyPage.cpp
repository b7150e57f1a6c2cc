/*
 * A question page that shows, for choices A to E, the percentage of the group choosing each choice
 * in the last and cumulative analyses. It also has a More... button and a row stepper, which is
 * shown when the form has rows. CResponseFrequencyPageForm holds the values. The page builds its
 * lines once, loads the form on activation, and redraws through ShowValues after each row step.
 * More passes the question and row to a runner when one is set, and otherwise opens
 * CResponseFrequencyMoreDlg.
 */
#include "dialogs/ResponseFrequencyPage.h"

#include "dialogs/DataExchange.h"
#include "dialogs/ResponseFrequencyMoreDlg.h"
#include "dialogs/RowSelector.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

namespace {

// These are the label object names for lines A to E; the last and cumulative fields are numbered
// consecutively from 3404 and 3409.
constexpr std::array<int, CResponseFrequencyPageForm::kShownChoices> kLabelControls{959, 963, 966, 968, 970};
constexpr int kFirstLastControl = 3404;
constexpr int kFirstCumulativeControl = 3409;

} // namespace

CResponseFrequencyPage::CResponseFrequencyPage(const QuestionPageContext& context, QWidget* parent)
    : CQuestionPageWidget(QuestionPageKind::ResponseFrequency, question_page::kResponseFrequencyDialog,
                          QStringLiteral("Response Frequencies"), context, parent) {
    form_.SetQuestion(context.question);
    setObjectName(QStringLiteral("dlg406"));
    rows_ = new CRowSelector(QStringLiteral("Question/Stimulus:"), this);
    // Stays hidden until Activate finds out whether the form has rows to step.
    rows_->hide();
    // Each step moves the form's row by delta and redraws the values.
    QObject::connect(rows_, &CRowSelector::Stepped, this, [this](int delta) {
        form_.StepRow(delta);
        ShowValues();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rows_);
    columns_.Create(this, layout);
    for (int i = 0; i < CResponseFrequencyPageForm::kShownChoices; ++i) {
        auto* label = new QLabel(
            QStringLiteral("Percentage of total group choosing  %1 choice:").arg(QChar(u'A' + i)), this);
        label->setObjectName(QStringLiteral("static%1").arg(kLabelControls[i]));
        columns_.AddLine(label, kFirstLastControl + i, kFirstCumulativeControl + i);
    }
    more_ = new QPushButton(QStringLiteral("More..."), this);
    more_->setObjectName(QStringLiteral("btn3401"));
    QObject::connect(more_, &QPushButton::clicked, this, [this] { More(); });
    layout->addWidget(more_, 0, Qt::AlignRight);
    layout->addStretch();
}

void CResponseFrequencyPage::Activate() {
    // Once IsCreated is true, later activations do nothing here.
    if (IsCreated())
        return;
    CQuestionPageWidget::Activate();
    form_.LoadFromQuestion();
    const int shown = form_.GetShownChoiceCount();
    // Lines at or beyond the form's shown count are hidden; e.g. a count of 3 hides the lines for
    // D and E.
    for (int i = 0; i < CResponseFrequencyPageForm::kShownChoices; ++i)
        columns_.SetLineVisible(i, i < shown);
    more_->setVisible(form_.IsMoreVisible());
    rows_->setVisible(form_.Rows().IsVisible());
    ShowValues();
}

void CResponseFrequencyPage::ShowValues() {
    rows_->ShowRow(form_.Rows().GetRow());
    // All five lines are written, including hidden ones.
    for (int i = 0; i < CResponseFrequencyPageForm::kShownChoices; ++i)
        columns_.SetTexts(i, data_exchange::FormatFloat(form_.GetLast(i)),
                          data_exchange::FormatFloat(form_.GetCumulative(i)));
}

void CResponseFrequencyPage::More() {
    // A set runner takes the question and row in place of the dialog.
    if (moreRunner_) {
        moreRunner_(Context().question, form_.Rows().GetRow());
        return;
    }
    CResponseFrequencyMoreDlg dialog(this);
    dialog.SetQuestion(Context().question, form_.Rows().GetRow());
    dialog.exec();
}
