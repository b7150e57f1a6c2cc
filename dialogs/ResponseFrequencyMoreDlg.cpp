/*
 * Shows a read-only, three-column table of a question's choices with their last and cumulative
 * percentages. The rows come from CResponseFrequencyMoreForm::BuildRows, which exec calls through
 * ShowValues on each opening, so SetQuestion must be called first. OK only accepts; nothing is
 * stored.
 */
#include "dialogs/ResponseFrequencyMoreDlg.h"

#include "dialogs/DialogWidgets.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int kColumnWidth = 70;

} // namespace

CResponseFrequencyMoreDlg::CResponseFrequencyMoreDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlg142"));
    setWindowTitle(QStringLiteral("More Response Frequencies"));
    list_ = new QTableWidget(0, 3, this);
    list_->setObjectName(QStringLiteral("list1031"));
    list_->setHorizontalHeaderLabels(
        {QStringLiteral("Choice"), QStringLiteral("Last"), QStringLiteral("Cumulative")});
    list_->verticalHeader()->hide();
    list_->horizontalHeader()->setSectionsClickable(false);
    list_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (int column = 0; column < 3; ++column)
        list_->setColumnWidth(column, kColumnWidth);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Leaves room for the three 70-pixel columns, both frames and 20 more pixels, i.e. 210 plus
    // twice the frame width plus 20.
    list_->setMinimumWidth(3 * kColumnWidth + 2 * list_->frameWidth() + 20);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Percentage of total group choosing:"), this));
    layout->addWidget(list_);
    layout->addWidget(dialog_widgets::OkCancel(this, [this] { accept(); }));
}

void CResponseFrequencyMoreDlg::ShowValues() {
    const std::vector<CResponseFrequencyMoreForm::Row> rows = form_.BuildRows();
    // Clearing to zero first drops the items of any earlier showing before the new row count is
    // set.
    list_->setRowCount(0);
    list_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const CResponseFrequencyMoreForm::Row& row = rows[static_cast<std::size_t>(r)];
        // The table takes ownership of each new item.
        list_->setItem(r, 0, new QTableWidgetItem(row.choice));
        list_->setItem(r, 1, new QTableWidgetItem(row.last));
        list_->setItem(r, 2, new QTableWidgetItem(row.cumulative));
    }
}

int CResponseFrequencyMoreDlg::exec() {
    ShowValues();
    return QDialog::exec();
}
