/*
 * Lays out the figure lines of an analysis page in a grid. Create adds the grid and its header row
 * and must come first; each AddLine then fills the next row. Lines are later addressed by their
 * index, in the order they were added.
 */
#include "dialogs/AnalysisColumns.h"

#include "dialogs/DialogWidgets.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

QLineEdit* FigureEdit(int id, QWidget* page) {
    auto* edit = new QLineEdit(page);
    edit->setObjectName(dialog_widgets::ControlName("edit", id));
    edit->setReadOnly(true);
    // The width fits about 12 average characters.
    edit->setMaximumWidth(edit->fontMetrics().averageCharWidth() * 12);
    return edit;
}

} // namespace

void CAnalysisColumns::Create(QWidget* page, QBoxLayout* layout) {
    page_ = page;
    grid_ = new QGridLayout;
    layout->addLayout(grid_);
    grid_->addWidget(new QLabel(QStringLiteral("Last"), page), 0, 1);
    grid_->addWidget(new QLabel(QStringLiteral("Cumulative"), page), 0, 2);
}

void CAnalysisColumns::AddLine(QWidget* label, int lastId, int cumulativeId) {
    const Line line{label, FigureEdit(lastId, page_), FigureEdit(cumulativeId, page_)};
    // Row 0 holds the header, so the first line goes to row 1.
    const int row = static_cast<int>(lines_.size()) + 1;
    grid_->addWidget(line.label, row, 0);
    grid_->addWidget(line.last, row, 1);
    grid_->addWidget(line.cumulative, row, 2);
    lines_.push_back(line);
}

void CAnalysisColumns::SetTexts(int line, const QString& last, const QString& cumulative) {
    // at() throws std::out_of_range for a line number not yet added.
    lines_.at(line).last->setText(last);
    lines_.at(line).cumulative->setText(cumulative);
}

void CAnalysisColumns::SetLineVisible(int line, bool visible) {
    const Line& shown = lines_.at(line);
    for (QWidget* widget :
         {shown.label, static_cast<QWidget*>(shown.last), static_cast<QWidget*>(shown.cumulative)})
        widget->setVisible(visible);
}
