/*
 * Builds the read-only item analysis tab: a row selector that starts hidden, then five labelled
 * lines, each with a Last and a Cumulative value taken from the form. The constructor lays out the
 * labels and ties each line to its pair of control ids, but no values appear until Activate first
 * creates the page, loads the form from the question and shows the selector only when the form's
 * rows call for it. Stepping the selector moves the form's row and refreshes all ten values.
 */
#include "dialogs/ItemAnalysisPage.h"

#include "dialogs/DataExchange.h"
#include "dialogs/RowSelector.h"

#include <QLabel>
#include <QVBoxLayout>
#include <array>

namespace {

// One line of the tab: the id of its Last control, the id of its Cumulative control, and its
// label.
struct AnalysisLine {
    int lastControl;
    int cumulativeControl;
    const char* label;
};

// The order follows the values from Texts, not the ids: the discrimination line (3504/3509) is
// added last, so it pairs with pointBiserial, the fifth text.
constexpr std::array<AnalysisLine, 5> kLines{{
    {3502, 3507, "Number of Students taking the Test Item:"},
    {3503, 3508, "Item Difficulty (percentage of total group with correct responses):"},
    {3505, 3510, "Percentage of the upper 27% of the group with correct responses:"},
    {3506, 3511, "Percentage of the lower 27% of the group with correct responses:"},
    {3504, 3509, "Discrimination Index (Point-Biserial Correlation Coefficient):"},
}};

// Students are shown as a whole number; the other four values go through FormatFloat.
std::array<QString, 5> Texts(const CItemAnalysisPageForm::Column& column) {
    return {QString::number(column.students), data_exchange::FormatFloat(column.difficulty),
            data_exchange::FormatFloat(column.upper), data_exchange::FormatFloat(column.lower),
            data_exchange::FormatFloat(column.pointBiserial)};
}

} // namespace

CItemAnalysisPage::CItemAnalysisPage(const QuestionPageContext& context, QWidget* parent)
    : CQuestionPageWidget(QuestionPageKind::ItemAnalysis, question_page::kItemAnalysisDialog,
                          QStringLiteral("Item Analysis"), context, parent) {
    form_.SetQuestion(context.question);
    setObjectName(QStringLiteral("dlg403"));
    rows_ = new CRowSelector(QStringLiteral("Question/Stimulus:"), this);
    rows_->hide();
    QObject::connect(rows_, &CRowSelector::Stepped, this, [this](int delta) {
        form_.StepRow(delta);
        ShowValues();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rows_);
    columns_.Create(this, layout);
    for (const AnalysisLine& line : kLines) {
        auto* label = new QLabel(QString::fromLatin1(line.label), this);
        label->setWordWrap(true);
        columns_.AddLine(label, line.lastControl, line.cumulativeControl);
    }
    layout->addStretch();
}

void CItemAnalysisPage::Activate() {
    // Loading runs only once: after the base class has created the page, later activations return
    // here and keep the row the user chose.
    if (IsCreated())
        return;
    CQuestionPageWidget::Activate();
    form_.LoadFromQuestion();
    rows_->setVisible(form_.Rows().IsVisible());
    ShowValues();
}

void CItemAnalysisPage::ShowValues() {
    rows_->ShowRow(form_.Rows().GetRow());
    const std::array<QString, 5> last = Texts(form_.GetLast());
    const std::array<QString, 5> cumulative = Texts(form_.GetCumulative());
    // Index i pairs the i-th line added in the constructor with the i-th text of each column, so
    // kLines and Texts must keep the same order.
    for (int i = 0; i < 5; ++i)
        columns_.SetTexts(i, last[i], cumulative[i]);
}
