/*
 * Shows a modeless dialog with a grid of symbols laid out by CSymbolMapForm. The user builds up a
 * string of chosen characters and copies it to the clipboard. form_ holds that string. Select
 * passes the current cell's symbol to the form and shows the form's string in the line edit, while
 * typing in the line edit sends the text back to the form. Copy puts the form's string on the
 * clipboard.
 */
#include "richtext/SymbolMapDlg.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QPushButton* Button(const QString& text, int id, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    // The number becomes the object name, so Select, Close and Copy are named btn1, btn2 and btn3.
    button->setObjectName(QStringLiteral("btn%1").arg(id));
    button->setAutoDefault(false);
    return button;
}

} // namespace

CSymbolMapDlg::CSymbolMapDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("charmap"));
    setWindowTitle(kTitle);
    setModal(false);

    grid_ = new QTableWidget(CSymbolMapForm::RowCount(), CSymbolMapForm::kColumns, this);
    grid_->setObjectName(QStringLiteral("table1"));
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    for (int row = 0; row < grid_->rowCount(); ++row) {
        for (int column = 0; column < CSymbolMapForm::kColumns; ++column) {
            const char32_t symbol = CSymbolMapForm::SymbolAt(row, column);
            // A position with symbol 0 gets no item and is left as an empty cell.
            if (symbol == 0)
                continue;
            auto* cell = new QTableWidgetItem(QString::fromUcs4(&symbol, 1));
            cell->setTextAlignment(Qt::AlignCenter);
            cell->setToolTip(
                QStringLiteral("U+%1").arg(static_cast<uint>(symbol), 4, 16, QLatin1Char('0')).toUpper());
            grid_->setItem(row, column, cell);
        }
    }
    chosen_ = new QLineEdit(this);
    chosen_->setObjectName(QStringLiteral("edit2"));
    QPushButton* select = Button(QStringLiteral("Select"), 1, this);
    QPushButton* copy = Button(QStringLiteral("Copy"), 3, this);
    QPushButton* close = Button(QStringLiteral("Close"), 2, this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(kHint, this));
    layout->addWidget(grid_, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Characters to copy:"), this));
    row->addWidget(chosen_, 1);
    row->addWidget(select);
    row->addWidget(copy);
    row->addWidget(close);
    layout->addLayout(row);

    connect(select, &QPushButton::clicked, this, &CSymbolMapDlg::OnSelect);
    // A double-click makes the cell current before the signal arrives, so OnSelect reads the
    // clicked cell. The signal's row and column arguments are dropped.
    connect(grid_, &QTableWidget::cellDoubleClicked, this, &CSymbolMapDlg::OnSelect);
    connect(copy, &QPushButton::clicked, this, &CSymbolMapDlg::OnCopy);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // textEdited fires only for user edits and not for setText, so the field being updated in
    // OnSelect does not feed back into the form.
    connect(chosen_, &QLineEdit::textEdited, this, [this](const QString& text) { form_.SetChosen(text); });
    resize(560, 420);
}

void CSymbolMapDlg::OnSelect() {
    form_.Choose(CSymbolMapForm::SymbolAt(grid_->currentRow(), grid_->currentColumn()));
    chosen_->setText(form_.GetChosen());
}

void CSymbolMapDlg::OnCopy() {
    // The clipboard pointer is checked before use, and nothing is copied when there is none.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(form_.GetChosen());
}
