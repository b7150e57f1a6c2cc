#include "dialogs/ResponseFrequencyPage.h"

#include "dialogs/DataExchange.h"
#include "dialogs/ResponseFrequencyMoreDlg.h"
#include "dialogs/RowSelector.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr std::array<int, CResponseFrequencyPageForm::kShownChoices> kLabelControls{959, 963, 966, 968, 970};
constexpr int kFirstLastControl = 3404;
constexpr int kFirstCumulativeControl = 3409;

} // namespace

CResponseFrequencyPage::CResponseFrequencyPage(const QuestionPageContext& context, QWidget* parent)
    : QWidget(parent), question_(context.question) {
    form_.SetQuestion(context.question);
    setObjectName(QStringLiteral("dlg406"));
    rows_ = new CRowSelector(QStringLiteral("Question/Stimulus:"), this);
    rows_->hide();
    QObject::connect(rows_, &CRowSelector::Stepped, this, [this](int delta) {
        form_.StepRow(delta);
        ShowValues();
    });
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Last"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Cumulative"), this), 0, 2);
    for (int i = 0; i < CResponseFrequencyPageForm::kShownChoices; ++i) {
        labels_[i] = new QLabel(
            QStringLiteral("Percentage of total group choosing  %1 choice:").arg(QChar(u'A' + i)), this);
        labels_[i]->setObjectName(QStringLiteral("static%1").arg(kLabelControls[i]));
        last_[i] = new QLineEdit(this);
        last_[i]->setObjectName(QStringLiteral("edit%1").arg(kFirstLastControl + i));
        cumulative_[i] = new QLineEdit(this);
        cumulative_[i]->setObjectName(QStringLiteral("edit%1").arg(kFirstCumulativeControl + i));
        for (QLineEdit* edit : {last_[i], cumulative_[i]}) {
            edit->setReadOnly(true);
            edit->setMaximumWidth(edit->fontMetrics().averageCharWidth() * 12);
        }
        grid->addWidget(labels_[i], i + 1, 0);
        grid->addWidget(last_[i], i + 1, 1);
        grid->addWidget(cumulative_[i], i + 1, 2);
    }
    more_ = new QPushButton(QStringLiteral("More..."), this);
    more_->setObjectName(QStringLiteral("btn3401"));
    QObject::connect(more_, &QPushButton::clicked, this, [this] { More(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rows_);
    layout->addLayout(grid);
    layout->addWidget(more_, 0, Qt::AlignRight);
    layout->addStretch();
}

void CResponseFrequencyPage::Activate() {
    if (created_)
        return;
    created_ = true;
    form_.LoadFromQuestion();
    const int shown = form_.GetShownChoiceCount();
    for (int i = 0; i < CResponseFrequencyPageForm::kShownChoices; ++i) {
        labels_[i]->setVisible(i < shown);
        last_[i]->setVisible(i < shown);
        cumulative_[i]->setVisible(i < shown);
    }
    more_->setVisible(form_.IsMoreVisible());
    rows_->setVisible(form_.Rows().IsVisible());
    ShowValues();
}

void CResponseFrequencyPage::ShowValues() {
    rows_->ShowRow(form_.Rows().GetRow());
    for (int i = 0; i < CResponseFrequencyPageForm::kShownChoices; ++i) {
        last_[i]->setText(data_exchange::FormatFloat(form_.GetLast(i)));
        cumulative_[i]->setText(data_exchange::FormatFloat(form_.GetCumulative(i)));
    }
}

void CResponseFrequencyPage::More() {
    if (moreRunner_) {
        moreRunner_(question_, form_.Rows().GetRow());
        return;
    }
    CResponseFrequencyMoreDlg dialog(this);
    dialog.SetQuestion(question_, form_.Rows().GetRow());
    dialog.exec();
}
