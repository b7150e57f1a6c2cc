#include "dialogs/ItemAnalysisPage.h"

#include "dialogs/DataExchange.h"
#include "dialogs/RowSelector.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

struct AnalysisLine {
    int lastControl;
    int cumulativeControl;
    const char* label;
};

constexpr std::array<AnalysisLine, 5> kLines{{
    {3502, 3507, "Number of Students taking the Test Item:"},
    {3503, 3508, "Item Difficulty (percentage of total group with correct responses):"},
    {3505, 3510, "Percentage of the upper 27% of the group with correct responses:"},
    {3506, 3511, "Percentage of the lower 27% of the group with correct responses:"},
    {3504, 3509, "Discrimination Index (Point-Biserial Correlation Coefficient):"},
}};

std::array<QString, 5> Texts(const CItemAnalysisPageForm::Column& column) {
    return {QString::number(column.students), data_exchange::FormatFloat(column.difficulty),
            data_exchange::FormatFloat(column.upper), data_exchange::FormatFloat(column.lower),
            data_exchange::FormatFloat(column.pointBiserial)};
}

} // namespace

CItemAnalysisPage::CItemAnalysisPage(const QuestionPageContext& context, QWidget* parent) : QWidget(parent) {
    form_.SetQuestion(context.question);
    setObjectName(QStringLiteral("dlg403"));
    rows_ = new CRowSelector(QStringLiteral("Question/Stimulus:"), this);
    rows_->hide();
    QObject::connect(rows_, &CRowSelector::Stepped, this, [this](int delta) {
        form_.StepRow(delta);
        ShowValues();
    });
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Last"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Cumulative"), this), 0, 2);
    for (int i = 0; i < 5; ++i) {
        auto* label = new QLabel(QString::fromLatin1(kLines[i].label), this);
        label->setWordWrap(true);
        last_[i] = new QLineEdit(this);
        last_[i]->setObjectName(QStringLiteral("edit%1").arg(kLines[i].lastControl));
        cumulative_[i] = new QLineEdit(this);
        cumulative_[i]->setObjectName(QStringLiteral("edit%1").arg(kLines[i].cumulativeControl));
        for (QLineEdit* edit : {last_[i], cumulative_[i]}) {
            edit->setReadOnly(true);
            edit->setMaximumWidth(edit->fontMetrics().averageCharWidth() * 12);
        }
        grid->addWidget(label, i + 1, 0);
        grid->addWidget(last_[i], i + 1, 1);
        grid->addWidget(cumulative_[i], i + 1, 2);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rows_);
    layout->addLayout(grid);
    layout->addStretch();
}

void CItemAnalysisPage::Activate() {
    if (created_)
        return;
    created_ = true;
    form_.LoadFromQuestion();
    rows_->setVisible(form_.Rows().IsVisible());
    ShowValues();
}

void CItemAnalysisPage::ShowValues() {
    rows_->ShowRow(form_.Rows().GetRow());
    const std::array<QString, 5> last = Texts(form_.GetLast());
    const std::array<QString, 5> cumulative = Texts(form_.GetCumulative());
    for (int i = 0; i < 5; ++i) {
        last_[i]->setText(last[i]);
        cumulative_[i]->setText(cumulative[i]);
    }
}
